/*
 * Drives an Android ad SDK through static bridge calls and turns its named reports into AdListener
 * events, pacing updates and reward callbacks. InitAd must register a listener before reports can
 * arrive. Invoke receives a report and queues it, Handle then maps its name on the main thread,
 * and a granted reward is queued once more before OnAdClosed pops the caller's callback. Queued
 * work reaches the manager through a shared Link that the destructor clears, so late reports are
 * dropped.
 */
#include "game/ads/CorvaneAdManager.h"

#include <charconv>

#include "engine/core/MainThreadDispatcher.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {

/// The listener's owner; read and cleared on the main thread only.
struct CorvaneAdManager::CorvaneSDKListener::Link {
  // Null before SetManager and after the manager is destroyed. The listener owns the Link, while
  // queued items hold it weakly and must check both the Link and this pointer.
  CorvaneAdManager* manager = nullptr;
};

namespace {

// Accepts the text only if all of it is one integer that fits: "1001" gives 1001, while "12a", an
// empty string or an overflowing number gives 0.
int ParseCode(const std::string& text) {
  int code = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
  return ec == std::errc() && p == text.data() + text.size() ? code : 0;
}

AdInfo Info(const char* type, int code = 0) {
  AdInfo info;
  info.Type = type;
  info.Code = code;
  return info;
}

}  // namespace

// --- listener ----------------------------------------------------------------------------------

CorvaneAdManager::CorvaneSDKListener::CorvaneSDKListener()
    : AndroidJavaProxy(ListenerInterface), _link(std::make_shared<Link>()) {}

CorvaneAdManager::CorvaneSDKListener::~CorvaneSDKListener() = default;

void CorvaneAdManager::CorvaneSDKListener::SetManager(CorvaneAdManager* manager) { _link->manager = manager; }

// Returns an empty value at once, before the report has been handled. The method name and
// arguments are copied into the queued item because the references end with this call.
AndroidValue CorvaneAdManager::CorvaneSDKListener::Invoke(const std::string& method, const AndroidArgs& args) {
  std::weak_ptr<Link> weak = _link;
  // The listener object itself may be gone by the time the item runs: keep it alive.
  vengine::MainThreadDispatcher::Enqueue([weak, method, args] {
    auto link = weak.lock();
    // A destroyed manager has cleared the pointer, so its leftover reports end here. The report
    // goes to the listener the manager holds now, which after another InitAd may not be the one
    // that received it.
    if (!link || !link->manager || !link->manager->_sdkListener) return;
    link->manager->_sdkListener->Handle(*link->manager, method, args);
  });
  return {};
}

void CorvaneAdManager::CorvaneSDKListener::Handle(CorvaneAdManager& m, const std::string& method,
                                                  const AndroidArgs& args) {
  // A missing argument reads as an empty string, which ParseCode turns into 0, so a failure report
  // without a code is still delivered.
  auto arg = [&](std::size_t i) { return i < args.size() ? AndroidValueToString(args[i]) : std::string(); };
  using L = AdListener;
  // Successful and failed requests both go out as OnAdLoaded; only Code tells them apart, 2000 for
  // success and the SDK's parsed number for failure.
  if (method == "onRequestBannerSuccess") {
    m.Report(&L::OnAdLoaded, Info(ADS_TYPE_BANNER, 2000));
  } else if (method == "onRequestBannerFailure") {
    m.Report(&L::OnAdLoaded, Info(ADS_TYPE_BANNER, ParseCode(arg(0))));
  } else if (method == "onShowBannerSuccess") {
    m.Report(&L::OnAdShow, Info(ADS_TYPE_BANNER));
  } else if (method == "onClickBanner") {
    AdInfo info = Info(ADS_TYPE_BANNER);
    info.Id = arg(0);
    m.Report(&L::OnAdClicked, std::move(info));
  } else if (method == "onRequestInterSuccess") {
    m.Report(&L::OnAdLoaded, Info(ADS_TYPE_FULLSCREEN, 2000));
  } else if (method == "onRequestInterFailure") {
    m.Report(&L::OnAdLoaded, Info(ADS_TYPE_FULLSCREEN, ParseCode(arg(0))));
  } else if (method == "onShowInterSuccess") {
    m.Report(&L::OnAdShow, Info(ADS_TYPE_FULLSCREEN));
  } else if (method == "onShowInterVideoSuccess") {
    m.Report(&L::OnAdShowCompleted, Info(ADS_TYPE_FULLSCREEN));
  } else if (method == "onShowInterVideoFailure") {
    AdInfo info = Info(ADS_TYPE_FULLSCREEN);
    info.ShowResult = ShowResult::Error;
    m.Report(&L::OnAdShowCompleted, std::move(info));
  } else if (method == "onClosedInter") {
    if (interAdClosed) {
      // The handler is copied so the queued item does not depend on the listener object. It
      // captures the raw manager pointer, hence the second Link check when the item runs.
      ClosedHandler handler = interAdClosed;
      std::weak_ptr<Link> weak = _link;
      vengine::MainThreadDispatcher::Enqueue([weak, handler] {
        auto link = weak.lock();
        if (link && link->manager) handler(ADS_TYPE_FULLSCREEN, "");
      });
      // Pacing counts from the close, not from the start of the ad: one opened at second 100 and
      // closed at 130 starts the next delay at 130.
      m._interstitialAdDisplayCondition.InterstitialDisplayed();
      m._splashAdDisplayCondition.OtherAdsDisplayed();
    }
    m.Report(&L::OnAdClosed, Info(ADS_TYPE_FULLSCREEN));
  } else if (method == "onClickInter") {
    m.Report(&L::OnAdClicked, Info(ADS_TYPE_FULLSCREEN));
  } else if (method == "onShowVideoSuccess") {
    m.Report(&L::OnAdShow, Info(ADS_TYPE_REWARDED));
  } else if (method == "onShowVideoFailure") {
    AdInfo info = Info(ADS_TYPE_REWARDED);
    info.ShowResult = ShowResult::Error;
    m.Report(&L::OnAdShowCompleted, std::move(info));
  } else if (method == "onShowVideoEnd") {
    m.Report(&L::OnAdShowCompleted, Info(ADS_TYPE_REWARDED));
  } else if (method == "onRequestVideoSuccess") {
    m.Report(&L::OnAdLoaded, Info(ADS_TYPE_REWARDED, 2000));
  } else if (method == "onRequestVideoFailure") {
    m.Report(&L::OnAdLoaded, Info(ADS_TYPE_REWARDED, ParseCode(arg(0))));
  } else if (method == "onRewarded") {
    // A missing or false argument means no reward: no callback is taken and pacing stays as it is,
    // but the close is still reported below.
    const bool isReward = !args.empty() && AndroidValueToBool(args[0]);
    if (rewardAdClosed && isReward) {
      ClosedHandler handler = rewardAdClosed;
      std::weak_ptr<Link> weak = _link;
      vengine::MainThreadDispatcher::Enqueue([weak, handler] {
        auto link = weak.lock();
        if (link && link->manager) handler(ADS_TYPE_REWARDED, "");
      });
      // A granted reward starts the short block after rewarded videos and also restarts the delay
      // between interstitials, with the games count back at zero.
      m._interstitialAdDisplayCondition.RewardedVideoDisplayed(true);
      m._interstitialAdDisplayCondition.InterstitialDisplayed();
      m._splashAdDisplayCondition.OtherAdsDisplayed();
    }
    m.Report(&L::OnAdClosed, Info(ADS_TYPE_REWARDED));
  } else if (method == "onVideoClick") {
    m.Report(&L::OnAdClicked, Info(ADS_TYPE_REWARDED));
  }
  // onShowBannerFailure, onRefreshBanner*, onShowInterFailure and onVideoClosed need nothing.
}

// --- manager -----------------------------------------------------------------------------------

CorvaneAdManager::CorvaneAdManager()
    : _bridge(AndroidBridge::Current()), _client(_bridge->NewObject(ProxyClass, {})) {}

// The client is created from _bridge, which works because _bridge is declared first in the class;
// members are initialised in declaration order, whatever the order written here.
CorvaneAdManager::CorvaneAdManager(AdConfig adConfig, std::shared_ptr<AdListener> adListener,
                                   std::shared_ptr<AndroidBridge> bridge)
    : BaseAdManager(std::move(adConfig), std::move(adListener), false),
      _bridge(bridge ? std::move(bridge) : AndroidBridge::Current()),
      _client(_bridge->NewObject(ProxyClass, {})) {
  InitAd();
}

// The bridge side may keep the listener alive after the manager is gone, so the link has to be cut
// here. Like the reads in queued items, this must happen on the main thread.
CorvaneAdManager::~CorvaneAdManager() {
  if (_sdkListener) _sdkListener->SetManager(nullptr);
}

// The manager and both handlers are set before registration, so a report sent immediately
// afterwards finds everything in place. The handlers capture this without owning it and rely on
// the Link check made before they are called.
void CorvaneAdManager::InitAd() {
  _sdkListener = std::make_shared<CorvaneSDKListener>();
  _sdkListener->SetManager(this);
  _sdkListener->interAdClosed = [this](const std::string& type, const std::string& id) { OnAdClosed(type, id); };
  _sdkListener->rewardAdClosed = [this](const std::string& type, const std::string& id) { OnAdClosed(type, id); };
  _bridge->CallStatic(ProxyClass, "setProxyADListener", {std::shared_ptr<AndroidJavaProxy>(_sdkListener)});
}

void CorvaneAdManager::OnAdClosed(const std::string& type, const std::string&) {
  if (type != ADS_TYPE_REWARDED) return;
  // Pops and tests in one step: with no pending callback the Action is empty and nothing runs.
  if (Action reward = GetCurrentCallBackAction()) reward();
}

// The member pointer selects which event to raise; without an AdListener the report is dropped.
void CorvaneAdManager::Report(void (AdListener::*method)(const AdInfo&), AdInfo info) {
  if (AdListener* l = Listener()) (l->*method)(info);
}

// The SDK is asked without an id, so every adId gets the same answer.
bool CorvaneAdManager::IsFullscreenLoaded(const std::string&) {
  return AndroidValueToBool(_bridge->CallStatic(ProxyClass, "isInterReady", {}));
}

bool CorvaneAdManager::IsRewardLoaded(const std::string&) {
  return AndroidValueToBool(_bridge->CallStatic(ProxyClass, "isRewardVideoReady", {}));
}

void CorvaneAdManager::DoShowFullScreenVideoAd(const std::string&) { _bridge->CallStatic(ProxyClass, "showInter", {}); }

void CorvaneAdManager::DoShowFullScreenVideoAd(const std::string&, const std::string&) {
  _bridge->CallStatic(ProxyClass, "showInter", {});
}

void CorvaneAdManager::DoShowRewardAd(const std::string&) { _bridge->CallStatic(ProxyClass, "showRewardVideo", {}); }

}  // namespace Velmora
