/*
 * Opens the file on the first append and, after a failure, tries again on the next one.
 */
#include "game/analytics/JsonLineFile.h"

#include <ctime>

#include "game/app/VelmoraLogger.h"

namespace Velmora {

std::string JsonLineFile::UtcText(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // Fails when the year doesn't fit the tm fields; the text is then empty.
  if (!gmtime_r(&t, &utc)) return {};
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(text, n);
}

bool JsonLineFile::Append(const nlohmann::ordered_json& record) {
  if (!_out.is_open()) {
    std::error_code ec;
    // The error code keeps this from throwing; without the directory, the open below fails and is
    // handled there.
    if (_path.has_parent_path()) std::filesystem::create_directories(_path.parent_path(), ec);
    _out.open(_path, std::ios::app | std::ios::binary);
  }
  if (_out.is_open()) {
    // Invalid UTF-8 is replaced, as dump would otherwise throw.
    _out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    _out.flush();
  }
  if (!_out.is_open() || !_out.good()) {
    if (!_failureLogged) {
      VelmoraLogger::LogError("VelmoraAnalysis", "could not write analytics file '" + _path.string() + "'");
      _failureLogged = true;
    }
    // Closing and clearing the stream lets the next call reopen it.
    _out.close();
    _out.clear();
    return false;
  }
  return true;
}

}  // namespace Velmora
