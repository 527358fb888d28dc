/*
 * Runs the ground chain through its life: fixed segments first, generated ones after them, removal
 * behind the follower, and reset. A test registers segment assets and settings, hands the settings
 * to the controller, calls Init and sets the follower; moving the follower to the right then makes
 * segments appear and disappear. Results are read from the live segment list, the observers and
 * hooks, and the count of asset requests. Some tests hold asset answers back to check what happens
 * while a load is pending.
 */
#include "game/world/GroundController.h"

#include <cmath>

#include "WorldFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/SplineShape.h"

using namespace Velmora;
using Velmora::testing::FlatSegment;
using vengine::Vector2;
using vengine::Vector3;

namespace {

class GroundControllerTest : public Velmora::testing::WorldFixture {
 protected:
  // Three fixed segments of 11 points (x -10 .. 10, 10 .. 30, 30 .. 50) at height 0.
  void ThreeFixed(bool gaps = false) {
    // Each segment spans 10 × 2 = 20 units. With gaps the starts are 30 apart, so segment 2 runs
    // from 20 to 40 and segment 3 from 50 to 70.
    const float gap = gaps ? 10.0f : 0.0f;
    for (int n = 1; n <= 3; ++n) {
      assets[GroundAssetName(1, n)] = FlatSegment(-10.0f + (20.0f + gap) * (n - 1), 11, 2.0f, 0.0f);
    }
    settings.mapId = 1;
    // This is the number of fixed segments; tests that set it to 1 get a generated segment as
    // number 2.
    settings.segmentCount = 3;
    settings.pointCount = 8;
    settings.xSpacing = 2.0f;
    settings.curveSmoothness = 0.5f;
    settings.hasBridge = gaps;
  }

  // Drives the follower to the right until `segments` have been created.
  void DriveUntilCreated(int segments) {
    float x = 0.0f;
    // The next id exceeds `segments` once that segment exists. The guard ends the loop if the
    // chain stalls, so the caller's checks fail instead of the test hanging.
    for (int guard = 0; guard < 10000 && ground->nextGroundId() <= segments; ++guard) {
      x += 1.0f;
      MoveFollower(x);
    }
  }

  // ThreeFixed only fills this member; nothing reaches the controller until the test passes it to
  // SetSettings.
  GroundSettings settings;
};

}  // namespace

TEST_F(GroundControllerTest, FixedSegmentsFirstThenGeneratedWithRunningIdsAndPointIndex) {
  ThreeFixed();
  settings.coefA = 2.0f;
  settings.coefB = 0.3f;
  ground->SetSettings(settings);
  std::vector<GroundSegmentEvent> created;
  // Registered before Init, because the event for segment 1 would otherwise be missed.
  ground->AddSegmentObserver([&](const GroundSegmentEvent& e) {
    if (e.kind == GroundSegmentEvent::Kind::Created) created.push_back(e);
  });
  ground->Init();
  ASSERT_TRUE(ground->Initialized());
  EXPECT_NEAR(physics->gravity().y, -9.81f, 1e-6f);
  ground->SetFollower(follower);
  DriveUntilCreated(6);
  ASSERT_EQ(created.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(created[static_cast<std::size_t>(i)].groundId, i + 1);
    EXPECT_EQ(created[static_cast<std::size_t>(i)].fixed, i < 3);
    // 11 per fixed segment, then PointCount per generated one.
    const int expected = i < 3 ? 11 * (i + 1) : 33 + 8 * (i - 2);
    EXPECT_EQ(created[static_cast<std::size_t>(i)].runningPointIndex, expected) << "segment " << i + 1;
  }
  EXPECT_EQ(ground->customIndex(), 4);
  EXPECT_LE(ground->spawnList().size(), 2u);
}

TEST_F(GroundControllerTest, GeneratedHeightsFollowTheFormulaInSinglePrecision) {
  struct Case {
    float a, b, c, d, e, f;
  } cases[] = {
      {3.0f, 0.12f, 0.5f, 0.0f, 0.0f, 1.0f},  // D = E = 0: a pure sine of amplitude A
      {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f},   // A = 0, D = E = 1: rises by F per index
  };
  for (const Case& c : cases) {
    // Clears the previous case's chain, so that ids and the running point index start again and n
    // below holds for both cases.
    ground->ResetState();
    ThreeFixed();
    settings.segmentCount = 1;
    settings.coefA = c.a, settings.coefB = c.b, settings.coefC = c.c;
    settings.coefD = c.d, settings.coefE = c.e, settings.coefF = c.f;
    ground->SetSettings(settings);
    ground->Init();
    ground->SetFollower(follower);
    DriveUntilCreated(2);
    ASSERT_EQ(ground->spawnList().size(), 2u);
    const Spline& s = Live(1)->shape()->spline();
    // Eight surface points plus the two that close the outline underneath.
    ASSERT_EQ(s.GetPointCount(), 8 + 2);
    // Point 0 is left out because it takes the previous segment's end instead of the formula's
    // height.
    for (int i = 1; i < 8; ++i) {
      // The fixed segment has used 11 indices, so point 1 has n = 12. In the second case its
      // height is 0.5 × (1 × 12) = 6.
      const float n = static_cast<float>(11 + i);
      const float u = c.d;
      const float expected = c.a * std::sin(c.b * n + c.c) + c.f * (u * n);
      // Compared exactly, so the grouping of the float operations matters: another order can round
      // differently in the last bit.
      EXPECT_EQ(s.GetPosition(i).y, expected) << "point " << i;
      EXPECT_EQ(s.GetPosition(i).x, 10.0f + 2.0f * static_cast<float>(i));
    }
  }
}

TEST_F(GroundControllerTest, GeneratedOutlineStartsAtThePreviousEndAndClosesThirtyBelow) {
  ThreeFixed();
  settings.segmentCount = 1;
  settings.coefA = 4.0f;
  settings.coefB = 0.7f;
  ground->SetSettings(settings);
  ground->Init();
  ground->SetFollower(follower);
  DriveUntilCreated(2);
  Ground* prev = Live(0);
  Ground* next = Live(1);
  EXPECT_EQ(next->LeftPos(), prev->RightPos()) << "no bridge: point 0 is the previous end";
  const Spline& s = next->shape()->spline();
  // With ten points k is 8, the lower right corner; k - 1 is the last surface point and k + 1 the
  // lower left corner.
  const int k = s.GetPointCount() - 2;
  EXPECT_EQ(s.GetPosition(k), (Vector3{s.GetPosition(k - 1).x, s.GetPosition(k - 1).y - 30.0f, 0}));
  EXPECT_EQ(s.GetPosition(k + 1), (Vector3{s.GetPosition(0).x, s.GetPosition(0).y - 30.0f, 0}));
  EXPECT_EQ(s.GetTangentMode(0), TangentMode::Continuous);
  EXPECT_EQ(s.GetTangentMode(k - 1), TangentMode::Linear);
  EXPECT_EQ(s.GetTangentMode(k + 1), TangentMode::Continuous);
  EXPECT_EQ(s.GetLeftTangent(k + 1), (Vector3{-0.5f, 0, 0}));
}

TEST_F(GroundControllerTest, WithBridgesPointZeroLiesTheGapToTheRightAndABridgeSpansIt) {
  ThreeFixed(true);
  settings.segmentCount = 1;
  ground->SetSettings(settings);
  // Fixes the gap at 12, distinct from the 10 between the fixed assets, so the distance measured
  // below can only come from this source.
  bridges->SetRandomInt([](int, int) { return 12; });
  ground->Init();
  ground->SetFollower(follower);
  EXPECT_TRUE(bridges->bridges().empty()) << "the first segment has no bridge leading in";
  DriveUntilCreated(2);
  Ground* prev = Live(0);
  Ground* next = Live(1);
  EXPECT_NEAR(next->LeftPos().x - prev->RightPos().x, 12.0f, 1e-5f);
  EXPECT_EQ(next->LeftPos().y, prev->RightPos().y);
  EXPECT_NEAR(next->bridgeLen(), 12.0f, 1e-5f);
  ASSERT_EQ(bridges->bridges().size(), 1u);
  // 12 / 1.48 is about 8.1, so nine planks.
  EXPECT_EQ(bridges->bridges()[0]->blockCount(), static_cast<int>(std::ceil(12.0f / 1.48f)));
}

TEST_F(GroundControllerTest, SuccessorAfterTheMiddleAndRemovalPastTheLeftDistance) {
  ThreeFixed();
  ground->SetSettings(settings);
  // Segment 1 ends at x = 10, so it may go once the follower is beyond 10 + 15 = 25.
  ground->SetLeftDistance(15.0f);
  std::vector<int> deposed;
  ground->AddDeposeHook([&](int id) { deposed.push_back(id); });
  ground->Init();
  ground->SetFollower(follower);
  ASSERT_EQ(ground->spawnList().size(), 1u);
  MoveFollower(0.0f);  // exactly the middle of -10 .. 10: not past it
  EXPECT_EQ(ground->spawnList().size(), 1u);
  MoveFollower(0.01f);
  EXPECT_EQ(ground->spawnList().size(), 2u);
  EXPECT_TRUE(ground->isSpawned());
  // Segment 2 covers 10 to 30, so its middle is at 20.
  MoveFollower(24.0f);  // past the middle of segment 2 too, but segment 1 is still live
  EXPECT_EQ(ground->spawnList().size(), 2u) << "a third is not requested before the first goes";
  EXPECT_EQ(requests[GroundAssetName(1, 3)], 0);
  MoveFollower(25.01f);  // 15 past segment 1's right end
  ASSERT_EQ(ground->spawnList().size(), 1u) << "segment 1 removed";
  // Removal and the next request don't share one check, so segment 3 needs a further step although
  // the follower stands still.
  Step();
  ASSERT_EQ(ground->spawnList().size(), 2u) << "then segment 3 requested in the next check";
  EXPECT_EQ(deposed, std::vector<int>{1});
  EXPECT_EQ(Live(0)->id(), 2);
  EXPECT_EQ(Live(1)->id(), 3);
  EXPECT_EQ(world.Find("Ground_1"), nullptr);

  // Frozen while the run is not under way.
  bool running = false;
  ground->SetAdvancePredicate([&] { return running; });
  // Segment 2 ends at 30 and would be due for removal beyond 45; the false predicate alone keeps
  // it.
  MoveFollower(100.0f);
  EXPECT_EQ(Live(0)->id(), 2);
  running = true;
  MoveFollower(100.0f);
  // Segment 3 ends at 50 and is also more than 15 behind, yet this move takes only segment 2.
  EXPECT_EQ(Live(0)->id(), 3);
}

TEST_F(GroundControllerTest, RestartInPlaceRepeatsTheFirstRunsPointIndices) {
  ThreeFixed();
  settings.segmentCount = 1;
  settings.coefA = 2.0f;
  settings.coefB = 0.5f;
  ground->SetSettings(settings);
  int resets = 0;
  ground->AddResetHook([&] { ++resets; });
  std::vector<float> first, second;
  // Both rounds use the same controller without setting the settings or the hook again, so both
  // must survive a reset.
  for (auto* heights : {&first, &second}) {
    ground->Init();
    ground->SetFollower(follower);
    DriveUntilCreated(3);
    for (std::size_t i = 0; i < ground->spawnList().size(); ++i) {
      const Spline& s = Live(i)->shape()->spline();
      for (int p = 0; p < s.GetPointCount(); ++p) heights->push_back(s.GetPosition(p).y);
    }
    ground->ResetState();
    // The reset is followed by a step before anything is counted, which gives the removed objects
    // time to go.
    Step();
    EXPECT_TRUE(ground->spawnList().empty());
    // Puts the follower back at the start, since a position left over from the first run would
    // change when segments are requested and removed.
    MoveFollower(0.0f);
  }
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(first, second);
  EXPECT_EQ(physics->BodyCount(), 0) << "every segment's collider went with it";
}

TEST_F(GroundControllerTest, LateAndMissingSegmentsAreHandled) {
  ThreeFixed();
  settings.segmentCount = 2;
  // Segment 2 still counts as fixed because segmentCount is 2, so the controller asks for an asset
  // that isn't there.
  assets.erase(GroundAssetName(1, 2));
  ground->SetSettings(settings);
  vengine::ScopedLogCapture capture;
  // Set before Init, so even the first requests wait until Answer delivers them.
  deferred = true;
  ground->Init();
  EXPECT_FALSE(ground->Initialized()) << "ready only once segment 1 has arrived";
  Answer();  // the template
  Answer();  // segment 1 itself
  ASSERT_TRUE(ground->Initialized());
  ground->SetFollower(follower);
  MoveFollower(1.0f);
  Answer();  // segment 2 is missing: the chain has no successor and does not retry
  EXPECT_EQ(ground->spawnList().size(), 1u);
  MoveFollower(2.0f);
  // The second move is still past the middle, so a retry would have raised this count to 2.
  EXPECT_EQ(requests[GroundAssetName(1, 2)], 1);
  EXPECT_TRUE(capture.Contains("fixed segment 2 did not load"));

  // An answer for a chain that was reset meanwhile is dropped.
  ground->ResetState();
  ground->Init();
  // Resets while the new run's requests are pending; both answers below arrive too late and must
  // not add a segment.
  ground->ResetState();
  Answer();
  Answer();
  EXPECT_TRUE(ground->spawnList().empty());
}

TEST_F(GroundControllerTest, SegmentsCarryAGroundColliderThatHoldsABodyUp) {
  ThreeFixed();
  settings.segmentCount = 1;
  settings.coefA = 0.5f;
  settings.coefB = 0.3f;
  ground->SetSettings(settings);
  ground->Init();
  ground->SetFollower(follower);
  DriveUntilCreated(2);
  Step();  // segments enable their colliders when they start
  Ground* gen = Live(1);
  ASSERT_TRUE(gen->collider()->hasShape());
  EXPECT_EQ(gen->collider()->tag(), "Ground");
  EXPECT_EQ(gen->collider()->layer(), vengine::Physics2D::kGroundLayer);
  // One chain edge per span between surface points, not one per drawn sample.
  EXPECT_EQ(static_cast<int>(gen->collider()->points().size()), gen->SurfacePointCount());
  EXPECT_LT(gen->collider()->points().size(), gen->shape()->geometry().surface.size());

  const Vector2 at = gen->shape()->geometry().surface[20];
  vengine::SceneObject* box = world.CreateObject("Box");
  box->transform().SetPosition(Vector2{at.x, at.y + 2.0f});
  auto* rb = box->AddComponent<vengine::Rigidbody2D>();
  box->AddComponent<vengine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  // Without this the box could tumble on the slope and its centre would be a poor measure of
  // height.
  rb->SetFreezeRotation(true);
  // Two seconds are ample: falling 2 units takes about 0.64 seconds, while a box that met no
  // ground would drop almost 20 units.
  for (int i = 0; i < 100; ++i) world.Tick(0.02f);
  EXPECT_GT(rb->position().y, at.y - 0.5f) << "the generated road is solid from above";
  // The mask holds just the ground layer, so the ray passes the box and can't report it as the
  // hit.
  auto hit = vengine::Physics2D::Raycast({at.x, at.y + 50.0f}, {0, -1}, 100.0f, 1u << vengine::Physics2D::kGroundLayer);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.tag, "Ground");
}

TEST_F(GroundControllerTest, PlacementHooksRunInOrderForEachNewSegment) {
  ThreeFixed();
  ground->SetSettings(settings);
  std::vector<std::string> calls;
  // The placement is taken by value, so the coroutine keeps its own copy and can still read
  // groundId after the wait.
  ground->AddPlacementHook([&](GroundPlacement p) -> vengine::Routine {
    calls.push_back("fuel " + std::to_string(p.groundId));
    co_await vengine::Wait(0.3f);
    calls.push_back("fuel done " + std::to_string(p.groundId));
  });
  ground->AddPlacementHook([&](GroundPlacement p) -> vengine::Routine {
    EXPECT_FALSE(p.surface.empty());
    EXPECT_EQ(p.surface.back().x, p.rightPos.x);
    calls.push_back("gold " + std::to_string(p.groundId));
    co_return;
  });
  ground->Init();
  Step(30);
  // The wait in the first hook makes the order visible: hooks running side by side would log "gold
  // 1" before "fuel done 1".
  EXPECT_EQ(calls, (std::vector<std::string>{"fuel 1", "fuel done 1", "gold 1"}));
}

TEST_F(GroundControllerTest, OldestGoesEvenBeforeItsRequestedSuccessorArrivesAndTheChainGoesOn) {
  ThreeFixed();
  ground->SetSettings(settings);
  ground->SetLeftDistance(5.0f);
  deferred = true;
  ground->Init();
  Answer();
  Answer();
  ground->SetFollower(follower);
  MoveFollower(1.0f);  // requests segment 2, which is still loading
  // Removal is due beyond 10 + 5 = 15. Segment 2 is still pending, so the list becomes empty for a
  // while.
  MoveFollower(15.5f);  // 5 past segment 1's end
  EXPECT_TRUE(ground->spawnList().empty());
  Answer();
  ASSERT_EQ(ground->spawnList().size(), 1u);
  EXPECT_EQ(Live(0)->id(), 2);
  // Segment 2 attaches at x = 10 although the segment before it has gone.
  EXPECT_NEAR(Live(0)->LeftPos().x, 10.0f, 1e-5f);
  MoveFollower(19.0f);
  // Segment 2 spans 10 to 30, so 19 is short of its middle at 20 and 20.5 is past it.
  EXPECT_EQ(requests[GroundAssetName(1, 3)], 0) << "not before the middle of the new oldest";
  MoveFollower(20.5f);
  EXPECT_EQ(requests[GroundAssetName(1, 3)], 1);
}
