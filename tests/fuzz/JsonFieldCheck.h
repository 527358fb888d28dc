#pragma once
// Does a parsed record hold what its JSON text said? A missing or null member leaves the default,
// so only members that are there are compared.

#include <nlohmann/json.hpp>

#include <string>

namespace vengine::fuzz {

template <typename T>
bool MatchesMember(const nlohmann::json& object, const char* name, const T& parsed) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return true;
  if constexpr (std::is_same_v<T, bool>) {
    return it->is_boolean() && it->get<bool>() == parsed;
  } else if constexpr (std::is_integral_v<T>) {
    if (it->is_number_unsigned()) return parsed >= 0 && it->get<std::uint64_t>() == static_cast<std::uint64_t>(parsed);
    return it->is_number_integer() && it->get<std::int64_t>() == static_cast<std::int64_t>(parsed);
  } else {
    return it->is_string() && it->template get<std::string>() == parsed;
  }
}

}  // namespace vengine::fuzz
