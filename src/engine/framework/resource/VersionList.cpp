/*
 * Reads a resource version list from JSON, writes one back and looks entries up by name. Parse
 * checks the version number first, then each entry's name, length and digest, and stops at the
 * first failure, so the caller gets a complete list or none. ToJson writes the same keys that
 * Parse reads, but does not check the values.
 */
#include "engine/framework/resource/VersionList.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/resource/Sha256.h"

namespace vengine {

std::optional<VersionList> VersionList::Parse(std::string_view json, std::string& error) {
  // The last argument turns exceptions off: malformed text yields a discarded value, which the
  // next check catches.
  const auto j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "version list is not a JSON object";
    return std::nullopt;
  }
  VersionList list;
  if (!j.contains("InternalResourceVersion") || !j["InternalResourceVersion"].is_number_integer()) {
    error = "version list: \"InternalResourceVersion\" is missing or not a whole number";
    return std::nullopt;
  }
  // The reader would wrap a larger number silently (21474836481 became 1).
  const auto& version = j["InternalResourceVersion"];
  // The parser keeps non-negative integers as unsigned and negative ones as signed, so each is
  // compared in its own type: 2147483648 fails the first branch, -2147483649 the second.
  if (version.is_number_unsigned() ? version.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                   : version.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                         version.get<std::int64_t>() > std::numeric_limits<int>::max()) {
    error = fmt::format("version list: \"InternalResourceVersion\" {} is out of range", version.dump());
    return std::nullopt;
  }
  list.InternalResourceVersion = j["InternalResourceVersion"].get<int>();
  if (!j.contains("Resources") || !j["Resources"].is_array()) {
    error = "version list: \"Resources\" is missing or not a list";
    return std::nullopt;
  }
  std::set<std::string, std::less<>> seen;
  // Zero-based position, used in messages until the entry has a usable name.
  std::size_t i = 0;
  for (const auto& r : j["Resources"]) {
    if (!r.is_object() || !r.contains("Name") || !r["Name"].is_string()) {
      error = fmt::format("version list: resource {} has no \"Name\" text", i);
      return std::nullopt;
    }
    VersionListEntry e;
    e.Name = r["Name"].get<std::string>();
    if (!IsSafeResourceName(e.Name)) {
      error = fmt::format("version list: resource {} has the name '{}', which leaves the resource folder or is not a plain relative path", i, e.Name);
      return std::nullopt;
    }
    // Only a non-negative JSON integer passes, so -1 and 812.0 are both refused and the conversion
    // below cannot wrap.
    if (!r.contains("Length") || !r["Length"].is_number_unsigned()) {
      error = fmt::format("version list: resource '{}' has no whole \"Length\"", e.Name);
      return std::nullopt;
    }
    e.Length = r["Length"].get<std::uint64_t>();
    // Both ends are inclusive: 268435456 bytes is accepted, 268435457 is not.
    if (e.Length == 0 || e.Length > MaxResourceLength) {
      error = fmt::format("version list: resource '{}' has the length {}; a resource is 1 to {} bytes", e.Name, e.Length,
                          MaxResourceLength);
      return std::nullopt;
    }
    if (!r.contains("Sha256") || !r["Sha256"].is_string() || !Sha256::IsHex(r["Sha256"].get<std::string>())) {
      error = fmt::format("version list: resource '{}' has no \"Sha256\" of 64 lower-case hex digits", e.Name);
      return std::nullopt;
    }
    e.Sha256 = r["Sha256"].get<std::string>();
    // Insertion reports false for a name already in the set. The comparison is exact, so names
    // differing only in case count as two entries.
    if (!seen.insert(e.Name).second) {
      error = fmt::format("version list: resource '{}' is listed twice", e.Name);
      return std::nullopt;
    }
    list.Resources.push_back(std::move(e));
    ++i;
  }
  return list;
}

std::string VersionList::ToJson() const {
  nlohmann::json resources = nlohmann::json::array();
  // A brace list made up of pairs that start with a string becomes a JSON object, so each entry
  // turns into an object with three keys.
  for (const auto& r : Resources) resources.push_back({{"Name", r.Name}, {"Length", r.Length}, {"Sha256", r.Sha256}});
  return nlohmann::json{{"InternalResourceVersion", InternalResourceVersion}, {"Resources", resources}}.dump(1);
}

// Linear search; null when no name matches. The pointer refers into Resources, so it must not be
// kept across a change to that vector or beyond the list's lifetime.
const VersionListEntry* VersionList::Find(std::string_view name) const {
  for (const auto& r : Resources) {
    if (r.Name == name) return &r;
  }
  return nullptr;
}

}  // namespace vengine
