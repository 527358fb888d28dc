// The real start scene: the start-up procedure wires the ad listener, the analytics backends
// and the ad pacing, and the first events land in the data dir.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdComponent.h"
#include "game/ads/TradPlusAdListener.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/app/AppComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/StartScene.h"

using namespace Velmora;

// The start scene opens OpenAL's null device, whose mixer thread shares memory with the
// library's own (uninstrumented) calls; ThreadSanitizer cannot see their synchronisation.
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libopenal.so.1\n"; }

namespace {

// Each test builds the real start scene headless in its own data directory, ticks it for half a
// second of game time and reads back the JSON lines of the Firebase file. Launch does all of this
// and also checks the wiring that every launch must have, with developer mode on or off. The tests
// then look only at the returned events and the log.
class StartupAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs out of each other's files.
    _dir = std::filesystem::temp_directory_path() /
           ("velmora-startup-analytics-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_dir);
    AppComponent::SetDeterministic(true);
  }
  void TearDown() override {
    GameEntry::ResetForTests();
    std::filesystem::remove_all(_dir);
  }
  std::vector<nlohmann::json> Launch(bool gm, int frames = 30) {
    vengine::World world;
    LaunchOptions options;
    options.headless = true;
    options.dataDir = _dir;
    options.gm = gm;
    StartScene::Build(world, options);
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60);
    EXPECT_NE(dynamic_cast<TradPlusAdListener*>(GameEntry::Ad->Listener().get()), nullptr);
    EXPECT_NE(GameEntry::Ad->AdManager(), nullptr);
    // The check above does not stop the function, and the fatal ASSERT form needs a void return
    // type, so the pointer is tested again before use.
    if (GameEntry::Ad->AdManager()) {
      EXPECT_EQ(GameEntry::Ad->AdManager()->InterstitialConditions().DelayBetween(), 60);
    }
    EXPECT_TRUE(GameEntry::Analysis->IsInitialized());
    std::vector<nlohmann::json> lines;
    // A file that does not exist yields no lines, the same result as an empty one. A malformed
    // line makes the parser throw and fails the test.
    std::ifstream in(_dir / "analytics_firebase.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  std::filesystem::path _dir;
};

}  // namespace

TEST_F(StartupAnalyticsTest, TheFirstEventOfALaunchReachesTheFirebaseFileWithTheCommonParameters) {
  const auto lines = Launch(false);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0]["event"], "gt_ad_requestfullScreen");
  for (const char* key : {"CountRound", "LifetimeDay", "Map1_MaxDistance", "Car1_SumPrompt"}) {
    EXPECT_TRUE(lines[0]["params"].contains(key)) << key;
  }
  // The data directory starts empty, so the launch counts as the installation day.
  EXPECT_EQ(lines[0]["params"]["LifetimeDay"], "1");
}

TEST_F(StartupAnalyticsTest, DeveloperModeSendsNothing) {
  // Capturing starts before the launch because the warning is logged while the scene starts up.
  vengine::ScopedLogCapture log;
  EXPECT_TRUE(Launch(true).empty());
  int warnings = 0;
  // Each comparison adds 0 or 1, so the sum is the number of matching lines; a repeated warning
  // would fail the test as well as a missing one.
  for (const auto& line : log.Lines()) warnings += line.text.find("analysis event log is disabled!") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}
