/*
 * Checks how held pedals turn into wheel motor settings. The pedal calls only record what is held,
 * TickThrottle eases the move input once per call, and TickDrive then combines that input with the
 * vehicle's velocity and ground contact into motor speed and torque, so the calls must come in
 * that order. The tire tests steer velocity and contact through a FakeVehicle, while the last test
 * rolls a complete jeep along a road.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/vehicle/VehicleDriveablePart.h"
#include "game/vehicle/VehicleTire.h"
#include "game/vehicle/VehicleFixture.h"

namespace Velmora::testing {
namespace {

using vengine::Vector2;

// Each tick covers a tenth of the remaining way to the target: 0 to 0.1, then 0.1 + 0.9 * 0.1 =
// 0.19, then 0.19 + 0.81 * 0.1 = 0.271.
TEST(ThrottleTest, EasesPerFrameTowardsTheHeldPedalAndDropsAtOnceWhenReleased) {
  vengine::World world;
  auto* part = world.CreateObject("Part")->AddComponent<VehicleDriveablePart>();
  FakeVehicle vehicle;
  part->Setup(&vehicle, JeepData());
  part->Accelerate();
  const float expected[] = {0.1f, 0.19f, 0.271f};
  for (float e : expected) {
    part->TickThrottle();
    EXPECT_NEAR(part->MoveInput(), e, 1e-6f);
  }
  part->Brake();  // both held: the brake wins and eases towards −1
  part->TickThrottle();
  EXPECT_NEAR(part->MoveInput(), 0.271f + (-1.0f - 0.271f) * 0.1f, 1e-6f);
  part->ReleaseAccelerate();
  part->ReleaseBrake();
  part->TickThrottle();
  // Compared exactly: easing would have left about 0.13 of the 0.144 reached under the brake.
  EXPECT_EQ(part->MoveInput(), 0.0f);
}

TEST(ThrottleTest, TopSpeedIsTheRimSpeedOfWheelZero) {
  // 720 degrees per second is 12.566 radians per second; times the radius 0.5 that gives 6.283
  // units per second.
  EXPECT_NEAR(VehicleDriveablePart::TopSpeed(720.0f, 0.5f), 6.283f, 1e-3f);
}

class TireTest : public VehicleFixture {
 protected:
  void SetUp() override {
    entity = ShowJeep(data, {0.0f, 5.0f});
    ASSERT_NE(entity, nullptr);
    tire = entity->sceneObject().GetComponent<VehicleTire>();
    ASSERT_NE(tire, nullptr);
    ASSERT_EQ(tire->WheelCount(), 2);
    tire->Setup(&fake, data);  // the same part, now driven by a vehicle the test controls
  }
  // Sets both pedals first, then ticks the throttle only; the motors change at the next TickDrive.
  // The default 30 ticks bring the input to 1 - 0.9^30, about 0.96 of full.
  void Press(bool gas, bool brake, int frames = 30) {
    gas ? tire->Accelerate() : tire->ReleaseAccelerate();
    brake ? tire->Brake() : tire->ReleaseBrake();
    for (int i = 0; i < frames; ++i) tire->TickThrottle();
  }

  // Shared with the tire: a test edits it and calls Setup again to apply the change.
  std::shared_ptr<VehicleData> data = JeepData();
  FakeVehicle fake;
  VehicleEntity* entity = nullptr;
  VehicleTire* tire = nullptr;
};

// Locking means motor speed 0 at 80, twice the base torque of 40, on both wheels whatever their
// transmission share. The locked case comes first, so the later ones also show that the lock is
// let go.
TEST_F(TireTest, BrakeLocksTheWheelsWithTwiceTheTorqueOnlyWhenRollingForwardOnTheGround) {
  Press(false, true);
  struct Case {
    const char* name;
    Vector2 velocity;
    bool onGround;
    bool locked;
  };
  const Case cases[] = {
      {"rolling forward on the ground", {3.0f, 0.0f}, true, true},
      {"rolling forward in the air", {3.0f, 0.0f}, false, false},
      {"standing on the ground", {0.0f, 0.0f}, true, false},
      {"rolling backward on the ground", {-2.0f, 0.0f}, true, false},
  };
  for (const Case& c : cases) {
    fake.velocity = c.velocity;
    fake.onGround = c.onGround;
    tire->TickDrive();
    for (int i = 0; i < 2; ++i) {
      const vengine::WheelJoint2D* w = tire->Wheel(i);
      EXPECT_TRUE(w->useMotor()) << c.name;
      if (c.locked) {
        EXPECT_EQ(w->motor().motorSpeed, 0.0f) << c.name;
        EXPECT_EQ(w->motor().maxMotorTorque, 80.0f) << c.name;
      } else {
        // Driving backward: the wheel turns counter-clockwise.
        EXPECT_NEAR(w->motor().motorSpeed, -tire->MoveInput() * 1200.0f, 1e-3f) << c.name;
        EXPECT_GT(w->motor().motorSpeed, 0.0f) << c.name;
      }
    }
  }
  // The last case was not locked, so the wheel is back at its own share of the torque, 24.
  EXPECT_EQ(tire->Wheel(1)->motor().maxMotorTorque, 40.0f * 0.6f);
}

// The limit itself still drives; only a speed above it cuts the motor. Speed counts along the
// driven direction, so rolling back at top + 1 is no overspeed under gas.
TEST_F(TireTest, MotorsAreCutAboveTopSpeedInTheDrivenDirectionOnly) {
  Press(true, false);
  const float top = tire->MaxVelocity();
  fake.velocity = {top + 0.1f, 0.0f};
  tire->TickDrive();
  EXPECT_FALSE(tire->Wheel(0)->useMotor());
  fake.velocity = {top, 0.0f};
  tire->TickDrive();
  EXPECT_TRUE(tire->Wheel(0)->useMotor());
  EXPECT_LT(tire->Wheel(0)->motor().motorSpeed, 0.0f);  // clockwise: forward
  // Rolling backward faster than top speed with gas held still drives.
  fake.velocity = {-(top + 1.0f), 0.0f};
  tire->TickDrive();
  EXPECT_TRUE(tire->Wheel(0)->useMotor());
  // Releasing both pedals: throttle 0 this frame, motors off at the next step.
  Press(false, false, 1);
  EXPECT_TRUE(tire->Wheel(0)->useMotor());
  tire->TickDrive();
  EXPECT_FALSE(tire->Wheel(0)->useMotor());
  EXPECT_FALSE(tire->Wheel(1)->useMotor());
}

// A later wheel takes over only with a strictly larger coefficient, so equal or all-zero values
// leave wheel 0 as the main one.
TEST_F(TireTest, MainWheelIsTheLargestCoefficientWithTiesToTheLowestIndex) {
  struct Case {
    std::vector<float> coefficients;
    int main;
  };
  const Case cases[] = {{{0.0f, 1.0f}, 1}, {{1.0f, 1.0f}, 0}, {{0.0f, 0.0f}, 0}, {{0.4f, 0.6f}, 1}};
  for (const Case& c : cases) {
    data->_transmissionCoefficients = c.coefficients;
    tire->Setup(&fake, data);
    EXPECT_EQ(tire->MainWheelIndex(), c.main);
  }
  // An undriven wheel gets a motor without torque.
  data->_transmissionCoefficients = {0.0f, 1.0f};
  tire->Setup(&fake, data);
  Press(true, false);
  // Standing still keeps the top-speed cut out of the torque check.
  fake.velocity = {};
  tire->TickDrive();
  EXPECT_EQ(tire->Wheel(0)->motor().maxMotorTorque, 0.0f);
  EXPECT_EQ(tire->Wheel(1)->motor().maxMotorTorque, 40.0f);
}

TEST_F(TireTest, SetupAppliesWheelSizeMassAndOneSharedFriction) {
  data->_wheelSize = {0.6f, 0.45f};
  data->_wheelMass = {1.5f, 0.7f};
  data->_wheelFriction = 1.2f;
  tire->Setup(&fake, data);
  EXPECT_FLOAT_EQ(tire->WheelCollider(0)->radius(), 0.6f);
  EXPECT_FLOAT_EQ(tire->WheelCollider(1)->radius(), 0.45f);
  EXPECT_NEAR(tire->WheelBody(0)->mass(), 1.5f, 1e-4f);
  EXPECT_NEAR(tire->WheelBody(1)->mass(), 0.7f, 1e-4f);
  // Compares the material objects, not their values: both wheels must use the same one.
  EXPECT_EQ(tire->WheelCollider(0)->sharedMaterial(), tire->WheelCollider(1)->sharedMaterial());
  EXPECT_FLOAT_EQ(tire->WheelCollider(1)->friction(), 1.2f);
}

// Forward is +x, which turns a wheel clockwise, hence the negative sign. The jeep's own RPM drops
// the sign.
TEST_F(VehicleFixture, RollingForwardGivesANegativeWheelSpeedAndItsMagnitudeAsRpm) {
  Ground();
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 1.2f});
  ASSERT_NE(jeep, nullptr);
  Frame(60);  // settle on the road
  EXPECT_TRUE(jeep->IsOnGround());
  jeep->Gas();
  Frame(60);
  EXPECT_GT(jeep->GetVelocity().x, 1.0f);
  const float rpm = jeep->SupportablePart()->GetRPM();
  EXPECT_LT(rpm, -100.0f);
  EXPECT_FLOAT_EQ(jeep->RPM(), std::fabs(rpm));
}

}  // namespace
}  // namespace Velmora::testing
