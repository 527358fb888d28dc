/*
 * Follows bodies, joints and contacts through their whole life in a PhysicsWorld, from creation
 * over moves and deactivation to destruction, including the loss of the PhysicsWorld itself. A
 * test builds its scene with the fixture's helpers, adds a ContactLog where callbacks matter,
 * steps, and then reads the log, the poses or the counts. Body and joint counts are compared with
 * a baseline taken before the scene is built. After world.Destroy a further Step comes before the
 * counts are read.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"

using namespace vengine;
using vengine::testing::PhysicsFixture;

namespace {

class PhysicsWorldTest : public PhysicsFixture {};

// Records the contact callbacks its object receives. Each side of a pair needs its own log, as a
// log shows just what was delivered to that side.
struct ContactLog : Component {
  int triggerEnter = 0, triggerExit = 0, collisionEnter = 0, collisionExit = 0;
  std::vector<Collision2D> collisions;
  // Written by both kinds of enter and left alone by the exits, so it can still be read after the
  // pair has parted.
  std::string lastOtherTag;
  std::function<void()> onTriggerEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    ++triggerEnter;
    lastOtherTag = other.tag();
    // The hook is optional, and calling an empty std::function would throw. It runs last, when the
    // count and tag are already updated.
    if (onTriggerEnter) onTriggerEnter();
  }
  void OnTriggerExit2D(Collider2D& other) override { ++triggerExit; }
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++collisionEnter;
    // Stored as a copy, so the contact can be examined once the step is over.
    collisions.push_back(c);
    lastOtherTag = c.tag();
  }
  void OnCollisionExit2D(const Collision2D& c) override { ++collisionExit; }
};

}  // namespace

TEST_F(PhysicsWorldTest, TriggerEnterAndExitAreDeliveredOnceEachToBothSidesAfterTheStep) {
  SceneObject* zone = Object("Zone", {0, 0}, "CollectableItem", Physics2D::kCollectableLayer);
  auto* zoneCollider = zone->AddComponent<BoxCollider2D>();
  zoneCollider->SetSize({4, 1});
  zoneCollider->SetTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  Rigidbody2D* ball = Ball({0, 3}, 0.25f, "Player");
  auto* ballLog = ball->sceneObject().AddComponent<ContactLog>();

  // Building a body from the callback works only outside Box2D's step.
  bool builtInCallback = false;
  ballLog->onTriggerEnter = [&] {
    SceneObject* spawned = world.CreateObject("Spawned");
    spawned->transform().SetPosition(Vector2{50, 50});
    // Noted inside the callback, because a body that appeared only later would not prove that one
    // can be built there.
    builtInCallback = spawned->AddComponent<Rigidbody2D>()->hasBody();
  };

  Step(80);  // falls through the zone and far below it
  EXPECT_EQ(ballLog->triggerEnter, 1);
  EXPECT_EQ(ballLog->triggerExit, 1);
  EXPECT_EQ(zoneLog->triggerEnter, 1);
  EXPECT_EQ(zoneLog->triggerExit, 1);
  EXPECT_EQ(ballLog->lastOtherTag, "CollectableItem");
  EXPECT_EQ(zoneLog->lastOtherTag, "Player");
  // A trigger pair reports through the trigger callbacks alone.
  EXPECT_EQ(ballLog->collisionEnter, 0);
  EXPECT_TRUE(builtInCallback);
  EXPECT_LT(ball->position().y, -3.0f);
}

TEST_F(PhysicsWorldTest, CollisionEnterReportsTheOtherSideWithNormalAndImpulse) {
  ChainCollider2D* road = Road({-10, 0}, {10, 0});
  auto* roadLog = road->sceneObject().AddComponent<ContactLog>();
  // Two of the road's four segments meet at x = 0, so the ball lands on their joint and may touch
  // both.
  Rigidbody2D* ball = Ball({0, 2.5f}, 0.5f, "Player");
  auto* ballLog = ball->sceneObject().AddComponent<ContactLog>();
  Step(100);

  // These assert rather than expect because front() on an empty list below would be undefined.
  ASSERT_EQ(ballLog->collisionEnter, 1) << "one enter per collider pair, even over several chain edges";
  ASSERT_EQ(roadLog->collisionEnter, 1);
  EXPECT_EQ(ballLog->collisionExit, 0);
  const Collision2D& hit = ballLog->collisions.front();
  EXPECT_EQ(hit.tag(), "Ground");
  // In the record handed to the ball, tag() names the road while otherCollider is the ball's own
  // collider.
  EXPECT_EQ(hit.otherCollider, ball->sceneObject().GetComponent<Collider2D>());
  EXPECT_GT(hit.normalImpulse, 0.0f);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f) << "normal points from the road towards the ball";
  EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "seen from the falling ball, the road comes up at it";
  // The road gets the same contact with the normal turned round.
  EXPECT_NEAR(roadLog->collisions.front().contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_EQ(roadLog->lastOtherTag, "Player");

  ball->SetVelocity({0, 10});
  // Five steps are 0.1 s, so at 10 units a second the ball rises nearly 1 unit, enough to part
  // from the road.
  Step(5);
  EXPECT_EQ(ballLog->collisionExit, 1);
  EXPECT_EQ(roadLog->collisionExit, 1);
}

TEST_F(PhysicsWorldTest, DestroyingComponentsOrObjectsLeavesNoBodyOrJointBehind) {
  const int bodies = physics->BodyCount();
  const int joints = physics->JointCount();
  Road({-10, 0}, {10, 0});  // a collider without a body gets a static body of its own
  Rigidbody2D* a = Box({0, 2});
  Rigidbody2D* b = Box({2, 2}, {1, 1}, "B");
  auto* hinge = b->sceneObject().AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(a);
  auto* pin = a->sceneObject().AddComponent<HingeJoint2D>();  // pinned to the world
  Step(3);
  // Three bodies: the road's own static one, a and b. Two joints: hinge and pin.
  EXPECT_EQ(physics->BodyCount(), bodies + 3);
  EXPECT_EQ(physics->JointCount(), joints + 2);

  // The connected body goes first: both joints that use it go with it, before its body.
  world.Destroy(&a->sceneObject());
  Step();
  // Just the body of a is gone, but both joints are, even though the hinge's owner b lives on.
  EXPECT_EQ(physics->BodyCount(), bodies + 2);
  EXPECT_EQ(physics->JointCount(), joints);
  EXPECT_FALSE(hinge->hasJoint());
  (void)pin;

  // A body component alone: its collider falls back to a static body of its own.
  SceneObject* bObject = &b->sceneObject();
  // Only the component goes here, not its object. The pointer b must not be used afterwards, which
  // is why bObject was taken first.
  world.Destroy(b);
  Step();
  // Still two: the body of b went and its collider's new static body took its place.
  EXPECT_EQ(physics->BodyCount(), bodies + 2);
  EXPECT_TRUE(bObject->GetComponent<Collider2D>()->hasShape());
  world.Destroy(bObject);
  world.Destroy(world.Find("Road"));
  Step();
  EXPECT_EQ(physics->BodyCount(), bodies);
  EXPECT_EQ(physics->JointCount(), joints);
}

TEST_F(PhysicsWorldTest, InactiveObjectsDoNotCollideAndResumeWhenActivated) {
  ChainCollider2D* road = Road({-10, 0}, {10, 0});
  Rigidbody2D* box = Box({0, 2});
  road->sceneObject().SetActive(false);
  // The shape goes within SetActive itself, before any step.
  EXPECT_FALSE(road->hasShape());
  Step(60);
  // A road still in place would have held the box at y = 0.5.
  EXPECT_LT(box->position().y, 0.0f);

  // A deactivated body stays where it is and passes nothing on to contacts.
  road->sceneObject().SetActive(true);
  box->SetPosition({0, 2});
  // Clears the speed gained in the fall, so that the box starts from rest when it is activated
  // again.
  box->SetVelocity({0, 0});
  box->sceneObject().SetActive(false);
  Step(30);
  EXPECT_NEAR(box->position().y, 2.0f, 1e-4f);
  box->sceneObject().SetActive(true);
  Step(120);
  // Resting at half its height shows that both reactivated objects collide again.
  EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, CodeMovesOfObjectsTeleportTheirBodiesAndSteppedBodiesMoveTheirObjects) {
  ChainCollider2D* road = Road({-10, 0}, {10, 0});
  road->transform().SetPosition(Vector2{0, -5});  // placed after its collider was built
  Rigidbody2D* ball = Ball({0, -3});
  Step(120);
  // The ball starts below the road's old height, so only the moved chain can catch it: -5 plus the
  // radius 0.5.
  EXPECT_NEAR(ball->position().y, -4.5f, 0.03f);
  EXPECT_NEAR(ball->transform().position().y, ball->position().y, 1e-5f);

  // A child body writes its world pose back through a moved parent.
  SceneObject* parent = Object("Parent", {100, 0});
  SceneObject* child = world.CreateObject("Child", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  auto* rb = child->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0.0f);
  rb->SetVelocity({1, 0});
  Step(50);
  // The child starts at 100 + 1 and moves 1 unit a second for 50 steps of 0.02 s: 101 + 1 = 102.
  EXPECT_NEAR(child->transform().position().x, 102.0f, 1e-3f);
  parent->transform().SetPosition(Vector2{200, 0});
  Step();
  // By now the child's local x is 2, so the parent at 200 puts it at 202, and the step adds 1 *
  // 0.02.
  EXPECT_NEAR(rb->position().x, 202.0f + 0.02f, 1e-3f) << "the parent's move teleports the child body";

  // A collider without a rigidbody under a parent: still for many steps, then the grandparent,
  // the parent and the collider's own transform move in turn, and its body follows each.
  SceneObject* holder = Object("Holder", {300, 0});
  SceneObject* arm = world.CreateObject("Arm", &holder->transform());
  SceneObject* pad = world.CreateObject("Pad", &arm->transform());
  pad->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  Step(30);
  ASSERT_NE(Physics2D::OverlapPoint({300, 0}), nullptr);
  holder->transform().SetPosition(Vector2{310, 0});
  Step();
  EXPECT_EQ(Physics2D::OverlapPoint({300, 0}), nullptr);
  EXPECT_NE(Physics2D::OverlapPoint({310, 0}), nullptr) << "a grandparent's move reaches the static body";
  Step(10);
  arm->transform().SetLocalRotation(90.0f);
  // With the arm turned 90 degrees, local (3, 0) points up, which takes the pad to (310, 3).
  pad->transform().SetLocalPosition({3, 0, 0});
  Step();
  EXPECT_NE(Physics2D::OverlapPoint({310, 3}), nullptr) << "a parent's turn and its own move reach the static body";
}

TEST_F(PhysicsWorldTest, MassComesFromDensityUnlessSet) {
  Rigidbody2D* box = Box({0, 0}, {2, 1});
  box->SetGravityScale(0);
  // Area 2 * 1 at a density of 1. With density 3 it becomes 6, without a step in between.
  EXPECT_NEAR(box->mass(), 2.0f, 1e-5f);
  box->sceneObject().GetComponent<Collider2D>()->SetDensity(3.0f);
  EXPECT_NEAR(box->mass(), 6.0f, 1e-4f);
  const float inertiaPerKg = box->inertia() / box->mass();
  box->SetMass(10.0f);
  EXPECT_NEAR(box->mass(), 10.0f, 1e-5f);
  EXPECT_NEAR(box->inertia() / 10.0f, inertiaPerKg, 1e-4f) << "a set mass keeps the shape's inertia distribution";
  box->SetCenterOfMass({0.5f, 0});
  EXPECT_NEAR(box->centerOfMass().x, 0.5f, 1e-6f);
  // An impulse at the centre of mass moves without spinning.
  box->AddForceAtPosition({0, 10}, box->worldCenterOfMass(), ForceMode2D::Impulse);
  // An impulse of 10 on a mass of 10 changes the velocity by 1, and at once.
  EXPECT_NEAR(box->velocity().y, 1.0f, 1e-4f);
  EXPECT_NEAR(box->angularVelocity(), 0.0f, 1e-4f);
  box->SetAngularVelocity(90.0f);
  Step();
  EXPECT_NEAR(box->rotation(), 90.0f * 0.02f, 0.05f) << "degrees per second, counter-clockwise";
  EXPECT_NEAR(box->transform().rotation(), box->rotation(), 1e-4f);
}

TEST_F(PhysicsWorldTest, KinematicMovePositionArrivesInOneStepAndPushesDynamicBodies) {
  SceneObject* pusher = Object("Pusher", {0, 0.5f});
  auto* rb = pusher->AddComponent<Rigidbody2D>();
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  pusher->AddComponent<BoxCollider2D>();
  Rigidbody2D* box = Box({1.2f, 0.5f});
  // There is no floor in this scene; without gravity the box stays at the pusher's height.
  box->SetGravityScale(0);
  for (int i = 1; i <= 20; ++i) {
    // Each target is 0.05 further on, which takes 0.05 / 0.02 = 2.5 units a second to reach in one
    // step.
    rb->MovePosition({0.05f * i, 0.5f});
    Step();
    EXPECT_NEAR(rb->position().x, 0.05f * i, 1e-4f);
  }
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f) << "the move velocity lasts one step";
  // The box's left face starts at x = 0.7 and the pusher's centre ends at x = 1, so the box must
  // have been shoved along.
  EXPECT_GT(box->position().x, 1.25f);
}

TEST_F(PhysicsWorldTest, PhysicsWorldGoingFirstLeavesComponentsInert) {
  Rigidbody2D* box = Box({0, 2});
  auto* hinge = box->sceneObject().AddComponent<HingeJoint2D>();
  Step();
  ASSERT_TRUE(box->hasBody());
  // Turns the usual order round: the physics goes while the components still live, and they must
  // report no body or joint from here on.
  physics.reset();
  EXPECT_FALSE(box->hasBody());
  EXPECT_FALSE(hinge->hasJoint());
  box->SetVelocity({1, 1});  // no body: ignored, no crash
  Step();
  // Destroying the components must also work with no PhysicsWorld left to give a body back to.
  world.Destroy(&box->sceneObject());
  Step();
}

TEST_F(PhysicsWorldTest, LooseTriggersShareOneBodyAndAMovedOneIsMetWhereItNowLies) {
  const int bodies = physics->BodyCount();
  std::vector<ContactLog*> logs;
  std::vector<SceneObject*> zones;
  for (int i = 0; i < 40; ++i) {
    // The coins lie at x = 100, 103 and so on to 217. With a radius of 0.5 they do not touch each
    // other and are far from the ball's fall at x = 0.
    SceneObject* zone = Object("Coin" + std::to_string(i), {100.0f + 3.0f * static_cast<float>(i), 0},
                               "CollectableItem", Physics2D::kCollectableLayer);
    auto* c = zone->AddComponent<CircleCollider2D>();
    c->SetRadius(0.5f);
    c->SetTrigger(true);
    logs.push_back(zone->AddComponent<ContactLog>());
    zones.push_back(zone);
  }
  Step();
  EXPECT_EQ(physics->BodyCount(), bodies + 1) << "forty pick-ups, one body";
  EXPECT_EQ(physics->StaticTriggerCount(), 40);

  // After standing still for a while, one coin is moved under a falling ball: the ball meets it
  // there, once, and nothing where it was.
  Step(5);
  // Coin 7 goes from x = 121 to the origin, under the ball.
  zones[7]->transform().SetPosition(Vector2{0, 0});
  Rigidbody2D* ball = Ball({0, 3}, 0.25f, "Player");
  auto* ballLog = ball->sceneObject().AddComponent<ContactLog>();
  Step(80);
  EXPECT_EQ(logs[7]->triggerEnter, 1);
  EXPECT_EQ(logs[7]->triggerExit, 1);
  EXPECT_EQ(ballLog->triggerEnter, 1);
  // The other coins lie at x = 100 or beyond, so a count of one shows that the moved coin is filed
  // under its new place.
  EXPECT_EQ(physics->StaticTriggerCountLeftOf(50.0f), 1);
  for (int i = 0; i < 40; ++i) {
    if (i != 7) {
      EXPECT_EQ(logs[static_cast<std::size_t>(i)]->triggerEnter, 0) << i;
    }
  }

  // A trigger turned solid leaves the shared body for one of its own; the last coin gone takes
  // the shared body out of the count.
  zones[0]->GetComponent<Collider2D>()->SetTrigger(false);
  // The count drops as soon as the coin turns solid, without a step.
  EXPECT_EQ(physics->StaticTriggerCount(), 39);
  for (SceneObject* z : zones) world.Destroy(z);
  world.Destroy(&ball->sceneObject());
  Step();
  // Back to the baseline, so neither the shared body nor the solid coin's own body is still
  // counted.
  EXPECT_EQ(physics->BodyCount(), bodies);
  EXPECT_EQ(physics->StaticTriggerCount(), 0);
}
