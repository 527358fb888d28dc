#pragma once
// Our stand-in for the ad-mediation SDK: the static calls the mediation backend makes
// (initialise, load, show, query) and the reports it sends back, delivered from the SDK's own
// worker thread. Ad units must have their plugins loaded before they are requested. A load
// finishes after a latency and fills with a configurable rate; a failed load reloads by itself
// after a retry delay when automatic reload was asked for, and so does every shown ad.
//
// A full-screen ad is an in-game "advertisement": a presentation with a countdown that a view
// draws and advances with unscaled time (`AdvancePresentation`) and that the player, a test or
// the autopilot closes (`PressClose`). The close button appears when the countdown has run out,
// or at once when "close early" is on; a rewarded ad grants its reward only when it was watched
// to the end. Banners are shown at the bottom of the screen (`VisibleBanner`).
//
// Thread-safety: every call may come from any thread; reports are never sent while the SDK's
// lock is held, so a report handler may call back into the SDK.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace vengine {
class ConfigComponent;
}

namespace Velmora {

/// What the simulated SDK does; read from the configuration ("Ads.Sim.*") in the game, set
/// directly by tests.
struct SimulatedAdSdkSettings {
  double FillRate = 1.0;             ///< share of loads that fill, 0..1
  int LoadLatencyMs = 1500;          ///< time from a request (or initialisation) to its report
  int RetryDelayMs = 30000;          ///< automatic reload after a failed load
  int LoadErrorCode = 1003;          ///< code of a load that did not fill
  std::string LoadErrorMessage = "no fill";
  int ShowErrorCode = 0;             ///< non-zero: every show fails with this code
  std::string ShowErrorMessage = "video could not be played";
  bool CloseEarly = false;           ///< close button from the first moment (no reward when closed early)
  float RewardedSeconds = 15.0f;     ///< countdown of a rewarded ad
  float InterstitialSeconds = 5.0f;  ///< countdown of an interstitial
  double Ecpm = 12.5;                ///< eCPM reported for every impression, USD
  std::string NetworkName = "VelmoraHouseAds";
  std::uint32_t Seed = 0;            ///< fill decisions; 0 = a random seed
  int BannerHeight = 56;             ///< reported with the banner-loaded report
  /// When set, sent instead of the ad-info JSON of every impression, reward and close (tests of
  /// SDK texts the game must survive).
  std::optional<std::string> AdInfoOverride;

  static SimulatedAdSdkSettings FromConfig(const vengine::ConfigComponent* config);
};

class SimulatedMediationSdk {
 public:
  enum class AdKind { Banner = 0, Rewarded = 1, Interstitial = 2 };

  /// The reports, each called on the SDK's worker thread. Unset ones are skipped.
  struct Reports {
    std::function<void(const std::string& appId)> Initialized;
    std::function<void(const std::string& unit, float height)> BannerLoaded;
    std::function<void(const std::string& unit, const std::string& error)> BannerLoadFailed;
    std::function<void(const std::string& unit, const std::string& error)> OneLayerLoadFailed;
    std::function<void(const std::string& unit)> BannerImpression;
    std::function<void(const std::string& unit, const std::string& error)> BannerShowFailed;
    std::function<void(const std::string& unit)> BannerClicked;
    std::function<void(const std::string& unit)> BannerClosed;
    std::function<void(const std::string& unit)> RewardedLoaded;
    std::function<void(const std::string& unit, const std::string& error)> RewardedLoadFailed;
    std::function<void(const std::string& adInfo)> RewardedImpression;
    std::function<void(const std::string& adInfo, const std::string& error)> RewardedVideoError;
    std::function<void(const std::string& unit)> RewardedClicked;
    std::function<void(const std::string& unit)> RewardedClosed;
    std::function<void(const std::string& adInfo)> RewardGranted;
    std::function<void(bool loaded, const std::string& unit)> AllRewardedLoaded;
    std::function<void(const std::string& unit)> InterstitialLoaded;
    std::function<void(const std::string& unit, const std::string& error)> InterstitialLoadFailed;
    std::function<void(const std::string& adInfo)> InterstitialImpression;
    std::function<void(const std::string& unit, const std::string& error)> InterstitialVideoError;
    std::function<void(const std::string& unit)> InterstitialClicked;
    std::function<void(const std::string& adInfo)> InterstitialClosed;
    std::function<void(bool loaded, const std::string& unit)> AllInterstitialsLoaded;
  };

  /// The full-screen ad on screen.
  struct Presentation {
    std::string AdUnitId;
    AdKind Kind = AdKind::Interstitial;
    std::string SceneId;
    float Duration = 0;     ///< countdown length, seconds
    float Elapsed = 0;      ///< seconds watched
    bool CanClose = false;  ///< the close button is shown
    float SecondsLeft() const { return Duration > Elapsed ? Duration - Elapsed : 0.0f; }
  };

  struct BannerView {
    std::string AdUnitId;
    int Width = 360;
    int Height = 56;
  };

  explicit SimulatedMediationSdk(SimulatedAdSdkSettings settings = {});
  ~SimulatedMediationSdk();
  SimulatedMediationSdk(const SimulatedMediationSdk&) = delete;
  SimulatedMediationSdk& operator=(const SimulatedMediationSdk&) = delete;

  void SetReports(Reports reports);
  void ClearReports();
  void SetSettings(SimulatedAdSdkSettings settings);
  SimulatedAdSdkSettings Settings() const;

  // --- calls ---
  void Initialize(const std::string& appId);
  void LoadBannerPlugins(const std::string& unit) { RegisterUnit(unit, AdKind::Banner); }
  void LoadRewardedPlugins(const std::string& unit) { RegisterUnit(unit, AdKind::Rewarded); }
  void LoadInterstitialPlugins(const std::string& unit) { RegisterUnit(unit, AdKind::Interstitial); }
  void SetBannerCustomParams(const std::string& unit, const std::map<std::string, int>& params);
  /// `position` is the SDK's own position name ("bottom-center", ...); the banner starts hidden
  /// only when ShowBanner(false) follows.
  void CreateBanner(const std::string& unit, const std::string& position);
  void ShowBanner(const std::string& unit, bool shouldShow);
  void RequestInterstitial(const std::string& unit, bool autoReload) { Request(unit, AdKind::Interstitial, autoReload); }
  void RequestRewarded(const std::string& unit, bool autoReload) { Request(unit, AdKind::Rewarded, autoReload); }
  bool IsInterstitialReady(const std::string& unit) const { return IsReady(unit, AdKind::Interstitial); }
  bool HasRewardedVideo(const std::string& unit) const { return IsReady(unit, AdKind::Rewarded); }
  void ShowInterstitial(const std::string& unit, const std::string& sceneId = {}) { Show(unit, AdKind::Interstitial, sceneId); }
  void ShowRewarded(const std::string& unit, const std::string& sceneId = {}) { Show(unit, AdKind::Rewarded, sceneId); }
  void InterstitialEntryAdScenario(const std::string& unit, const std::string& sceneId);
  void RewardedEntryAdScenario(const std::string& unit, const std::string& sceneId);

  // --- the screen side (views, tests, the autopilot) ---
  std::optional<Presentation> CurrentPresentation() const;
  /// Advances the countdown of the ad on screen by `seconds` of unscaled time.
  void AdvancePresentation(float seconds);
  /// Presses the close button; false when there is no ad or its button is not shown yet.
  bool PressClose();
  /// The player tapped the ad on screen (or the visible banner when no ad is on screen).
  bool ClickAd();
  std::optional<BannerView> VisibleBanner() const;

  /// Blocks until the worker has sent every report that is due now (a load with no latency, a
  /// close just pressed) and is not in the middle of one; reports due later (a retry after its
  /// delay, a load with latency) do not count. `timeout` only guards against a hang: false when
  /// it passed first. Tests call this between frames, so what a frame sees never depends on how
  /// fast the worker thread happened to be scheduled. Never call it from inside a dispatcher
  /// drain: the worker may be waiting to hand a report to that very drain.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
  /// Entry-scenario calls seen, as "unit|scene" (tests and diagnostics).
  std::vector<std::string> EntryScenarios() const;

  /// The ad-info text of one impression: {"adUnitId", "adSourceName", "ecpm", "sceneId"}.
  static std::string MakeAdInfo(const std::string& unit, const std::string& network, double ecpm,
                                const std::string& sceneId);

 private:
  enum class UnitState { Idle = 0, Loading = 1, Ready = 2, Showing = 3 };
  struct Unit {
    AdKind kind = AdKind::Banner;
    UnitState state = UnitState::Idle;
    bool autoReload = false;
    bool bannerCreated = false;
    bool bannerVisible = false;
    int width = 360;
    int height = 56;
  };
  struct Task {
    std::chrono::steady_clock::time_point due;
    std::uint64_t seq = 0;
    std::function<void()> run;
    bool operator>(const Task& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };

  void RegisterUnit(const std::string& unit, AdKind kind);
  void Request(const std::string& unit, AdKind kind, bool autoReload);
  bool IsReady(const std::string& unit, AdKind kind) const;
  void Show(const std::string& unit, AdKind kind, const std::string& sceneId);
  /// Starts a load of a unit; the lock is held.
  void StartLoadLocked(const std::string& unit, int delayMs);
  void FinishLoad(const std::string& unit);
  void Post(int delayMs, std::function<void()> task);
  void PostLocked(int delayMs, std::function<void()> task);
  void WorkerLoop();
  Reports ReportsCopy() const;

  mutable std::mutex _mutex;
  mutable std::condition_variable _wake;
  mutable std::condition_variable _idle;
  std::priority_queue<Task, std::vector<Task>, std::greater<Task>> _tasks;
  std::uint64_t _seq = 0;
  bool _running = false;  ///< a task is being run
  bool _stopping = false;
  SimulatedAdSdkSettings _settings;
  std::mt19937 _random;
  Reports _reports;
  std::map<std::string, Unit> _units;
  std::optional<Presentation> _presentation;
  std::vector<std::string> _entryScenarios;
  std::thread _worker;
};

}  // namespace Velmora
