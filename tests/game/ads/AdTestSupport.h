#pragma once
// A small world for the ad, analytics and remote-configuration tests: a dispatcher, the device
// preferences of a fresh data dir, a settable clock, and a listener that records every report.
// Frames wait for the simulated SDK's worker (never for the clock on the wall), so the tests
// come out the same under ThreadSanitizer and on a loaded machine.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/ads/AdListener.h"
#include "game/ads/SimulatedMediationSdk.h"
#include "game/app/DateUtil.h"
#include "game/app/GameEntry.h"

namespace Velmora::Testing {

/// Whole seconds of UTC time the code under test sees.
class TestClock {
 public:
  explicit TestClock(std::int64_t start = 1'700'000'000) : _now(start) {
    DateUtil::SetClockForTests([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(_now)); });
  }
  ~TestClock() { DateUtil::SetClockForTests({}); }
  void Advance(std::int64_t seconds) { _now += seconds; }
  void Set(std::int64_t seconds) { _now = seconds; }
  std::int64_t Now() const { return _now; }

 private:
  std::int64_t _now;
};

class AdWorld {
 public:
  AdWorld() {
    GameEntry::ResetForTests();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::filesystem::temp_directory_path() /
           ("velmora-ads-" + std::to_string(::getpid()) + "-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(_dir);
    root = world.CreateObject("Root");
    root->AddComponent<vengine::MainThreadDispatcher>();
    auto* setting = root->AddComponent<vengine::SettingComponent>();
    OpenPreferences();
    GameEntry::Setting = setting;
  }
  ~AdWorld() {
    GameEntry::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  /// Reopens the device preferences, as a new launch on the same device would.
  void OpenPreferences() {
    _store.reset();
    _store = std::make_shared<vengine::SecureKeyValueStore>(_dir);
    root->GetComponent<vengine::SettingComponent>()->SetDevicePreferences(_store->SharedPreferences());
  }
  vengine::DevicePreferences& Preferences() { return *_store->SharedPreferences(); }
  const std::filesystem::path& Dir() const { return _dir; }

  /// The simulated SDKs whose worker threads a frame waits for (see Settle).
  void Follow(const std::shared_ptr<SimulatedMediationSdk>& sdk) { _sdks.push_back(sdk); }
  /// Lets every followed SDK send what is due now, so the next frame's dispatcher drain sees
  /// the same reports however the threads were scheduled.
  void Settle() {
    for (const auto& weak : _sdks) {
      if (auto sdk = weak.lock()) {
        EXPECT_TRUE(sdk->WaitIdle()) << "the simulated SDK's worker hangs";
      }
    }
  }
  void Frame() {
    Settle();
    world.Tick(1.0f / 60);
  }
  /// Runs frames until `done` holds, at most `maxFrames` of them. With the followed SDKs at zero
  /// latency the outcome depends on frames only, never on the speed of the machine.
  bool FramesUntil(const std::function<bool()>& done, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      Settle();
      if (done()) return true;
      world.Tick(1.0f / 60);
    }
    Settle();
    return done();
  }
  /// For work on threads that cannot be waited for directly (web requests): frames until
  /// `done` holds, with `guard` of wall time only as a stop for a hang.
  bool FramesUntilWithin(const std::function<bool()>& done, std::chrono::seconds guard = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  vengine::World world;
  vengine::SceneObject* root = nullptr;

 private:
  std::filesystem::path _dir;
  std::shared_ptr<vengine::SecureKeyValueStore> _store;
  std::vector<std::weak_ptr<SimulatedMediationSdk>> _sdks;
};

/// Records every report with the thread it arrived on.
class RecordingAdListener : public AdListener {
 public:
  struct Report {
    std::string method;
    AdInfo info;
    std::thread::id thread;
  };

  void OnInitSuccess() override { Add("OnInitSuccess", {}); }
  void OnAdRequest(const AdInfo& i) override { Add("OnAdRequest", i); }
  void OnAdLoaded(const AdInfo& i) override { Add("OnAdLoaded", i); }
  void OnAdLoadedFailed(const AdInfo& i) override { Add("OnAdLoadedFailed", i); }
  void OnAdShow(const AdInfo& i) override { Add("OnAdShow", i); }
  void OnAdShowError(const AdInfo& i) override { Add("OnAdShowError", i); }
  void OnAdShowCompleted(const AdInfo& i) override { Add("OnAdShowCompleted", i); }
  void OnAdClicked(const AdInfo& i) override { Add("OnAdClicked", i); }
  void OnAdClosed(const AdInfo& i) override { Add("OnAdClosed", i); }

  std::vector<Report> Reports() const {
    std::lock_guard lock(_mutex);
    return _reports;
  }
  /// Reports of `method` (and of `type` when given).
  std::vector<AdInfo> Of(const std::string& method, const std::string& type = {}) const {
    std::vector<AdInfo> out;
    for (const auto& r : Reports()) {
      if (r.method == method && (type.empty() || r.info.Type == type)) out.push_back(r.info);
    }
    return out;
  }
  bool Has(const std::string& method, const std::string& type = {}) const { return !Of(method, type).empty(); }

 private:
  void Add(const char* method, const AdInfo& info) {
    std::lock_guard lock(_mutex);
    _reports.push_back({method, info, std::this_thread::get_id()});
  }
  mutable std::mutex _mutex;
  std::vector<Report> _reports;
};

}  // namespace Velmora::Testing
