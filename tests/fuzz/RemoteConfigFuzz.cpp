// The remote configuration reply body, as the fetch hands it over, read from hostile text.
//
// Checked: the reader never throws or crashes; it answers exactly when the text is a JSON object;
// every key with a text, bool or number comes back with that value written the way the typed
// reads understand it (a number reads back as the same number, a whole number as the same whole
// number, a bool as true/false), and every other key is left out.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "game/remote_config/FirebaseRemoteConfigManager.h"

namespace {

bool ReadsAsDouble(const std::string& text, double expected) {
  double v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return false;
  return v == expected || (std::isnan(v) && std::isnan(expected));
}

template <typename T>
bool ReadsAsWhole(const std::string& text, T expected) {
  T v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && p == text.data() + text.size() && v == expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string body(vengine::fuzz::AsText(data, size));
  const auto values = Velmora::FirebaseRemoteConfigManager::ParseValues(body);
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  const bool isObject = !j.is_discarded() && j.is_object();
  FUZZ_CHECK(values.has_value() == isObject, "answers exactly for a JSON object");
  if (!values) return 0;

  std::size_t single = 0;
  for (const auto& [key, value] : j.items()) {
    const auto it = values->find(key);
    if (!value.is_string() && !value.is_boolean() && !value.is_number()) {
      FUZZ_CHECK(it == values->end(), "a list, object or null is left out");
      continue;
    }
    ++single;
    FUZZ_CHECK(it != values->end(), key);
    const std::string& text = it->second;
    if (value.is_string()) {
      FUZZ_CHECK(text == value.get<std::string>(), key);
    } else if (value.is_boolean()) {
      FUZZ_CHECK(text == (value.get<bool>() ? "true" : "false"), key);
    } else if (value.is_number_unsigned()) {
      FUZZ_CHECK(ReadsAsWhole(text, value.get<std::uint64_t>()), text);
    } else if (value.is_number_integer()) {
      FUZZ_CHECK(ReadsAsWhole(text, value.get<std::int64_t>()), text);
    } else {
      FUZZ_CHECK(ReadsAsDouble(text, value.get<double>()), text);
    }
  }
  FUZZ_CHECK(values->size() == single, "no key the text did not hold");
  return 0;
}
