/*
 * Tests vehicles in two ways: complete drives through RunVehicleTestRig, judged by the distance,
 * speed and error it returns, and vehicles dropped on a flat road that must come to rest. Each
 * drive gets its own world and a fixed seed, so two runs differ only in the options passed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/vehicle/VehicleFixture.h"
#include "game/vehicle/VehicleTestRig.h"

namespace Velmora::testing {
namespace {

// The world lives for one call, so nothing of a run carries over to the next; the result is
// returned by value.
VehicleTestRigResult Drive(int vehicleId, bool maxLevel, std::uint64_t seed = 1, bool useEntity = false) {
  vengine::World world;
  VehicleTestRigOptions o;
  o.useEntity = useEntity;
  o.vehicleId = vehicleId;
  o.mapId = 1;
  o.maxLevel = maxLevel;
  o.seed = seed;
  VehicleTestRigResult r = RunVehicleTestRig(world, o);
  // An expectation rather than an assert, because an assert cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(r.ok) << r.error;
  return r;
}

// Both runs share seed and map, so the upgrades alone make the difference: a new jeep that manages
// 110 must reach 220 when maxed.
TEST(TestRigTest, TheDefaultVehicleGoesTheDistanceAndItsUpgradesTakeItTwiceAsFar) {
  // The rig's own controller, and the game's vehicle entity (down force, spin reversal).
  for (bool entity : {false, true}) {
    const VehicleTestRigResult fresh = Drive(1, false, 1, entity);
    const VehicleTestRigResult maxed = Drive(1, true, 1, entity);
    EXPECT_TRUE(fresh.outOfFuel) << entity;
    // One tank of the new Jeep carries it well past the first fuel can at 90 m, with no cans here.
    EXPECT_GE(fresh.distance, 110.0f) << entity;
    EXPECT_GE(maxed.distance, 2.0f * fresh.distance) << entity;
    EXPECT_GT(maxed.topSpeed, fresh.topSpeed * 1.4f) << entity;
  }
}

TEST(TestRigTest, EveryVehicleNewAndMaxedDrivesWithoutSinkingIntoTheRoad) {
  for (int id = 1; id <= 6; ++id) {
    for (bool maxLevel : {false, true}) {
      const VehicleTestRigResult r = Drive(id, maxLevel);
      EXPECT_GT(r.distance, 100.0f) << "vehicle " << id << (maxLevel ? " maxed" : " new");
      EXPECT_EQ(r.framesUnderRoad, 0) << "vehicle " << id << (maxLevel ? " maxed" : " new");
    }
  }
}

TEST(TestRigTest, TheSameSeedGivesTheSameRun) {
  const VehicleTestRigResult a = Drive(2, false, 7);
  const VehicleTestRigResult b = Drive(2, false, 7);
  // Exact comparison on purpose: a repeated run must match to the last bit.
  EXPECT_EQ(a.distance, b.distance);
  EXPECT_EQ(a.frames, b.frames);
}

TEST(TestRigTest, UnknownVehicleOrMapIsAClearError) {
  vengine::World world;
  VehicleTestRigOptions o;
  o.vehicleId = 99;
  VehicleTestRigResult r = RunVehicleTestRig(world, o);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("vehicle 99"), std::string::npos) << r.error;
  // A valid vehicle again, so that the map is what gets refused.
  o.vehicleId = 1;
  o.mapId = 42;
  r = RunVehicleTestRig(world, o);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("map 42"), std::string::npos) << r.error;
}

// The fixture already is a gtest Test, so only the parameter interface is added.
class RestTest : public VehicleFixture, public ::testing::WithParamInterface<int> {};

TEST_P(RestTest, EveryVehicleSettlesOnTheRoadWithoutJitterOrSinking) {
  Ground();
  std::string error;
  auto data = PrepareShippedVehicle(GetParam(), false, error);
  ASSERT_NE(data, nullptr) << error;
  VehicleEntity* v = ShowJeep(data, {0.0f, 2.5f});
  ASSERT_NE(v, nullptr);
  // 250 frames of 0.02 s give the vehicle 5 s to settle before anything is measured.
  Frame(250);
  EXPECT_TRUE(v->IsOnGround()) << data->_templateName;
  const vengine::Vector2 settled = v->transform().position().XY();
  // Peaks over 2 s catch a jitter that a single sample could miss. The distance check further down
  // catches slow creep: 0.019 per second passes the speed limit but adds up to 0.038.
  float maxSpeed = 0.0f, maxSpin = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Frame();
    maxSpeed = std::max(maxSpeed, v->GetVelocity().Length());
    maxSpin = std::max(maxSpin, std::fabs(v->GetAngularVelocity()));
  }
  EXPECT_LT(maxSpeed, 0.02f) << data->_templateName;
  EXPECT_LT(maxSpin, 1.0f) << data->_templateName;
  EXPECT_LT(vengine::Vector2::Distance(settled, v->transform().position().XY()), 0.03f) << data->_templateName;
  EXPECT_FALSE(v->IsDriverDown()) << data->_templateName;
  // The suspension carries the body above its wheels, and the wheels stand on the road.
  EXPECT_GT(v->Height, 0.5f) << data->_templateName;
  EXPECT_LT(std::fabs(v->Height - (v->transform().position().y)), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, RestTest, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
}  // namespace Velmora::testing
