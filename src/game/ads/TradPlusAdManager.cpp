/*
 * Connects the game's ad calls to a mediation SDK and turns the SDK's reports into listener calls.
 * Construction wires the report handlers and starts the SDK; once that reports itself initialised,
 * the configured units may be loaded. Each report goes through the main-thread dispatcher and
 * finds the manager through a shared Receiver, so one still queued at destruction is dropped
 * instead of touching a dead object. Handlers fill an AdInfo and pass it on through Report. Show
 * calls clear _isClosed and later reports set it again. Banners follow two sets, wanted and
 * created, so showing and loading may come in either order.
 */
#include "game/ads/TradPlusAdManager.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/framework/settings/DevicePreferences.h"
#include "game/ads/AdPreferences.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {

/// Where queued reports find their manager; cleared (on the main thread) when it goes.
struct TradPlusAdManager::Receiver {
  // Null until the constructor body runs and again after the destructor; queued handlers test it
  // before use.
  TradPlusAdManager* manager = nullptr;
};

namespace {

// Accepts a JSON number, or a text that is a number from its first to its last character. "1.5"
// gives 1.5; "1.5 USD" stops at the space, so p is short of the end and the result is empty, as it
// is for " 1.5" and "+1.5". from_chars ignores the locale, so the decimal sign is a point on every
// device.
std::optional<double> ParseNumber(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    double d = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec == std::errc() && p == s.data() + s.size()) return d;
  }
  return std::nullopt;
}

}  // namespace

bool TradPlusAdManager::ReadAdInfo(const std::string& text, AdInfo& info, bool readIdAndPlatform, std::string& error) {
  // The last argument turns exceptions off: broken text yields a discarded value, which the next
  // test catches together with valid JSON of another kind, such as an array.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "ad info is not a JSON object";
    return false;
  }
  auto ecpm = json.find("ecpm");
  if (ecpm == json.end()) {
    error = "ad info has no member 'ecpm'";
    return false;
  }
  const auto revenue = ParseNumber(*ecpm);
  if (!revenue) {
    error = "ad info member 'ecpm' is not a number";
    return false;
  }
  // A price is a finite amount of at least 0; "inf", "nan" or a negative one would reach the
  // revenue records as null or as a refund.
  if (!std::isfinite(*revenue) || *revenue < 0.0) {
    error = fmt::format("ad info member 'ecpm' is {}, not a finite amount of at least 0", ecpm->dump());
    return false;
  }
  // Price and currency are written only after all price checks, so a bad price leaves both as the
  // caller had them.
  info.Revenue = *revenue;
  info.CurrencyType = "USD";
  if (!readIdAndPlatform) return true;
  // Id is read before Platform, so a text with "adUnitId" but no "adSourceName" returns false with
  // info.Id already replaced.
  for (auto [key, target] : {std::pair{"adUnitId", &info.Id}, std::pair{"adSourceName", &info.Platform}}) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_string()) {
      error = std::string("ad info member '") + key + "' is missing or not text";
      return false;
    }
    *target = it->get<std::string>();
  }
  return true;
}

TradPlusAdManager::TradPlusAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener, bool isAutoLoadAds,
                                     std::shared_ptr<SimulatedMediationSdk> sdk)
    : BaseAdManager(std::move(adConfig), std::move(adListener), isAutoLoadAds),
      _sdk(sdk ? std::move(sdk)
               : std::make_shared<SimulatedMediationSdk>(SimulatedAdSdkSettings::FromConfig(GameEntry::Config))),
      _receiver(std::make_shared<Receiver>()) {
  // The receiver must point here before InitAd starts the SDK, because a handler that finds a null
  // manager drops its report.
  _receiver->manager = this;
  // A virtual call in a constructor stops at the class being built, so this runs
  // TradPlusAdManager::InitAd even for an object of a derived type.
  InitAd();
}

// The SDK may outlive the manager, since SharedSdk hands out shared ownership, so its reports are
// cleared here. Handlers already queued then find a null manager or an expired receiver and do
// nothing.
TradPlusAdManager::~TradPlusAdManager() {
  _sdk->ClearReports();
  _receiver->manager = nullptr;
}

void TradPlusAdManager::InitAd() {
  // Each report is carried to the main thread before it is handled.
  std::weak_ptr<Receiver> weak = _receiver;
  // Wraps a handler taking the manager and the report's arguments into the callable given to the
  // SDK. The arguments are captured by value, because the SDK's own strings may be gone when the
  // queued task runs. The weak pointer keeps a waiting task from extending the receiver's life.
  auto onMain = [weak](auto handler) {
    return [weak, handler](auto... args) {
      vengine::MainThreadDispatcher::Enqueue([weak, handler, args...] {
        auto receiver = weak.lock();
        if (receiver && receiver->manager) handler(*receiver->manager, args...);
      });
    };
  };
  using Self = TradPlusAdManager;
  // Makes a handler for reports of which only the unit id is needed. BannerClicked, for example,
  // ends in OnAdClicked with Id set to the unit and Type "banner". `type` is kept as a bare
  // pointer, so it must be a text that lives on, like the ADS_TYPE constants.
  auto simple = [](void (AdListener::*method)(const AdInfo&), const char* type) {
    return [method, type](Self& self, const std::string& unit) {
      AdInfo info;
      info.Id = unit;
      info.Type = type;
      self.Report(method, std::move(info));
    };
  };
  // Works as `simple` does, with the SDK's error text added as ErrMsg.
  auto withError = [](void (AdListener::*method)(const AdInfo&), const char* type) {
    return [method, type](Self& self, const std::string& unit, const std::string& error) {
      AdInfo info;
      info.Id = unit;
      info.Type = type;
      info.ErrMsg = error;
      self.Report(method, std::move(info));
    };
  };
  auto loaded = [](const char* type) {
    return [type](Self& self, const std::string& unit) {
      AdInfo info;
      info.Id = unit;
      info.Type = type;
      info.Code = 2000;
      self.Report(&AdListener::OnAdLoaded, std::move(info));
    };
  };

  SimulatedMediationSdk::Reports r;
  r.Initialized = onMain([](Self& self, const std::string&) { self.OnSdkInitialized(); });
  r.BannerLoaded = onMain([](Self& self, const std::string& unit, float) { self.OnBannerLoadedReport(unit); });
  r.BannerLoadFailed = onMain(withError(&AdListener::OnAdLoadedFailed, ADS_TYPE_BANNER));
  r.BannerImpression = onMain(simple(&AdListener::OnAdShow, ADS_TYPE_BANNER));
  r.BannerShowFailed = onMain([](Self& self, const std::string& unit, const std::string&) {
    AdInfo info;
    info.Id = unit;
    info.Type = ADS_TYPE_BANNER;
    self.Report(&AdListener::OnAdShowError, std::move(info));
  });
  r.BannerClicked = onMain(simple(&AdListener::OnAdClicked, ADS_TYPE_BANNER));
  r.BannerClosed = onMain(simple(&AdListener::OnAdClosed, ADS_TYPE_BANNER));
  r.RewardedLoaded = onMain(loaded(ADS_TYPE_REWARDED));
  r.RewardedLoadFailed = onMain(withError(&AdListener::OnAdLoadedFailed, ADS_TYPE_REWARDED));
  r.RewardedImpression = onMain([](Self& self, const std::string& info) { self.OnImpression(info, ADS_TYPE_REWARDED); });
  // The ad counts as closed before the listener hears of the error, so a listener that asks
  // IsClosed gets true. The AdInfo names the scene of the show and leaves the unit id at its
  // default.
  r.RewardedVideoError = onMain([](Self& self, const std::string&, const std::string&) {
    self._isClosed = true;
    AdInfo info;
    info.SceneId = self._sceneId;
    info.Type = ADS_TYPE_REWARDED;
    self.Report(&AdListener::OnAdShowError, std::move(info));
  });
  r.RewardedClicked = onMain(simple(&AdListener::OnAdClicked, ADS_TYPE_REWARDED));
  // Forgets the scene, so that an error in a later show started without one does not report this
  // scene.
  r.RewardedClosed = onMain([](Self& self, const std::string&) { self._sceneId.clear(); });
  r.RewardGranted = onMain([](Self& self, const std::string& info) { self.OnRewardGranted(info); });
  r.InterstitialLoaded = onMain(loaded(ADS_TYPE_FULLSCREEN));
  r.InterstitialLoadFailed = onMain([](Self& self, const std::string& unit, const std::string& error) {
    AdInfo info;
    info.Id = unit;
    info.Type = ADS_TYPE_FULLSCREEN;
    info.ErrMsg = error;
    self.Report(&AdListener::OnAdLoadedFailed, std::move(info));
    self._isClosed = true;
  });
  r.InterstitialImpression = onMain([](Self& self, const std::string& info) { self.OnImpression(info, ADS_TYPE_FULLSCREEN); });
  r.InterstitialVideoError = onMain(withError(&AdListener::OnAdShowError, ADS_TYPE_FULLSCREEN));
  r.InterstitialClicked = onMain(simple(&AdListener::OnAdClicked, ADS_TYPE_FULLSCREEN));
  r.InterstitialClosed = onMain([](Self& self, const std::string& info) { self.OnInterstitialClosed(info); });
  // One mediation layer failing and the "all loaded" reports need nothing.
  // The reports are in place before the SDK starts: its first report may come at once.
  _sdk->SetReports(std::move(r));
  _sdk->Initialize(_adConfig.AppId);
  for (const auto& id : _adConfig.BannerAdIds) _sdk->LoadBannerPlugins(id);
  for (const auto& id : _adConfig.RewardAdIds) _sdk->LoadRewardedPlugins(id);
  for (const auto& id : _adConfig.FullscreenAdIds) _sdk->LoadInterstitialPlugins(id);
}

// The way to the listener for everything that carries an AdInfo. With no listener set the report
// is dropped.
void TradPlusAdManager::Report(void (AdListener::*method)(const AdInfo&), AdInfo info) {
  if (AdListener* l = Listener()) (l->*method)(info);
}

// The listener hears of the start before the first loads are requested. Without automatic first
// loading nothing is requested here.
void TradPlusAdManager::OnSdkInitialized() {
  if (AdListener* l = Listener()) l->OnInitSuccess();
  if (!IsAutoFirstLoadAds()) return;
  for (const auto& id : _adConfig.BannerAdIds) LoadBannerAd(id);
  for (const auto& id : _adConfig.RewardAdIds) LoadRewardAd(id);
  for (const auto& id : _adConfig.FullscreenAdIds) LoadFullScreenVideoAd(id);
}

// The OnBannerLoaded callback, if set, runs before the listener is told, and does so whichever
// unit the report names.
void TradPlusAdManager::OnBannerLoadedReport(const std::string& unit) {
  if (OnBannerLoaded) OnBannerLoaded();
  AdInfo info;
  info.Id = unit;
  info.Type = ADS_TYPE_BANNER;
  info.Code = 2000;
  Report(&AdListener::OnAdLoaded, std::move(info));
}

// A price that cannot be read costs a warning, not the reward: the callback is queued and the
// close is reported either way.
void TradPlusAdManager::OnRewardGranted(const std::string& adInfo) {
  AdInfo info;
  info.Id = adInfo;
  info.Type = ADS_TYPE_REWARDED;
  std::string error;
  if (!ReadAdInfo(adInfo, info, false, error)) VelmoraLogger::LogWarning(TAG, std::string(ParseErrorWarning) + error);
  // The reward action is fetched when this second task runs, not now, so the close report and the
  // display bookkeeping below are done before game code gets control. If the manager is destroyed
  // in between, the task does nothing.
  std::weak_ptr<Receiver> weak = _receiver;
  vengine::MainThreadDispatcher::Enqueue([weak] {
    auto receiver = weak.lock();
    if (!receiver || !receiver->manager) return;
    if (Action reward = receiver->manager->GetCurrentCallBackAction()) reward();
  });
  _isClosed = true;
  Report(&AdListener::OnAdClosed, info);
  // A rewarded video is also noted as an interstitial display, so both kinds of show feed the same
  // condition.
  _interstitialAdDisplayCondition.RewardedVideoDisplayed(true);
  _interstitialAdDisplayCondition.InterstitialDisplayed();
}

// Follows the steps of OnRewardGranted with the interstitial-closed action: warn on an unreadable
// price, queue the action, mark the ad closed, report it, then note the display.
void TradPlusAdManager::OnInterstitialClosed(const std::string& adInfo) {
  AdInfo info;
  info.Id = adInfo;
  info.Type = ADS_TYPE_FULLSCREEN;
  std::string error;
  if (!ReadAdInfo(adInfo, info, false, error)) VelmoraLogger::LogWarning(TAG, std::string(ParseErrorWarning) + error);
  std::weak_ptr<Receiver> weak = _receiver;
  vengine::MainThreadDispatcher::Enqueue([weak] {
    auto receiver = weak.lock();
    if (!receiver || !receiver->manager) return;
    if (Action onClose = receiver->manager->GetInterstitialClosedAction()) onClose();
  });
  _isClosed = true;
  Report(&AdListener::OnAdClosed, info);
  _interstitialAdDisplayCondition.InterstitialDisplayed();
}

// An impression becomes the listener's OnAdShowCompleted, so price, unit and source are all read.
// The report goes out even when reading fails, with what was read until then: "ecpm" 2.5 without
// "adUnitId" gives Revenue 2.5 and the default Id.
void TradPlusAdManager::OnImpression(const std::string& adInfo, const char* type) {
  AdInfo info;
  info.Type = type;
  info.ShowResult = ShowResult::Complete;
  std::string error;
  if (!ReadAdInfo(adInfo, info, true, error)) VelmoraLogger::LogWarning(TAG, std::string(ParseErrorWarning) + error);
  Report(&AdListener::OnAdShowCompleted, std::move(info));
}

// Gives an empty text when no banner is configured, because front() on an empty list is undefined.
std::string TradPlusAdManager::FirstBannerId() const {
  return _adConfig.BannerAdIds.empty() ? std::string() : _adConfig.BannerAdIds.front();
}

void TradPlusAdManager::LoadBannerAd(const std::string& adUnitId) {
  // 360 by 56 applies when there are no device preferences, and for either key that is not stored;
  // one stored size leaves the other at its default.
  int width = 360, height = 56;
  if (vengine::DevicePreferences* prefs = AdDevicePreferences()) {
    width = prefs->GetInt(BannerWidthKey, 360);
    height = prefs->GetInt(BannerHeightKey, 56);
  }
  _sdk->SetBannerCustomParams(adUnitId, {{"width", width}, {"height", height}});
  _sdk->CreateBanner(adUnitId, "bottom-center");
  _bannersCreated.insert(adUnitId);
  // A ShowBanner("b1") before this call only put "b1" into _bannersWanted; the count is then 1 and
  // the new banner is shown. Without such a request, or after HideBannerAd, it is 0 and the banner
  // starts hidden.
  _sdk->ShowBanner(adUnitId, _bannersWanted.count(adUnitId) != 0);
}

void TradPlusAdManager::LoadFullScreenVideoAd(const std::string& adUnitId) { _sdk->RequestInterstitial(adUnitId, true); }
void TradPlusAdManager::LoadRewardAd(const std::string& adUnitId) { _sdk->RequestRewarded(adUnitId, true); }

void TradPlusAdManager::ShowBanner(const std::optional<std::string>& bannerId, BannerPosition position,
                                   Action onBannerLoaded) {
  BaseAdManager::ShowBanner(bannerId, position, std::move(onBannerLoaded));
  const std::string id = bannerId.value_or(FirstBannerId());
  _bannersWanted.insert(id);
  // A banner the SDK has not created yet would only answer with a show failure; it comes up
  // visible when it is created.
  if (_bannersCreated.count(id) != 0) _sdk->ShowBanner(id, true);
}

// Dropping the id from _bannersWanted also covers a banner not created yet, which will then come
// up hidden. A missing id means the first configured banner.
void TradPlusAdManager::HideBannerAd(const std::optional<std::string>& bannerId) {
  const std::string id = bannerId.value_or(FirstBannerId());
  _bannersWanted.erase(id);
  if (_bannersCreated.count(id) != 0) _sdk->ShowBanner(id, false);
}

void TradPlusAdManager::RemoveBannerAd(const std::optional<std::string>&) {
  // The banner stays created and keeps its visibility; the SDK is not told.
}

// Returns false without keeping the callback when no video is ready. The callback may be pushed
// after the show call because the reward is handed out from a task queued on the dispatcher, not
// from within ShowRewarded.
bool TradPlusAdManager::ShowRewardVideo(const std::string& adId, Action onAdRewarded) {
  if (!IsRewardLoaded(adId)) return false;
  DoShowRewardAd(adId);
  if (onAdRewarded) PushRewardCallback(std::move(onAdRewarded));
  return true;
}

void TradPlusAdManager::ShowSplash() {
  // Evaluated for its first-launch bookkeeping only; this backend shows no splash ads.
  (void)_splashAdDisplayCondition.GetCurrentState();
}

bool TradPlusAdManager::IsFullscreenLoaded(const std::string& adId) { return _sdk->IsInterstitialReady(adId); }
bool TradPlusAdManager::IsRewardLoaded(const std::string& adId) { return _sdk->HasRewardedVideo(adId); }

// For rewarded and full-screen ads OnAdShow comes from the show call itself; the SDK's later
// impression report becomes OnAdShowCompleted. Banners get OnAdShow from their impression report
// instead.
void TradPlusAdManager::ReportShown(const std::string& adId, decltype(AdInfo{}.Type) type) {
  AdInfo info;
  info.Id = adId;
  info.Type = type;
  Report(&AdListener::OnAdShow, std::move(info));
}

void TradPlusAdManager::DoShowFullScreenVideoAd(const std::string& adId) {
  if (!adId.empty()) {
    _sdk->ShowInterstitial(adId);
    ReportShown(adId, ADS_TYPE_FULLSCREEN);
  }
  _isClosed = false;
}

void TradPlusAdManager::DoShowFullScreenVideoAd(const std::string& adId, const std::string& sceneId) {
  _sceneId = sceneId;
  if (!adId.empty()) {
    _sdk->ShowInterstitial(adId, sceneId);
    ReportShown(adId, ADS_TYPE_FULLSCREEN);
  }
  _isClosed = false;
}

void TradPlusAdManager::DoShowRewardAd(const std::string& adId) {
  if (!adId.empty()) {
    _sdk->ShowRewarded(adId);
    ReportShown(adId, ADS_TYPE_REWARDED);
  }
  _isClosed = false;
}

// The scene is stored because the handler for rewarded video errors in InitAd fills
// AdInfo::SceneId from _sceneId. The overload without a scene leaves the stored one alone.
void TradPlusAdManager::DoShowRewardAd(const std::string& adId, const std::string& sceneId) {
  _sceneId = sceneId;
  if (!adId.empty()) {
    _sdk->ShowRewarded(adId, sceneId);
    ReportShown(adId, ADS_TYPE_REWARDED);
  }
  _isClosed = false;
}

// Only coming back clears the splash-click mark; going to the background leaves it.
void TradPlusAdManager::OnPauseChanged(bool paused) {
  if (!paused) _isSplashClicked = false;
}

void TradPlusAdManager::InterstitialEntryAdScene(const std::string& adId, const std::string& sceneId) {
  _sdk->InterstitialEntryAdScenario(adId, sceneId);
}

void TradPlusAdManager::RewardedVideoEntryAdScenario(const std::string& adId, const std::string& sceneId) {
  _sdk->RewardedEntryAdScenario(adId, sceneId);
}

}  // namespace Velmora
