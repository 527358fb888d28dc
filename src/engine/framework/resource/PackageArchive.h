#pragma once
// The packaged resources: one archive file holding every asset, built by tools/pack.
//
// Layout (little-endian):
//   0   8 bytes   magic "VLMPAK01"
//   8   u32       length of the index text
//   12  32 bytes  SHA-256 of the index text
//   44  index     JSON {"Files":[{"Name","Offset","Length","Sha256"}]}, names relative to the
//                 asset root with forward slashes ("DataTables/MapConfig.bytes")
//   ..  data      file contents; Offset counts from the end of the index
//
// Opening checks the magic, the index hash and that every entry lies inside the file and has
// a safe name; reading a file checks its SHA-256, so a damaged archive never hands out bad bytes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vengine {

class PackageArchive {
 public:
  struct Entry {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string sha256;
  };

  static constexpr std::string_view Magic = "VLMPAK01";
  static constexpr std::size_t HeaderSize = 8 + 4 + 32;

  /// Opens `path`. On failure returns null and sets `error` (naming the file and the fault).
  static std::unique_ptr<PackageArchive> Open(const std::filesystem::path& path, std::string& error);

  const std::filesystem::path& path() const { return _path; }
  /// `name` relative to the asset root ("DataTables/MapConfig.bytes").
  const Entry* Find(std::string_view name) const;
  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  /// Every entry, sorted by name.
  std::vector<const Entry*> Entries() const;
  /// Reads and verifies one file. On failure returns false and sets `error`.
  bool Read(std::string_view name, std::vector<std::uint8_t>& out, std::string& error) const;

 private:
  std::filesystem::path _path;
  std::uint64_t _dataStart = 0;
  std::map<std::string, Entry, std::less<>> _entries;
};

/// Builds an archive. Files are added under their relative names; a name added twice keeps the
/// first source (generated assets are added before the authored ones).
class PackageWriter {
 public:
  /// False (and nothing added) when the name is already present or unsafe.
  bool Add(std::string name, std::filesystem::path source);
  /// Adds every regular file under `root` (hidden files and folders skipped). Returns how many
  /// were added.
  int AddFolder(const std::filesystem::path& root);
  std::size_t Count() const { return _files.size(); }
  /// Writes the archive to "<path>.tmp" and moves it into place. False + `error` on failure.
  bool Write(const std::filesystem::path& path, std::string& error) const;

 private:
  std::map<std::string, std::filesystem::path> _files;
};

/// Whether a relative resource name is safe: not empty, not absolute, no "..", ".", empty or
/// drive segments, no backslashes, no control characters.
bool IsSafeResourceName(std::string_view name);

}  // namespace vengine
