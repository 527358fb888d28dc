/*
 * Hangs, limits, links and re-enables hinged bodies and checks the motion that results. The break
 * test runs the same small scene three times in worlds of its own, using the peak force of the
 * first run as the limit for the other two. The fixture tests step a shared scene and read joint
 * angles and body positions after it has settled.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

#include "PhysicsFixture.h"

using namespace vengine;
using vengine::testing::PhysicsFixture;

namespace {

class HingeJoint2DTest : public PhysicsFixture {};

// Counts break notifications. The stored pointer is later compared with null and not followed,
// since the joint is gone by then.
struct BreakLog : Component {
  int breaks = 0;
  Joint2D* joint = nullptr;
  void OnJointBreak2D(Joint2D& j) override {
    ++breaks;
    joint = &j;
  }
};

// A 1 kg plank hanging from a world pin off its centre; returns the largest reaction force
// seen over `steps`, and whether the joint broke.
struct HangResult {
  float maxForce = 0.0f;
  int breaks = 0;
  bool componentGone = false;
  int jointsLeft = 0;
};

// Builds a new world on every call, so runs that differ just in their break force start from the
// same state and give comparable forces.
HangResult Hang(float breakForce, int steps) {
  World world;
  PhysicsWorld physics(world);
  SceneObject* plank = world.CreateObject("Plank");
  plank->transform().SetPosition(Vector2{0, 0});
  auto* rb = plank->AddComponent<Rigidbody2D>();
  plank->AddComponent<BoxCollider2D>()->SetSize({1.0f, 0.2f});
  rb->SetMass(1.0f);
  auto* hinge = plank->AddComponent<HingeJoint2D>();
  // The pin is 0.4 left of the centre, so gravity swings the plank and the pull on the pin changes
  // during the run.
  hinge->SetAnchor({-0.4f, 0.0f});
  hinge->SetBreakForce(breakForce);
  auto* log = plank->AddComponent<BreakLog>();
  // Becomes empty when the component is destroyed, which makes it fit to test after every tick;
  // the raw pointer would dangle after a break.
  Ref<HingeJoint2D> ref(hinge);
  HangResult r;
  for (int i = 0; i < steps; ++i) {
    world.Tick(0.02f);
    if (ref) r.maxForce = std::max(r.maxForce, ref->reactionForce().Length());
  }
  // The log sits on the plank, which outlives its broken joint, so it can still be read here.
  r.breaks = log->breaks;
  r.componentGone = !ref;
  r.jointsLeft = physics.JointCount();
  if (log->joint) {
    EXPECT_EQ(log->breaks, 1);
  }
  return r;
}

}  // namespace

TEST(HingeJoint2DBreakTest, BreaksOnlyAboveTheLimitWithOneNotification) {
  const HangResult free = Hang(kInfiniteForce, 60);
  ASSERT_GT(free.maxForce, 9.0f) << "the swinging plank pulls on its pin";
  ASSERT_EQ(free.breaks, 0);

  // Relies on the simulation repeating exactly: the same peak occurs again and must not exceed a
  // limit equal to it. The next run lowers the limit by 0.1 percent, which is enough to break the
  // joint.
  const HangResult atLimit = Hang(free.maxForce, 60);
  EXPECT_EQ(atLimit.breaks, 0) << "a reaction exactly at the limit holds";
  EXPECT_FALSE(atLimit.componentGone);
  EXPECT_EQ(atLimit.jointsLeft, 1);

  const HangResult above = Hang(free.maxForce * 0.999f, 60);
  EXPECT_EQ(above.breaks, 1);
  EXPECT_TRUE(above.componentGone) << "a broken joint's component is destroyed";
  EXPECT_EQ(above.jointsLeft, 0);
}

// The arm is 2 long and pinned at its left end, so gravity turns it towards negative angles until
// the lower limit stops it. One degree of overshoot is allowed.
TEST_F(HingeJoint2DTest, LimitsHoldThePendulumAndCanBeChangedLive) {
  Rigidbody2D* arm = Box({0, 0}, {2.0f, 0.2f}, "Arm");
  auto* hinge = arm->sceneObject().AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-1.0f, 0.0f});
  hinge->SetUseLimits(true);
  hinge->SetLimits({-20.0f, 10.0f});
  float lowest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    lowest = std::min(lowest, hinge->jointAngle());
  }
  EXPECT_GT(lowest, -21.0f);
  EXPECT_NEAR(hinge->jointAngle(), -20.0f, 1.0f) << "rests on the lower limit";

  // At -90 the arm hangs straight down, so it comes to rest there.
  hinge->SetLimits({10.0f, -90.0f});  // swapped: -90 .. 10
  Step(100);
  EXPECT_NEAR(hinge->jointAngle(), -90.0f, 1.5f);
}

TEST_F(HingeJoint2DTest, ConnectedPlanksHangBetweenTwoPins) {
  // A three-plank bridge: pinned to the world at both ends, hinged to each other.
  std::vector<Rigidbody2D*> planks;
  for (int i = 0; i < 3; ++i) {
    Rigidbody2D* p = Box({i * 1.0f, 0.0f}, {0.98f, 0.1f}, "Plank" + std::to_string(i));
    auto* h = p->sceneObject().AddComponent<HingeJoint2D>();
    h->SetAnchor({-0.5f, 0});
    // The first plank gets no connected body, which pins it to the world. The anchors lie at x =
    // -0.5, 0.5 and 1.5, in the middle of the 0.02 gaps between planks.
    if (i > 0) h->SetConnectedBody(planks.back());
    planks.push_back(p);
  }
  // The last plank carries a second hinge at its right end, which makes three plus one, four
  // joints.
  planks.back()->sceneObject().AddComponent<HingeJoint2D>()->SetAnchor({0.5f, 0});
  EXPECT_EQ(physics->JointCount(), 4);
  Step(200);
  EXPECT_LT(planks[1]->position().y, -0.005f) << "the middle sags";
  EXPECT_GT(planks[1]->position().y, -0.5f) << "but the pins hold";
  EXPECT_NEAR(planks[0]->position().x, 0.0f, 0.05f);
}

TEST_F(HingeJoint2DTest, SwitchedBackOnAJointPullsItsBodiesIntoTheFirstArrangement) {
  Rigidbody2D* base = Box({0, 0}, {1, 1}, "Base");
  base->SetBodyType(RigidbodyType2D::Static);
  Rigidbody2D* piece = Box({1, 0}, {1, 1}, "Piece");
  // Without gravity, the joint alone can move the piece back.
  piece->SetGravityScale(0.0f);
  auto* hinge = piece->sceneObject().AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-0.5f, 0});
  hinge->SetConnectedBody(base);
  hinge->SetUseLimits(true);
  hinge->SetLimits({-5, 5});
  // The joint takes part in one step in the first arrangement before it is switched off.
  Step();
  hinge->SetEnabled(false);  // the piece breaks off and drifts away
  piece->SetPosition({4, 2});
  piece->SetRotation(40.0f);
  Step();
  // The anchor was at x = 0.5, on the base's right face. Taking a new one from the current
  // positions would leave the piece near (4, 2).
  hinge->SetEnabled(true);
  Step(120);
  // Pulled back to its place, not pinned where it drifted; the limits keep their meaning (the
  // 40-degree turn is brought back towards 5, allowing for the solver's soft correction).
  EXPECT_LT(Vector2::Distance(piece->position(), {1.0f, 0.0f}), 0.15f);
  EXPECT_LT(hinge->jointAngle(), 10.0f);
}
