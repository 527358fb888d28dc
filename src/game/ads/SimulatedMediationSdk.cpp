/*
 * Plays the part of an ad SDK without a network: calls change unit state under one mutex and queue
 * timed tasks, and a single worker thread runs those tasks to send the reports. A full-screen unit
 * moves from Idle to Loading, Ready, Showing and back to Idle, while a banner stays Ready once
 * filled. Units must be registered first, or a request or show ends in a failure report. Reports
 * go out with the mutex released, because handlers may call straight back in. The screen side
 * reads and drives the one shared presentation, and closing it frees its unit for the next load.
 */
#include "game/ads/SimulatedMediationSdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/framework/ConfigComponent.h"

namespace Velmora {
namespace {

const char* KindName(SimulatedMediationSdk::AdKind kind) {
  switch (kind) {
    case SimulatedMediationSdk::AdKind::Banner: return "banner";
    case SimulatedMediationSdk::AdKind::Rewarded: return "rewarded";
    case SimulatedMediationSdk::AdKind::Interstitial: return "interstitial";
  }
  return "";
}

// Skips a report nobody set, since calling an empty std::function throws. Call it without holding
// _mutex: the handler may re-enter this class, and the mutex is not recursive.
template <typename F, typename... Args>
void Send(const F& report, Args&&... args) {
  if (report) report(std::forward<Args>(args)...);
}

}  // namespace

// Each default comes from the settings struct, so a missing key leaves that field as it was. A
// null config yields the plain defaults.
SimulatedAdSdkSettings SimulatedAdSdkSettings::FromConfig(const vengine::ConfigComponent* config) {
  SimulatedAdSdkSettings s;
  if (!config) return s;
  // Clamping keeps the rate a usable probability: 1.7 becomes 1.0 and -0.2 becomes 0.0.
  s.FillRate = std::clamp(static_cast<double>(config->GetFloat("Ads.Sim.FillRate", static_cast<float>(s.FillRate))), 0.0, 1.0);
  s.LoadLatencyMs = std::max(0, config->GetInt("Ads.Sim.LoadLatencyMs", s.LoadLatencyMs));
  s.RetryDelayMs = std::max(0, config->GetInt("Ads.Sim.RetryDelayMs", s.RetryDelayMs));
  s.LoadErrorCode = config->GetInt("Ads.Sim.LoadErrorCode", s.LoadErrorCode);
  s.LoadErrorMessage = config->GetString("Ads.Sim.LoadErrorMessage", s.LoadErrorMessage);
  s.ShowErrorCode = config->GetInt("Ads.Sim.ShowErrorCode", s.ShowErrorCode);
  s.ShowErrorMessage = config->GetString("Ads.Sim.ShowErrorMessage", s.ShowErrorMessage);
  s.CloseEarly = config->GetBool("Ads.Sim.CloseEarly", s.CloseEarly);
  s.RewardedSeconds = std::max(0.0f, config->GetFloat("Ads.Sim.RewardedSeconds", s.RewardedSeconds));
  s.InterstitialSeconds = std::max(0.0f, config->GetFloat("Ads.Sim.InterstitialSeconds", s.InterstitialSeconds));
  s.Ecpm = config->GetFloat("Ads.Sim.Ecpm", static_cast<float>(s.Ecpm));
  s.NetworkName = config->GetString("Ads.Sim.NetworkName", s.NetworkName);
  // Negative seeds are raised to 0 before the unsigned cast. Without that, -1 would turn into
  // 4294967295 and count as a fixed seed instead of asking for a random one.
  s.Seed = static_cast<std::uint32_t>(std::max(0, config->GetInt("Ads.Sim.Seed", 0)));
  return s;
}

// The worker starts in the last initialiser and uses the mutex, queue and flags at once. _worker
// must therefore stay the last member declared, since members are built in declaration order.
SimulatedMediationSdk::SimulatedMediationSdk(SimulatedAdSdkSettings settings)
    : _settings(std::move(settings)),
      _random(_settings.Seed != 0 ? _settings.Seed : std::random_device{}()),
      _worker([this] { WorkerLoop(); }) {}

// Stops the worker and waits for it. A task already running finishes first, while tasks still
// queued are dropped unsent. It must not run on the worker thread, which cannot join itself.
SimulatedMediationSdk::~SimulatedMediationSdk() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  _worker.join();
}

// Tasks fetch the handlers when they run, so a new set also receives reports queued earlier. A
// task that has already taken its copy still calls the old handlers, so whatever they capture must
// outlive that task.
void SimulatedMediationSdk::SetReports(Reports reports) {
  std::lock_guard lock(_mutex);
  _reports = std::move(reports);
}

void SimulatedMediationSdk::ClearReports() { SetReports({}); }

// Queued loads keep the delay they were posted with but use the new fill rate and error text when
// they finish. The random generator is not seeded again here.
void SimulatedMediationSdk::SetSettings(SimulatedAdSdkSettings settings) {
  std::lock_guard lock(_mutex);
  _settings = std::move(settings);
}

SimulatedAdSdkSettings SimulatedMediationSdk::Settings() const {
  std::lock_guard lock(_mutex);
  return _settings;
}

SimulatedMediationSdk::Reports SimulatedMediationSdk::ReportsCopy() const {
  std::lock_guard lock(_mutex);
  return _reports;
}

std::string SimulatedMediationSdk::MakeAdInfo(const std::string& unit, const std::string& network, double ecpm,
                                              const std::string& sceneId) {
  // The list of string-keyed pairs becomes a JSON object, whose keys this library writes in
  // alphabetical order: {"adSourceName":"N","adUnitId":"u1","ecpm":12.5,"sceneId":"s"}.
  nlohmann::json info = {{"adUnitId", unit}, {"adSourceName", network}, {"ecpm", ecpm}, {"sceneId", sceneId}};
  return info.dump();
}

// --- worker ------------------------------------------------------------------------------------

void SimulatedMediationSdk::Post(int delayMs, std::function<void()> task) {
  std::lock_guard lock(_mutex);
  PostLocked(delayMs, std::move(task));
}

// The caller must hold _mutex. The rising _seq breaks ties between equal due times, so tasks 4 and
// 5 due at the same instant run in that order. The wake-up lets the worker re-check the queue when
// the new task is due before the one it is waiting for.
void SimulatedMediationSdk::PostLocked(int delayMs, std::function<void()> task) {
  _tasks.push(Task{std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, delayMs)), _seq++,
                   std::move(task)});
  _wake.notify_all();
}

// Holds the lock except while waiting or running a task. After any wake-up, even a spurious one,
// it starts over and looks at the stop flag and the earliest task again.
void SimulatedMediationSdk::WorkerLoop() {
  std::unique_lock lock(_mutex);
  while (!_stopping) {
    if (_tasks.empty()) {
      _wake.wait(lock);
      continue;
    }
    // Copied, not referenced: the wait releases the lock, and a push in that time may move the
    // queue's elements.
    const auto due = _tasks.top().due;
    if (std::chrono::steady_clock::now() < due) {
      _wake.wait_until(lock, due);
      continue;
    }
    // top() gives const access only, so the task is copied before it is popped.
    Task task = _tasks.top();
    _tasks.pop();
    // Set before unlocking, so WaitIdle does not take an empty queue for idle while this task is
    // still sending reports.
    _running = true;
    lock.unlock();
    // Runs unlocked because tasks lock _mutex themselves, through ReportsCopy or FinishLoad.
    task.run();
    lock.lock();
    _running = false;
    _idle.notify_all();
  }
}

// A report handler must not call this: _running stays true until that handler returns, so the wait
// would last the whole timeout.
bool SimulatedMediationSdk::WaitIdle(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(_mutex);
  // Woken after every task the worker ran; a task it posts for now keeps the wait going.
  return _idle.wait_until(lock, deadline, [&] {
    return !_running && (_tasks.empty() || _tasks.top().due > std::chrono::steady_clock::now());
  });
}

// --- calls -------------------------------------------------------------------------------------

void SimulatedMediationSdk::Initialize(const std::string& appId) {
  std::lock_guard lock(_mutex);
  PostLocked(_settings.LoadLatencyMs, [this, appId] { Send(ReportsCopy().Initialized, appId); });
}

// Registering a unit again changes only its kind; load state, reload flag and banner size stay.
void SimulatedMediationSdk::RegisterUnit(const std::string& unit, AdKind kind) {
  std::lock_guard lock(_mutex);
  Unit& u = _units[unit];
  u.kind = kind;
}

// Ignores unregistered units and keeps the old value for a missing key. The BannerLoaded report
// carries the height held when the load finishes, so set it before then.
void SimulatedMediationSdk::SetBannerCustomParams(const std::string& unit, const std::map<std::string, int>& params) {
  std::lock_guard lock(_mutex);
  auto it = _units.find(unit);
  if (it == _units.end()) return;
  if (auto w = params.find("width"); w != params.end()) it->second.width = w->second;
  if (auto h = params.find("height"); h != params.end()) it->second.height = h->second;
}

// Marks the banner visible at once, so its first fill also counts as an impression. Automatic
// reload is switched on here, which makes a failed banner load retry. A unit already loading or
// ready gets no second load.
void SimulatedMediationSdk::CreateBanner(const std::string& unit, const std::string&) {
  std::lock_guard lock(_mutex);
  auto it = _units.find(unit);
  if (it == _units.end() || it->second.kind != AdKind::Banner) {
    const std::string error = fmt::format("ad unit '{}' has no banner plugins loaded", unit);
    PostLocked(0, [this, unit, error] { Send(ReportsCopy().BannerLoadFailed, unit, error); });
    return;
  }
  it->second.bannerCreated = true;
  it->second.bannerVisible = true;
  it->second.autoReload = true;
  if (it->second.state == UnitState::Idle) StartLoadLocked(unit, _settings.LoadLatencyMs);
}

void SimulatedMediationSdk::ShowBanner(const std::string& unit, bool shouldShow) {
  std::lock_guard lock(_mutex);
  auto it = _units.find(unit);
  if (it == _units.end() || !it->second.bannerCreated) {
    // Hiding a banner that was never created is a silent no-op; only showing one is reported as an
    // error.
    if (shouldShow) {
      const std::string error = fmt::format("banner '{}' was not created", unit);
      PostLocked(0, [this, unit, error] { Send(ReportsCopy().BannerShowFailed, unit, error); });
    }
    return;
  }
  const bool wasVisible = it->second.bannerVisible;
  it->second.bannerVisible = shouldShow;
  // An impression needs a real change from hidden to visible on a filled banner. Showing it twice
  // sends one, and a banner still loading gets its impression from FinishLoad instead.
  if (shouldShow && !wasVisible && it->second.state == UnitState::Ready) {
    PostLocked(0, [this, unit] { Send(ReportsCopy().BannerImpression, unit); });
  }
}

// Starts a load only from Idle. A request for a unit that is loading, ready or showing just
// updates the reload flag and sends no report of its own.
void SimulatedMediationSdk::Request(const std::string& unit, AdKind kind, bool autoReload) {
  std::lock_guard lock(_mutex);
  auto it = _units.find(unit);
  if (it == _units.end() || it->second.kind != kind) {
    const std::string error = fmt::format("ad unit '{}' has no {} plugins loaded", unit, KindName(kind));
    PostLocked(0, [this, unit, kind, error] {
      const Reports r = ReportsCopy();
      Send(kind == AdKind::Rewarded ? r.RewardedLoadFailed : r.InterstitialLoadFailed, unit, error);
    });
    return;
  }
  // Once on, automatic reload stays on: a request with true followed by one with false leaves it
  // true.
  it->second.autoReload = it->second.autoReload || autoReload;
  if (it->second.state == UnitState::Idle) StartLoadLocked(unit, _settings.LoadLatencyMs);
}

// The caller must hold _mutex and pass a registered unit, as the index operator would otherwise
// create one. Loading is set before the task is queued, which keeps a second request from starting
// a parallel load.
void SimulatedMediationSdk::StartLoadLocked(const std::string& unit, int delayMs) {
  _units[unit].state = UnitState::Loading;
  PostLocked(delayMs, [this, unit] { FinishLoad(unit); });
}

// Decides a load under the lock but only collects the reports there, then sends them after
// unlocking. By then the state is already updated, so a handler sees the unit as Ready or, after a
// failure with reload, as Loading.
void SimulatedMediationSdk::FinishLoad(const std::string& unit) {
  std::vector<std::function<void(const Reports&)>> out;
  {
    std::lock_guard lock(_mutex);
    auto it = _units.find(unit);
    if (it == _units.end() || it->second.state != UnitState::Loading) return;
    Unit& u = it->second;
    // Rates of 1 and 0 are settled without drawing a random number. Otherwise the draw lies in [0,
    // 1): at a rate of 0.25, a draw of 0.1 fills and 0.7 does not.
    const bool filled = _settings.FillRate >= 1.0 ||
                        (_settings.FillRate > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(_random) < _settings.FillRate);
    if (filled) {
      u.state = UnitState::Ready;
      switch (u.kind) {
        case AdKind::Banner: {
          const float height = static_cast<float>(u.height);
          out.push_back([unit, height](const Reports& r) { Send(r.BannerLoaded, unit, height); });
          if (u.bannerVisible) out.push_back([unit](const Reports& r) { Send(r.BannerImpression, unit); });
          break;
        }
        case AdKind::Rewarded:
          out.push_back([unit](const Reports& r) {
            Send(r.RewardedLoaded, unit);
            Send(r.AllRewardedLoaded, true, unit);
          });
          break;
        case AdKind::Interstitial:
          out.push_back([unit](const Reports& r) {
            Send(r.InterstitialLoaded, unit);
            Send(r.AllInterstitialsLoaded, true, unit);
          });
          break;
      }
    } else {
      u.state = UnitState::Idle;
      const std::string error = fmt::format("{}: {}", _settings.LoadErrorCode, _settings.LoadErrorMessage);
      const AdKind kind = u.kind;
      out.push_back([unit, error, kind](const Reports& r) {
        Send(r.OneLayerLoadFailed, unit, error);
        switch (kind) {
          case AdKind::Banner: Send(r.BannerLoadFailed, unit, error); break;
          case AdKind::Rewarded: Send(r.RewardedLoadFailed, unit, error); break;
          case AdKind::Interstitial: Send(r.InterstitialLoadFailed, unit, error); break;
        }
      });
      // Queued before the failure is reported, yet it cannot overtake that report even with a zero
      // delay, because the same worker thread is still busy here.
      if (u.autoReload) StartLoadLocked(unit, _settings.RetryDelayMs);
    }
  }
  const Reports reports = ReportsCopy();
  for (auto& f : out) f(reports);
}

// While a full-screen ad is up this is false for other loaded units too, matching Show, which
// would refuse them.
bool SimulatedMediationSdk::IsReady(const std::string& unit, AdKind kind) const {
  std::lock_guard lock(_mutex);
  auto it = _units.find(unit);
  return it != _units.end() && it->second.kind == kind && it->second.state == UnitState::Ready && !_presentation;
}

// Never returns a result: success and failure both arrive as reports. The ad info is built now, so
// later settings changes do not alter the impression.
void SimulatedMediationSdk::Show(const std::string& unit, AdKind kind, const std::string& sceneId) {
  std::lock_guard lock(_mutex);
  const std::string info =
      _settings.AdInfoOverride.value_or(MakeAdInfo(unit, _settings.NetworkName, _settings.Ecpm, sceneId));
  auto fail = [&](const std::string& error) {
    PostLocked(0, [this, unit, kind, info, error] {
      const Reports r = ReportsCopy();
      if (kind == AdKind::Rewarded) {
        Send(r.RewardedVideoError, info, error);
      } else {
        Send(r.InterstitialVideoError, unit, error);
      }
    });
  };
  auto it = _units.find(unit);
  if (it == _units.end() || it->second.kind != kind || it->second.state != UnitState::Ready || _presentation) {
    // An ad already on screen decides the error text, even if the requested unit is also unknown
    // or not loaded.
    fail(_presentation ? "another ad is on screen" : fmt::format("no {} ad ready for '{}'", KindName(kind), unit));
    return;
  }
  if (_settings.ShowErrorCode != 0) {
    // A failed show uses up the loaded ad. Without automatic reload the unit stays Idle until it
    // is requested again.
    it->second.state = UnitState::Idle;
    fail(fmt::format("{}: {}", _settings.ShowErrorCode, _settings.ShowErrorMessage));
    if (it->second.autoReload) StartLoadLocked(unit, _settings.LoadLatencyMs);
    return;
  }
  it->second.state = UnitState::Showing;
  Presentation p;
  p.AdUnitId = unit;
  p.Kind = kind;
  p.SceneId = sceneId;
  p.Duration = kind == AdKind::Rewarded ? _settings.RewardedSeconds : _settings.InterstitialSeconds;
  // A zero-length ad can be closed at once, without waiting for AdvancePresentation.
  p.CanClose = _settings.CloseEarly || p.Duration <= 0.0f;
  _presentation = p;
  PostLocked(0, [this, kind, info] {
    const Reports r = ReportsCopy();
    Send(kind == AdKind::Rewarded ? r.RewardedImpression : r.InterstitialImpression, info);
  });
}

void SimulatedMediationSdk::InterstitialEntryAdScenario(const std::string& unit, const std::string& sceneId) {
  std::lock_guard lock(_mutex);
  _entryScenarios.push_back(unit + "|" + sceneId);
}

void SimulatedMediationSdk::RewardedEntryAdScenario(const std::string& unit, const std::string& sceneId) {
  std::lock_guard lock(_mutex);
  _entryScenarios.push_back(unit + "|" + sceneId);
}

std::vector<std::string> SimulatedMediationSdk::EntryScenarios() const {
  std::lock_guard lock(_mutex);
  return _entryScenarios;
}

// --- screen side -------------------------------------------------------------------------------

std::optional<SimulatedMediationSdk::Presentation> SimulatedMediationSdk::CurrentPresentation() const {
  std::lock_guard lock(_mutex);
  return _presentation;
}

// Elapsed stops at Duration: with 4.9 of 5 seconds watched, a step of 0.5 gives 5.0 and enables
// closing. Zero or negative steps are ignored.
void SimulatedMediationSdk::AdvancePresentation(float seconds) {
  std::lock_guard lock(_mutex);
  if (!_presentation || seconds <= 0.0f) return;
  _presentation->Elapsed = std::min(_presentation->Duration, _presentation->Elapsed + seconds);
  if (_presentation->Elapsed >= _presentation->Duration) _presentation->CanClose = true;
}

// Ends the presentation, queues the close report and only then starts any reload, so the close is
// reported before the next load even with zero latency.
bool SimulatedMediationSdk::PressClose() {
  std::lock_guard lock(_mutex);
  if (!_presentation || !_presentation->CanClose) return false;
  const Presentation p = *_presentation;
  _presentation.reset();
  // With CloseEarly, 4 of 15 seconds gives false and no reward. A zero-length ad gives 0 >= 0 and
  // counts as watched.
  const bool watched = p.Elapsed >= p.Duration;
  const std::string info =
      _settings.AdInfoOverride.value_or(MakeAdInfo(p.AdUnitId, _settings.NetworkName, _settings.Ecpm, p.SceneId));
  PostLocked(0, [this, p, watched, info] {
    const Reports r = ReportsCopy();
    if (p.Kind == AdKind::Rewarded) {
      // The reward is sent before the close, so a close handler can rely on it having been
      // delivered.
      if (watched) Send(r.RewardGranted, info);
      Send(r.RewardedClosed, p.AdUnitId);
    } else {
      Send(r.InterstitialClosed, info);
    }
  });
  auto it = _units.find(p.AdUnitId);
  if (it != _units.end()) {
    it->second.state = UnitState::Idle;
    if (it->second.autoReload) StartLoadLocked(p.AdUnitId, _settings.LoadLatencyMs);
  }
  return true;
}

// A full-screen ad takes the click ahead of any banner. The click changes no state, and the result
// tells whether something was hit.
bool SimulatedMediationSdk::ClickAd() {
  std::lock_guard lock(_mutex);
  if (_presentation) {
    const Presentation p = *_presentation;
    PostLocked(0, [this, p] {
      const Reports r = ReportsCopy();
      Send(p.Kind == AdKind::Rewarded ? r.RewardedClicked : r.InterstitialClicked, p.AdUnitId);
    });
    return true;
  }
  for (const auto& [id, u] : _units) {
    // Same test and map order as VisibleBanner, so the click goes to the banner that is drawn;
    // keep the two alike.
    if (u.kind == AdKind::Banner && u.bannerCreated && u.bannerVisible && u.state == UnitState::Ready) {
      const std::string unit = id;
      PostLocked(0, [this, unit] { Send(ReportsCopy().BannerClicked, unit); });
      return true;
    }
  }
  return false;
}

std::optional<SimulatedMediationSdk::BannerView> SimulatedMediationSdk::VisibleBanner() const {
  std::lock_guard lock(_mutex);
  for (const auto& [id, u] : _units) {
    if (u.kind == AdKind::Banner && u.bannerCreated && u.bannerVisible && u.state == UnitState::Ready) {
      return BannerView{id, u.width, u.height};
    }
  }
  return std::nullopt;
}

}  // namespace Velmora
