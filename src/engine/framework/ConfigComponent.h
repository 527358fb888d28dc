#pragma once
// Read-only configuration values loaded from a JSON object of name -> value.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/framework/FrameworkComponent.h"

namespace vengine {

class ConfigComponent : public FrameworkComponent {
 public:
  /// Replaces the values with the members of a JSON object. Returns false (values unchanged)
  /// and sets `error` when the text is not a JSON object.
  bool ParseConfig(std::string_view jsonText, std::string& error);
  bool HasConfig(std::string_view name) const { return _values.contains(name); }
  bool GetBool(std::string_view name, bool defaultValue = false) const;
  int GetInt(std::string_view name, int defaultValue = 0) const;
  float GetFloat(std::string_view name, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view name, std::string_view defaultValue = {}) const;
  int Count() const { return static_cast<int>(_values.size()); }

 private:
  nlohmann::json _values = nlohmann::json::object();
};

}  // namespace vengine
