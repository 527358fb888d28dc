/*
 * Holds one parsed JSON object and answers typed lookups by name, giving the caller's default when
 * the name is absent or its value has the wrong type.
 */
#include "engine/framework/ConfigComponent.h"

namespace vengine {

bool ConfigComponent::ParseConfig(std::string_view jsonText, std::string& error) {
  nlohmann::json parsed = nlohmann::json::parse(jsonText, nullptr, false);
  // With exceptions turned off, a syntax error comes back as a discarded value. Valid JSON such as
  // an array is refused too, because the getters look members up by name.
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "configuration text is not a JSON object";
    return false;
  }
  _values = std::move(parsed);
  return true;
}

bool ConfigComponent::GetBool(std::string_view name, bool defaultValue) const {
  auto it = _values.find(name);
  if (it == _values.end()) return defaultValue;
  if (it->is_boolean()) return it->get<bool>();
  // A number serves as a flag: 0 is false, 1 or 0.5 is true. The string "true" gives the default.
  if (it->is_number()) return it->get<double>() != 0.0;
  return defaultValue;
}

int ConfigComponent::GetInt(std::string_view name, int defaultValue) const {
  auto it = _values.find(name);
  // A fractional number is cut towards zero, so 2.7 reads as 2.
  return it != _values.end() && it->is_number() ? it->get<int>() : defaultValue;
}

float ConfigComponent::GetFloat(std::string_view name, float defaultValue) const {
  auto it = _values.find(name);
  return it != _values.end() && it->is_number() ? it->get<float>() : defaultValue;
}

std::string ConfigComponent::GetString(std::string_view name, std::string_view defaultValue) const {
  auto it = _values.find(name);
  return it != _values.end() && it->is_string() ? it->get<std::string>() : std::string(defaultValue);
}

}  // namespace vengine
