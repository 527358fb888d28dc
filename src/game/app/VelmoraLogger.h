#pragma once
// The game's logger: "VelmoraLogger - <tag> - <message>" (or "VelmoraLogger - <message>")
// at the platform log's info, warning or error level.

#include <string>
#include <string_view>

namespace Velmora {

class VelmoraLogger {
 public:
  static constexpr std::string_view Tag = "VelmoraLogger";

  static void Log(std::string_view tag, std::string_view message);
  static void Log(std::string_view message);
  static void LogWarning(std::string_view tag, std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view tag, std::string_view message);
  static void LogError(std::string_view message);

  static std::string Format(std::string_view tag, std::string_view message);
  static std::string Format(std::string_view message);
};

}  // namespace Velmora
