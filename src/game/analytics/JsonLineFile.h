#pragma once
// Appends one JSON object per line to a file, flushed after every line, so a crash loses at most
// the line being written. A write failure is logged once per file and never thrown. Members keep
// the order they were given in, so every line reads "time", "utc", what happened, then details.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace Velmora {

class JsonLineFile {
 public:
  explicit JsonLineFile(std::filesystem::path path) : _path(std::move(path)) {}

  bool Append(const nlohmann::ordered_json& record);
  const std::filesystem::path& Path() const { return _path; }
  /// Unix seconds as UTC text, "2026-12-23T09:24:41Z", for the reader of the file.
  static std::string UtcText(std::int64_t seconds);

 private:
  std::filesystem::path _path;
  std::ofstream _out;
  bool _failureLogged = false;
};

}  // namespace Velmora
