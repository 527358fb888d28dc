#pragma once
// A folder of a test's (or a benchmark's) own under the temp directory, named
// "<prefix>-<pid>-XXXXXX" and made by mkdtemp, so two checkouts testing on one machine, or two
// tests of one process, never share one. It is removed with everything in it when the object
// goes.

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vengine::test {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
    _path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

 private:
  std::filesystem::path _path;
};

/// Where pictures saved for a look by eye go: the folder named by $VELMORA_TEST_PICTURES (made
/// if missing, kept afterwards), else `scratch` (removed with it).
inline std::filesystem::path PictureDir(const ScratchDir& scratch) {
  if (const char* kept = std::getenv("VELMORA_TEST_PICTURES"); kept && *kept) {
    std::error_code ec;
    std::filesystem::create_directories(kept, ec);
    return kept;
  }
  return scratch.Path();
}

}  // namespace vengine::test
