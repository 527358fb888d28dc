/*
 * Reads assets by name from loose files under the root folders, from a package, or from downloaded
 * files checked against a version list, and keeps those downloads current. Loads and most results
 * are queued until Pump, which serves pending reads first, then deferred callbacks, then
 * downloader reports. A full update runs UpdateVersionList, CheckResources, UpdateResources in
 * that order: the check loads the stored list and fills _toUpdate, which the last step downloads.
 * _active links the serial number of a running download to what it fetches and to its attempt
 * number.
 */
#include "engine/framework/ResourceComponent.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/ReferencePool.h"
#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/resource/ResourceDownloader.h"
#include "engine/framework/resource/ResourceUpdateEvents.h"
#include "engine/framework/resource/Sha256.h"

namespace vengine {
namespace {

constexpr std::string_view kAssetPrefix = "Assets/Project/";

// Replaces the content of out with the whole file. If the file cannot be opened, out keeps what it
// had.
bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Encodes one path segment; a slash would be encoded too, so ResourceUri splits the name first. A
// space (0x20) becomes %20: the high four bits pick the first hex digit, the low four the second.
std::string PercentEncode(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would be an invalid argument to isalnum and a negative index
  // into kHex.
  for (unsigned char c : segment) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

template <typename T>
T* Acquire() {
  return ReferencePool::Acquire<T>();
}

// The caller gives e away here and must not use it afterwards. With no event component registered
// the arguments go straight back to the pool.
void FireNow(Component* sender, GameEventArgs* e) {
  if (auto* events = FrameworkComponent::Get<EventComponent>()) {
    events->FireNow(sender, e);
  } else {
    ReferencePool::Release(e);
  }
}

}  // namespace

// Turns an asset name into a clean path below a root, or nothing if it could lead outside one.
// Both slash kinds separate parts, and empty and "." parts are dropped:
// "Assets/Project/UI//./a.png" gives "UI/a.png". A leading slash, a ".." part or a colon anywhere
// rejects the name, and so does a name with nothing left after the prefix.
std::optional<std::filesystem::path> RelativeAssetPath(std::string_view assetName) {
  if (assetName.starts_with(kAssetPrefix)) assetName.remove_prefix(kAssetPrefix.size());
  if (assetName.empty() || assetName.front() == '/' || assetName.front() == '\\') return std::nullopt;
  std::filesystem::path rel;
  std::size_t start = 0;
  // The bound includes the size itself: after a trailing slash start equals the size, the last
  // part is empty and the loop ends through the break.
  while (start <= assetName.size()) {
    const std::size_t slash = assetName.find_first_of("/\\", start);
    const std::string_view part = assetName.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == ".." || part.find(':') != std::string_view::npos) return std::nullopt;
    if (!part.empty() && part != ".") rel /= std::string(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (rel.empty()) return std::nullopt;
  return rel;
}

ResourceComponent::ResourceComponent() {
#if defined(VELMORA_GENERATED_ASSETS) && defined(VELMORA_SOURCE_ASSETS)
  // Order matters: ResolvePath returns the first match, so a generated asset hides a source asset
  // with the same relative path.
  _roots = {VELMORA_GENERATED_ASSETS, VELMORA_SOURCE_ASSETS};
#endif
}

ResourceComponent::~ResourceComponent() = default;

// The registered component is looked up on each call, so one registered later takes over from the
// fallback. The fallback is a single shared instance, built on first need.
ResourceComponent& ResourceComponent::RegisteredOrEditor() {
  if (auto* registered = FrameworkComponent::Get<ResourceComponent>()) return *registered;
  static ResourceComponent editor;
  return editor;
}

void ResourceComponent::OnDestroy() {
  _downloader.reset();
  FrameworkComponent::OnDestroy();
}

// --- Mode and locations --------------------------------------------------------------------------

void ResourceComponent::SetPackagePath(std::filesystem::path path) {
  // Dropping the open archive makes the next EnsurePackage open the new path; otherwise it would
  // go on serving the old one.
  _packagePath = std::move(path);
  _package.reset();
  _packageError.clear();
}

// Opens the package on first need and keeps it open. A failed attempt is not remembered as final:
// the next call tries again. The error is written only on failure.
bool ResourceComponent::EnsurePackage(std::string& error) const {
  if (_package) return true;
  if (_packagePath.empty()) {
    error = "no resource package is configured";
    return false;
  }
  _package = PackageArchive::Open(_packagePath, _packageError);
  if (!_package) error = _packageError;
  return _package != nullptr;
}

// --- Reading -------------------------------------------------------------------------------------

std::optional<std::filesystem::path> ResourceComponent::ResolvePath(std::string_view assetName) const {
  const auto rel = RelativeAssetPath(assetName);
  if (!rel) return std::nullopt;
  for (const auto& root : _roots) {
    std::error_code ec;
    const auto candidate = root / *rel;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// A name in the version list counts as present even before its file has been fetched, so
// ReadAllBytes can still fail for it. Package mode ignores the list.
bool ResourceComponent::HasAsset(std::string_view assetName) const {
  if (_mode == ResourceMode::Unspecified) return ResolvePath(assetName).has_value();
  const auto rel = RelativeAssetPath(assetName);
  if (!rel) return false;
  const std::string name = rel->generic_string();
  if (_mode != ResourceMode::Package && _versionList && _versionList->Find(name)) return true;
  std::string error;
  return EnsurePackage(error) && _package->Has(name);
}

bool ResourceComponent::ReadEditor(std::string_view assetName, std::vector<std::uint8_t>& out, std::string& error) const {
  const auto path = ResolvePath(assetName);
  if (!path) {
    error = fmt::format("Asset '{}' was not found", assetName);
    return false;
  }
  if (!ReadFile(*path, out)) {
    error = fmt::format("Asset '{}' could not be read ({})", assetName, path->string());
    return false;
  }
  return true;
}

// Picks the source by mode. Loose files serve the unspecified mode; otherwise a name in the
// version list must match the listed hash wherever it comes from, and names the list does not
// mention are read from the package.
bool ResourceComponent::ReadAllBytes(std::string_view assetName, std::vector<std::uint8_t>& out,
                                     std::string& error) const {
  const auto rel = RelativeAssetPath(assetName);
  if (!rel) {
    error = fmt::format("Asset name '{}' is not a valid asset path", assetName);
    return false;
  }
  if (_mode == ResourceMode::Unspecified) return ReadEditor(assetName, out, error);
  const std::string name = rel->generic_string();

  if (_mode != ResourceMode::Package && _versionList) {
    if (const VersionListEntry* entry = _versionList->Find(name)) {
      // The downloaded copy, if it is the listed one; otherwise the package's, if it is.
      const auto local = _readWritePath / *rel;
      std::error_code ec;
      if (std::filesystem::is_regular_file(local, ec) && ReadFile(local, out)) {
        // The length is compared first, so a file of the wrong size is refused without hashing it.
        if (out.size() == entry->Length && Sha256::Hex(Sha256::Of(std::span<const std::uint8_t>(out))) == entry->Sha256) {
          return true;
        }
        Log::Warningf("Downloaded resource '{}' does not match the version list; it will be fetched again", name);
      }
      std::string packageError;
      if (EnsurePackage(packageError)) {
        const auto* packed = _package->Find(name);
        // A packaged copy with another hash belongs to a different resource version and is not
        // served in place of the listed one.
        if (packed && packed->sha256 == entry->Sha256) return _package->Read(name, out, error);
      }
      // Drops the bytes of a downloaded copy that was read but refused, so the caller does not get
      // them along with the error.
      out.clear();
      error = fmt::format("Asset '{}' is not available in resource version {} (the update has not fetched it)", assetName,
                          _versionList->InternalResourceVersion);
      return false;
    }
  }
  std::string packageError;
  if (!EnsurePackage(packageError)) {
    error = fmt::format("Asset '{}' cannot be read: {}", assetName, packageError);
    return false;
  }
  if (!_package->Has(name)) {
    error = fmt::format("Asset '{}' was not found in the resource package", assetName);
    return false;
  }
  return _package->Read(name, out, error);
}

// Copies the bytes unchanged, without decoding or line-end conversion. On failure out is left as
// it was.
bool ResourceComponent::ReadAllText(std::string_view assetName, std::string& out, std::string& error) const {
  std::vector<std::uint8_t> bytes;
  if (!ReadAllBytes(assetName, bytes, error)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

std::vector<std::string> ResourceComponent::ListAssets(std::string_view folder) const {
  // The set merges a name found in more than one source and returns the names sorted.
  std::set<std::string> names;
  const auto rel = RelativeAssetPath(folder);
  if (!rel) return {};
  // The closing slash keeps the match to whole folder names: "UI/" does not match "UIOld/a.png".
  const std::string prefix = rel->generic_string() + "/";
  if (_mode == ResourceMode::Unspecified) {
    for (const auto& root : _roots) {
      std::error_code ec;
      // A root without this folder sets ec, which ends the loop at once and moves on to the next
      // root.
      for (std::filesystem::recursive_directory_iterator it(root / *rel, ec), end; !ec && it != end; it.increment(ec)) {
        // Made relative to the root and prefixed, so the result has the form that the reading
        // methods accept.
        if (it->is_regular_file()) names.insert(std::string(kAssetPrefix) + std::filesystem::relative(it->path(), root).generic_string());
      }
    }
  } else {
    std::string error;
    if (EnsurePackage(error)) {
      for (const auto* e : _package->Entries()) {
        if (e->name.starts_with(prefix)) names.insert(std::string(kAssetPrefix) + e->name);
      }
    }
    if (_mode != ResourceMode::Package && _versionList) {
      // Listed files are included whether or not they have been downloaded yet.
      for (const auto& e : _versionList->Resources) {
        if (e.Name.starts_with(prefix)) names.insert(std::string(kAssetPrefix) + e.Name);
      }
    }
  }
  return {names.begin(), names.end()};
}

// Only queues the request; reading and callback happen in Pump. The frame number holds it back
// until a later frame, and the running order number settles ties between equal priorities.
void ResourceComponent::LoadAsset(std::string assetName, int priority, LoadCallback onDone, std::any userData) {
  _queue.push_back({std::move(assetName), priority, std::move(onDone), std::move(userData), Time::frameCount(), _order++});
}

void ResourceComponent::CancelAll() { _queue.clear(); }

// Callbacks run from here may queue more work: new loads carry the current frame number and so
// wait for a later frame.
void ResourceComponent::Pump() {
  const auto frame = Time::frameCount();
  std::vector<Pending> ready;
  // Requests queued in this frame stay at the front of the queue; the older ones gather behind it
  // and are moved out. Once they are in ready, CancelAll no longer reaches them.
  auto it = std::stable_partition(_queue.begin(), _queue.end(), [&](const Pending& p) { return p.queuedFrame >= frame; });
  std::move(it, _queue.end(), std::back_inserter(ready));
  _queue.erase(it, _queue.end());
  // Higher priority first, then first come, first served: priorities 0, 5, 5 queued in that order
  // are read as second, third, first.
  std::stable_sort(ready.begin(), ready.end(), [](const Pending& a, const Pending& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
  });
  for (auto& p : ready) {
    AssetLoadResult result;
    result.assetName = p.assetName;
    result.userData = std::move(p.userData);
    result.success = ReadAllBytes(p.assetName, result.bytes, result.errorMessage);
    if (p.onDone) p.onDone(result);
  }

  // _deferredFrame is the frame of the latest deferral, so the callbacks wait until a frame after
  // it.
  if (!_deferred.empty() && _deferredFrame < frame) {
    // The list is emptied before its entries run, because an entry may defer something new and
    // growing the list during the loop would invalidate the iteration.
    auto due = std::move(_deferred);
    _deferred.clear();
    for (auto& f : due) f();
  }

  if (_downloader) {
    _downloader->Poll([this](const ResourceDownloader::Report& r) {
      OnDownloadReport(r.serialId, static_cast<int>(r.kind), r.currentLength, r.errorMessage);
    });
  }
}

// --- Package -------------------------------------------------------------------------------------

void ResourceComponent::InitResources(InitResourcesCallback onDone) {
  // The outcome is delivered by Pump in a later frame, never inside this call, so the caller can
  // finish its own setup first.
  _deferredFrame = Time::frameCount();
  _deferred.push_back([this, onDone = std::move(onDone)] {
    std::string error;
    const bool ok = EnsurePackage(error);
    if (ok) {
      Log::Infof("Resource package '{}' opened: {} files", _packagePath.string(), _package->Entries().size());
    } else {
      Log::Errorf("Resource package could not be initialised: {}", error);
    }
    if (onDone) onDone(ok, error);
  });
}

// --- Updates -------------------------------------------------------------------------------------

void ResourceComponent::SetUpdatePrefixUri(std::string uri) {
  while (!uri.empty() && uri.back() == '/') uri.pop_back();
  // Trailing slashes are gone at this point because ResourceUri and the version list address add
  // their own separator.
  _updatePrefixUri = std::move(uri);
}

// Encodes segment by segment so that the slashes between them survive: "UI/my icon.png" becomes
// the prefix followed by "/UI/my%20icon.png".
std::string ResourceComponent::ResourceUri(std::string_view name) const {
  std::string uri = _updatePrefixUri;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = name.find('/', start);
    uri += '/';
    uri += PercentEncode(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return uri;
}

// Creates the downloader on first use. Pump and DownloadSpeed test the pointer instead of calling
// this, so they do not create one.
ResourceDownloader& ResourceComponent::Downloader() {
  if (!_downloader) _downloader = std::make_unique<ResourceDownloader>();
  return *_downloader;
}

float ResourceComponent::DownloadSpeed() const { return _downloader ? _downloader->Speed() : 0.0f; }

// Replaces the list in memory only after the stored one has parsed; on failure an earlier list
// stays in use.
bool ResourceComponent::LoadLocalVersionList(std::string& error) {
  const auto path = _readWritePath / VersionListFileName;
  std::vector<std::uint8_t> bytes;
  std::error_code ec;
  if (_readWritePath.empty() || !std::filesystem::is_regular_file(path, ec) || !ReadFile(path, bytes)) {
    error = fmt::format("no local version list at '{}'", path.string());
    return false;
  }
  auto list = VersionList::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  if (!list) {
    error = fmt::format("'{}': {}", path.string(), error);
    return false;
  }
  _versionList = std::move(list);
  return true;
}

// Loads the stored list as a side effect, and reads use it even when the answer is NeedUpdate. Any
// difference counts, not just a higher number: stored 7 against latest 6 also needs an update.
CheckVersionListResult ResourceComponent::CheckVersionList(int latestInternalResourceVersion) {
  std::string error;
  if (!LoadLocalVersionList(error)) {
    Log::Infof("Version list needs updating: {}", error);
    return CheckVersionListResult::NeedUpdate;
  }
  if (_versionList->InternalResourceVersion != latestInternalResourceVersion) {
    Log::Infof("Version list is for resource version {}, the latest is {}", _versionList->InternalResourceVersion,
               latestInternalResourceVersion);
    return CheckVersionListResult::NeedUpdate;
  }
  return CheckVersionListResult::Updated;
}

// Checks the announced values, then starts the download; FinishVersionListDownload completes it.
// Refusals are also reported through onFailure from Pump, so the caller sees one way of failing.
void ResourceComponent::UpdateVersionList(int versionListLength, int versionListHashCode, int versionListCompressedLength,
                                          int versionListCompressedHashCode, VersionListSuccess onSuccess,
                                          VersionListFailure onFailure) {
  const std::string uri = _updatePrefixUri + "/" + std::string(VersionListFileName);
  // The inner lambda copies what it needs because it runs after this function has returned. Call
  // failLater only before onFailure is moved into the member below.
  auto failLater = [&](std::string message) {
    _deferredFrame = Time::frameCount();
    _deferred.push_back([uri, message, onFailure] {
      Log::Errorf("Version list update failed: {}", message);
      if (onFailure) onFailure(uri, message);
    });
  };
  if (_updatePrefixUri.empty()) return failLater("no update address is set");
  if (_readWritePath.empty()) return failLater("no read-write folder is set");
  // Both ends are allowed: 1 and MaxListLength pass, 0 and anything above the maximum are refused.
  if (versionListLength <= 0 || versionListLength > VersionList::MaxListLength) {
    return failLater(fmt::format("the announced version list length {} is not 1 to {} bytes", versionListLength,
                                 VersionList::MaxListLength));
  }
  if (versionListCompressedLength != versionListLength || versionListCompressedHashCode != versionListHashCode) {
    return failLater("the announced compressed version list differs from the plain one; lists are served uncompressed");
  }
  if (_onVersionListSuccess || _onVersionListFailure) return failLater("a version list update is already running");
  _onVersionListSuccess = std::move(onSuccess);
  _onVersionListFailure = std::move(onFailure);
  _versionListLength = versionListLength;
  _versionListHashCode = versionListHashCode;
  ResourceDownloader::Task task;
  task.uri = uri;
  // Downloaded under a separate name so that the stored list stays intact until the new one has
  // been parsed.
  task.target = _readWritePath / (std::string(VersionListFileName) + ".incoming");
  task.expectedLength = static_cast<std::uint64_t>(versionListLength);
  task.expectedHashCode = versionListHashCode;
  const int serial = Downloader().Add(task);
  // The empty name marks this entry as the version list for OnDownloadReport; the last value is
  // the attempt number, starting at 1.
  _active[serial] = {"", uri, task.target, task.expectedLength, 1};
}

// Parses the downloaded list before moving it over the stored one, so a malformed download leaves
// the old list in place both on disk and in memory.
void ResourceComponent::FinishVersionListDownload(bool ok, const std::string& downloadError) {
  // Taken out and cleared before either is called, so that a callback can start another list
  // update without being told that one is running.
  auto onSuccess = std::move(_onVersionListSuccess);
  auto onFailure = std::move(_onVersionListFailure);
  _onVersionListSuccess = nullptr;
  _onVersionListFailure = nullptr;
  const std::string uri = _updatePrefixUri + "/" + std::string(VersionListFileName);
  const auto incoming = _readWritePath / (std::string(VersionListFileName) + ".incoming");
  const auto path = _readWritePath / VersionListFileName;
  std::string error = downloadError;
  if (ok) {
    std::vector<std::uint8_t> bytes;
    std::optional<VersionList> list;
    if (!ReadFile(incoming, bytes)) {
      error = fmt::format("'{}' could not be read back", incoming.string());
    } else {
      list = VersionList::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
      if (!list) error = fmt::format("the downloaded version list is malformed: {}", error);
    }
    std::error_code ec;
    if (list) {
      // The list in memory is replaced only after the move has succeeded, which keeps it in step
      // with the stored file.
      std::filesystem::rename(incoming, path, ec);
      if (ec) {
        error = fmt::format("'{}' could not be moved into place: {}", path.string(), ec.message());
        list.reset();
      }
    }
    if (list) {
      _versionList = std::move(list);
      Log::Infof("Version list for resource version {} stored ({} files)", _versionList->InternalResourceVersion,
                 _versionList->Resources.size());
      if (onSuccess) onSuccess(path, uri);
      return;
    }
    // Reached only on failure after a completed download; the rejected file is removed.
    std::filesystem::remove(incoming, ec);
  }
  Log::Errorf("Version list update failed: {}", error);
  if (onFailure) onFailure(uri, error);
}

void ResourceComponent::CheckResources(CheckResourcesCallback onDone) {
  _deferredFrame = Time::frameCount();
  _deferred.push_back([this, onDone = std::move(onDone)] {
    std::string error;
    // Read again from disk, so the check works from the stored list and not from whatever is in
    // memory.
    if (!LoadLocalVersionList(error)) {
      Log::Errorf("Resources cannot be checked: {}; the packaged resources are used", error);
      _toUpdate.clear();
      if (onDone) onDone(0, 0, 0, 0, 0);
      return;
    }
    std::string packageError;
    const bool havePackage = EnsurePackage(packageError);
    // Rebuilt from nothing on each check, so repeating the check does not enter a file twice.
    _toUpdate.clear();
    std::int64_t total = 0;
    std::set<std::string, std::less<>> listed;
    for (const auto& e : _versionList->Resources) {
      listed.insert(e.Name);
      const auto local = _readWritePath / e.Name;
      std::error_code ec;
      std::uint64_t length = 0;
      if (std::filesystem::is_regular_file(local, ec)) {
        const auto hex = Sha256::HexOfFile(local, &length);
        // Existence is not enough: length and hash must both match, or an outdated or damaged copy
        // would be kept as current.
        if (hex && length == e.Length && *hex == e.Sha256) continue;
      }
      if (havePackage) {
        const auto* packed = _package->Find(e.Name);
        if (packed && packed->sha256 == e.Sha256 && packed->length == e.Length) continue;
      }
      _toUpdate.push_back(e);
      total += static_cast<std::int64_t>(e.Length);
    }
    // Files the list no longer names go; partial downloads of files still wanted stay so they
    // can be continued.
    std::set<std::string, std::less<>> wantedPartials;
    for (const auto& e : _toUpdate) wantedPartials.insert(e.Name + ".download");
    int removed = 0;
    // Paths are gathered first and deleted after the walk, so the directory tree does not change
    // under the iterator.
    std::vector<std::filesystem::path> doomed;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(_readWritePath, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const std::string rel = std::filesystem::relative(it->path(), _readWritePath).generic_string();
      // The prefix test spares the list itself and also its ".incoming" download.
      if (rel.starts_with(VersionListFileName)) continue;
      // A listed file stays even if its content is outdated; ReadAllBytes refuses it by hash until
      // a new download replaces it.
      if (listed.count(rel) || wantedPartials.count(rel)) continue;
      doomed.push_back(it->path());
      // Abandoned partial downloads are deleted too, but only complete files are counted as
      // removed.
      if (!rel.ends_with(".download")) ++removed;
    }
    for (const auto& p : doomed) std::filesystem::remove(p, ec);
    Log::Infof("Resource check: {} of {} files to update ({} bytes), {} removed", _toUpdate.size(),
               _versionList->Resources.size(), total, removed);
    if (onDone) onDone(0, removed, static_cast<int>(_toUpdate.size()), total, total);
  });
}

// Downloads what the last CheckResources put into _toUpdate. Files that fail stay in that list, so
// calling this again after the run has ended tries just those.
void ResourceComponent::UpdateResources(UpdateResourcesCallback onDone) {
  if (_updating) {
    Log::Warning("Resource update requested while one is running; ignored");
    return;
  }
  _onUpdated = std::move(onDone);
  _failed.clear();
  // With nothing to fetch, success is still reported from Pump and not inside this call.
  if (_toUpdate.empty()) {
    _deferredFrame = Time::frameCount();
    _deferred.push_back([this] {
      auto cb = std::move(_onUpdated);
      _onUpdated = nullptr;
      if (cb) cb(true, {});
    });
    return;
  }
  _updating = true;
  for (const auto& e : _toUpdate) {
    ResourceDownloader::Task task;
    task.uri = ResourceUri(e.Name);
    task.target = _readWritePath / e.Name;
    task.expectedLength = e.Length;
    task.expectedSha256 = e.Sha256;
    const int serial = Downloader().Add(task);
    _active[serial] = {e.Name, task.uri, task.target, e.Length, 1};
  }
}

// Handles one report from the downloader: the version list takes the first branch, resources the
// switch below. Serial numbers not in _active are ignored.
void ResourceComponent::OnDownloadReport(int serialId, int kind, std::uint64_t currentLength, const std::string& error) {
  auto it = _active.find(serialId);
  if (it == _active.end()) return;
  // A copy, because the entry is erased below while its values are still needed for events and
  // retries.
  const ActiveDownload d = it->second;
  using Kind = ResourceDownloader::Report::Kind;
  const auto k = static_cast<Kind>(kind);

  if (d.name.empty()) {  // the version list
    if (k == Kind::Success) {
      _active.erase(it);
      FinishVersionListDownload(true, {});
    } else if (k == Kind::Failure) {
      _active.erase(it);
      // The count covers all attempts, including the first: with 3, attempts 1 and 2 are queued
      // again and a failure of attempt 3 is final.
      if (d.attempt < _retryCount) {
        Log::Warningf("Version list download failed (attempt {} of {}): {}", d.attempt, _retryCount, error);
        ResourceDownloader::Task task{d.uri, d.target, d.length, {}, _versionListHashCode};
        const int serial = Downloader().Add(task);
        _active[serial] = {d.name, d.uri, d.target, d.length, d.attempt + 1};
      } else {
        FinishVersionListDownload(false, error);
      }
    }
    return;
  }

  switch (k) {
    case Kind::Start: {
      auto* e = Acquire<ResourceUpdateStartEventArgs>();
      e->Name = d.name;
      e->DownloadPath = d.target.string();
      e->DownloadUri = d.uri;
      e->CurrentLength = currentLength;
      e->CompressedLength = d.length;
      // Counts the retries before this attempt, so the first start reports 0; the failure event
      // below reports the attempt number itself.
      e->RetryCount = d.attempt - 1;
      FireNow(this, e);
      break;
    }
    case Kind::Progress: {
      auto* e = Acquire<ResourceUpdateChangedEventArgs>();
      e->Name = d.name;
      e->DownloadPath = d.target.string();
      e->DownloadUri = d.uri;
      e->CurrentLength = currentLength;
      e->CompressedLength = d.length;
      FireNow(this, e);
      break;
    }
    case Kind::Success: {
      _active.erase(it);
      // Only success removes an entry, which leaves _toUpdate holding exactly what is still
      // missing.
      std::erase_if(_toUpdate, [&](const VersionListEntry& v) { return v.Name == d.name; });
      auto* e = Acquire<ResourceUpdateSuccessEventArgs>();
      e->Name = d.name;
      e->DownloadPath = d.target.string();
      e->DownloadUri = d.uri;
      e->Length = currentLength;
      e->CompressedLength = d.length;
      FireNow(this, e);
      break;
    }
    case Kind::Failure: {
      _active.erase(it);
      Log::Warningf("Resource '{}' download failed (attempt {} of {}): {}", d.name, d.attempt, _retryCount, error);
      auto* e = Acquire<ResourceUpdateFailureEventArgs>();
      e->Name = d.name;
      e->DownloadUri = d.uri;
      e->RetryCount = d.attempt;
      e->TotalRetryCount = _retryCount;
      e->ErrorMessage = error;
      if (d.attempt < _retryCount) {
        ResourceDownloader::Task task{d.uri, d.target, d.length, {}, std::nullopt};
        // ActiveDownload does not carry the hash, so it is looked up in _toUpdate; without it the
        // new task would have no expected hash.
        for (const auto& v : _toUpdate) {
          if (v.Name == d.name) task.expectedSha256 = v.Sha256;
        }
        const int serial = Downloader().Add(task);
        // The retry gets a new serial number and is entered before the completion test below,
        // which would otherwise take the update for finished while a file is still being retried.
        _active[serial] = {d.name, d.uri, d.target, d.length, d.attempt + 1};
      } else {
        _failed.push_back(d.name);
      }
      FireNow(this, e);
      break;
    }
  }

  // Version list downloads have no name and are left out, so they do not hold up the end of a
  // resource update.
  const bool resourcesLeft = std::any_of(_active.begin(), _active.end(), [](const auto& a) { return !a.second.name.empty(); });
  if (_updating && !resourcesLeft) {
    _updating = false;
    auto cb = std::move(_onUpdated);
    _onUpdated = nullptr;
    if (!_failed.empty()) Log::Errorf("Resource update finished with {} files that could not be fetched", _failed.size());
    // The run ends even when files failed; the callback then gets false and their names.
    if (cb) cb(_failed.empty(), _failed);
  }
}

}  // namespace vengine
