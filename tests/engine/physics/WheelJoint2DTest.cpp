#include "engine/physics/WheelJoint2D.h"

#include "PhysicsFixture.h"

using namespace vengine;
using vengine::testing::PhysicsFixture;

namespace {

class WheelJoint2DTest : public PhysicsFixture {
 protected:
  // A 2 m chassis with one wheel under its middle, resting on a flat road.
  void BuildCart() {
    Road({-50, 0}, {50, 0}, 10);
    chassis = Box({0, 1.2f}, {2.0f, 0.4f}, "Chassis");
    wheel = Ball({0, 0.5f}, 0.5f, "Wheel");
    joint = chassis->sceneObject().AddComponent<WheelJoint2D>();
    joint->SetAnchor({0, -0.7f});
    joint->SetConnectedBody(wheel);
    joint->SetSuspension({0.7f, 4.0f, 90.0f});
    Step(50);
  }

  Rigidbody2D* chassis = nullptr;
  Rigidbody2D* wheel = nullptr;
  WheelJoint2D* joint = nullptr;
};

}  // namespace

TEST_F(WheelJoint2DTest, ClockwiseMotorDrivesTheWheelRightAlongTheRoad) {
  BuildCart();
  chassis->SetFreezeRotation(true);  // one wheel: keep the chassis level
  const float startX = chassis->position().x;
  joint->SetUseMotor(true);
  joint->SetMotor({-360.0f, 1000.0f});  // one turn per second, clockwise
  Step(100);
  EXPECT_NEAR(joint->jointSpeed(), -360.0f, 5.0f);
  EXPECT_NEAR(wheel->angularVelocity(), -360.0f, 5.0f);
  // Rolling without slipping: 2π r per second once up to speed.
  EXPECT_NEAR(chassis->velocity().x, 2.0f * 3.14159265f * 0.5f, 0.1f);
  EXPECT_GT(chassis->position().x - startX, 2.0f);
  EXPECT_GT(joint->reactionForce().Length(), 0.0f);

  joint->SetUseMotor(false);
  joint->SetMotor({0.0f, 0.0f});
  const float coast = chassis->velocity().x;
  Step(5);
  EXPECT_NEAR(chassis->velocity().x, coast, 0.2f) << "motor off: the wheel rolls on";
}

TEST_F(WheelJoint2DTest, SuspensionSagsUnderTheChassisAndStiffensWithFrequency) {
  BuildCart();
  chassis->SetFreezeRotation(true);
  Step(100);
  const float softSag = joint->jointTranslation();
  // Translation is the wheel's offset along the axis: the chassis sinking moves it up.
  EXPECT_GT(softSag, 0.005f) << "the chassis weight compresses the spring";
  joint->SetSuspension({0.7f, 12.0f, 90.0f});
  Step(100);
  const float stiffSag = joint->jointTranslation();
  EXPECT_GT(stiffSag, 0.0f);
  EXPECT_LT(stiffSag, softSag * 0.2f) << "three times the frequency, a ninth of the sag";
}
