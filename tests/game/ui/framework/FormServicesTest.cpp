// Group canvases, the input blocker through the common component, picture loading.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "FormWorld.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/render/PixelCanvas.h"
#include "game/app/CommonComponent.h"
#include "game/app/StandardForms.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/widgets/TransparentScreen.h"
#include "support/ScratchDir.h"

using namespace Velmora;
using namespace Velmora::test;

// Checks three services that forms rely on: a sorted canvas for each UI group, the touch blocker
// that CommonComponent raises in the Mask group, and picture loading through UIExtension. Each
// test builds its own FormWorld. The last two also add components to its root and publish them
// through GameEntry, which has to happen before the calls that use them. Opened forms and loaded
// files arrive on later frames, so the tests run some frames before they look at the outcome.
TEST(UGuiGroupHelperTest, EachGroupGetsACanvasSortedByItsDepth) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  // Starts below zero so that a first group at depth 0 passes too. The names run from back to
  // front, and each depth must be strictly greater than the one before, so no two groups can tie.
  int previous = -1;
  for (const char* name : {"Default", "Popup", "Guide", "Mask"}) {
    vengine::UIGroup* group = f.manager->GetUIGroup(name);
    auto* helper = group->Root()->GetComponent<UGuiGroupHelper>();
    ASSERT_TRUE(helper) << name;
    EXPECT_EQ(helper->canvas()->sortingOrder, group->Depth());
    EXPECT_TRUE(helper->canvas()->overrideSorting);
    EXPECT_GT(group->Depth(), previous);
    previous = group->Depth();
  }
  EXPECT_EQ(UGuiGroupHelper::AttachTo(*f.manager->GetUIGroup("Popup")),
            f.manager->GetUIGroup("Popup")->Root()->GetComponent<UGuiGroupHelper>());  // once
}

TEST(TransparentScreenTest, TheCommonComponentsScreensSwallowTouchesUntilTheLastIsClosed) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  // The test doesn't register the blocker's form itself, so this has to come before the first
  // SetTransparentScreen.
  RegisterStandardForms();
  GameEntry::Event = f.root->AddComponent<vengine::EventComponent>();
  auto* common = f.root->AddComponent<CommonComponent>();
  GameEntry::Common = common;
  UIExtension::RegisterForm("Main/SampleView", SampleViewBuilder(true));
  auto id = UIExtension::OpenUI(*f.manager, "Main/SampleView", "Default", false, false, {});
  f.Frame(2);
  auto* view = dynamic_cast<SampleView*>(f.manager->GetUIForm(*id)->Logic());
  int clicks = 0;
  EventTriggerListener::Get(&view->button->sceneObject())->onClick = [&](vengine::SceneObject*) { ++clicks; };
  const vengine::Vector2 centre = view->button->GetComponent<vengine::RectTransform>()->ScreenCenter();

  // Requests are counted, not merged: two calls with true open two screens, and each needs its own
  // call with false before touches get through again.
  common->SetTransparentScreen(true);
  common->SetTransparentScreen(true);
  f.Frame(3);
  EXPECT_EQ(common->OpenScreenCount(), 2);
  EXPECT_EQ(f.manager->GetUIGroup("Mask")->UIFormCount(), 2);
  EXPECT_NE(dynamic_cast<TransparentScreen*>(f.manager->GetUIGroup("Mask")->CurrentUIForm()->Logic()), nullptr);
  f.ui.Click(centre);
  f.Frame();
  EXPECT_EQ(clicks, 0);
  common->SetTransparentScreen(false);
  f.Frame();
  f.ui.Click(centre);
  f.Frame();
  EXPECT_EQ(clicks, 0);  // one screen is still up
  common->SetTransparentScreen(false);
  f.Frame();
  f.ui.Click(centre);
  f.Frame();
  EXPECT_EQ(clicks, 1);
}

TEST(LoadSpriteTest, CachedPicturesAtOnceFilesWhenLoadedAndAnythingElseNever) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  const vengine::test::ScratchDir scratch("velmora-uifw-sprites");
  const std::filesystem::path dir = scratch.Path();
  std::filesystem::create_directories(dir / "Sprites");
  {
    // Width and height differ so that a mix-up of the two would show in the size checks below.
    vengine::SurfacePtr png(SDL_CreateRGBSurfaceWithFormat(0, 24, 12, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(png.get(), nullptr, SDL_MapRGBA(png->format, 255, 0, 0, 255));
    ASSERT_EQ(IMG_SavePNG(png.get(), (dir / "Sprites" / "red.png").c_str()), 0);
    // Has a picture's extension but holds plain text: the file is found, yet it can't be decoded.
    std::ofstream(dir / "Sprites" / "notes.png") << "not a picture";
  }
  auto* resources = f.root->AddComponent<vengine::ResourceComponent>();
  // This directory takes the place of "Assets/Project", so "Assets/Project/Sprites/red.png" is
  // read from Sprites/red.png below it.
  resources->SetAssetRoots({dir});
  GameEntry::Resource = resources;

  std::vector<std::string> loaded;
  auto record = [&](const std::string& name) { loaded.push_back(name); };
  UIExtension::LoadSprite("icon/coin", record);  // drawn in code: at once
  ASSERT_EQ(loaded, std::vector<std::string>{"icon/coin"});
  // The four insets are the sprite's border and come back unchanged in the check on red->border.
  UIExtension::LoadSprite("Assets/Project/Sprites/red.png", {4, 2, 4, 2}, record);
  UIExtension::LoadSprite("Assets/Project/Sprites/notes.png", record);
  UIExtension::LoadSprite("Assets/Project/Sprites/missing.png", record);
  EXPECT_EQ(loaded.size(), 1u);  // files arrive on a later frame
  f.Step(3);
  // The coin and the red picture, not four: for the undecodable and the missing file the call-back
  // doesn't run at all, so a caller can't count on it to learn of a failure.
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1], "Assets/Project/Sprites/red.png");
  // The name handed to the call-back is also the key under which the renderer keeps the sprite.
  const vengine::Sprite* red = f.ui.platform->renderer().sprites().Get(loaded[1]);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->width(), 24.0f);
  EXPECT_EQ(red->height(), 12.0f);
  EXPECT_EQ(red->border, (vengine::Insets{4, 2, 4, 2}));
  EXPECT_EQ(red->pivot, (vengine::Vector2{0.5f, 0.5f}));
  std::filesystem::remove_all(dir);
}
