/*
 * Exercises the assembled vehicle and its parts: ground contact, down force, struts, fuel, air
 * control, the driver's head, breakable pieces and the templates they are built from. The fixture
 * owns the world, and Frame advances it in steps of 0.02 s, so frame counts stand for times. A
 * typical test places a road and a jeep, sets a velocity, pose or pedal directly, then steps until
 * the parts have reacted. Where only one rule matters, a part is built alone or its method called
 * without physics.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/WheelJoint2D.h"
#include "game/vehicle/SuspensionStrut.h"

#include <cmath>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/vehicle/BreakablePart.h"
#include "game/vehicle/BreakablePartController.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/DeadFromHeadHit.h"
#include "game/vehicle/GroundCheck.h"
#include "game/vehicle/ICollectableItem.h"
#include "game/world/CollectableItem.h"
#include "game/vehicle/VehicleDriveablePart.h"
#include "game/vehicle/VehicleFuelEngine.h"
#include "game/vehicle/VehicleState.h"
#include "game/vehicle/VehicleFixture.h"

namespace Velmora::testing {
namespace {

using vengine::Vector2;

// The spin is negated and multiplied by 1.5, then raised to 100 if its size is smaller: -200 gives
// 300, while -40 gives only 60 and so becomes 100. A spin of 0 counts as positive and ends at
// -100.
TEST(SpinReversalTest, FlipsTheSpinAndMakesItAtLeastTheBenchmark) {
  struct Case {
    float before, after;
  };
  for (const Case& c : {Case{-40, 100}, Case{-200, 300}, Case{10, -100}, Case{0, -100}, Case{100, -150}}) {
    EXPECT_FLOAT_EQ(VehicleEntity::ReversedSpin(c.before, 1.5f, 100.0f), c.after) << c.before;
  }
}

TEST_F(VehicleFixture, DownForceOnlyWithEveryWheelDownAlongTheVehiclesOwnDownAxis) {
  Ground();
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 1.2f});
  Frame(60);
  ASSERT_TRUE(jeep->IsOnGround());
  // The velocity is set by hand and the force read without a step between, so physics cannot
  // change either.
  jeep->Body()->SetVelocity({0, 0});
  EXPECT_EQ(jeep->CurrentDownForce(), Vector2{});  // at rest: zero
  jeep->Body()->SetVelocity({4.0f, 0.0f});
  const Vector2 f = jeep->CurrentDownForce();
  // The force grows with speed: 5 per unit, so 20 at speed 4.
  EXPECT_NEAR(f.Length(), 5.0f * 4.0f, 1e-3f);
  EXPECT_NEAR(Vector2::Dot(f.Normalized(), -jeep->transform().up()), 1.0f, 1e-4f);
  // One wheel lifted off the road: no down force.
  jeep->Body()->SetRotation(25.0f);
  // One step lets the ground contact follow the new rotation.
  Frame(1);
  ASSERT_FALSE(jeep->IsOnGround());
  EXPECT_EQ(jeep->CurrentDownForce(), Vector2{});
}

TEST_F(VehicleFixture, EveryWheelShowsAStrutThatCompressesOnTheLandingAndFollowsTheWheel) {
  Ground();
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 3.0f});
  const auto struts = jeep->sceneObject().GetComponentsInChildren<SuspensionStrut>();
  // One strut for each wheel joint, whatever number of wheels the template has.
  ASSERT_EQ(struts.size(), jeep->sceneObject().GetComponentsInChildren<vengine::WheelJoint2D>().size());
  ASSERT_GE(struts.size(), 2u);
  Frame(2);
  // Measured in the air, before the fall from 3 reaches the road.
  const float hanging = struts[0]->Length();  // the wheels hang at the end of their travel
  float shortest = hanging;
  for (int i = 0; i < 120; ++i) {
    Frame();
    // The deepest compression lasts only a moment at the impact, so the minimum is taken over
    // every frame instead of reading the length at the end.
    shortest = std::min(shortest, struts[0]->Length());
  }
  ASSERT_TRUE(jeep->IsOnGround());
  EXPECT_LT(shortest, hanging - 0.02f) << "the landing compresses the strut";
  // A lifted chassis lets the wheel hang again: the strut stretches back.
  const float resting = struts[0]->Length();
  // Raised by 2 and stopped; the 4 frames that follow are too short to bring it back to the road.
  jeep->Body()->SetPosition(jeep->Body()->position() + vengine::Vector2{0.0f, 2.0f});
  jeep->Body()->SetVelocity({0, 0});
  Frame(4);
  EXPECT_GT(struts[0]->Length(), resting + 0.01f);
}

TEST_F(VehicleFixture, FuelDrainsFromTheFirstLandingAndEmptiesAfterCapacityOverConsumption) {
  Ground();
  auto data = JeepData();  // 50 fuel, 2 per second
  VehicleEntity* jeep = ShowJeep(data, {0.0f, 4.0f});
  int frame = 0;
  // Bounded at 500 frames, 10 s, so a jeep that never lands fails the assert below instead of
  // looping on.
  while (!jeep->IsOnGround() && frame < 500) {
    Frame();
    ++frame;
    // Asked again after the step, since that step may be the landing itself.
    if (!jeep->IsOnGround()) {
      EXPECT_EQ(data->_remainFuel, 50.0f) << "no drain before every wheel is down";
    }
  }
  ASSERT_TRUE(jeep->IsOnGround());
  EXPECT_GT(frame, 10);
  // The frame of the landing itself takes no fuel either; the drain starts with the next one.
  EXPECT_EQ(data->_remainFuel, 50.0f);
  int drained = 0;
  while (!jeep->IsDead() && drained < 2000) {
    Frame();
    ++drained;
  }
  EXPECT_TRUE(jeep->IsDead());
  // 50 fuel at 2 per second lasts 25 s, or 1250 frames; the tolerance allows about two frames
  // either way.
  EXPECT_NEAR(drained * 0.02f, 25.0f, 0.05f);
  EXPECT_LE(jeep->FuelAmount(), 0.0f);
  EXPECT_EQ(jeep->DeadType(), VehicleDeadType::OutOfFuel);
}

// Touching the can with a wheel must count as the vehicle touching it, and staying in contact must
// not count again.
TEST_F(VehicleFixture, AFuelCanTouchedByAWheelFillsTheTankOnce) {
  Ground();
  auto data = JeepData();
  VehicleEntity* jeep = ShowJeep(data, {0.0f, 1.0f});
  Frame(30);  // settled on the road
  // A fifth of the tank, so that the refill shows.
  data->_remainFuel = 10.0f;
  // A can standing where only the back wheel reaches, as the fuel placer sets it down.
  vengine::SceneObject* wheel = nullptr;
  for (vengine::Transform* child : jeep->transform().children()) {
    if (child->sceneObject().name() == "BackWheel") wheel = &child->sceneObject();
  }
  ASSERT_NE(wheel, nullptr);
  vengine::SceneObject* can = world.CreateObject("Can");
  can->SetTag("CollectableItem");
  // Placed 0.3 below the wheel's centre, so the small trigger overlaps the wheel at once.
  can->transform().SetPosition(wheel->transform().position() + vengine::Vector3{0.0f, -0.3f, 0.0f});
  auto* item = can->AddComponent<CollectableItem>();
  item->SetItem(CollectableItemType::Fuel, 1);
  auto* trigger = can->AddComponent<vengine::CircleCollider2D>();
  // A trigger reports the touch without pushing the wheel.
  trigger->SetTrigger(true);
  trigger->SetRadius(0.1f);
  item->SetParts(nullptr, trigger);
  Frame(2);
  EXPECT_TRUE(item->Touched());
  // FuelAmount is a fraction of the tank. Just under 1 because the engine may burn up to 0.04 of
  // 50 fuel per frame after the refill.
  EXPECT_GT(jeep->FuelAmount(), 0.99f);
  Frame(30);  // the wheel stays on it
  EXPECT_EQ(jeep->PickedUp().fuelCans, 1);
}

TEST_F(VehicleFixture, AirControlFlipsTheSpinOncePerFlightThenOnlyAddsTorque) {
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 200.0f});  // no road: airborne throughout
  Frame(1);
  ASSERT_TRUE(jeep->IsNotOnGround());
  // Gas turns the other way, so this spin qualifies for a reversal: 50 * 1.5 = 75 is under the
  // benchmark and becomes 100.
  jeep->Body()->SetAngularVelocity(-50.0f);
  jeep->Gas();
  Frame(1);
  // Reversed to +100 before the step; the driver's rig, hanging on its hinges, takes a share.
  EXPECT_GT(jeep->GetAngularVelocity(), 60.0f);
  auto* engine = jeep->sceneObject().GetComponent<VehicleFuelEngine>();
  EXPECT_TRUE(engine->InAir());
  Frame(5);
  jeep->ReleaseGas();
  jeep->Brake();  // against the spin again, in the same flight
  Frame(5);
  EXPECT_GT(jeep->GetAngularVelocity(), 20.0f);  // no second reversal (that would make it −100 or less)
  EXPECT_TRUE(engine->InAir());
}

// Each round builds its own road and head and removes both, so only the tag differs between
// rounds.
TEST_F(VehicleFixture, HeadOnGroundEndsTheDriveButOtherTagsDoNot) {
  // The driver's rig alone: a head hanging on a hinge, dropped on a road tagged as given.
  for (const char* tag : {"Ground", "Plank", "CollectableItem"}) {
    vengine::SceneObject* road = Ground(20.0f, tag, vengine::Physics2D::kDefaultLayer, {0.0f, -1.0f});
    vengine::SceneObject* head = world.CreateObject("driver-head");
    head->transform().SetPosition(Vector2{0.0f, 1.0f});
    head->AddComponent<vengine::Rigidbody2D>();
    head->AddComponent<vengine::CircleCollider2D>()->SetRadius(0.2f);
    auto* hinge = head->AddComponent<vengine::HingeJoint2D>();
    hinge->SetLimits({-15.0f, 15.0f});
    hinge->SetUseLimits(true);
    // The limits stay readable on a disabled hinge, which the checks below rely on.
    hinge->SetEnabled(false);  // free fall
    auto* watcher = head->AddComponent<DeadFromHeadHit>();
    int calls = 0;
    watcher->OnDead = [&] { ++calls; };
    Frame(80);
    const bool ground = std::string(tag) == "Ground";
    EXPECT_EQ(watcher->IsDead, ground) << tag;
    // Exactly one call, although the head stays on the road for the remaining frames.
    EXPECT_EQ(calls, ground ? 1 : 0) << tag;
    if (ground) {
      // Death widens the limits from 15 to 90 degrees each way, so the head can hang loose.
      EXPECT_EQ(hinge->limits().min, -90.0f);
      EXPECT_EQ(hinge->limits().max, 90.0f);
      head->SetActive(false);
      head->SetActive(true);  // enabled again: up, with the template's limits
      EXPECT_FALSE(watcher->IsDead);
      EXPECT_EQ(hinge->limits().max, 15.0f);
    }
    world.Destroy(head);
    world.Destroy(road);
    // Lets both removals finish before the next round builds in the same place.
    Frame(1);
  }
}

// Turned by 180 degrees, the jeep comes down on the driver's head, so the whole chain runs from
// head contact to the vehicle's dead type.
TEST_F(VehicleFixture, AnUpsideDownLandingPutsTheDriverDownAndSlumpsTheBody) {
  Ground();
  auto data = JeepData();
  data->SetRotation(vengine::Quaternion::FromZ(180.0f));
  VehicleEntity* jeep = ShowJeep(data, {0.0f, 2.0f});
  Frame(120);
  EXPECT_TRUE(jeep->IsDriverDown());
  EXPECT_TRUE(jeep->IsDead());
  EXPECT_EQ(jeep->DeadType(), VehicleDeadType::DriverDown);
  auto* body = jeep->transform().Find("driver-body")->sceneObject().GetComponent<vengine::HingeJoint2D>();
  // The body's hinge gets its own range, not the 90 degrees each way of the head.
  EXPECT_EQ(body->limits().min, -30.0f);
  EXPECT_EQ(body->limits().max, 10.0f);
}

// The controller arms one piece at a time: when a piece breaks, it is disarmed and the next in the
// list is enabled.
TEST_F(VehicleFixture, BreakablePiecesComeOffOneAtATimeAndTheLastArmsNothing) {
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 200.0f});
  auto* chain = jeep->sceneObject().GetComponent<BreakablePartController>();
  ASSERT_EQ(chain->Parts().size(), 2u);
  BreakablePart* first = chain->Parts()[0].get();
  BreakablePart* second = chain->Parts()[1].get();
  EXPECT_TRUE(first->enabled());
  EXPECT_FALSE(second->enabled());

  // The strain rule at its limit: exactly at BreakForce does not count, above it does.
  first->SetBreakForce(100.0f);
  first->SetBreakCount(2);
  first->ReactionForce = 100.0f;
  // Called directly with a chosen force, so no physics step interferes with the count.
  first->Evaluate(0.02f);
  EXPECT_EQ(first->StepsLeft(), 2);
  // 102.01, just over the limit of 100, so one of the two steps is used up and the piece still
  // holds.
  first->ReactionForce = 10.1f * 10.1f;
  first->Evaluate(0.02f);
  EXPECT_EQ(first->StepsLeft(), 1);
  EXPECT_FALSE(first->IsBroken());

  // Records by id: a count of 0 breaks in the first step after arming.
  chain->Init({{1, 1, 100.0f, 0}, {2, 1, 1e9f, 0}});
  // One step breaks the first piece and arms the second, which has to wait for the next step. The
  // second breaks despite a force limit of 1e9, because its count is already 0.
  Frame(1);
  EXPECT_TRUE(first->IsBroken());
  EXPECT_FALSE(first->enabled());  // disarmed at once: stays as a loose body
  EXPECT_FALSE(first->Joint()->enabled());
  EXPECT_TRUE(second->enabled());
  Frame(1);
  EXPECT_TRUE(second->IsBroken());
  EXPECT_EQ(chain->Armed(), nullptr);
  // The index has run past the last of the two pieces, which leaves nothing armed.
  EXPECT_EQ(chain->Index(), 2);
  Frame(400);  // nothing else happens, and neither piece vanishes
  EXPECT_TRUE(first->sceneObject().activeSelf());
  EXPECT_TRUE(second->sceneObject().activeSelf());
}

// The probe reaches 0.2 down from its object, the edge included: 0.2 touches the road at 0, while
// 0.205 misses it.
TEST_F(VehicleFixture, GroundProbeTouchingTheRoadAtItsEdgeIsGrounded) {
  Ground(20.0f);  // top at y = 0
  vengine::SceneObject* o = world.CreateObject("Probe");
  auto* probe = o->AddComponent<GroundCheck>();
  struct Case {
    float y;
    bool grounded;
  };
  for (const Case& c : {Case{0.2f, true}, Case{0.1f, true}, Case{0.205f, false}, Case{3.0f, false}}) {
    o->transform().SetPosition(Vector2{0.0f, c.y});
    // Probed by hand, so no frame has to pass after the move.
    probe->Probe();
    EXPECT_EQ(probe->IsGrounded, c.grounded) << c.y;
  }
  probe->groundMask = 1u << vengine::Physics2D::kBridgeLayer;  // the road is not in the mask
  o->transform().SetPosition(Vector2{0.0f, 0.1f});
  probe->Probe();
  EXPECT_FALSE(probe->IsGrounded);
}

// Checks the text of the read-out on a template driven by CarController instead of the vehicle
// entity.
TEST_F(VehicleFixture, TestRigReadOut) {
  Ground();
  std::string error;
  vengine::SceneObject* root = VehicleTemplate::BuildFromFile(world, "Jeep", error);
  ASSERT_NE(root, nullptr) << error;
  root->transform().SetPosition(Vector2{-9.0f, 1.2f});
  auto* car = root->AddComponent<CarController>();
  car->_data = JeepData();
  auto* state = root->AddComponent<VehicleState>();
  state->_carController = car;
  std::string shown;
  // The callback stands in for the label and keeps the last text it was given.
  state->_vehicleStateText = [&](const std::string& t) { shown = t; };
  Frame(1);
  EXPECT_EQ(shown, state->Text());
  // Searching backwards from position 0 finds only a match at the very start. One frame has
  // passed, hence 0.020s.
  EXPECT_EQ(shown.rfind("时间：0.020s\nRPM: ", 0), 0u) << shown;
  EXPECT_NE(shown.find("\n最大转速：1200\n速度："), std::string::npos) << shown;
  EXPECT_NE(shown.find("\n距离：0m"), std::string::npos) << shown;
  root->transform().SetPosition(Vector2{-9.0f + 100.0f, 1.2f});
  // Rebuilds the text without a frame, so the car stays exactly where it was put.
  state->Rebuild();
  EXPECT_NE(state->Text().find("\n距离：131m"), std::string::npos) << state->Text();
  // The rig stops the spin instead of reversing it.
  car->Body()->SetAngularVelocity(-120.0f);
  // The spin goes to 0 here, where the entity's reversal would have made it 180.
  car->CancelAngularVelocity();
  EXPECT_EQ(car->GetAngularVelocity(), 0.0f);
}

}  // namespace
}  // namespace Velmora::testing

#include "engine/framework/EntityComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "game/app/EntityExtension.h"

namespace Velmora::testing {
namespace {

// Shows each template through the entity manager, one after another under the same entity id, so
// each must be hidden and gone before the next is shown.
TEST_F(VehicleFixture, TheEntityManagerShowsEveryShippedVehicleFromItsTemplate) {
  vengine::SceneObject* services = world.CreateObject("Root");
  services->AddComponent<vengine::EventComponent>();
  services->AddComponent<vengine::ResourceComponent>();
  auto* entities = services->AddComponent<vengine::EntityComponent>();
  // Registered before the first vehicle is shown, so the templates can be built by name.
  VehicleTemplate::RegisterFactory();
  for (const char* name : {"Jeep", "Buggy", "MonsterTruck", "Tractor", "Truck", "Rover"}) {
    // The jeep's data serves all six and only the template name changes, which is why the same top
    // speed is expected of each.
    auto data = JeepData();
    data->_templateName = name;
    data->SetScale({1.2f, 1.2f, 0.0f});
    data->SetPosition({5.0f, 3.0f, 0.0f});
    EntityExtension::ShowVehicle<VehicleEntity>(*entities, data);
    Frame(3);
    auto* vehicle = dynamic_cast<VehicleEntity*>(EntityExtension::GetGameEntity(*entities, VehicleData::VehicleEntityId));
    ASSERT_NE(vehicle, nullptr) << name;
    // Compares pointers: the entity keeps the very data object it was shown with.
    EXPECT_EQ(vehicle->Data, data) << name;
    EXPECT_EQ(vehicle->sceneObject().name(), "[Entity 10000]");
    EXPECT_EQ(vehicle->EntityGroupName(), "Vehicle");
    EXPECT_EQ(vehicle->sceneObject().tag(), "Player");
    for (const char* child : {"BackWheel", "FrontWheel", "driver-head", "driver-body"}) {
      vengine::Transform* t = vehicle->transform().Find(child);
      ASSERT_NE(t, nullptr) << name << " " << child;
      EXPECT_EQ(t->sceneObject().tag(), "Player") << name << " " << child;
      EXPECT_GT(t->sceneObject().GetComponent<vengine::Rigidbody2D>()->mass(), 0.0f);
    }
    EXPECT_NE(vehicle->HeadWatcher(), nullptr) << name;
    // 1200 degrees per second at radius 0.5 is about 10.47; the scale of 1.2 does not enter.
    EXPECT_NEAR(vehicle->MaxSpeed(), VehicleDriveablePart::TopSpeed(1200.0f, 0.5f), 1e-4f);
    // Scaled with its data: shapes, anchors and probes follow, and it still falls as one piece.
    EXPECT_NEAR(vehicle->transform().lossyScale().x, 1.2f, 1e-6f);
    Frame(20);
    EXPECT_LT(vehicle->transform().position().y, 3.0f) << name;
    // A straight fall: joints whose anchors did not follow the scale could push the vehicle
    // sideways.
    EXPECT_NEAR(vehicle->transform().position().x, 5.0f, 0.05f) << name;
    EntityExtension::HideEntity(*entities, vehicle);
    Frame(1);
    EXPECT_EQ(EntityExtension::GetGameEntity(*entities, VehicleData::VehicleEntityId), nullptr);
  }
}

// Each template fails one stage later than the one before, and the error must name the file and,
// once the text parses, the field.
TEST_F(VehicleFixture, ABadTemplateIsRefusedWithTheFieldNamed) {
  std::string error;
  EXPECT_EQ(VehicleTemplate::Build(world, "{", "Bad.json", error), nullptr);
  EXPECT_NE(error.find("Bad.json"), std::string::npos);
  // Two points do not enclose an area, so the first piece is refused and named by its index.
  EXPECT_EQ(VehicleTemplate::Build(world, R"({"name":"X","body":{"density":1,"pieces":[[[0,0],[1,0]]]}})", "X.json", error),
            nullptr);
  EXPECT_NE(error.find("X.json.body.pieces[0]"), std::string::npos) << error;
  // The triangle is a valid piece, so the check gets as far as the empty wheel list.
  EXPECT_EQ(VehicleTemplate::Build(world, R"({"name":"X","body":{"density":1,"pieces":[[[0,0],[1,0],[0,1]]]},"wheels":[]})",
                                   "X.json", error),
            nullptr);
  EXPECT_NE(error.find("X.json.wheels"), std::string::npos) << error;
  const std::size_t before = world.ObjectCount();
  Frame(1);
  EXPECT_LE(world.ObjectCount(), before);  // nothing half-built is left behind
}

}  // namespace
}  // namespace Velmora::testing

#include "game/app/GameEntry.h"
#include "game/devtools/GMComponent.h"

namespace Velmora::testing {
namespace {

TEST_F(VehicleFixture, DeveloperInvincibilityIgnoresHeadContactsOnlyInDeveloperMode) {
  GMComponent gm;
  // Points at a local object and is therefore set back to null before the test ends.
  GameEntry::GM = &gm;
  vengine::SceneObject* road = Ground(20.0f);
  vengine::SceneObject* head = world.CreateObject("driver-head");
  head->AddComponent<vengine::Rigidbody2D>();
  auto* collider = road->GetComponent<vengine::BoxCollider2D>();
  auto* watcher = head->AddComponent<DeadFromHeadHit>();
  gm.IsInvincible = true;  // the switch alone does nothing outside developer mode
  // The contact is handed over directly, without a physics step, so the two switches alone decide
  // the outcome.
  watcher->OnHeadContact(*collider);
  EXPECT_TRUE(watcher->IsDead);
  // Reset by hand so that the same watcher can be used again.
  watcher->IsDead = false;
  gm.SetEnable(true);
  watcher->OnHeadContact(*collider);
  EXPECT_FALSE(watcher->IsDead);
  gm.IsInvincible = false;
  watcher->OnHeadContact(*collider);
  EXPECT_TRUE(watcher->IsDead);
  GameEntry::GM = nullptr;
}

}  // namespace
}  // namespace Velmora::testing

#include "game/vehicle/DestoryInTimeWhenJointBreak.h"
#include "game/vehicle/JointBreakHandler.h"
#include "game/vehicle/JointBreakWhenDead.h"

namespace Velmora::testing {
namespace {

/// A loose piece hanging on the vehicle's body by a hinge.
vengine::SceneObject* Trim(vengine::World& world, VehicleEntity& vehicle, float breakForce) {
  vengine::SceneObject* trim = world.CreateObject("Trim", &vehicle.transform());
  trim->transform().SetLocalPosition(Vector2{0.0f, 0.6f});
  trim->AddComponent<vengine::Rigidbody2D>()->SetMass(0.1f);
  trim->AddComponent<vengine::BoxCollider2D>()->SetSize({0.2f, 0.2f});
  auto* hinge = trim->AddComponent<vengine::HingeJoint2D>();
  // The vehicle's body is the other end of the hinge, so the force between the two is what can
  // break it.
  hinge->SetConnectedBody(vehicle.Body());
  hinge->SetBreakForce(breakForce);
  return trim;
}

// Three identical pieces with a different component each: two hang on joints that break under
// almost any load, the third on one that no load can break.
TEST_F(VehicleFixture, TrimLetsGoWhenItsJointBreaksOrOnceTheDriverIsDown) {
  VehicleEntity* jeep = ShowJeep(JeepData(), {0.0f, 100.0f});
  vengine::SceneObject* loose = Trim(world, *jeep, 1e-4f);
  loose->AddComponent<JointBreakHandler>();
  vengine::SceneObject* timed = Trim(world, *jeep, 1e-4f);
  auto* countdown = timed->AddComponent<DestoryInTimeWhenJointBreak>();
  vengine::SceneObject* held = Trim(world, *jeep, vengine::kInfiniteForce);
  held->AddComponent<JointBreakWhenDead>();
  Frame(2);
  // Broken: the handler drops its colliders at once and the object goes 3 s later.
  EXPECT_FALSE(loose->GetComponent<vengine::BoxCollider2D>()->enabled());
  EXPECT_TRUE(countdown->IsBroken());
  EXPECT_TRUE(timed->GetComponent<vengine::BoxCollider2D>()->enabled());
  Frame(60);  // 1.2 s: the countdown piece keeps colliding for 1 s, then drops its collider
  EXPECT_FALSE(timed->GetComponent<vengine::BoxCollider2D>()->enabled());
  // The raw pointers must not be used once the objects are destroyed; these references turn false
  // instead.
  vengine::Ref<vengine::SceneObject> looseRef(loose), timedRef(timed);
  Frame(100);  // 3.2 s after the break
  EXPECT_FALSE(looseRef) << "the broken trim is gone 3 s after its joint broke";
  EXPECT_TRUE(timedRef) << "the timed piece goes 10 s after dropping its collider";
  // About 13.2 s since the break, past the 1 + 10 s after which the timed piece goes.
  Frame(500);
  EXPECT_FALSE(timedRef);
  // The held trim lets go only once the driver is down.
  auto* hinge = held->GetComponent<vengine::HingeJoint2D>();
  EXPECT_TRUE(hinge->hasJoint());
  // The flag is set directly, without a crash; with an infinite break force, only the driver's
  // state can have released the joint.
  jeep->HeadWatcher()->IsDead = true;
  Frame(1);
  EXPECT_FALSE(hinge->hasJoint());
}

}  // namespace
}  // namespace Velmora::testing
