// The analytics façade: the queue before the backends are ready, the common parameters, the
// switch, and a failing backend.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/framework/ReferencePool.h"
#include "game/ads/AdTestSupport.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/data/MapComponent.h"
#include "game/data/VehicleComponent.h"

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

// The tests drive one AnalysisComponent on the root object of an AdWorld, with in-memory backends
// in place of real ones. A backend records the events and pause changes it receives, or throws on
// an event. Its ready flag comes from the constructor or a later SetIsInitialized, and
// world.Frame() gives the component's pump the chance to notice the change. The last two tests
// leave the backends aside and check the values AnalysisExtension computes: the common parameters
// and the day count since installation.
class ScriptedBackend : public BaseAnalysisManager {
 public:
  explicit ScriptedBackend(bool ready, bool throws = false) : _throws(throws) { _isInitialized = ready; }
  void OnEvent(const std::string& id, const EventParams& params) override {
    // Throws before recording, so a failing backend's event list stays empty and shows that
    // nothing was stored.
    if (_throws) throw std::runtime_error("backend exploded");
    events.emplace_back(id, params);
  }
  void OnPauseChanged(bool paused) override { pauses.push_back(paused); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.first);
    return out;
  }
  std::vector<std::pair<std::string, EventParams>> events;
  std::vector<bool> pauses;

 private:
  bool _throws;
};

class AnalysisComponentTest : public ::testing::Test {
 protected:
  AnalysisComponentTest() {
    // The output directory is static and is set before any test calls Init, which adds the file
    // backends. The destructor clears it again because it would otherwise outlive the fixture.
    AnalysisComponent::SetOutputDirectory(world.Dir());
    analysis = world.root->AddComponent<AnalysisComponent>();
    GameEntry::Analysis = analysis;
  }
  ~AnalysisComponentTest() override { AnalysisComponent::SetOutputDirectory({}); }

  // Ownership moves to the component. The returned raw pointer is only for inspection and is valid
  // as long as the component keeps the backend.
  ScriptedBackend* Add(bool ready, bool throws = false) {
    auto b = std::make_unique<ScriptedBackend>(ready, throws);
    ScriptedBackend* raw = b.get();
    analysis->AddAnalysisManager(std::move(b));
    return raw;
  }

  AdWorld world;
  TestClock clock;
  AnalysisComponent* analysis = nullptr;
};

}  // namespace

TEST_F(AnalysisComponentTest, QueuedEventsWaitForEveryBackendAndKeepTheirParameters) {
  AnalysisParams* first = AnalysisParams::Create();
  first->Set("CarId", "3");
  // The call releases the dictionary back to the pool, so the queue has to hold its own copy of
  // the values. The caller must not use the pointer as its own afterwards.
  AnalysisExtension::OnCustomEvent(*analysis, "Car_Switch", first);  // no backend yet: queued

  // The pool hands the released dictionary out again; filling it must not touch the queued event.
  AnalysisParams* reused = AnalysisParams::Create();
  EXPECT_EQ(reused, first) << "the pool reuses the released dictionary";
  reused->Set("CarId", "99");
  reused->Set("Injected", "yes");
  vengine::ReferencePool::Release(reused);

  ScriptedBackend* ready = Add(true);
  ScriptedBackend* late = Add(false);
  analysis->Init();  // adds the two file backends and starts the pump
  // Two scripted backends plus the two file backends.
  EXPECT_EQ(analysis->EnabledSdkList().size(), 4u);
  analysis->OnEvent("Menu", EventParams{{"k", "v"}});
  world.Frame();
  EXPECT_FALSE(analysis->IsInitialized());
  EXPECT_EQ(analysis->QueuedCount(), 2u);
  EXPECT_TRUE(ready->events.empty()) << "nothing goes out while one backend is not ready";

  // With the last backend ready, the next frame drains the queue in arrival order. LevelStart is
  // sent after that frame, so it comes third and is delivered without waiting for another one.
  late->SetIsInitialized(true);
  world.Frame();
  analysis->OnEvent("LevelStart", EventParams{});
  EXPECT_EQ(ready->Names(), (std::vector<std::string>{"Car_Switch", "Menu", "LevelStart"}));
  EXPECT_EQ(late->Names(), ready->Names());
  const EventParams& p = ready->events[0].second;
  EXPECT_EQ(p.at("CarId"), "3");
  EXPECT_EQ(p.count("Injected"), 0u);
  // The caller set only CarId; the common parameters were added on the way. The installation day
  // itself counts as day 1, not 0.
  EXPECT_EQ(p.at("CountRound"), "0");
  EXPECT_EQ(p.at("LifetimeDay"), "1");
  EXPECT_EQ(analysis->QueuedCount(), 0u);
  world.Frame();
  EXPECT_FALSE(analysis->IsPumping()) << "the pump ends once everything is ready and empty";
}

TEST_F(AnalysisComponentTest, SwitchOffDropsEverythingAndAFailingBackendIsSkipped) {
  // The order of these two calls matters: the throwing backend comes first, so the event reaches
  // the second one only if the exception is caught per backend. Init is not called, so there are
  // no file backends, and both being ready means nothing is queued.
  ScriptedBackend* broken = Add(true, true);
  ScriptedBackend* fine = Add(true);
  vengine::ScopedLogCapture log;
  analysis->OnEvent("Menu");
  EXPECT_EQ(fine->Names(), std::vector<std::string>{"Menu"}) << "the next backend still gets the event";
  EXPECT_TRUE(log.Contains("backend exploded"));
  EXPECT_TRUE(broken->events.empty());

  analysis->SetEventEnabled(false);
  EXPECT_TRUE(log.Contains("analysis event log is disabled!"));
  analysis->OnEvent("LevelEnd");
  // Ad revenue goes through its own entry point, so it is checked separately to obey the same
  // switch.
  auto record = AdRevenueRecord::CreateScoped();
  record->Set("ad_ecpm", 1.0);
  analysis->OnAdRevenueEvent(record.get());
  EXPECT_EQ(fine->Names(), std::vector<std::string>{"Menu"});
  EXPECT_EQ(analysis->QueuedCount(), 0u) << "dropped, not queued";

  vengine::AppEventHub hub;
  analysis->FollowApplicationEvents(hub);
  hub.Fire(vengine::AppEvent::WillEnterBackground);
  hub.Fire(vengine::AppEvent::DidEnterForeground);
  EXPECT_EQ(fine->pauses, (std::vector<bool>{true, false})) << "pause notifications ignore the switch";
}

TEST_F(AnalysisComponentTest, CommonParametersDescribeTheSelectedMapAndVehicle) {
  GameEntry::Map = world.root->AddComponent<MapComponent>();
  GameEntry::Vehicle = world.root->AddComponent<VehicleComponent>();
  std::optional<float> best = 250.0f;
  std::optional<int> levels = 7;
  // The hooks are static and capture locals by reference. They must be emptied before this test
  // returns, or a later call would read dead variables.
  AnalysisExtension::SelectedMapMaxDistance = [&] { return best; };
  AnalysisExtension::SelectedVehicleSumLevels = [&] { return levels; };
  struct Case {
    std::optional<float> best;
    std::optional<int> levels;
    const char* map;
    const char* car;
  };
  // A best distance of 0 reports 1 and a missing one reports 0, so the map value tells the two
  // apart. For the vehicle, zero levels and no value both report 0.
  for (const Case& c : {Case{250.0f, 7, "3", "7"}, Case{0.0f, 0, "1", "0"}, Case{std::nullopt, std::nullopt, "0", "0"}}) {
    best = c.best;
    levels = c.levels;
    auto params = AnalysisParams::CreateScoped();
    AnalysisExtension::AddCommonParam(*params);
    // The fallback "?" turns a missing key into a plain mismatch that shows in the failure
    // message.
    EXPECT_EQ(params->TryGet("Map1_MaxDistance").value_or("?"), c.map);
    EXPECT_EQ(params->TryGet("Car1_SumPrompt").value_or("?"), c.car);
  }
  AnalysisExtension::SelectedMapMaxDistance = {};
  AnalysisExtension::SelectedVehicleSumLevels = {};

  GameEntry::Map = nullptr;
  GameEntry::Vehicle = nullptr;
  auto params = AnalysisParams::CreateScoped();
  AnalysisExtension::AddCommonParam(*params);
  EXPECT_FALSE(params->ContainsKey("Map1_MaxDistance")) << "only when the map catalogue exists";
  EXPECT_EQ(params->Count(), 2u);
}

TEST(AnalysisLifetimeDayTest, CountsLocalCalendarDaysFromInstallation) {
  const char* previous = std::getenv("TZ");
  // Copied because setenv may invalidate the text that getenv returned. Later the old pointer is
  // only compared with null.
  const std::string saved = previous ? previous : "";
  setenv("TZ", "Asia/Tokyo", 1);  // UTC+9 all year: local midnight is 15:00 UTC
  tzset();
  // 2026-03-10 23:59:59 in Tokyo = 2026-03-10 14:59:59 UTC.
  const std::int64_t lastSecondOfDay = 1773154799;
  struct Case {
    std::int64_t install, now;
    int day;
  };
  // Calendar days count, not elapsed 24-hour spans. 86399 seconds before 23:59:59 is 00:00:00 of
  // the same date, so day 1, while one second past 23:59:59 is already day 2. From 23:59:59, 86400
  // seconds end on the next date (day 2) and 86401 reach the midnight after it (day 3). Thirty
  // whole days from a midnight give 31.
  for (const Case& c : {Case{lastSecondOfDay - 86399, lastSecondOfDay, 1}, Case{lastSecondOfDay, lastSecondOfDay + 1, 2},
                        Case{lastSecondOfDay, lastSecondOfDay + 86400, 2}, Case{lastSecondOfDay, lastSecondOfDay + 86401, 3},
                        Case{lastSecondOfDay + 1, lastSecondOfDay + 1 + 30 * 86400, 31}}) {
    EXPECT_EQ(AnalysisExtension::LifetimeDay(c.install, c.now), c.day) << c.install << " -> " << c.now;
  }
  // An empty TZ is not the same as an unset one, so a variable that was absent is removed rather
  // than set to "".
  if (previous) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}
