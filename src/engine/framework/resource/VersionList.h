#pragma once
// The resource version list: which files make up one resource version, with the length and
// SHA-256 of each. It is a JSON text:
//   {"InternalResourceVersion": 7,
//    "Resources": [{"Name": "DataTables/MapConfig.bytes", "Length": 812, "Sha256": "…"}]}
// The version record names the list by its byte length and its 32-bit hash code (Sha256.h);
// lists are not compressed, so the compressed length and hash code equal the plain ones.
// Names are relative to the resource folder and must be safe (IsSafeResourceName): a list
// naming a file outside that folder is malformed as a whole, and so is one promising a file of
// 0 bytes or of more than MaxResourceLength (no download is ever started for such a promise).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vengine {

struct VersionListEntry {
  std::string Name;
  std::uint64_t Length = 0;
  std::string Sha256;
};

class VersionList {
 public:
  /// Largest file a list may name (256 MiB): far above any asset of the game.
  static constexpr std::uint64_t MaxResourceLength = 256ull << 20;
  /// Largest list a version record may announce (16 MiB).
  static constexpr std::int64_t MaxListLength = 16 << 20;

  int InternalResourceVersion = 0;
  std::vector<VersionListEntry> Resources;

  /// Parses a list. On failure returns nothing and sets `error` naming the entry and field.
  static std::optional<VersionList> Parse(std::string_view json, std::string& error);
  std::string ToJson() const;
  const VersionListEntry* Find(std::string_view name) const;
};

}  // namespace vengine
