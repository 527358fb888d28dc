// The loading page, a popup over a view and the load-failure dialog, drawn headless at two
// screen sizes and saved as velmora-uifw-<screen>-<w>x<h>.png, kept for review in
// $VELMORA_TEST_PICTURES when that is set.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/framework/LocalizationComponent.h"
#include "game/app/StartupFailure.h"
#include "game/ui/FailureDialog.h"
#include "game/ui/framework/FormWorld.h"
#include "game/ui/widgets/LoadingPage.h"
#include "support/ScratchDir.h"

using namespace Velmora;
using namespace Velmora::test;

namespace {

// Returns the path it wrote. The drawable size is part of the name, so the two sizes of a
// parameterised test do not overwrite each other's picture.
std::string Save(FormWorld& f, const std::string& screen) {
  // Static, so one scratch directory serves every save in the process.
  static const vengine::test::ScratchDir scratch("velmora-uifw");
  const auto size = f.ui.platform->drawableSize();
  const std::string path = (vengine::test::PictureDir(scratch) /
                            ("velmora-uifw-" + screen + "-" + std::to_string(static_cast<int>(size.x)) + "x" +
                             std::to_string(static_cast<int>(size.y)) + ".png"))
                               .string();
  // Without this, a picture left by an earlier run would still pass the size check below after a
  // failed save.
  std::filesystem::remove(path);
  EXPECT_TRUE(f.ui.platform->SaveScreenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
  return path;
}

// The pixel at a screen point, as r, g, b.
std::array<int, 3> PixelAt(FormWorld& f, vengine::Vector2 p) {
  // The surface must outlive the read below, since b points into its memory; the three bytes are
  // copied out on return.
  vengine::SurfacePtr px = f.ui.platform->renderer().ReadPixels();
  // Rows lie pitch bytes apart, which can be more than w * 4, and each pixel takes 4 bytes.
  // Fractions are cut off: (57.6, 540) reads row 540 from byte 57 * 4 = 228. The point must lie
  // inside the drawable.
  const auto* b = static_cast<const std::uint8_t*>(px->pixels) + static_cast<int>(p.y) * px->pitch + static_cast<int>(p.x) * 4;
  return {b[0], b[1], b[2]};
}

}  // namespace

class ScreensTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScreensTest, LoadingPage) {
  FormWorld f(GetParam().first, GetParam().second);
  ASSERT_TRUE(f.ui.platform);
  LoadingPage* page = LoadingPage::Create(*f.ui.world);
  f.Frame(150);  // 2.5 s into the fake progress
  EXPECT_EQ(page->progressText->text, "45%");
  Save(f, "loading");
}

TEST_P(ScreensTest, PopupOverView) {
  FormWorld f(GetParam().first, GetParam().second);
  ASSERT_TRUE(f.ui.platform);
  // Forms are registered before they are opened. The popup is registered with the "Popup/" prefix
  // but opened and looked up as plain "Sample".
  UIExtension::RegisterForm("Main/SampleView", SampleViewBuilder());
  UIExtension::RegisterForm("Popup/Sample", SamplePopupBuilder({.title = "Settings  设置"}));
  UIExtension::OpenUI(*f.manager, "Main/SampleView", "Default", false, false, {});
  f.Frame(2);
  UIExtension::OpenPopup(*f.manager, "Sample", {});
  f.Frame(30);
  // The cast gives null both for a missing popup and for one of another type, so the assert below
  // covers both.
  auto* popup = dynamic_cast<SamplePopup*>(UIExtension::GetPopup(*f.manager, "Sample"));
  ASSERT_TRUE(popup);
  // The popup's light card is on top in the middle; the view around it is dimmed.
  const vengine::RectF card = popup->okButton->GetComponent<vengine::RectTransform>()->ScreenRect();
  // Pixel rows count downwards, so this point lies 0.6 button heights above the OK button, on bare
  // card rather than on the button or its label.
  const auto inside = PixelAt(f, {card.center().x, card.y - card.h * 0.6f});
  // 600 of a possible 765 is an average of 200 per channel; the dimmed view below must average
  // under 150.
  EXPECT_GT(inside[0] + inside[1] + inside[2], 600) << "light card";
  const auto size = f.ui.platform->drawableSize();
  // Near the left edge at half height, (57.6, 540) on the larger screen, so the card does not
  // cover it.
  const auto corner = PixelAt(f, {size.x * 0.03f, size.y * 0.5f});
  EXPECT_LT(corner[0] + corner[1] + corner[2], 450) << "dimmed view";
  Save(f, "popup");
}

TEST_P(ScreensTest, FailureDialog) {
  FormWorld f(GetParam().first, GetParam().second);
  ASSERT_TRUE(f.ui.platform);
  // The screen size doubles as the language switch: 1280 wide draws the Chinese texts, 1920 runs
  // without a localization component. Changing the sizes in the suite below can drop the Chinese
  // picture.
  const bool chinese = GetParam().first == 1280;
  vengine::LocalizationComponent* texts = nullptr;
  if (chinese) {
    texts = f.root->AddComponent<vengine::LocalizationComponent>();
    texts->LoadLanguageFromString("zh", R"({"UI/FailureDialog/Title": "出错了",
      "UI/FailureDialog/Body": "部分游戏内容无法加载。\n请重试；如果问题仍然存在，请重新安装游戏。",
      "UI/Common/Retry": "重试", "UI/Common/Quit": "退出"})");
    texts->SetLanguage("zh");
    // Published before the dialog is created, with the language already loaded and selected.
    GameEntry::Localization = texts;
  }
  LoadingPage::Create(*f.ui.world);
  FailureDialog* dialog = FailureDialog::Create(*f.ui.world);
  // The failure record is static and outlives a test, so it is cleared both before the report and
  // at the end.
  StartupFailure::Clear();
  StartupFailure::Report("Assets/Project/DataTables/MapConfig.bytes", "row 3, column 'Distance': 'abc' is not a number");
  f.Frame(3);
  EXPECT_TRUE(dialog->IsShown());
  Save(f, chinese ? "failure-zh" : "failure");
  StartupFailure::Clear();
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScreensTest, ::testing::Values(std::pair{1920, 1080}, std::pair{1280, 720}));

TEST(FailureDialogTest, AppearsOnAFailedLoadAndRetriesOrQuits) {
  FormWorld f;
  ASSERT_TRUE(f.ui.platform);
  FailureDialog* dialog = FailureDialog::Create(*f.ui.world);
  int retries = 0;
  // The action is static too and captures a local by reference, so the default is put back at the
  // end of the test.
  FailureDialog::SetRetryAction([&] { ++retries; });
  StartupFailure::Clear();
  f.Frame();
  EXPECT_FALSE(dialog->IsShown());
  StartupFailure::Report("Assets/Project/Scenes/Game.scene", "not found");
  f.Frame(2);
  ASSERT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->detailText()->text, "Could not load 'Assets/Project/Scenes/Game.scene': not found");

  f.ui.Click(dialog->retryButton()->GetComponent<vengine::RectTransform>()->ScreenCenter());
  f.Frame();
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(dialog->IsShown());
  // The test's action only counts, so it is the dialog that clears the failure; a record left
  // standing would bring it up again.
  EXPECT_FALSE(StartupFailure::HasFailed());

  StartupFailure::Report("Assets/Project/Scenes/Game.scene", "still not found");
  f.Frame(2);
  ASSERT_TRUE(dialog->IsShown());
  f.ui.Click(dialog->quitButton()->GetComponent<vengine::RectTransform>()->ScreenCenter());
  EXPECT_TRUE(f.ui.world->quitRequested());
  StartupFailure::Clear();
  FailureDialog::SetRetryAction(&FailureDialog::RetryCurrentLoad);
}
