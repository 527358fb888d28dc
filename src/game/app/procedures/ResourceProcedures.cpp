/*
 * Chooses where resources are read from, then runs the start-up steps that check their version,
 * fetch what is out of date and hand over to ProcedurePreload. A procedure starts its work on
 * entry, a callback or event sets a completion flag, and OnUpdate changes state only once that
 * flag is set. Values for the next procedure travel in the owner's data under the
 * ResourceProcedureData keys and must be stored before the state change. Failures that a repeat
 * may cure open a message whose confirm action sends the request again; the others go to
 * StartupFailure.
 */
#include "game/app/procedures/ResourceProcedures.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/framework/BaseComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/framework/WebRequestComponent.h"
#include "engine/framework/resource/ResourceUpdateEvents.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/StartupFailure.h"
#include "game/app/procedures/StartupProcedures.h"
#include "game/ui/ForceUpdatePopup.h"
#include "game/ui/ResourceUpdateMessage.h"
#include "game/ui/widgets/LoadingPage.h"

namespace Velmora {
namespace {

// The UI group in which both the resource message and the force-update popup are opened.
constexpr const char* kMessageGroup = "Mask";

/// Fills "{0}", "{1}", ... and "{n:P0}" (a fraction as a whole percentage) in `text`.
std::string FillIndexed(std::string_view text, const std::vector<std::string>& args, float percentArg, int percentIndex) {
  std::string out;
  // A brace group that matches neither form below, such as an index beyond the arguments or one
  // without a closing brace, is copied to the output character by character.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i);
      if (close != std::string_view::npos) {
        // For "{4:P0}" this is "4:P0", which splits into index "4" and spec "P0". For "{0}" there
        // is no colon, so the whole of it is the index and the spec stays empty.
        const std::string_view inside = text.substr(i + 1, close - i - 1);
        const std::size_t colon = inside.find(':');
        const std::string_view index = inside.substr(0, colon);
        const std::string_view spec = colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
        int n = -1;
        // The digit check keeps text such as "{a}" away from std::stoi, which would throw on it; n
        // then stays -1 and the group is copied as it stands.
        if (!index.empty() && index.find_first_not_of("0123456789") == std::string_view::npos) n = std::stoi(std::string(index));
        if (n >= 0 && n == percentIndex && spec == "P0") {
          // Rounds to the nearest whole percent: 0.256 becomes 25.6 and prints as "26%".
          out += fmt::format("{}%", static_cast<long long>(std::lround(static_cast<double>(percentArg) * 100.0)));
          // Leaves i on the closing brace; the loop's own increment then steps past it.
          i = close;
          continue;
        }
        if (n >= 0 && static_cast<std::size_t>(n) < args.size() && spec.empty()) {
          out += args[static_cast<std::size_t>(n)];
          i = close;
          continue;
        }
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

// Works on its own copy of the text and replaces one "{0}", three characters long. Text without
// the placeholder comes back unchanged.
std::string ReplaceFirstPlaceholder(std::string text, const std::string& value) {
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

}  // namespace

// --- Set-up --------------------------------------------------------------------------------------

void ConfigureResources(vengine::ResourceComponent& resources, const LaunchOptions& options,
                        const std::filesystem::path& dataDir) {
  // An installed game keeps its package in <prefix>/share/velmora beside <prefix>/bin.
  std::filesystem::path package;
  // SDL allocates this string, so it has to be given back with SDL_free once the path has copied
  // it. It is null when SDL cannot tell the location.
  if (char* base = SDL_GetBasePath()) {
    const auto installed = std::filesystem::path(base) / ".." / "share" / "velmora" / "Velmora.pak";
    SDL_free(base);
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path count as "not installed" instead
    // of throwing. Normalising turns "bin/../share" into "share".
    if (std::filesystem::is_regular_file(installed, ec)) package = installed.lexically_normal();
  }
  // Must be read before the build's own package path is filled in below. Otherwise a run from the
  // build tree would count as installed and lose its editor mode.
  const bool isInstalled = !package.empty();
#ifdef VELMORA_PACKAGE_FILE
  if (package.empty()) package = VELMORA_PACKAGE_FILE;
#endif
  resources.SetPackagePath(package);
  resources.SetReadWritePath(dataDir / "Resources");

  std::string mode = options.resourceMode;
  if (mode == "editor" && isInstalled) {
    // The asset folders belong to the build tree; an installed game has only its package.
    vengine::Log::Infof("Installed game: reading the resource package '{}'", package.string());
    mode = "package";
  }
  if (mode == "package") {
    resources.SetResourceMode(vengine::ResourceMode::Package);
  } else if (mode == "updatable") {
    resources.SetResourceMode(vengine::ResourceMode::Updatable);
  } else {
    // Takes in "editor" outside an installation as well as any word that is not recognised.
    resources.SetResourceMode(vengine::ResourceMode::Unspecified);
  }
}

void RegisterResourceForms() {
  ResourceUpdateMessage::Register();
  ForceUpdatePopup::Register("ForceUpdatePopup");
}

std::optional<std::string> ResourcePlatformName(std::string& error) {
  // Held as a string_view so that the comparisons below look at the characters and not at
  // pointers.
  const std::string_view platform = SDL_GetPlatform();
  // Player and editor forms of one system give the same name.
  if (platform == "Windows") return std::string("Windows");
  if (platform == "Mac OS X") return std::string("MacOS");
  if (platform == "iOS") return std::string("IOS");
  if (platform == "Android") return std::string("Android");
  if (platform == "Linux") return std::string("Linux");
  // The error text is written only on this path, so callers read it only when no name came back.
  error = fmt::format("Platform '{}' is not supported.", platform);
  return std::nullopt;
}

std::string GetByteLengthString(std::int64_t byteLength) {
  // Whole bytes are printed without decimals, so 1023 gives "1023 Bytes". Negative values also end
  // here.
  if (byteLength < 1024) return fmt::format("{} Bytes", byteLength);
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB"};
  double limit = 1024.0;
  // At each step limit is the size of one kUnits[i], and the unit fits while the value is below
  // 1024 of them. 1536 stops at once and gives "1.50 KB"; 1048576 is not below the first bound,
  // moves on one step and gives "1.00 MB".
  for (int i = 0; i < 5; ++i) {
    if (static_cast<double>(byteLength) < limit * 1024.0) {
      return fmt::format("{:.2f} {}", static_cast<float>(static_cast<double>(byteLength) / limit), kUnits[i]);
    }
    limit *= 1024.0;
  }
  // After five steps limit is 1024 to the sixth power. The largest 64-bit value is about eight of
  // those, so no further unit is needed.
  return fmt::format("{:.2f} EB", static_cast<float>(static_cast<double>(byteLength) / limit));
}

std::string FormatUpdateProgress(int finished, int count, std::int64_t downloaded, std::int64_t total, float fraction,
                                 std::int64_t bytesPerSecond) {
  // The empty string holds place 4, which is filled from the fraction, and so keeps the speed at
  // index 5. With 2 of 8 files, 512 of 2048 bytes, 0.25 and 1024 bytes per second the text is
  // "2/8, 512 Bytes/2.00 KB, 25%, 1.00 KB/s".
  return FillIndexed("{0}/{1}, {2}/{3}, {4:P0}, {5}/s",
                     {std::to_string(finished), std::to_string(count), GetByteLengthString(downloaded),
                      GetByteLengthString(total), std::string(), GetByteLengthString(bytesPerSecond)},
                     fraction, 4);
}

bool IsMeteredConnection() {
  // Only the exact value "1" decides here. Any other value, or none, leaves the answer to the
  // setting, which counts as false when it is absent.
  if (const char* env = std::getenv("VELMORA_METERED_CONNECTION"); env && std::string_view(env) == "1") return true;
  return GameEntry::Setting && GameEntry::Setting->GetBool("Setting.MeteredConnection", false);
}

void OpenResourceMessage(ResourceMessageVo vo) {
  if (!GameEntry::UI) {
    vengine::Log::Errorf("Resource update message '{}' cannot be shown: no UI", vo.messageKey);
    return;
  }
  // The message data is moved into a shared pointer, so its confirm callback lives on after this
  // function returns.
  GameEntry::UI->OpenUIForm(ResourceUpdateMessage::AssetName, kMessageGroup, 0, false,
                            std::make_shared<ResourceMessageVo>(std::move(vo)));
}

// --- ProcedureInitResources ----------------------------------------------------------------------

void ProcedureInitResources::OnEnter(ProcedureOwner&) {
  // Cleared on each entry, since a flag left over from an earlier run would send OnUpdate to the
  // preload before the new work is done.
  _initResourcesComplete = false;
  if (!GameEntry::Resource) return;
  GameEntry::Resource->InitResources([this](bool success, const std::string& error) {
    if (success) {
      _initResourcesComplete = true;
    } else {
      // The flag stays false here, so OnUpdate does not move on after a failure.
      StartupFailure::Report(GameEntry::Resource->packagePath().string(), error);
    }
  });
}

void ProcedureInitResources::OnUpdate(ProcedureOwner& owner, float, float) {
  if (_initResourcesComplete) ChangeState<ProcedurePreload>(owner);
}

// --- ProcedureCheckVersion -----------------------------------------------------------------------

void ProcedureCheckVersion::OnEnter(ProcedureOwner&) {
  m_CheckVersionComplete = false;
  m_NeedUpdateVersion = false;
  m_VersionInfo.reset();
  _forceUpdateShown = false;
  if (GameEntry::Event) {
    // Subscribed before the request goes out, so its reply finds a listener. Other web requests
    // raise the same events, and IsFor picks out the one that was sent with this procedure as its
    // user data.
    _success = GameEntry::Event->Subscribe<vengine::WebRequestSuccessEventArgs>(
        [this](const vengine::EventSender&, const vengine::WebRequestSuccessEventArgs& e) {
          if (e.IsFor(this)) OnVersionReply(e.Body);
        });
    _failure = GameEntry::Event->Subscribe<vengine::WebRequestFailureEventArgs>(
        [this](const vengine::EventSender&, const vengine::WebRequestFailureEventArgs& e) {
          if (e.IsFor(this)) OnVersionFailure(e.ErrorMessage);
        });
  }
  RequestVersion();
}

// Runs on entry and again on each retry. An unknown platform or a missing address ends in
// StartupFailure instead of the retry message, because asking again would give the same result.
void ProcedureCheckVersion::RequestVersion() {
  std::string error;
  const auto platform = ResourcePlatformName(error);
  if (!platform) {
    StartupFailure::Report("version check", error);
    return;
  }
  // The conditional yields a temporary optional, and binding it to a const reference keeps it
  // alive to the end of the method.
  const auto& info = GameEntry::BuiltinData ? GameEntry::BuiltinData->BuildInfo() : std::optional<BuildInfo>();
  if (!info || info->CheckVersionUrl.empty()) {
    StartupFailure::Report("Assets/Project/Config/BuildInfo.json",
                           "the build record has no CheckVersionUrl, so an updatable build cannot check its version");
    return;
  }
  _url = ReplaceFirstPlaceholder(info->CheckVersionUrl, *platform);
  vengine::Log::Infof("Checking the resource version at '{}'", _url);
  if (GameEntry::WebRequest) {
    GameEntry::WebRequest->AddWebRequest(_url, vengine::UserDataOf(this), {}, {}, false, VersionInfo::MaxReplyBytes);
  }
}

void ProcedureCheckVersion::OnVersionReply(const std::string& body) {
  std::string error;
  auto info = VersionInfo::Parse(body, error);
  if (!info) {
    // An unreadable reply takes the same path as a failed request, so the player can retry it too.
    OnVersionFailure(fmt::format("the reply of '{}' is not a version record: {}", _url, error));
    return;
  }
  m_VersionInfo = std::move(info);
  // This branch returns without setting the completion flag, which holds the procedure in this
  // state. _forceUpdateShown keeps a further reply from opening a second popup.
  if (m_VersionInfo->ForceUpdateGame) {
    vengine::Log::Infof("Version {} must be installed to go on", m_VersionInfo->LatestGameVersion);
    if (!_forceUpdateShown && GameEntry::UI && GameEntry::BuiltinData) {
      GameEntry::UI->OpenUIForm(GameEntry::BuiltinData->ForceUpdatePopup(), kMessageGroup);
    }
    _forceUpdateShown = true;
    return;
  }
  std::string prefix = m_VersionInfo->UpdatePrefixUri;
  // Turns backslashes into the forward slashes a URI uses, so "a\b" becomes "a/b".
  for (char& c : prefix) {
    if (c == '\\') c = '/';
  }
  if (GameEntry::Resource) GameEntry::Resource->SetUpdatePrefixUri(prefix);
  m_CheckVersionComplete = true;
  // The comparison binds tighter than &&, so the result is false without a resource component and
  // otherwise tells whether the list is out of date.
  m_NeedUpdateVersion = GameEntry::Resource && GameEntry::Resource->CheckVersionList(m_VersionInfo->InternalResourceVersion) ==
                                                   vengine::CheckVersionListResult::NeedUpdate;
  vengine::Log::Infof("Latest game version {}, resource version {}; version list {}", m_VersionInfo->LatestGameVersion,
                      m_VersionInfo->InternalResourceVersion, m_NeedUpdateVersion ? "out of date" : "current");
}

void ProcedureCheckVersion::OnVersionFailure(const std::string& reason) {
  vengine::Log::Errorf("Version check failed: {}", reason);
  ResourceMessageVo vo;
  vo.messageKey = "UI/Resource/CheckVersionFailed";
  // The subscriptions last until OnLeave, so the reply to a repeated request still reaches this
  // procedure.
  vo.onConfirm = [this] { RequestVersion(); };
  OpenResourceMessage(std::move(vo));
}

void ProcedureCheckVersion::OnUpdate(ProcedureOwner& owner, float, float) {
  if (!m_CheckVersionComplete) return;
  if (m_NeedUpdateVersion) {
    // m_VersionInfo is sure to hold a value here, because the completion flag is set only after a
    // reply has been parsed. The four values are stored before the state change, as
    // ProcedureUpdateVersion reads them when it is entered.
    owner.SetData(ResourceProcedureData::VersionListLength, m_VersionInfo->VersionListLength);
    owner.SetData(ResourceProcedureData::VersionListHashCode, m_VersionInfo->VersionListHashCode);
    owner.SetData(ResourceProcedureData::VersionListCompressedLength, m_VersionInfo->VersionListCompressedLength);
    owner.SetData(ResourceProcedureData::VersionListCompressedHashCode, m_VersionInfo->VersionListCompressedHashCode);
    ChangeState<ProcedureUpdateVersion>(owner);
  } else {
    ChangeState<ProcedureCheckResources>(owner);
  }
}

void ProcedureCheckVersion::OnLeave(ProcedureOwner&, bool) {
  // Ends delivery to the handlers, which hold a pointer to this procedure, once another state is
  // active.
  _success.Reset();
  _failure.Reset();
}

// --- ProcedureUpdateVersion ----------------------------------------------------------------------

void ProcedureUpdateVersion::OnInit(ProcedureOwner&) {
  // Both callbacks are built once and kept as members, so the first request and each retry can
  // pass the same pair.
  _onSuccess = [this](const std::filesystem::path& path, const std::string& uri) {
    vengine::Log::Infof("Version list '{}' stored at '{}'", uri, path.string());
    _updateVersionComplete = true;
  };
  _onFailure = [this](const std::string& uri, const std::string& error) {
    vengine::Log::Errorf("Version list '{}' could not be updated: {}", uri, error);
    ResourceMessageVo vo;
    vo.messageKey = "UI/Resource/VersionListFailed";
    vo.onConfirm = [this] { Request(); };
    OpenResourceMessage(std::move(vo));
  };
}

void ProcedureUpdateVersion::OnEnter(ProcedureOwner& owner) {
  _updateVersionComplete = false;
  // Copied into members because a retry needs the values again after the owner's data has been
  // removed. A missing entry reads as 0.
  _length = owner.GetData<int>(ResourceProcedureData::VersionListLength, 0);
  _hashCode = owner.GetData<int>(ResourceProcedureData::VersionListHashCode, 0);
  _compressedLength = owner.GetData<int>(ResourceProcedureData::VersionListCompressedLength, 0);
  _compressedHashCode = owner.GetData<int>(ResourceProcedureData::VersionListCompressedHashCode, 0);
  Request();
  // Removed once read, so a later pass through the procedures cannot pick up old values.
  owner.RemoveData(ResourceProcedureData::VersionListLength);
  owner.RemoveData(ResourceProcedureData::VersionListHashCode);
  owner.RemoveData(ResourceProcedureData::VersionListCompressedLength);
  owner.RemoveData(ResourceProcedureData::VersionListCompressedHashCode);
}

void ProcedureUpdateVersion::Request() {
  if (GameEntry::Resource) {
    GameEntry::Resource->UpdateVersionList(_length, _hashCode, _compressedLength, _compressedHashCode, _onSuccess, _onFailure);
  }
}

void ProcedureUpdateVersion::OnUpdate(ProcedureOwner& owner, float, float) {
  if (_updateVersionComplete) ChangeState<ProcedureCheckResources>(owner);
}

// --- ProcedureCheckResources ---------------------------------------------------------------------

void ProcedureCheckResources::OnEnter(ProcedureOwner&) {
  m_CheckResourcesComplete = false;
  m_NeedUpdateResources = false;
  m_UpdateResourceCount = 0;
  m_UpdateResourceTotalCompressedLength = 0;
  if (!GameEntry::Resource) return;
  GameEntry::Resource->CheckResources(
      [this](int movedCount, int removedCount, int updateCount, std::int64_t updateTotalLength,
             std::int64_t updateTotalCompressedLength) {
        vengine::Log::Infof("Check resources complete, {} resources need to update, compressed length is {}, uncompressed length is {}.",
                            updateCount, updateTotalCompressedLength, updateTotalLength);
        m_CheckResourcesComplete = true;
        // A count of 0 leads straight to the preload; anything above it goes through
        // ProcedureUpdateResources.
        m_NeedUpdateResources = updateCount > 0;
        m_UpdateResourceCount = updateCount;
        m_UpdateResourceTotalCompressedLength = updateTotalCompressedLength;
      });
}

void ProcedureCheckResources::OnUpdate(ProcedureOwner& owner, float, float) {
  if (!m_CheckResourcesComplete) return;
  if (m_NeedUpdateResources) {
    // The casts match the types that ProcedureUpdateResources names when it reads these entries.
    // On some platforms std::int64_t is long, which is a different type from long long.
    owner.SetData(ResourceProcedureData::UpdateResourceCount, static_cast<int>(m_UpdateResourceCount));
    owner.SetData(ResourceProcedureData::UpdateResourceTotalCompressedLength,
                  static_cast<long long>(m_UpdateResourceTotalCompressedLength));
    ChangeState<ProcedureUpdateResources>(owner);
  } else {
    ChangeState<ProcedurePreload>(owner);
  }
}

// --- ProcedureUpdateResources --------------------------------------------------------------------

void ProcedureUpdateResources::OnEnter(ProcedureOwner& owner) {
  _updateResourcesComplete = false;
  _updateSuccessCount = 0;
  _updateCount = owner.GetData<int>(ResourceProcedureData::UpdateResourceCount, 0);
  _updateTotalCompressedLength = owner.GetData<long long>(ResourceProcedureData::UpdateResourceTotalCompressedLength, 0);
  // Records, text and progress from an earlier entry are dropped, as old byte counts would
  // otherwise be added to the new download.
  _records.clear();
  _lastText.clear();
  _lastProgress = 0.0f;
  if (GameEntry::Event) {
    _start = GameEntry::Event->Subscribe<vengine::ResourceUpdateStartEventArgs>(
        [this](const vengine::EventSender&, const vengine::ResourceUpdateStartEventArgs& e) {
          // A known name means the file is starting over, so its bytes go back to 0 and the
          // display has to drop. A new record adds 0 and leaves the sum as it was, so no refresh
          // is needed.
          if (UpdateLengthData* r = Find(e.Name)) {
            r->length = 0;
            RefreshProgress();
          } else {
            _records.push_back({e.Name, 0});
          }
        });
    _changed = GameEntry::Event->Subscribe<vengine::ResourceUpdateChangedEventArgs>(
        [this](const vengine::EventSender&, const vengine::ResourceUpdateChangedEventArgs& e) {
          UpdateLengthData* r = Find(e.Name);
          if (!r) {
            _records.push_back({e.Name, 0});
            // The pointer is taken after the push_back, which may move the vector's storage, and
            // is used before anything else is added.
            r = &_records.back();
          }
          // CurrentLength replaces the stored length and is not added to it, so repeated events
          // for one file do not count its bytes twice.
          r->length = static_cast<std::int32_t>(e.CurrentLength);
          RefreshProgress();
        });
    _success = GameEntry::Event->Subscribe<vengine::ResourceUpdateSuccessEventArgs>(
        [this](const vengine::EventSender&, const vengine::ResourceUpdateSuccessEventArgs& e) {
          UpdateLengthData* r = Find(e.Name);
          if (!r) {
            _records.push_back({e.Name, 0});
            r = &_records.back();
          }
          // Sets the file to its full compressed length whatever the last change event said. The
          // total is in compressed bytes too, so the two can be compared.
          r->length = static_cast<std::int32_t>(e.CompressedLength);
          ++_updateSuccessCount;
          RefreshProgress();
        });
    _failure = GameEntry::Event->Subscribe<vengine::ResourceUpdateFailureEventArgs>(
        [this](const vengine::EventSender&, const vengine::ResourceUpdateFailureEventArgs& e) {
          // While retries remain, the file's record goes and its bytes leave the sum. With a
          // TotalRetryCount of 3, a RetryCount of 1 drops the record and a RetryCount of 3 keeps
          // it.
          if (e.RetryCount < e.TotalRetryCount) {
            std::erase_if(_records, [&](const UpdateLengthData& r) { return r.name == e.Name; });
            RefreshProgress();
          }
        });
  }
  if (IsMeteredConnection()) {
    ResourceMessageVo vo;
    vo.messageKey = "UI/Resource/MobileDataPrompt";
    vo.messageParam = GetByteLengthString(_updateTotalCompressedLength);
    vo.confirmKey = "UI/Resource/Download";
    // Nothing is fetched until the player confirms; the return below leaves the procedure waiting
    // for that.
    vo.onConfirm = [this] { StartUpdateResources(); };
    OpenResourceMessage(std::move(vo));
    return;
  }
  StartUpdateResources();
}

void ProcedureUpdateResources::StartUpdateResources() {
  // A retry comes through here again and keeps the page it already has, so only the first start
  // creates one and sets it to zero.
  if (!_page && GameEntry::Base) {
    _page = LoadingPage::Create(GameEntry::Base->world());
    _page->SetProgress(0.0f, FormatUpdateProgress(0, _updateCount, 0, _updateTotalCompressedLength, 0.0f, 0));
  }
  if (!GameEntry::Resource) return;
  GameEntry::Resource->UpdateResources([this](bool success, const std::vector<std::string>& failed) {
    if (success) {
      vengine::Log::Info("Update resources complete.");
      _updateResourcesComplete = true;
      return;
    }
    ResourceMessageVo vo;
    vo.messageKey = "UI/Resource/UpdateFailed";
    // The message shows how many files failed, and confirming starts the update again with the
    // records kept so far.
    vo.messageParam = std::to_string(failed.size());
    vo.onConfirm = [this] { StartUpdateResources(); };
    OpenResourceMessage(std::move(vo));
  });
}

// A linear search by name. The pointer goes into _records, so it is valid only until an entry is
// added or erased.
ProcedureUpdateResources::UpdateLengthData* ProcedureUpdateResources::Find(const std::string& name) {
  for (auto& r : _records) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

void ProcedureUpdateResources::RefreshProgress() {
  // Summed in 64 bits, since many files of 32-bit length can together go past the 32-bit range.
  std::int64_t current = 0;
  for (const auto& r : _records) current += r.length;
  // A total of 0 counts as finished, which also avoids a division by zero. Records of 300 and 200
  // bytes against a total of 1000 give 0.5, shown as "50%".
  const float fraction = _updateTotalCompressedLength > 0
                             ? static_cast<float>(static_cast<double>(current) / static_cast<double>(_updateTotalCompressedLength))
                             : 1.0f;
  const auto speed = static_cast<std::int64_t>(GameEntry::Resource ? GameEntry::Resource->DownloadSpeed() : 0.0f);
  // Kept even when there is no page, so the accessors still report the latest progress.
  _lastProgress = fraction;
  _lastText = FormatUpdateProgress(_updateSuccessCount, _updateCount, current, _updateTotalCompressedLength, fraction, speed);
  if (_page) _page->SetProgress(fraction, _lastText);
}

void ProcedureUpdateResources::OnUpdate(ProcedureOwner& owner, float, float) {
  if (_updateResourcesComplete) ChangeState<ProcedurePreload>(owner);
}

void ProcedureUpdateResources::OnLeave(ProcedureOwner&, bool isShutdown) {
  // The page's scene object is destroyed only on a normal change of state, not at shutdown. The
  // pointer is cleared in both cases, so the next entry creates a new page.
  if (_page && !isShutdown) _page->world().Destroy(&_page->sceneObject());
  _page = nullptr;
  _start.Reset();
  _changed.Reset();
  _success.Reset();
  _failure.Reset();
}

}  // namespace Velmora
