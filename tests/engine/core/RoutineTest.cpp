/*
 * Checks how coroutines are started, resumed and dropped by the world. StartRoutine runs a body up
 * to its first wait, and World::Tick resumes it once that wait is over. A routine belongs to the
 * component that started it and ends when its object is deactivated or destroyed. The time scale
 * is static state, so a test that changes it has to set it back.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace vengine;

namespace {

struct Host : Component {};

Routine Child(std::vector<std::string>& log) {
  log.push_back("child-begin");
  co_await NextFrame();
  log.push_back("child-end");
}

Routine Parent(std::vector<std::string>& log) {
  log.push_back("parent-begin");
  co_await Child(log);
  log.push_back("parent-after-child");
  co_await Wait(0.5f);
  log.push_back("parent-after-wait");
}

// Lives in the coroutine frame, so its destructor shows that the frame was freed. In an endless
// routine that is the only way for it to run.
struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

Routine Forever(bool* destroyed) {
  Guard g{destroyed};
  while (true) co_await NextFrame();
}

}  // namespace

TEST(RoutineTest, NestedRoutinesAndScaledWaits) {
  World world;
  auto* host = world.CreateObject("H")->AddComponent<Host>();
  std::vector<std::string> log;
  host->StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<std::string>{"parent-begin", "child-begin"})) << "runs to its first suspension";
  world.Tick(0.1f);
  EXPECT_EQ(log.back(), "parent-after-child");
  // The 0.5 s wait began in the first tick. These four ticks bring it to 0.4 s, and the one after
  // them to 0.5 s.
  for (int i = 0; i < 4; ++i) world.Tick(0.1f);
  EXPECT_EQ(log.back(), "parent-after-child");
  world.Tick(0.1f);
  EXPECT_EQ(log.back(), "parent-after-wait");
  EXPECT_EQ(world.routines().Count(), 0);
}

TEST(RoutineTest, ScaledWaitFreezesRealtimeWaitDoesNot) {
  World world;
  auto* host = world.CreateObject("H")->AddComponent<Host>();
  bool scaledDone = false, realDone = false;
  // The flag is passed as a parameter, which is kept in the coroutine frame. A capture would live
  // in the temporary lambda, which is gone before the routine resumes.
  host->StartRoutine([](bool& d) -> Routine { co_await Wait(0.2f); d = true; }(scaledDone));
  host->StartRoutine([](bool& d) -> Routine { co_await WaitRealtime(0.2f); d = true; }(realDone));
  Time::SetTimeScale(0.0f);
  // 0.5 s of real time, well past the 0.2 s wait, but no scaled time at all.
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  Time::SetTimeScale(1.0f);
  for (int i = 0; i < 3; ++i) world.Tick(0.1f);
  EXPECT_TRUE(scaledDone);
}

TEST(RoutineTest, StoppedWithTheirOwner) {
  World world;
  SceneObject* obj = world.CreateObject("H");
  auto* host = obj->AddComponent<Host>();
  bool destroyedOnDeactivate = false, destroyedOnDestroy = false;
  host->StartRoutine(Forever(&destroyedOnDeactivate));
  obj->SetActive(false);
  EXPECT_TRUE(destroyedOnDeactivate);
  obj->SetActive(true);
  host->StartRoutine(Forever(&destroyedOnDestroy));
  world.Tick(0.016f);
  world.Destroy(obj);
  world.Tick(0.016f);
  EXPECT_TRUE(destroyedOnDestroy);
  EXPECT_EQ(world.routines().Count(), 0);
}

TEST(RoutineTest, WaitUntilAndEndOfFrame) {
  World world;
  auto* host = world.CreateObject("H")->AddComponent<Host>();
  bool flag = false;
  int stage = 0;
  host->StartRoutine([](bool& f, int& s) -> Routine {
    co_await WaitUntil([&] { return f; });
    s = 1;
    co_await WaitEndOfFrame();
    s = 2;
  }(flag, stage));
  world.Tick(0.016f);
  EXPECT_EQ(stage, 0);
  flag = true;
  world.Tick(0.016f);
  EXPECT_EQ(stage, 2) << "the end-of-frame wait resumes in the same frame";
}
