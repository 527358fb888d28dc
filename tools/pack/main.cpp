// pack: builds the game's resource package, or a folder of updatable resources for a server.
//
//   pack <out.pak> <asset root>...
//       one archive of every file under the roots; a file found under an earlier root wins
//       (give the generated assets first, then the authored ones)
//   pack --update-dir <dir> --resource-version N --prefix-uri URI [--force-update] <asset root>...
//       copies every file to <dir>/<name>, writes <dir>/VersionList.json and the version record
//       the version-check endpoint returns (<dir>/version.json)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/resource/Sha256.h"
#include "engine/framework/resource/VersionList.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so that callers can write "return Usage();". Package and Updates return 1 when the
// work itself fails, which keeps the two cases apart.
int Usage() {
  std::fputs(
      "usage: pack <out.pak> <asset root>...\n"
      "       pack --update-dir <dir> --resource-version N --prefix-uri URI [--force-update] <asset root>...\n",
      stderr);
  return 2;
}

/// Every file under the roots by relative name; the first root that has a name wins.
std::map<std::string, fs::path> Collect(const std::vector<fs::path>& roots) {
  // Sorted by name, so Package and Updates handle the files in the same order whatever order the
  // directory walk yields them in.
  std::map<std::string, fs::path> files;
  for (const auto& root : roots) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      if (it->path().filename().string().starts_with(".")) {
        // Only the last part of a path is tested for the dot, so without this the walk would go
        // down into a hidden directory and collect the plainly named files inside it.
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file()) continue;
      // Names are relative to their own root: img/a.png under two different roots gives the same
      // key twice, which is how one root can override another.
      const std::string rel = fs::relative(it->path(), root).generic_string();
      if (!vengine::IsSafeResourceName(rel)) {
        std::fprintf(stderr, "pack: skipping '%s': not a plain relative name\n", it->path().c_str());
        continue;
      }
      // emplace leaves an existing entry alone, which gives the earlier root precedence. Assigning
      // through files[rel] would let the last root win.
      files.emplace(rel, it->path());
    }
  }
  return files;
}

int Package(const fs::path& out, const std::vector<fs::path>& roots) {
  vengine::PackageWriter writer;
  for (const auto& [name, source] : Collect(roots)) writer.Add(name, source);
  std::string error;
  if (!writer.Write(out, error)) {
    std::fprintf(stderr, "pack: %s\n", error.c_str());
    return 1;
  }
  std::printf("pack: %zu files into %s\n", writer.Count(), out.c_str());
  return 0;
}

// Stops at the first failure with status 1. Both JSON files are written after the loop, so a
// failed run writes neither, though files copied before the failure stay in the folder.
int Updates(const fs::path& dir, int version, const std::string& prefix, bool force, const std::vector<fs::path>& roots) {
  vengine::VersionList list;
  list.InternalResourceVersion = version;
  std::error_code ec;
  for (const auto& [name, source] : Collect(roots)) {
    const auto target = dir / name;
    fs::create_directories(target.parent_path(), ec);
    // copy_file sets ec afresh, so a target directory that could not be made is reported here, as
    // a failed copy.
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      std::fprintf(stderr, "pack: '%s' could not be copied to '%s': %s\n", source.c_str(), target.c_str(), ec.message().c_str());
      return 1;
    }
    std::uint64_t length = 0;
    // Hashes the copy and not the source, so the list describes the bytes that ended up in the
    // folder.
    const auto hex = vengine::Sha256::HexOfFile(target, &length);
    if (!hex) {
      std::fprintf(stderr, "pack: '%s' could not be read back\n", target.c_str());
      return 1;
    }
    if (length == 0 || length > vengine::VersionList::MaxResourceLength) {
      std::fprintf(stderr, "pack: '%s' has %llu bytes; an update file must have 1 to %llu\n", source.c_str(),
                   static_cast<unsigned long long>(length),
                   static_cast<unsigned long long>(vengine::VersionList::MaxResourceLength));
      return 1;
    }
    list.Resources.push_back({name, length, *hex});
  }
  // Kept in one string because the length and hash in the version record must match the written
  // file byte for byte. Binary mode keeps newlines from being translated on the way out.
  const std::string text = list.ToJson();
  std::ofstream(dir / "VersionList.json", std::ios::binary) << text;
  const int hash = vengine::Sha256::HashCode(vengine::Sha256::Of(text));
  // The list is written uncompressed, so the compressed length and hash repeat the plain ones.
  const nlohmann::json record = {{"ForceUpdateGame", force},
                                 {"LatestGameVersion", "0.1.0"},
                                 {"InternalGameVersion", 1},
                                 {"InternalResourceVersion", version},
                                 {"UpdatePrefixUri", prefix},
                                 {"VersionListLength", static_cast<int>(text.size())},
                                 {"VersionListHashCode", hash},
                                 {"VersionListCompressedLength", static_cast<int>(text.size())},
                                 {"VersionListCompressedHashCode", hash}};
  std::ofstream(dir / "version.json", std::ios::binary) << record.dump(1);
  std::printf("pack: %zu files, resource version %d, into %s\n", list.Resources.size(), version, dir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  // Only the first argument picks the mode, so --update-dir has to lead.
  if (args[0] != "--update-dir") {
    if (args.size() < 2) return Usage();
    return Package(fs::path(args[0]), {args.begin() + 1, args.end()});
  }
  fs::path dir;
  int version = -1;
  std::string prefix;
  bool force = false;
  std::vector<fs::path> roots;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Moves i on to the option's value. With nothing left it returns an empty view, which fails
    // std::stoi for the version and the final check for the folder and the prefix.
    auto next = [&]() -> std::string_view { return i + 1 < args.size() ? args[++i] : std::string_view(); };
    if (args[i] == "--update-dir") {
      dir = fs::path(next());
    } else if (args[i] == "--resource-version") {
      const std::string v(next());
      try {
        version = std::stoi(v);
      } catch (...) {
        std::fprintf(stderr, "pack: --resource-version needs a whole number, not '%s'\n", v.c_str());
        return 2;
      }
    } else if (args[i] == "--prefix-uri") {
      prefix = std::string(next());
    } else if (args[i] == "--force-update") {
      force = true;
    } else {
      roots.emplace_back(args[i]);
    }
  }
  // The starting values fail this test on purpose: version -1 stands for "not given", while 0 is
  // accepted.
  if (dir.empty() || version < 0 || prefix.empty() || roots.empty()) return Usage();
  return Updates(dir, version, prefix, force, roots);
}
