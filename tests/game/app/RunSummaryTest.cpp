// What the run summary tells a soak: the process's memory and the physics world's bodies and
// joints, and a short soak in the real program showing every count back at its baseline.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/app/GameApp.h"
#include "game/app/RunSession.h"
#include "support/HeadlessRun.h"
#include "support/ScratchDir.h"

using namespace Velmora;

TEST(ProcessMemoryTest, ReadsResidentAndPeakFromTheStatusText) {
  const auto m = ProcessMemory::Parse("Name:\tvelmora\nVmPeak:\t  900 kB\nVmHWM:\t  51234 kB\nVmRSS:\t   49876 kB\n");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->rssKb, 49876);
  EXPECT_EQ(m->peakKb, 51234);

  for (const char* bad : {"", "VmRSS:\t100 kB\n", "VmHWM:\t100 kB\n", "VmRSS:\tlots kB\nVmHWM:\t100 kB\n",
                          "VmRSS:\t100 MB\nVmHWM:\t100 kB\n", "VmRSSX:\t100 kB\nVmHWM:\t100 kB\n"}) {
    EXPECT_FALSE(ProcessMemory::Parse(bad)) << bad;
  }
#ifdef __linux__
  const auto self = ProcessMemory::Read();
  ASSERT_TRUE(self);
  EXPECT_GT(self->rssKb, 0);
  EXPECT_GE(self->peakKb, self->rssKb);
#endif
}

TEST(PhysicsCountsTest, LooseTriggersShareOneBodyAndAreFoundBehindAPoint) {
  vengine::World world;
  vengine::PhysicsWorld physics(world);
  auto trigger = [&](float x) {
    vengine::SceneObject* o = world.CreateObject("Coin");
    o->transform().SetPosition(vengine::Vector2{x, 0});
    o->AddComponent<vengine::CircleCollider2D>()->SetTrigger(true);
  };
  trigger(-5.0f);
  trigger(3.0f);
  vengine::SceneObject* crate = world.CreateObject("Crate");
  crate->transform().SetPosition(vengine::Vector2{-9, 0});
  crate->AddComponent<vengine::Rigidbody2D>();
  crate->AddComponent<vengine::BoxCollider2D>()->SetSize({1, 1});
  // A body with a trigger and a solid shape is solid.
  vengine::SceneObject* mixed = world.CreateObject("Mixed");
  mixed->AddComponent<vengine::Rigidbody2D>();
  mixed->AddComponent<vengine::BoxCollider2D>()->SetSize({1, 1});
  mixed->AddComponent<vengine::CircleCollider2D>()->SetTrigger(true);
  world.Tick(0.02f);

  EXPECT_EQ(physics.BodyCount(), 3) << "both coins on one body, the crate, the mixed body";
  EXPECT_EQ(physics.SensorBodyCount(), 1);
  EXPECT_EQ(physics.StaticTriggerCount(), 2) << "the mixed body's trigger rides its rigidbody";
  EXPECT_EQ(physics.StaticTriggerCountLeftOf(0.0f), 1) << "the crate behind is solid, the coin ahead is not behind";
  EXPECT_EQ(physics.StaticTriggerCountLeftOf(-10.0f), 0);
  EXPECT_EQ(physics.StaticTriggerCountLeftOf(10.0f), 2);
}

namespace {

/// The soak's own command, in the real program: autopilot runs on one data folder.
std::vector<nlohmann::json> PlayRuns(const std::filesystem::path& dir, int runs) {
  LaunchOptions options;
  options.headless = true;
  options.autopilot = true;
  options.summary = true;
  options.runs = runs;
  options.maxRunSeconds = 60.0f;
  options.dataDir = dir;
  options.language = "en";
  const vengine::test::HeadlessRun run = vengine::test::PlayHeadless(options);
  EXPECT_EQ(run.status, 0);
  return run.lines;
}

}  // namespace

// An autopilot run costs some 50 times its normal time under ThreadSanitizer (14 s a run here): there
// the soak plays two runs (the least that shows a second run starting from the first one's world).
#if defined(__SANITIZE_THREAD__)
constexpr int kSoakRuns = 2;
#else
constexpr int kSoakRuns = 5;
#endif

TEST(RunSummarySoakTest, RunsCarryMemoryAndCountsAndEveryCountIsBackAtItsBaseline) {
  const vengine::test::ScratchDir dir("velmora-run-summary-soak");
  const auto lines = PlayRuns(dir.Path(), kSoakRuns);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSoakRuns));

  const nlohmann::json& first = lines.front()["physics"];
  for (const auto& line : lines) {
    SCOPED_TRACE(line.dump());
#ifdef __linux__
    ASSERT_TRUE(line.contains("rssKb"));
    ASSERT_TRUE(line.contains("peakRssKb"));
    EXPECT_GT(line["rssKb"].get<std::int64_t>(), 0);
    EXPECT_GE(line["peakRssKb"].get<std::int64_t>(), line["rssKb"].get<std::int64_t>());
#endif
    EXPECT_EQ(line.contains("heapKb"), ProcessMemory::LiveHeapKb().has_value()) << "the live heap where a sanitizer tells";
    ASSERT_TRUE(line.contains("physics"));
    const nlohmann::json& p = line["physics"];
    for (const char* moment : {"start", "end", "menu"}) {
      ASSERT_TRUE(p.contains(moment)) << moment;
      EXPECT_EQ(p[moment]["bodies"].get<int>(), p[moment]["solid"].get<int>() + p[moment]["sensors"].get<int>());
      EXPECT_LE(p[moment]["sensors"].get<int>(), 1) << "the road's pick-ups share one body";
    }
    // Every run starts from the same world and leaves nothing behind in the menu.
    EXPECT_EQ(p["start"]["solid"], first["start"]["solid"]);
    EXPECT_EQ(p["start"]["joints"], first["start"]["joints"]);
    EXPECT_GT(p["start"]["solid"].get<int>(), 1) << "the vehicle and the first segment are in the world";
    EXPECT_EQ(p["menu"]["bodies"], 0);
    EXPECT_EQ(p["menu"]["triggers"], 0);
    EXPECT_EQ(p["menu"]["joints"], 0);
    // A minute of driving passes several segments; right after each swap one segment is live, as at
    // the start, so the solid bodies are the start's and no pick-up of a removed segment remains.
    ASSERT_GT(p["swaps"].get<int>(), 0);
    EXPECT_EQ(p["swapMin"]["solid"], p["start"]["solid"]);
    EXPECT_EQ(p["swapMax"]["solid"], p["start"]["solid"]);
    EXPECT_LE(p["swapMax"]["joints"].get<int>(), p["start"]["joints"].get<int>()) << "joints only break off";
    EXPECT_EQ(p["staleSensors"], 0);
  }
}
