#pragma once
// The resource loader, in three modes:
//
// - editor: assets are read straight from the asset folders. An asset name
//   "Assets/Project/DataTables/MapConfig.bytes" is the file "DataTables/MapConfig.bytes" under
//   the first asset root that has it (generated assets first, then the authored ones).
// - package: every asset comes from one resource package (PackageArchive), checked against its
//   hash on every read. InitResources opens it.
// - updatable: a local version list (VersionList) in the read-write folder names every file of
//   the current resource version with its length and SHA-256. The version check compares it
//   with the version the server announces (CheckVersionList), UpdateVersionList fetches a newer
//   list, CheckResources finds what is missing or outdated, UpdateResources downloads those
//   files from the update prefix into the read-write folder. A file is read from there when it
//   has been verified, otherwise from the package when the package holds the same bytes.
//   Downloads are verified before they take their real names, resume after an interruption and
//   are retried; names are checked so nothing is ever written outside the read-write folder,
//   and nothing downloaded is ever executed.
//
// Loads complete on a later frame, highest priority first, the way a real asynchronous loader
// would report them; every other callback also arrives on the main thread.
//
// [SECTION] Mode and locations   [SECTION] Reading   [SECTION] Package   [SECTION] Updates

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/resource/VersionList.h"

namespace vengine {

class PackageArchive;
class ResourceDownloader;

enum class ResourceMode { Unspecified = 0, Package = 1, Updatable = 2, UpdatableWhilePlaying = 3 };

enum class CheckVersionListResult { Updated = 0, NeedUpdate = 1 };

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
  using InitResourcesCallback = std::function<void(bool success, const std::string& errorMessage)>;
  using VersionListSuccess = std::function<void(const std::filesystem::path& path, const std::string& uri)>;
  using VersionListFailure = std::function<void(const std::string& uri, const std::string& errorMessage)>;
  using CheckResourcesCallback = std::function<void(int movedCount, int removedCount, int updateCount,
                                                    std::int64_t updateTotalLength, std::int64_t updateTotalCompressedLength)>;
  /// `success`: every file was updated; otherwise the names of those that failed for good.
  using UpdateResourcesCallback = std::function<void(bool success, const std::vector<std::string>& failed)>;

  static constexpr std::string_view VersionListFileName = "VersionList.json";

  ResourceComponent();
  ~ResourceComponent() override;

  /// The game's registered loader; when none is registered (a tool or a test that builds a
  /// scene on its own), a process-wide editor-mode loader of the build's asset folders.
  static ResourceComponent& RegisteredOrEditor();

  // --- Mode and locations ----------------------------------------------------------------------
  ResourceMode resourceMode() const { return _mode; }
  /// Unspecified is editor mode.
  void SetResourceMode(ResourceMode mode) { _mode = mode; }

  /// Asset roots searched in order in editor mode. Defaults to the build's generated and authored folders.
  void SetAssetRoots(std::vector<std::filesystem::path> roots) { _roots = std::move(roots); }
  const std::vector<std::filesystem::path>& assetRoots() const { return _roots; }
  /// The resource package (package and updatable modes).
  void SetPackagePath(std::filesystem::path path);
  const std::filesystem::path& packagePath() const { return _packagePath; }
  /// Where the version list and downloaded files live (updatable mode), e.g. "<data dir>/Resources".
  void SetReadWritePath(std::filesystem::path path) { _readWritePath = std::move(path); }
  const std::filesystem::path& readWritePath() const { return _readWritePath; }

  // --- Reading ---------------------------------------------------------------------------------
  /// The file an asset name maps to in editor mode, or nothing when no root has it or the name
  /// is unsafe (absolute, or climbing out of the root with "..").
  std::optional<std::filesystem::path> ResolvePath(std::string_view assetName) const;
  bool HasAsset(std::string_view assetName) const;

  /// Reads an asset at once, from wherever the mode says. On failure returns false and sets
  /// `error` (naming the asset).
  bool ReadAllBytes(std::string_view assetName, std::vector<std::uint8_t>& out, std::string& error) const;
  bool ReadAllText(std::string_view assetName, std::string& out, std::string& error) const;
  /// Asset names ("Assets/Project/...") of every file directly or deeper inside `folder`
  /// ("Localization/en"), sorted.
  std::vector<std::string> ListAssets(std::string_view folder) const;

  /// Queues a load; `onDone` runs on a later frame with the result.
  void LoadAsset(std::string assetName, int priority, LoadCallback onDone, std::any userData = {});
  /// Drops every queued load without calling back.
  void CancelAll();
  int LoadingCount() const { return static_cast<int>(_queue.size()); }

  /// Runs the loads queued before this frame and hands out update reports. Called by Update;
  /// public for tests.
  void Pump();

  // --- Package ---------------------------------------------------------------------------------
  /// Opens the resource package; `onDone` runs on a later frame.
  void InitResources(InitResourcesCallback onDone);
  bool PackageOpen() const { return _package != nullptr; }

  // --- Updates ---------------------------------------------------------------------------------
  /// Base address of downloads ("http://host/res/Linux"); a trailing slash is dropped.
  void SetUpdatePrefixUri(std::string uri);
  const std::string& UpdatePrefixUri() const { return _updatePrefixUri; }
  /// Attempts per file (and for the version list) before giving up. Default 3.
  int UpdateRetryCount() const { return _retryCount; }
  void SetUpdateRetryCount(int count) { _retryCount = count > 0 ? count : 1; }

  /// Whether the local version list is missing, unreadable or of another resource version.
  CheckVersionListResult CheckVersionList(int latestInternalResourceVersion);
  /// Downloads "<prefix>/VersionList.json", checks it against the announced length and hash
  /// code and that it is a well-formed list, then makes it the local list. The list is stored
  /// uncompressed, so the compressed values must agree with the plain ones.
  void UpdateVersionList(int versionListLength, int versionListHashCode, int versionListCompressedLength,
                         int versionListCompressedHashCode, VersionListSuccess onSuccess, VersionListFailure onFailure);
  /// Compares the local files with the local version list; files in the read-write folder that
  /// the list no longer names are removed. `onDone` runs on a later frame.
  void CheckResources(CheckResourcesCallback onDone);
  /// Downloads every file CheckResources found missing or outdated, one at a time, firing the
  /// resource update events (ResourceUpdateEvents.h) as it goes. Calling it again after a
  /// failure tries the failed files again.
  void UpdateResources(UpdateResourcesCallback onDone);
  bool Updating() const { return _updating; }
  /// Files still to download.
  int UpdateWaitingCount() const { return static_cast<int>(_toUpdate.size()); }
  /// Current download speed in bytes per second.
  float DownloadSpeed() const;
  const std::optional<VersionList>& LocalVersionList() const { return _versionList; }

 protected:
  void Update() override { Pump(); }
  void OnDestroy() override;

 private:
  struct Pending {
    std::string assetName;
    int priority = 0;
    LoadCallback onDone;
    std::any userData;
    std::int64_t queuedFrame = 0;
    std::uint64_t order = 0;
  };
  enum class Location { None = 0, ReadWrite = 1, Package = 2 };
  struct ActiveDownload {
    std::string name;       // resource name, or empty for the version list
    std::string uri;
    std::filesystem::path target;
    std::uint64_t length = 0;
    int attempt = 1;
  };

  bool EnsurePackage(std::string& error) const;
  bool ReadEditor(std::string_view assetName, std::vector<std::uint8_t>& out, std::string& error) const;
  bool LoadLocalVersionList(std::string& error);
  std::string ResourceUri(std::string_view name) const;
  ResourceDownloader& Downloader();
  void StartNextResource();
  void OnDownloadReport(int serialId, int kind, std::uint64_t currentLength, const std::string& error);
  void FinishVersionListDownload(bool ok, const std::string& error);

  ResourceMode _mode = ResourceMode::Unspecified;
  std::vector<std::filesystem::path> _roots;
  std::filesystem::path _packagePath;
  std::filesystem::path _readWritePath;
  mutable std::unique_ptr<PackageArchive> _package;
  mutable std::string _packageError;
  std::vector<Pending> _queue;
  std::uint64_t _order = 0;
  std::vector<std::function<void()>> _deferred;  // callbacks due on the next Pump
  std::int64_t _deferredFrame = 0;

  std::string _updatePrefixUri;
  int _retryCount = 3;
  std::optional<VersionList> _versionList;
  std::map<std::string, Location, std::less<>> _locations;
  std::vector<VersionListEntry> _toUpdate;
  std::vector<std::string> _failed;
  std::unique_ptr<ResourceDownloader> _downloader;
  std::map<int, ActiveDownload> _active;
  bool _updating = false;
  UpdateResourcesCallback _onUpdated;
  VersionListSuccess _onVersionListSuccess;
  VersionListFailure _onVersionListFailure;
  int _versionListLength = 0;
  int _versionListHashCode = 0;
};

/// Maps an asset name to its path relative to an asset root ("Assets/Project/" is dropped).
/// Returns nothing for names that are absolute or contain a ".." segment.
std::optional<std::filesystem::path> RelativeAssetPath(std::string_view assetName);

}  // namespace vengine
