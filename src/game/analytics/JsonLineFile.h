#pragma once
// Appends one JSON object per line to a file, flushed after every line, so a crash loses at most
// the line being written. A write failure is logged once per file and never thrown.

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace Velmora {

class JsonLineFile {
 public:
  explicit JsonLineFile(std::filesystem::path path) : _path(std::move(path)) {}

  bool Append(const nlohmann::json& record);
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
  std::ofstream _out;
  bool _failureLogged = false;
};

}  // namespace Velmora
