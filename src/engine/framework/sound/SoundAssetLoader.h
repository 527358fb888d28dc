#pragma once
// How the sound module gets its assets. A loader receives an asset name and a load priority
// and later (or at once) calls exactly one of the callbacks on the main thread. The asset is
// handed over type-erased: whatever the agents' helpers accept (the game's helpers take a
// std::shared_ptr<AudioClip>).

#include <any>
#include <functional>
#include <string>

namespace vengine {

struct SoundAssetLoadCallbacks {
  std::function<void(std::any asset)> success;
  std::function<void(const std::string& error)> failure;
};

using SoundAssetLoader =
    std::function<void(const std::string& assetName, int priority, SoundAssetLoadCallbacks callbacks)>;

/// Loads "Assets/Project/<path>" synchronously from the first root that holds <path> (the
/// build's generated assets, then the authored ones). Names that leave the asset tree (an
/// absolute path, a ".." segment) fail.
class FileSoundAssetLoader {
 public:
  FileSoundAssetLoader();
  FileSoundAssetLoader(std::string generatedRoot, std::string sourceRoot);

  /// The file an asset name maps to, or "" (with `error` set) when it has none.
  std::string Resolve(const std::string& assetName, std::string* error = nullptr) const;
  void operator()(const std::string& assetName, int priority, SoundAssetLoadCallbacks callbacks) const;
  /// Starts decoding every OGG file under an asset folder ("Assets/Project/Audio/") off the main
  /// thread, so that a sound's first play finds it ready. Returns how many files were handed
  /// over; a folder outside the asset tree or found in no root hands over none.
  int Prefetch(const std::string& assetFolder) const;

 private:
  std::string _generatedRoot;
  std::string _sourceRoot;
};

}  // namespace vengine
