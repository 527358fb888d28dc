// The loading page: fake progress, real progress replacing it, transitions and closing.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/procedures/ProcedureCommon.h"
#include "game/ui/framework/FormWorld.h"
#include "game/ui/framework/UIFrameworkSetup.h"
#include "game/ui/widgets/LoadingPage.h"

using namespace Velmora;
using namespace Velmora::test;

// Follows the loading page through its life: fake progress starts by itself, SetProgress takes
// over from it, and CloseLoading removes the loading panel while the page object stays on as the
// cover for scene changes. Step counts times step length give the elapsed time that the checks
// rely on. The last test reaches the page through the free transition functions, which depend on
// the global GameEntry::BuiltinData being set.
TEST(LoadingPageTest, FakeProgressCreepsToNinetyPercentInFiveSeconds) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  LoadingPage* page = LoadingPage::Create(*f.ui.world);
  // A step of zero length runs a frame without advancing the fake progress.
  f.Step(1, 0.0f);
  EXPECT_EQ(page->versionText->text, "v0.1.0");
  EXPECT_EQ(page->transitionPanel->alpha, 0.0f);
  f.Step(125, 0.02f);  // 2.5 s
  // The fake progress is linear: 0.9 * 2.5 / 5 = 0.45.
  EXPECT_NEAR(page->progress->value(), 0.45f, 0.01f);
  EXPECT_EQ(page->progressText->text, "45%");
  f.Step(150, 0.02f);  // past 5 s
  EXPECT_FLOAT_EQ(page->progress->value(), 0.9f);
  EXPECT_EQ(page->progressText->text, "90%");
  EXPECT_FALSE(page->IsFakeProgressRunning());
}

TEST(LoadingPageTest, SetProgressReplacesTheFakeProgressAtOnce) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  LoadingPage* page = LoadingPage::Create(*f.ui.world);
  f.Step(50, 0.02f);  // 1 s in: about 18 %
  ASSERT_TRUE(page->IsFakeProgressRunning());
  page->SetProgress(0.3f, "Updating 3/10");
  EXPECT_FALSE(page->IsFakeProgressRunning());
  EXPECT_FLOAT_EQ(page->progress->value(), 0.3f);
  EXPECT_EQ(page->progressText->text, "Updating 3/10");
  // Another 5 s would have brought the fake progress to 90% if it were still running.
  f.Step(250, 0.02f);  // the fake progress does not come back
  EXPECT_FLOAT_EQ(page->progress->value(), 0.3f);
  EXPECT_EQ(page->progressText->text, "Updating 3/10");
}

TEST(LoadingPageTest, TransitionsCoverSceneChangesAndCloseLoadingRemovesThePanelForGood) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  LoadingPage* page = LoadingPage::Create(*f.ui.world);
  f.Step();
  vengine::SceneObject& object = page->sceneObject();
  page->CloseLoading();  // the main view is up
  f.Step();
  EXPECT_FALSE(object.activeSelf());
  // The panel reference tests false once the panel is gone, while the page itself is only
  // inactive.
  EXPECT_FALSE(page->loadingPanel);

  vengine::Time::SetTimeScale(0.0f);  // the cover fades on real time
  page->ShowTransitions();
  EXPECT_TRUE(object.activeSelf());
  EXPECT_EQ(page->transitionPanel->alpha, 1.0f);
  page->CloseTransitions();
  // After 0.2 s the fade is still under way, and the object has to stay active until it ends; 0.2
  // s later it is hidden.
  f.Step(10, 0.02f);
  EXPECT_TRUE(object.activeSelf());
  EXPECT_LT(page->transitionPanel->alpha, 1.0f);
  f.Step(10, 0.02f);
  EXPECT_FALSE(object.activeSelf());
  page->CloseTransitions();  // already hidden: nothing
  // A second call finds no panel any more and must neither fail nor show the page.
  page->CloseLoading();
  EXPECT_FALSE(object.activeSelf());
}

TEST(LoadingPageTest, SetupPutsThePageUnderTheBuiltinDataWhereTheProceduresFindIt) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  auto* builtin = f.root->AddComponent<BuiltinDataComponent>();
  UIFrameworkSetup::Install(*f.ui.world, *f.manager, *builtin);
  // The transition functions take no arguments and find the page through this global, so it has to
  // be set before they are called.
  GameEntry::BuiltinData = builtin;
  LoadingPage* page = builtin->LoadingPage();
  ASSERT_NE(page, nullptr);
  f.Step();
  page->CloseLoading();
  ShowLoadingTransition();
  EXPECT_TRUE(page->sceneObject().activeSelf());
  CloseLoadingTransition();
  f.Step(20, 0.02f);
  EXPECT_FALSE(page->sceneObject().activeSelf());
  // The component belongs to this test's world, so the global would dangle after the test.
  GameEntry::BuiltinData = nullptr;
}
