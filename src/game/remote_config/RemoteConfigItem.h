#pragma once
// Registered defaults of remote configuration and the values they turn into.

#include <string>
#include <variant>

namespace Velmora {

enum class ConfigValueDataType { String = 0, Int = 1, Double = 2, Boolean = 3 };

/// One registered default: the key, how its text is read, and the text.
struct RemoteConfigItem {
  std::string Key;
  ConfigValueDataType DataType = ConfigValueDataType::String;
  std::string Value;
};

using RemoteConfigValue = std::variant<std::string, int, double, bool>;

}  // namespace Velmora
