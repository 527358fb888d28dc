#pragma once
// The resource procedures between the splash and the preload:
//   package mode:   ProcedureInitResources
//   updatable mode: ProcedureCheckVersion → [ProcedureUpdateVersion] → ProcedureCheckResources
//                   → [ProcedureUpdateResources]
// Every path ends in ProcedurePreload. Where the flow cannot go on by itself (the version check
// or the version list download failed, files could not be fetched) the player gets a message
// with Retry and Quit; on a mobile-data connection the player is asked before anything big is
// downloaded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/framework/EventBus.h"
#include "game/app/BuildInfo.h"
#include "game/app/LaunchOptions.h"
#include "game/app/procedures/ProcedureCommon.h"

namespace vengine {
class ResourceComponent;
}

namespace Velmora {

class LoadingPage;
struct ResourceMessageVo;

namespace ResourceProcedureData {
inline constexpr const char* VersionListLength = "VersionListLength";
inline constexpr const char* VersionListHashCode = "VersionListHashCode";
inline constexpr const char* VersionListCompressedLength = "VersionListCompressedLength";
inline constexpr const char* VersionListCompressedHashCode = "VersionListCompressedHashCode";
inline constexpr const char* UpdateResourceCount = "UpdateResourceCount";
inline constexpr const char* UpdateResourceTotalCompressedLength = "UpdateResourceTotalCompressedLength";
}  // namespace ResourceProcedureData

/// Sets the resource loader's mode and locations for a launch: the package next to an
/// installed binary (or the build's own), downloads under "<data dir>/Resources".
void ConfigureResources(vengine::ResourceComponent& resources, const LaunchOptions& options,
                        const std::filesystem::path& dataDir);
/// Registers the resource message and the force-update popup.
void RegisterResourceForms();

/// The platform name the version-check address is filled with ("Windows", "MacOS", "IOS",
/// "Android", "Linux"); nothing (and `error` = "Platform '<name>' is not supported.") elsewhere.
std::optional<std::string> ResourcePlatformName(std::string& error);
/// "{0} Bytes" below 1024, else "{0:F2} KB" / MB / GB / TB / PB / EB.
std::string GetByteLengthString(std::int64_t byteLength);
/// The progress text "{0}/{1}, {2}/{3}, {4:P0}, {5}/s".
std::string FormatUpdateProgress(int finished, int count, std::int64_t downloaded, std::int64_t total, float fraction,
                                 std::int64_t bytesPerSecond);
/// Whether downloads would go over a metered (mobile-data) connection. On the desktop this is
/// the setting "Setting.MeteredConnection" or VELMORA_METERED_CONNECTION=1 in the environment.
bool IsMeteredConnection();
/// Opens the resource message (Retry/Quit or Download/Quit).
void OpenResourceMessage(ResourceMessageVo vo);

class ProcedureInitResources : public ProcedureBase {
 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;

 private:
  bool _initResourcesComplete = false;
};

class ProcedureCheckVersion : public ProcedureBase {
 public:
  const std::optional<VersionInfo>& versionInfo() const { return m_VersionInfo; }
  bool ForceUpdateShown() const { return _forceUpdateShown; }

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  void RequestVersion();
  void OnVersionReply(const std::string& body);
  void OnVersionFailure(const std::string& reason);

  bool m_CheckVersionComplete = false;
  bool m_NeedUpdateVersion = false;
  std::optional<VersionInfo> m_VersionInfo;
  bool _forceUpdateShown = false;
  std::string _url;
  vengine::Subscription _success;
  vengine::Subscription _failure;
};

class ProcedureUpdateVersion : public ProcedureBase {
 protected:
  void OnInit(ProcedureOwner& owner) override;
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;

 private:
  void Request();

  bool _updateVersionComplete = false;
  int _length = 0, _hashCode = 0, _compressedLength = 0, _compressedHashCode = 0;
  std::function<void(const std::filesystem::path&, const std::string&)> _onSuccess;
  std::function<void(const std::string&, const std::string&)> _onFailure;
};

class ProcedureCheckResources : public ProcedureBase {
 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;

 private:
  bool m_CheckResourcesComplete = false;
  bool m_NeedUpdateResources = false;
  std::int32_t m_UpdateResourceCount = 0;
  std::int64_t m_UpdateResourceTotalCompressedLength = 0;
};

class ProcedureUpdateResources : public ProcedureBase {
 public:
  struct UpdateLengthData {
    std::string name;
    std::int32_t length = 0;
  };
  /// The progress page, an instance of the built-in loading page (null until the download
  /// starts, so also while a mobile-data question is open).
  LoadingPage* progressPage() const { return _page; }
  const std::vector<UpdateLengthData>& records() const { return _records; }
  int UpdateSuccessCount() const { return _updateSuccessCount; }
  /// The last text given to the progress page.
  const std::string& LastProgressText() const { return _lastText; }
  float LastProgress() const { return _lastProgress; }

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  void StartUpdateResources();
  void RefreshProgress();
  UpdateLengthData* Find(const std::string& name);

  bool _updateResourcesComplete = false;
  int _updateCount = 0;
  std::int64_t _updateTotalCompressedLength = 0;
  int _updateSuccessCount = 0;
  std::vector<UpdateLengthData> _records;
  LoadingPage* _page = nullptr;
  std::string _lastText;
  float _lastProgress = 0.0f;
  vengine::Subscription _start, _changed, _success, _failure;
};

}  // namespace Velmora
