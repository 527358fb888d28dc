// The developer test-scene scripts: the spinning body and the test bridge.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/devtools/BridgeTest.h"
#include "game/devtools/Test.h"
#include "game/vehicle/VehicleFixture.h"

namespace Velmora::testing {
namespace {

using DevScriptsTest = VehicleFixture;

// Runs the developer scripts on the vehicle fixture's world and checks them after a set number of
// frames. One test spins a body and reverses it, using this routine to raise a flag once the wait
// for spin and torque to agree is over. The other builds the plank bridge and checks its joints
// before letting it hang. The flag is held by reference and must outlive the routine.
vengine::Routine Flag(Velmora::Test& test, bool& done) {
  co_await test.WaitForSpinAlongTorque();
  done = true;
}

TEST_F(DevScriptsTest, TestSpinsWithItsTorqueAndReversesWhenKIsReleased) {
  vengine::SceneObject* o = world.CreateObject("Spinner");
  auto* body = o->AddComponent<vengine::Rigidbody2D>();
  // Without gravity the torque is left as the driving force.
  body->SetGravityScale(0.0f);
  o->AddComponent<vengine::CircleCollider2D>()->SetRadius(0.5f);
  auto* test = o->AddComponent<Velmora::Test>();
  Frame(20);
  const float spun = body->angularVelocity();
  EXPECT_GT(spun, 0.0f);

  test->OnKeyReleased();
  // The release sets the spin at once to twice the speed in the other direction, without waiting
  // for a physics step.
  EXPECT_FLOAT_EQ(body->angularVelocity(), -2.0f * spun);
  EXPECT_FLOAT_EQ(test->torque, -10.0f);
  bool along = false;
  test->StartRoutine(Flag(*test, along));
  EXPECT_TRUE(test->skipsNextStep());
  Frame(1);
  EXPECT_FALSE(test->skipsNextStep());  // one step went without torque
  EXPECT_TRUE(along);                   // spinning backwards with a backwards torque
  // Measured after the step without torque, so the later drop shows the torque acting again.
  const float reversed = body->angularVelocity();
  Frame(5);
  EXPECT_LT(body->angularVelocity(), reversed);  // the reversed torque pushes again
}

TEST_F(DevScriptsTest, BridgeTestHingesItsPlanksAndHangsBetweenTwoPins) {
  vengine::SceneObject* o = world.CreateObject("BridgeTest");
  o->transform().SetPosition(vengine::Vector2{0.0f, 5.0f});
  auto* bridge = o->AddComponent<BridgeTest>();
  Frame(1);  // the scene starts: the planks are built
  const auto& blocks = bridge->blocks();
  ASSERT_EQ(blocks.size(), 8u);
  // The expected distance between planks, 1.48.
  const float w = 1.5f - 0.02f;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    vengine::Rigidbody2D* rb = blocks[i].get();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType(), vengine::RigidbodyType2D::Dynamic);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-4f);
    std::vector<vengine::HingeJoint2D*> hinges;
    for (const auto& c : rb->sceneObject().components()) {
      if (auto* h = dynamic_cast<vengine::HingeJoint2D*>(c.get())) hinges.push_back(h);
    }
    // Each plank has one hinge, and the last has a second for the far pin, which makes nine for
    // eight planks.
    ASSERT_EQ(hinges.size(), i + 1 == blocks.size() ? 2u : 1u) << i;
    if (i == 0) {
      // No connected body means the hinge holds the plank to a fixed point in the world.
      EXPECT_EQ(hinges[0]->connectedBody(), nullptr);
      EXPECT_NEAR(hinges[0]->anchor().x, -w * 0.43f, 1e-5f);
    } else {
      EXPECT_EQ(hinges[0]->connectedBody(), blocks[i - 1].get());
      // 0.6 of the width lies beyond the plank's edge at 0.5, so the joint sits outside the plank,
      // towards its neighbour.
      EXPECT_NEAR(hinges[0]->anchor().x, -w * 0.6f, 1e-5f);
    }
    if (i + 1 == blocks.size()) {
      EXPECT_EQ(hinges[1]->connectedBody(), nullptr);
      EXPECT_NEAR(hinges[1]->anchor().x, w * 0.43f, 1e-5f);
    }
  }
  EXPECT_NEAR(blocks[3]->sceneObject().transform().position().x - blocks[2]->sceneObject().transform().position().x, w, 0.05f);
  Frame(120);
  // Pinned at both ends: it sags but does not fall.
  for (const auto& b : blocks) EXPECT_GT(b->sceneObject().transform().position().y, 2.0f);
}

}  // namespace
}  // namespace Velmora::testing
