/*
 * Packs many resource files into one archive and reads them back with their hashes checked. Open
 * goes through the header and the JSON index step by step and keeps just the index in memory; Read
 * reopens the file by the stored path and fetches one entry's bytes on demand. On the building
 * side, Add and AddFolder collect names with their source paths, and Write loads the sources, lays
 * them out one after another and moves a finished temporary file into place. Add and Open apply
 * the same name check, so the writer cannot list a name that the reader would refuse.
 */
#include "engine/framework/resource/PackageArchive.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/framework/resource/Sha256.h"

namespace vengine {
namespace {

// Builds the value byte by byte, so the result depends neither on the host's byte order nor on
// alignment: 2C 01 00 00 gives 44 + 256 = 300. Each byte is widened to unsigned before its shift,
// which keeps a high top byte out of an int's sign bit.
std::uint32_t ReadU32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

void WriteU32(std::ostream& out, std::uint32_t v) {
  const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff), static_cast<char>((v >> 16) & 0xff),
                     static_cast<char>((v >> 24) & 0xff)};
  out.write(b, 4);
}

}  // namespace

// Takes the name apart at each '/' and tests the segments one at a time. "a//b" fails on the empty
// segment in the middle and "a/" on the empty one at the end, while "a/..b" passes because only a
// whole segment equal to ".." is refused.
bool IsSafeResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      // Without the cast, bytes from 0x80 up, as in UTF-8 names, would be negative where char is
      // signed and would be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':' || c == 0x7f) return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

std::unique_ptr<PackageArchive> PackageArchive::Open(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("resource package '{}' could not be opened", path.string());
    return nullptr;
  }
  std::error_code ec;
  const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
  unsigned char header[HeaderSize];
  // The file size error is tested first, so from here on both fileSize and the header bytes are
  // valid.
  if (ec || !in.read(reinterpret_cast<char*>(header), HeaderSize)) {
    error = fmt::format("resource package '{}' is too short to hold a header", path.string());
    return nullptr;
  }
  if (std::string_view(reinterpret_cast<const char*>(header), 8) != Magic) {
    error = fmt::format("'{}' is not a resource package (bad magic)", path.string());
    return nullptr;
  }
  const std::uint32_t indexLength = ReadU32(header + 8);
  // Added in 64 bits, so a length near the 32-bit limit cannot wrap around. Testing it before the
  // string is allocated also bounds that allocation by the real file size: a 1000-byte file allows
  // an index of at most 956 bytes.
  if (HeaderSize + std::uint64_t{indexLength} > fileSize) {
    error = fmt::format("resource package '{}': index of {} bytes runs past the end of the file", path.string(), indexLength);
    return nullptr;
  }
  std::string index(indexLength, '\0');
  if (!in.read(index.data(), indexLength)) {
    error = fmt::format("resource package '{}': index could not be read", path.string());
    return nullptr;
  }
  const auto digest = Sha256::Of(index);
  if (!std::equal(digest.begin(), digest.end(), header + 12)) {
    error = fmt::format("resource package '{}': index does not match its hash (damaged file)", path.string());
    return nullptr;
  }
  auto archive = std::unique_ptr<PackageArchive>(new PackageArchive());
  archive->_path = path;
  archive->_dataStart = HeaderSize + indexLength;
  // Cannot go below zero, because the index was already shown to end within the file.
  const std::uint64_t dataSize = fileSize - archive->_dataStart;
  // The last argument turns exceptions off; a syntax error comes back as a discarded value, which
  // is tested next.
  const auto json = nlohmann::json::parse(index, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("Files") || !json["Files"].is_array()) {
    error = fmt::format("resource package '{}': index is not a JSON object with a \"Files\" list", path.string());
    return nullptr;
  }
  std::size_t i = 0;
  for (const auto& f : json["Files"]) {
    Entry e;
    // Each key is looked up only after contains has confirmed it, since reading a missing key of a
    // const JSON object is undefined. The unsigned test turns away negative and fractional numbers
    // before they are converted.
    if (!f.is_object() || !f.contains("Name") || !f["Name"].is_string() || !f.contains("Offset") ||
        !f["Offset"].is_number_unsigned() || !f.contains("Length") || !f["Length"].is_number_unsigned() ||
        !f.contains("Sha256") || !f["Sha256"].is_string()) {
      error = fmt::format("resource package '{}': index entry {} lacks Name, Offset, Length or Sha256", path.string(), i);
      return nullptr;
    }
    e.name = f["Name"].get<std::string>();
    e.offset = f["Offset"].get<std::uint64_t>();
    e.length = f["Length"].get<std::uint64_t>();
    e.sha256 = f["Sha256"].get<std::string>();
    if (!IsSafeResourceName(e.name)) {
      error = fmt::format("resource package '{}': entry {} has the unsafe name '{}'", path.string(), i, e.name);
      return nullptr;
    }
    // Subtracts rather than adding offset and length, whose sum could wrap. With 100 data bytes
    // and offset 90, length 10 fits and length 11 is refused; offset 100 is accepted only with
    // length 0.
    if (e.offset > dataSize || e.length > dataSize - e.offset) {
      error = fmt::format("resource package '{}': '{}' lies outside the file", path.string(), e.name);
      return nullptr;
    }
    if (!Sha256::IsHex(e.sha256)) {
      error = fmt::format("resource package '{}': '{}' has a malformed hash", path.string(), e.name);
      return nullptr;
    }
    if (!archive->_entries.emplace(e.name, e).second) {
      error = fmt::format("resource package '{}': '{}' is listed twice", path.string(), e.name);
      return nullptr;
    }
    ++i;
  }
  return archive;
}

// The map's transparent comparison takes the string_view without building a string. The pointer
// refers into the map and must not outlive the archive.
const PackageArchive::Entry* PackageArchive::Find(std::string_view name) const {
  auto it = _entries.find(name);
  return it == _entries.end() ? nullptr : &it->second;
}

std::vector<const PackageArchive::Entry*> PackageArchive::Entries() const {
  std::vector<const Entry*> out;
  // Bound by reference on purpose: the address must be that of the entry in the map, not of a copy
  // in the loop.
  for (const auto& [name, e] : _entries) out.push_back(&e);
  return out;
}

// Opens its own stream on each call, so calls share no file position. An unknown name or a file
// that cannot be opened leaves `out` as it was; a failed read or a hash mismatch empties it.
bool PackageArchive::Read(std::string_view name, std::vector<std::uint8_t>& out, std::string& error) const {
  const Entry* e = Find(name);
  if (!e) {
    error = fmt::format("'{}' is not in the resource package '{}'", name, _path.string());
    return false;
  }
  std::ifstream in(_path, std::ios::binary);
  if (!in) {
    error = fmt::format("resource package '{}' could not be opened to read '{}'", _path.string(), name);
    return false;
  }
  out.resize(e->length);
  in.seekg(static_cast<std::streamoff>(_dataStart + e->offset));
  // An empty entry skips the read but still goes through the hash check below.
  if (e->length > 0 && !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(e->length))) {
    error = fmt::format("'{}' could not be read from the resource package '{}'", name, _path.string());
    out.clear();
    return false;
  }
  if (Sha256::Hex(Sha256::Of(std::span<const std::uint8_t>(out))) != e->sha256) {
    error = fmt::format("'{}' in the resource package '{}' does not match its hash (damaged file)", name, _path.string());
    out.clear();
    return false;
  }
  return true;
}

// Does not touch the source; a file that is missing shows up only when Write opens it.
bool PackageWriter::Add(std::string name, std::filesystem::path source) {
  if (!IsSafeResourceName(name)) return false;
  return _files.emplace(std::move(name), std::move(source)).second;
}

int PackageWriter::AddFolder(const std::filesystem::path& root) {
  int added = 0;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(root, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const auto& p = it->path();
    if (p.filename().string().starts_with(".")) {
      // Has to happen before the iterator moves on, otherwise the walk would descend into the
      // hidden folder and add its contents.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    // The generic form uses forward slashes on every platform, which Add needs because it refuses
    // backslashes. Root "assets" and file "assets/ui/a.png" give "ui/a.png".
    const std::string rel = std::filesystem::relative(p, root).generic_string();
    if (Add(rel, p)) ++added;
  }
  return added;
}

// Loads every source before writing anything, because the index comes first in the file and needs
// all the lengths and hashes. The contents are kept in the map's order, the same order in which
// the offsets are given out.
bool PackageWriter::Write(const std::filesystem::path& path, std::string& error) const {
  nlohmann::json files = nlohmann::json::array();
  std::vector<std::vector<char>> contents;
  std::uint64_t offset = 0;
  for (const auto& [name, source] : _files) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      error = fmt::format("'{}' could not be opened for the package", source.string());
      return false;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files.push_back({{"Name", name},
                     {"Offset", offset},
                     {"Length", bytes.size()},
                     {"Sha256", Sha256::HexOf(std::string_view(bytes.data(), bytes.size()))}});
    // Files of 10, 0 and 5 bytes get the offsets 0, 10 and 10.
    offset += bytes.size();
    contents.push_back(std::move(bytes));
  }
  const std::string index = nlohmann::json{{"Files", files}}.dump();
  const auto digest = Sha256::Of(index);
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const auto temp = std::filesystem::path(path.string() + ".tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(PackageArchive::Magic.data(), static_cast<std::streamsize>(PackageArchive::Magic.size()));
    WriteU32(out, static_cast<std::uint32_t>(index.size()));
    out.write(reinterpret_cast<const char*>(digest.data()), static_cast<std::streamsize>(digest.size()));
    out.write(index.data(), static_cast<std::streamsize>(index.size()));
    for (const auto& c : contents) out.write(c.data(), static_cast<std::streamsize>(c.size()));
    out.flush();
    // One test covers the opening and all the writes, since a failed stream stays failed; the
    // flush brings out errors still held back in the buffer. The block then closes the file before
    // it is renamed.
    if (!out) {
      error = fmt::format("'{}' could not be written", temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = fmt::format("'{}' could not be moved into place: {}", path.string(), ec.message());
    return false;
  }
  return true;
}

}  // namespace vengine
