/*
 * Parses two kinds of flat JSON record with shared helpers: ParseObject accepts only an object at
 * the top, then Read fills one field at a time. Both Parse functions chain their reads so that the
 * first bad member stops the work and its message is the one returned.
 */
#include "game/app/BuildInfo.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace Velmora {
namespace {

using nlohmann::json;

// True means "carry on", which includes a missing or null member. The type is checked before the
// conversion because the JSON library would convert between numbers and booleans on its own.
template <typename T>
bool Read(const json& j, const char* name, T& out, std::string& error) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return true;
  try {
    if constexpr (std::is_same_v<T, bool>) {
      if (!it->is_boolean()) throw std::runtime_error("expected true or false");
    } else if constexpr (std::is_same_v<T, int>) {
      // A fraction such as 3.0 is refused here. Parsed numbers without a minus sign are held as
      // unsigned, so they are compared as such and negative ones as signed: 2147483647 passes,
      // 2147483648 does not.
      if (!it->is_number_integer()) throw std::runtime_error("expected an integer");
      // The reader would wrap a larger number silently (21474836481 became 1).
      const bool fits = it->is_number_unsigned()
                            ? it->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                            : it->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  it->get<std::int64_t>() <= std::numeric_limits<int>::max();
      if (!fits) throw std::runtime_error(fmt::format("{} is out of range", it->dump()));
    } else {
      if (!it->is_string()) throw std::runtime_error("expected a string");
    }
    // Reached only after the checks passed, so a refused member leaves the field untouched.
    out = it->get<T>();
    return true;
  } catch (const std::exception& e) {
    error = fmt::format("member '{}': {}", name, e.what());
    return false;
  }
}

std::optional<json> ParseObject(std::string_view text, std::string& error) {
  // Parsing without exceptions marks bad text as discarded, which keeps "not valid JSON" apart
  // from valid JSON of another kind, such as a list.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  return j;
}

}  // namespace

std::optional<BuildInfo> BuildInfo::Parse(std::string_view text, std::string& error) {
  auto j = ParseObject(text, error);
  if (!j) return std::nullopt;
  BuildInfo b;
  // The record is returned only when all reads succeed; a half-filled one is dropped.
  if (Read(*j, "GameVersion", b.GameVersion, error) && Read(*j, "InternalGameVersion", b.InternalGameVersion, error) &&
      Read(*j, "CheckVersionUrl", b.CheckVersionUrl, error) && Read(*j, "WindowsAppUrl", b.WindowsAppUrl, error) &&
      Read(*j, "MacOSAppUrl", b.MacOSAppUrl, error) && Read(*j, "IOSAppUrl", b.IOSAppUrl, error) &&
      Read(*j, "AndroidAppUrl", b.AndroidAppUrl, error)) {
    return b;
  }
  return std::nullopt;
}

std::optional<VersionInfo> VersionInfo::Parse(std::string_view text, std::string& error) {
  auto j = ParseObject(text, error);
  if (!j) return std::nullopt;
  VersionInfo v;
  // Hash codes may be negative: the signed branch of Read accepts values down to -2147483648.
  if (Read(*j, "ForceUpdateGame", v.ForceUpdateGame, error) &&
      Read(*j, "LatestGameVersion", v.LatestGameVersion, error) &&
      Read(*j, "InternalGameVersion", v.InternalGameVersion, error) &&
      Read(*j, "InternalResourceVersion", v.InternalResourceVersion, error) &&
      Read(*j, "UpdatePrefixUri", v.UpdatePrefixUri, error) &&
      Read(*j, "VersionListLength", v.VersionListLength, error) &&
      Read(*j, "VersionListHashCode", v.VersionListHashCode, error) &&
      Read(*j, "VersionListCompressedLength", v.VersionListCompressedLength, error) &&
      Read(*j, "VersionListCompressedHashCode", v.VersionListCompressedHashCode, error)) {
    return v;
  }
  return std::nullopt;
}

}  // namespace Velmora
