/*
 * Turns asset names into files below two root folders and loads them as audio clips. The call
 * operator resolves the name, loads the clip and reports through one of the callbacks before it
 * returns; the priority is ignored. Resolve and Prefetch apply the same path rules and search the
 * generated root before the source root, so a prefetched path is the one a later load picks.
 */
#include "engine/framework/sound/SoundAssetLoader.h"

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vengine {

namespace {
constexpr std::string_view kAssetPrefix = "Assets/Project/";
}

FileSoundAssetLoader::FileSoundAssetLoader() : FileSoundAssetLoader(VELMORA_GENERATED_ASSETS, VELMORA_SOURCE_ASSETS) {}

FileSoundAssetLoader::FileSoundAssetLoader(std::string generatedRoot, std::string sourceRoot)
    : _generatedRoot(std::move(generatedRoot)), _sourceRoot(std::move(sourceRoot)) {}

// An empty result means failure, which is what the call operator tests; `error` may be null.
std::string FileSoundAssetLoader::Resolve(const std::string& assetName, std::string* error) const {
  auto fail = [&](const std::string& why) {
    if (error) *error = "sound asset '" + assetName + "' " + why;
    return std::string();
  };
  if (assetName.rfind(kAssetPrefix, 0) != 0) return fail("is not under \"Assets/Project/\"");
  const std::filesystem::path relative(assetName.substr(kAssetPrefix.size()));
  // Joining a rooted path to a root folder would replace that folder, so such names are turned
  // away before the join.
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return fail("has no relative path");
  for (const auto& part : relative) {
    // Whole components are compared, so "a..b.ogg" passes while "x/../b.ogg" does not.
    if (part == "..") return fail("leaves the asset folder");
  }
  for (const std::string* root : {&_generatedRoot, &_sourceRoot}) {
    if (root->empty()) continue;
    const auto candidate = std::filesystem::path(*root) / relative;
    std::error_code ec;
    // With `ec` a file system error does not throw; it counts as not found and the next root is
    // tried.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  }
  return fail("was found neither in '" + _generatedRoot + "' nor in '" + _sourceRoot + "'");
}

int FileSoundAssetLoader::Prefetch(const std::string& assetFolder) const {
  if (assetFolder.rfind(kAssetPrefix, 0) != 0) return 0;
  const std::filesystem::path folder(assetFolder.substr(kAssetPrefix.size()));
  if (folder.is_absolute() || folder.has_root_name()) return 0;
  for (const auto& part : folder) {
    if (part == "..") return 0;
  }
  // The generated root wins for a file both hold, as in Resolve.
  std::set<std::filesystem::path> seen;
  std::vector<std::string> paths;
  for (const std::string* root : {&_generatedRoot, &_sourceRoot}) {
    if (root->empty()) continue;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(std::filesystem::path(*root) / folder, ec), end;
    // A folder missing from one root sets `ec`, which skips the loop and moves on to the other
    // root.
    for (; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".ogg") continue;
      const auto relative = it->path().lexically_relative(*root);
      // Keys are relative to the root, so "sfx/a.ogg" in both roots is added once, with the
      // generated path.
      if (seen.insert(relative).second) paths.push_back((std::filesystem::path(*root) / relative).string());
    }
  }
  AudioClip::Prefetch(paths);
  return static_cast<int>(paths.size());
}

void FileSoundAssetLoader::operator()(const std::string& assetName, int /*priority*/,
                                      SoundAssetLoadCallbacks callbacks) const {
  std::string error;
  const std::string path = Resolve(assetName, &error);
  if (path.empty()) {
    if (callbacks.failure) callbacks.failure(error);
    return;
  }
  std::shared_ptr<AudioClip> clip = AudioClip::Load(path, &error);
  if (!clip) {
    if (callbacks.failure) callbacks.failure(error);
    return;
  }
  // The any holds a std::shared_ptr<AudioClip>, and a reader must cast to exactly that type.
  if (callbacks.success) callbacks.success(std::any(std::move(clip)));
}

}  // namespace vengine
