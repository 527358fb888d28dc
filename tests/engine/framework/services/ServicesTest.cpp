// The framework services on a root object, driven frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/framework/EntityComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/SceneComponent.h"
#include "engine/framework/UIComponent.h"
#include "support/ScratchDir.h"

using namespace vengine;

namespace {

// Puts the event, resource, scene, entity and UI components on one root object and advances them
// with World::Tick. The tests register builders and factories through static calls or point the
// resource component at a scratch folder, then make requests, run frames and check the resulting
// events, callbacks and world objects. Loads and opens finish on a later frame, so checks before
// and after Frames see different states. The world is declared first because initializers run in
// declaration order and the other members are reached through it.
struct Services {
  World world;
  SceneObject* root = world.CreateObject("Root");
  EventComponent* events = root->AddComponent<EventComponent>();
  ResourceComponent* resources = root->AddComponent<ResourceComponent>();
  SceneComponent* scenes = root->AddComponent<SceneComponent>();
  EntityComponent* entities = root->AddComponent<EntityComponent>();
  UIComponent* ui = root->AddComponent<UIComponent>();
  // Uses a fixed step of 1/60 s, so results depend on the number of frames and not on real time;
  // Frames(3) advances the world by 0.05 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0f / 60);
  }
};

struct Marker : Component {};

// The counters are static because the form is created inside a builder. They are shared by all
// instances and never reset, so the exact counts checked below hold only while a single test opens
// these forms.
struct CountingForm : UIFormLogic {
  static inline int opened = 0, closed = 0, paused = 0, resumed = 0;
  void OnOpen(const std::any&) override { ++opened; }
  void OnClose(bool, const std::any&) override { ++closed; }
  void OnPause() override { ++paused; UIFormLogic::OnPause(); }
  void OnResume() override { ++resumed; UIFormLogic::OnResume(); }
};

}  // namespace

TEST(ResourceComponentTest, AssetNamesNeverLeaveTheRoots) {
  // The fourth name enters one folder and climbs two, so it would end up beside the root although
  // it starts with the expected prefix.
  for (const char* bad : {"Assets/Project/../secret", "../x", "/etc/passwd", "Assets/Project/a/../../b", "C:/x"}) {
    EXPECT_FALSE(RelativeAssetPath(bad).has_value()) << bad;
  }
  EXPECT_EQ(RelativeAssetPath("Assets/Project/DataTables/MapConfig.bytes")->string(), "DataTables/MapConfig.bytes");
}

TEST(ResourceComponentTest, LoadsCompleteOnALaterFrameHighestPriorityFirst) {
  Services s;
  const vengine::test::ScratchDir scratch("velmora-resource-test");
  const std::filesystem::path dir = scratch.Path();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "a.txt") << "A";
  std::ofstream(dir / "b.txt") << "B";
  s.resources->SetAssetRoots({dir});
  std::vector<std::string> order;
  auto record = [&](const AssetLoadResult& r) { order.push_back(r.success ? std::string(r.Text()) : "fail:" + r.errorMessage); };
  s.Frames(1);
  // Requested in the order a, b, missing with priorities 10, 50 and 0, so the expected order B, A,
  // failure can come only from the priorities.
  s.resources->LoadAsset("a.txt", 10, record);
  s.resources->LoadAsset("b.txt", 50, record);
  s.resources->LoadAsset("missing.txt", 0, record);
  // LoadAsset must not call back from inside the call, even for a missing file.
  EXPECT_TRUE(order.empty());
  s.Frames(1);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], "B");
  EXPECT_EQ(order[1], "A");
  EXPECT_NE(order[2].find("missing.txt"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(SceneComponentTest, LoadReportsSuccessOrFailureWithTheUserData) {
  Services s;
  // The builder ignores its Scene argument and creates Road through the world, yet the unload
  // below must still remove it.
  SceneComponent::RegisterSceneBuilder("Assets/Project/Scenes/Track.scene", [](World& w, Scene&, std::string&) {
    w.CreateObject("Road");
    return true;
  });
  // Only the address matters: IsFor compares it, so the handlers record just the loads requested
  // here.
  int owner = 0;
  std::vector<std::string> seen;
  auto ok = s.events->Subscribe<LoadSceneSuccessEventArgs>([&](const EventSender&, const LoadSceneSuccessEventArgs& e) {
    if (e.IsFor(&owner)) seen.push_back("ok:" + e.SceneAssetName);
  });
  auto fail = s.events->Subscribe<LoadSceneFailureEventArgs>([&](const EventSender&, const LoadSceneFailureEventArgs& e) {
    if (e.IsFor(&owner)) seen.push_back("fail:" + e.SceneAssetName);
  });
  s.Frames(1);
  s.scenes->LoadScene("Assets/Project/Scenes/Track.scene", 0, UserDataOf(&owner));
  s.scenes->LoadScene("Assets/Project/Scenes/Nowhere.scene", 0, UserDataOf(&owner));
  s.Frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"ok:Assets/Project/Scenes/Track.scene", "fail:Assets/Project/Scenes/Nowhere.scene"}));
  ASSERT_NE(s.world.Find("Road"), nullptr);
  s.scenes->UnloadScene("Assets/Project/Scenes/Track.scene");
  s.Frames(1);
  EXPECT_EQ(s.world.Find("Road"), nullptr);
  EXPECT_TRUE(s.scenes->GetLoadedSceneAssetNames().empty());
}

TEST(EntityComponentTest, ShowHideAndTheSuccessEventCarryTheUserData) {
  Services s;
  const vengine::test::ScratchDir scratch("velmora-entity-test");
  const std::filesystem::path dir = scratch.Path();
  std::filesystem::create_directories(dir / "Templates");
  // The content is irrelevant because the factory ignores the loaded result; the file only has to
  // exist where Assets/Project/Templates/Box.json resolves under the scratch root.
  std::ofstream(dir / "Templates" / "Box.json") << "{}";
  s.resources->SetAssetRoots({dir});
  EntityComponent::RegisterTemplateFactory("Assets/Project/Templates/",
                                           [](World& w, std::string_view, const AssetLoadResult&, std::string&) {
                                             SceneObject* o = w.CreateObject("box");
                                             o->AddComponent<Marker>();
                                             return o;
                                           });
  int shown = 0;
  auto sub = s.events->Subscribe<ShowEntitySuccessEventArgs>([&](const EventSender&, const ShowEntitySuccessEventArgs& e) {
    // The any_cast throws unless UserData holds an int, which the literal 42 passed to ShowEntity
    // does.
    if (std::any_cast<int>(e.UserData) == 42 && e.Entity && e.Entity->Id() == 7) ++shown;
  });
  s.Frames(1);
  s.entities->ShowEntity<EntityLogic>(7, "Assets/Project/Templates/Box.json", "Vehicle", 80, 42);
  EXPECT_TRUE(s.entities->IsLoadingEntity(7));
  s.Frames(2);
  EXPECT_EQ(shown, 1);
  ASSERT_TRUE(s.entities->HasEntity(7));
  // The Marker shows that the object came from the factory registered above.
  EXPECT_NE(s.entities->GetEntity(7)->GetComponent<Marker>(), nullptr);
  s.entities->HideAllLoadedEntities();
  s.Frames(1);
  EXPECT_FALSE(s.entities->HasEntity(7));
  EXPECT_EQ(s.world.Find("box"), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(UIComponentTest, FormsOpenWithSerialIdsPauseCoveredFormsAndClose) {
  Services s;
  UIComponent::RegisterFormBuilder("Test/Form", [](World& w, Transform& parent, std::string&) -> UIFormLogic* {
    return w.CreateObject("Test/Form", &parent)->AddComponent<CountingForm>();
  });
  s.ui->AddUIGroup("Default", 1000);
  s.Frames(1);
  const int first = s.ui->OpenUIForm("Test/Form", "Default");
  const int second = s.ui->OpenUIForm("Test/Form", "Default", 0, true);
  EXPECT_NE(first, second);
  EXPECT_TRUE(s.ui->IsLoadingUIForm(first));
  // An unknown group is refused at once with -1 and must not add to the opened count.
  EXPECT_EQ(s.ui->OpenUIForm("Test/Form", "NoSuchGroup"), -1);
  s.Frames(1);
  EXPECT_EQ(CountingForm::opened, 2);
  EXPECT_EQ(s.ui->GetUIForms("Test/Form").size(), 2u);
  EXPECT_EQ(CountingForm::paused, 1) << "the second form pauses the one it covers";
  // No frame runs between this call and the checks, so closing and resuming must happen inside
  // CloseUIForm, unlike opening.
  s.ui->CloseUIForm(second);
  EXPECT_EQ(CountingForm::closed, 1);
  EXPECT_EQ(CountingForm::resumed, 1) << "closing it resumes the form below";
  EXPECT_TRUE(s.ui->HasUIForm(first));
  EXPECT_FALSE(s.ui->HasUIForm(second));
}
