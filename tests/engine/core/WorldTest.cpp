/*
 * Checks the frame loop of a world: the order of component hooks, fixed steps, scenes, the
 * transform hierarchy and cached lookups. Objects are built directly, then World::Tick moves them
 * through Start, the updates and the deferred destruction. Destroy and UnloadScene only mark
 * things, so a test has to tick once more before it may expect them gone. Time is static and its
 * scale has to be put back after a change.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"

using namespace vengine;

namespace {

// Writes each hook to a log it does not own, which must outlive the component. Fixed steps are
// only counted, so the expected logs don't depend on how many steps fit into a frame.
struct Recorder : Component {
  std::vector<std::string>* log;
  std::string tag;
  Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  void Awake() override { log->push_back(tag + ":Awake"); }
  void OnEnable() override { log->push_back(tag + ":OnEnable"); }
  void Start() override { log->push_back(tag + ":Start"); }
  void Update() override { log->push_back(tag + ":Update"); }
  void FixedUpdate() override { ++fixedSteps; }
  void OnDisable() override { log->push_back(tag + ":OnDisable"); }
  void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
  int fixedSteps = 0;
};

}  // namespace

TEST(WorldTest, LifecycleOrderAndDeferredDestroy) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World world;
  SceneObject* obj = world.CreateObject("A");
  auto* rec = obj->AddComponent<Recorder>(&log, "a");
  // Awake and OnEnable run inside AddComponent when the object is active; Start waits for the
  // first tick.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));

  world.Tick(1.0f / 60);
  EXPECT_EQ(log.back(), "a:Update");
  EXPECT_EQ(log[2], "a:Start");

  log.clear();
  world.Destroy(obj);
  EXPECT_TRUE(obj->isDestroyed());
  EXPECT_EQ(obj->GetComponent<Recorder>(), rec) << "still reachable until the frame ends";
  // Taken while the component still exists, so that it can be seen turning empty once the
  // component is really destroyed.
  Ref<Recorder> ref(rec);
  world.Tick(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"})) << "no Update after Destroy";
  EXPECT_FALSE(ref);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(WorldTest, InactiveParentDefersAwakeAndStopsUpdates) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World world;
  SceneObject* parent = world.CreateObject("P");
  // Has to come before the child gets its component, or Awake would run at once.
  parent->SetActive(false);
  SceneObject* child = world.CreateObject("C", &parent->transform());
  child->AddComponent<Recorder>(&log, "c");
  world.Tick(0.016f);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  world.Tick(0.016f);
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "c:OnDisable");
  const auto before = log.size();
  world.Tick(0.016f);
  EXPECT_EQ(log.size(), before);
  // Find still reaches the child although its parent is inactive.
  EXPECT_EQ(parent->transform().Find("C"), &child->transform());
}

TEST(WorldTest, FixedStepsFollowScaledTimeWithACap) {
  std::vector<std::string> log;  // outlives the world, whose teardown still logs
  World world;
  auto* rec = world.CreateObject("A")->AddComponent<Recorder>(&log, "a");
  world.Tick(0.1f);  // 5 steps of 0.02
  EXPECT_EQ(rec->fixedSteps, 5);
  Time::SetTimeScale(0.0f);
  world.Tick(0.1f);
  EXPECT_EQ(rec->fixedSteps, 5) << "no step while frozen";
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  Time::SetTimeScale(1.0f);
  world.SetMaxFixedStepsPerFrame(3);
  // 0.3 s would need 15 steps of 0.02, but only 3 may run: 5 + 3 = 8.
  world.Tick(0.3f);
  EXPECT_EQ(rec->fixedSteps, 8) << "steps per frame are capped";
  // Less than one step by itself, so a new step here could only come from time kept over from the
  // capped frame.
  world.Tick(0.01f);
  EXPECT_EQ(rec->fixedSteps, 8) << "the backlog beyond the cap is dropped";
}

TEST(WorldTest, UnloadSceneKeepsPersistentObjects) {
  World world;
  SceneObject* root = world.CreateObject("Root");
  root->DontDestroyOnLoad();
  // From here on new objects go into this scene, except those created under a parent, which share
  // the parent's scene, as Form does below.
  Scene* game = world.CreateScene("Game");
  SceneObject* road = world.CreateObject("Road");
  SceneObject* uiChild = world.CreateObject("Form", &root->transform());
  EXPECT_EQ(road->scene(), game);
  EXPECT_EQ(uiChild->scene(), world.PersistentScene());
  world.UnloadScene(game);
  world.Tick(0.016f);
  EXPECT_EQ(world.Find("Road"), nullptr);
  EXPECT_NE(world.Find("Root"), nullptr);
  EXPECT_NE(world.Find("Form"), nullptr);
}

TEST(WorldTest, TransformHierarchyKeepsWorldPose) {
  World world;
  SceneObject* parent = world.CreateObject("P");
  parent->transform().SetPosition({10, 0});
  parent->transform().SetRotation(90);
  SceneObject* child = world.CreateObject("C");
  child->transform().SetPosition({10, 5});
  // true keeps the world pose. The child is (0, 5) away from its parent; turned back by the
  // parent's 90 degrees this gives the local position (5, 0), while the world rotation stays 0.
  child->transform().SetParent(&parent->transform(), true);
  EXPECT_NEAR(child->transform().position().x, 10, 1e-4);
  EXPECT_NEAR(child->transform().position().y, 5, 1e-4);
  EXPECT_NEAR(child->transform().localPosition().x, 5, 1e-4) << "parent rotated 90: world +y is local +x";
  EXPECT_NEAR(child->transform().localPosition().y, 0, 1e-4);
  EXPECT_NEAR(child->transform().rotation(), 0, 1e-4);
}

namespace {

// The answer of activeInHierarchy is kept between changes: every activation and every move to
// another parent, anywhere above, must show at once.
TEST(WorldTest, ActiveInHierarchyFollowsEveryActivationAndParentChange) {
  vengine::World world;
  vengine::SceneObject* root = world.CreateObject("Root");
  vengine::SceneObject* middle = world.CreateObject("Middle", &root->transform());
  vengine::SceneObject* leaf = world.CreateObject("Leaf", &middle->transform());
  vengine::SceneObject* other = world.CreateObject("Other");
  EXPECT_TRUE(leaf->activeInHierarchy());

  root->SetActive(false);
  EXPECT_FALSE(middle->activeInHierarchy());
  EXPECT_FALSE(leaf->activeInHierarchy());
  leaf->transform().SetParent(&other->transform(), false);
  EXPECT_TRUE(leaf->activeInHierarchy()) << "moved under an active parent";
  other->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  // Middle is still inactive at this point because of the root, so leaf gets its next state only
  // through the root's activation two levels up.
  leaf->transform().SetParent(&middle->transform(), false);
  root->SetActive(true);
  EXPECT_TRUE(leaf->activeInHierarchy());
  middle->SetActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(root->activeInHierarchy());
  leaf->transform().SetParent(nullptr, false);
  EXPECT_TRUE(leaf->activeInHierarchy()) << "a root answers for itself";
}

}  // namespace

namespace {
struct Probe : Component {};
// What GetComponent<Probe> answers while this object is being destroyed.
struct ProbeWatcher : Component {
  // Points to a variable outside the component, because the watcher is gone by the time the test
  // looks at the answer.
  Probe** seen = nullptr;
  void OnDestroy() override { *seen = GetComponent<Probe>(); }
};
}  // namespace

TEST(WorldTest, GetComponentFollowsAddsAndDestroys) {
  World world;
  SceneObject* o = world.CreateObject("o");
  // Asked before it exists, then after it was added, destroyed and added again.
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  Probe* first = o->AddComponent<Probe>();
  EXPECT_EQ(o->GetComponent<Probe>(), first);
  world.Destroy(first);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr) << "marked for destruction";
  // A step of zero seconds still carries out the pending destruction.
  world.Tick(0.0f);
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
  Probe* second = o->AddComponent<Probe>();
  EXPECT_EQ(o->GetComponent<Probe>(), second);

  // The whole object going: its components go in order, and a later one's OnDestroy no longer
  // finds an earlier one, though it was found just before.
  Probe* seen = second;
  // Added after the probe, so it is destroyed after it and its OnDestroy asks for a component that
  // has already gone.
  auto* watcher = o->AddComponent<ProbeWatcher>();
  // seen starts out non-null, so the null at the end also proves that OnDestroy ran.
  watcher->seen = &seen;
  EXPECT_EQ(watcher->GetComponent<Probe>(), second);
  world.Destroy(o);
  world.Tick(0.0f);
  EXPECT_EQ(seen, nullptr);
}
