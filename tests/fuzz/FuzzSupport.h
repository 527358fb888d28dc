#pragma once
// Shared pieces of the fuzz targets: a silent log, a check that stops the run with a message
// (libFuzzer then keeps the input as a crash), and a scratch folder for targets that need files.
//
// Every target is one `LLVMFuzzerTestOneInput`; the same sources also build, without libFuzzer,
// into replay programs that run the seed corpora as part of the ordinary suite.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

#define FUZZ_CHECK(condition, ...)                                                     \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ::vengine::fuzz::Describe(__VA_ARGS__);                                          \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)

namespace vengine::fuzz {

inline void Describe() {}
inline void Describe(std::string_view what) {
  std::fprintf(stderr, "  %.*s\n", static_cast<int>(what.size()), what.data());
}

/// Sends the log to a sink that drops every line (the lines are still formatted, so formatting
/// is exercised), unless VELMORA_FUZZ_LOG is set. Call once, from a function-local static.
inline bool SilenceLog() {
  if (std::getenv("VELMORA_FUZZ_LOG")) return true;  // keep the log when looking into a finding
  Log::SetSink([](LogLevel, std::string_view line) {
    volatile std::size_t sink = line.size();
    (void)sink;
  });
  return true;
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A private folder for the whole fuzzing process, in memory when /dev/shm is there; removed at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                               : std::filesystem::temp_directory_path();
    std::string pattern = (base / "velmora-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    _path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace vengine::fuzz
