#pragma once
// The resource loader. In editor resource mode assets are read straight from the asset
// folders: an asset name "Assets/Project/DataTables/MapConfig.bytes" is the file
// "DataTables/MapConfig.bytes" under the first asset root that has it (generated assets
// first, then the authored ones). Loads complete on a later frame, highest priority first,
// the way a real asynchronous loader would report them.

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/FrameworkComponent.h"

namespace velmora {

enum class ResourceMode { Unspecified = 0, Package = 1, Updatable = 2, UpdatableWhilePlaying = 3 };

struct AssetLoadResult {
  std::string assetName;
  bool success = false;
  std::vector<std::uint8_t> bytes;
  std::string errorMessage;
  float duration = 0.0f;
  std::any userData;

  std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

class ResourceComponent : public FrameworkComponent {
 public:
  using LoadCallback = std::function<void(const AssetLoadResult&)>;

  ResourceComponent();

  ResourceMode resourceMode() const { return _mode; }
  void SetResourceMode(ResourceMode mode) { _mode = mode; }

  /// Asset roots searched in order. Defaults to the build's generated and authored folders.
  void SetAssetRoots(std::vector<std::filesystem::path> roots) { _roots = std::move(roots); }
  const std::vector<std::filesystem::path>& assetRoots() const { return _roots; }

  /// The file an asset name maps to, or nothing when no root has it or the name is unsafe
  /// (absolute, or climbing out of the root with "..").
  std::optional<std::filesystem::path> ResolvePath(std::string_view assetName) const;
  bool HasAsset(std::string_view assetName) const { return ResolvePath(assetName).has_value(); }

  /// Reads an asset at once. On failure returns false and sets `error` (naming the asset).
  bool ReadAllBytes(std::string_view assetName, std::vector<std::uint8_t>& out, std::string& error) const;
  bool ReadAllText(std::string_view assetName, std::string& out, std::string& error) const;

  /// Queues a load; `onDone` runs on a later frame with the result.
  void LoadAsset(std::string assetName, int priority, LoadCallback onDone, std::any userData = {});
  /// Drops every queued load without calling back.
  void CancelAll();
  int LoadingCount() const { return static_cast<int>(_queue.size()); }

  /// Runs the loads queued before this frame. Called by Update; public for tests.
  void Pump();

 protected:
  void Update() override { Pump(); }

 private:
  struct Pending {
    std::string assetName;
    int priority = 0;
    LoadCallback onDone;
    std::any userData;
    std::int64_t queuedFrame = 0;
    std::uint64_t order = 0;
  };
  ResourceMode _mode = ResourceMode::Unspecified;
  std::vector<std::filesystem::path> _roots;
  std::vector<Pending> _queue;
  std::uint64_t _order = 0;
};

/// Maps an asset name to its path relative to an asset root ("Assets/Project/" is dropped).
/// Returns nothing for names that are absolute or contain a ".." segment.
std::optional<std::filesystem::path> RelativeAssetPath(std::string_view assetName);

}  // namespace velmora
