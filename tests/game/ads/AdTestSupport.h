#pragma once
// A small world for the ad, analytics and remote-configuration tests: a dispatcher, the device
// preferences of a fresh data dir, a settable clock, and a listener that records every report.

#include <gtest/gtest.h>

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
           ("velmora-ads-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(_dir);
    root = world.CreateObject("Root");
    root->AddComponent<velmora::MainThreadDispatcher>();
    auto* setting = root->AddComponent<velmora::SettingComponent>();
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
    _store = std::make_shared<velmora::SecureKeyValueStore>(_dir);
    root->GetComponent<velmora::SettingComponent>()->SetDevicePreferences(_store->SharedPreferences());
  }
  velmora::DevicePreferences& Preferences() { return *_store->SharedPreferences(); }
  const std::filesystem::path& Dir() const { return _dir; }

  void Frame() { world.Tick(1.0f / 60); }
  /// Runs frames until `done` holds or about five seconds of wall time passed.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  velmora::World world;
  velmora::SceneObject* root = nullptr;

 private:
  std::filesystem::path _dir;
  std::shared_ptr<velmora::SecureKeyValueStore> _store;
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
