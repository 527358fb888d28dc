// Builds a sample screen in the game's style (panels, buttons, icons, English and Chinese
// text) and saves it at three resolutions as velmora-ui-demo-<w>x<h>.png, kept for review in
// $VELMORA_TEST_PICTURES when that is set.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "UITestSupport.h"
#include "support/ScratchDir.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"

using namespace vengine;
using namespace vengine::test;

namespace {

// The parts of the built screen handed back to the caller. The pointers own nothing and are good
// only while the world that holds the screen lives.
struct DemoScreen {
  Button* start = nullptr;
  Text* chinese = nullptr;
};

// Places everything under one canvas by anchor and offset. Offsets grow to the right and upwards,
// so items anchored at the top or right edge use negative values to move inwards, and those at the
// bottom use positive ones.
DemoScreen BuildDemo(World& world) {
  DemoScreen d;
  SceneObject* canvas = UIFactory::CreateCanvas(world, "MainCanvas", 0);
  // Backdrop: sky stretched over the screen, hills along the bottom.
  auto* sky = UIFactory::CreateImage(canvas, "Sky", "ui/sky", {0.5f, 0.5f}, {}, {});
  sky->rectTransform()->SetStretch();
  sky->raycastTarget = false;
  auto* hills = UIFactory::CreateImage(canvas, "Hills", "ui/hills", {0.5f, 0}, {}, {});
  auto* hrt = hills->rectTransform();
  // The hills take their size from the anchors alone: full width and the lower 55 % of the height,
  // which is 594 pixels on a screen 1080 high. A non-zero sizeDelta would be added on top of that.
  hrt->anchorMin = {0, 0};
  hrt->anchorMax = {1, 0.55f};
  hrt->pivot = {0.5f, 0};
  hrt->sizeDelta = {0, 0};
  hills->raycastTarget = false;

  // Top bar: currencies left, pause and settings right.
  UIFactory::CreateCounter(canvas, "Gold", "icon/coin", "12,580", {0, 1}, {60, -36}, 320);
  UIFactory::CreateCounter(canvas, "Gems", "icon/gem", "86", {0, 1}, {60, -128}, 240);
  UIFactory::CreateIconButton(canvas, "Settings", "icon/settings", ButtonColor::Blue, {1, 1}, {-36, -26}, 116);
  // The offsets differ by 140 and the buttons are 116 wide, which leaves a gap of 24; a larger
  // button size needs a larger step.
  UIFactory::CreateIconButton(canvas, "Pause", "icon/pause", ButtonColor::Orange, {1, 1}, {-176, -26}, 116);

  // Title.
  UIFactory::CreateText(canvas, "Title", "VELMORA DRIVE", 112, {0.5f, 1}, {0, -40}, {1200, 140}, TextLook::Title);
  d.chinese = UIFactory::CreateText(canvas, "Subtitle", "山地越野 · 极限驾驶", 56, {0.5f, 1}, {0, -172}, {1000, 80}, TextLook::Gold);

  // Garage card on the left.
  SceneObject* garage = UIFactory::CreatePanel(canvas, "Garage", {0, 0.5f}, {70, 10}, {560, 480});
  UIFactory::CreateImage(garage, "Crown", "icon/crown", {0, 1}, {26, -22}, {88, 88})->raycastTarget = false;
  UIFactory::CreateText(garage, "Header", "GARAGE  车库", 50, {0.5f, 1}, {40, -36}, {440, 70}, TextLook::Title);
  const char* parts[] = {"Engine  发动机", "Suspension  悬挂", "Tires  轮胎", "Fuel  油箱"};
  const float levels[] = {0.7f, 0.45f, 0.9f, 0.25f};
  for (int i = 0; i < 4; ++i) {
    // The rows come out at -150, -222, -294 and -366, all inside the card's height of 480. A fifth
    // row at -438 would run into the toggle at the bottom.
    const float y = -150.0f - 72.0f * i;
    Text* name = UIFactory::CreateText(garage, "Part", parts[i], 32, {0, 1}, {36, y}, {270, 50}, TextLook::Body);
    // With the pivot at the middle of the left edge, y means the centre line of the row. The label
    // is 50 high and the track 32, and they line up only because both use this pivot and the same
    // y.
    name->rectTransform()->pivot = {0, 0.5f};
    name->alignment = TextAnchor::MiddleLeft;
    name->bold = true;
    auto* track = UIFactory::CreateImage(garage, "Track", "ui/pill_dark", {0, 1}, {304, y}, {220, 32});
    track->type = ImageType::Sliced;
    track->pixelsPerUnitMultiplier = 2;
    track->rectTransform()->pivot = {0, 0.5f};
    auto* fill = UIFactory::CreateImage(&track->sceneObject(), "Fill", "ui/pill", {0.5f, 0.5f}, {}, {});
    // An inset of 5 on each side leaves 210 x 22 of the 220 x 32 track, so its dark rim stays
    // visible around the fill.
    fill->rectTransform()->SetStretch({5, 5, 5, 5});
    fill->type = ImageType::Filled;
    // The rectangle keeps its full width and only the drawn share changes: 0.7 shows 147 of the
    // 210 units.
    fill->fillAmount = levels[i];
    // The warning colour follows the row index and not the level, so reordering the rows or
    // changing the levels means changing this too.
    fill->color = i == 3 ? Hex(0xFF8A3D) : Hex(0x5BD33F);
  }
  UIFactory::CreateToggle(garage, "Sound", "Sound  音效", {0, 0}, {36, 28}, 320)->SetIsOnWithoutNotify(true);

  // Map card on the right, dark.
  SceneObject* map = UIFactory::CreatePanel(canvas, "MapCard", {1, 0.5f}, {-70, 10}, {560, 480}, true);
  UIFactory::CreateText(map, "MapName", "Green Hills  青山", 50, {0.5f, 1}, {0, -36}, {500, 70}, TextLook::Title);
  UIFactory::CreateImage(map, "Flag", "icon/flag", {0, 1}, {36, -130}, {120, 120})->raycastTarget = false;
  Text* best = UIFactory::CreateText(map, "Best", "BEST 1,234 m", 48, {0, 1}, {170, -140}, {360, 60}, TextLook::Gold);
  best->alignment = TextAnchor::MiddleLeft;
  best->bestFit = true;
  Text* bestZh = UIFactory::CreateText(map, "BestZh", "最佳纪录 1234 米", 34, {0, 1}, {170, -200}, {360, 50}, TextLook::Label);
  bestZh->alignment = TextAnchor::MiddleLeft;
  Text* desc = UIFactory::CreateText(map, "Desc", "Rolling hills, soft grass and a long bridge over the lake.", 28, {0.5f, 1},
                                     {0, -266}, {500, 70}, TextLook::Body);
  desc->color = Hex(0xD6E2F5);
  UIFactory::CreateButton(map, "MapButton", "MAP  地图", ButtonColor::Blue, {0.5f, 0}, {0, 34}, {380, 110}, "icon/map", 44);
  // A popup-style close button on the card's corner.
  UIFactory::CreateIconButton(map, "Close", "icon/close", ButtonColor::Orange, {1, 1}, {24, 24}, 88);

  // Bottom row of actions.
  d.start = UIFactory::CreateButton(canvas, "Start", "START", ButtonColor::Green, {0.5f, 0}, {0, 150}, {460, 170}, "icon/play", 72);
  // The side buttons mirror each other at 500 from the middle. They are 380 wide and the start
  // button 460, so 80 units stay free between them.
  UIFactory::CreateButton(canvas, "Upgrade", "UPGRADE 升级", ButtonColor::Orange, {0.5f, 0}, {-500, 130}, {380, 116}, "icon/coin", 40);
  UIFactory::CreateButton(canvas, "Free", "FREE 免费", ButtonColor::Blue, {0.5f, 0}, {500, 130}, {380, 116}, "icon/video", 40);
  Button* locked = UIFactory::CreateButton(canvas, "Locked", "LOCKED", ButtonColor::Grey, {0.5f, 0.5f}, {0, 40}, {300, 100}, "icon/lock", 36);
  locked->SetInteractable(false);

  // The icon set along the bottom edge.
  SceneObject* strip = UIFactory::CreatePanel(canvas, "Icons", {0.5f, 0}, {0, 24}, {1060, 84}, true);
  const char* icons[] = {"icon/coin", "icon/gem",  "icon/fuel",  "icon/pause", "icon/settings", "icon/map",
                         "icon/lock", "icon/crown", "icon/flag", "icon/close", "icon/play",     "icon/video"};
  // Icons 72 wide at steps of 87 leave 15 between them, and the last one is placed at 14 + 957 =
  // 971 in a strip of 1060. The bound must match the length of the list above.
  for (int i = 0; i < 12; ++i) {
    auto* icon = UIFactory::CreateImage(strip, "I", icons[i], {0, 0.5f}, {14.0f + 87.0f * i, 0}, {72, 72});
    icon->raycastTarget = false;
  }
  return d;
}

}  // namespace

// The parameter is the screen's width and height in pixels; the test runs once for each pair
// listed at the end.
class DemoScreenTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DemoScreenTest, SampleScreenRendersAndIsSaved) {
  const auto [w, h] = GetParam();
  UIWorld ui(w, h);
  ASSERT_TRUE(ui.platform);
  UIStyle::RegisterSprites(ui.platform->renderer().sprites());
  DemoScreen d = BuildDemo(*ui.world);
  int clicks = 0;
  d.start->onClick.AddListener([&] { ++clicks; });
  ui.Frame();
  ui.Frame();
  const ScratchDir scratch("velmora-ui-demo");
  const std::string path =
      (PictureDir(scratch) / ("velmora-ui-demo-" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
  // The folder may be one that is kept between runs, and an old picture there could satisfy the
  // size check below even if nothing was written.
  std::filesystem::remove(path);
  ASSERT_TRUE(ui.platform->SaveScreenshot(path));
  // A low bar that a blank or nearly empty picture should not reach, since flat areas compress to
  // very little in a PNG.
  EXPECT_GT(std::filesystem::file_size(path), 10000u);

  // The start button is green where its face is, and clicking it there works.
  SurfacePtr px = ui.platform->renderer().ReadPixels();
  const RectF r = d.start->GetComponent<RectTransform>()->ScreenRect();
  // 90 % across at half height lies to the right of the icon and the label, so the sample hits the
  // plain face.
  const Vector2 face{r.x + r.w * 0.9f, r.y + r.h * 0.5f};
  // Rows are pitch bytes apart, which may be more than width times 4, so the row offset must use
  // the pitch. The casts drop the fraction to land on a whole pixel.
  const auto* p = static_cast<const std::uint8_t*>(px->pixels) + static_cast<int>(face.y) * px->pitch + static_cast<int>(face.x) * 4;
  EXPECT_GT(p[1], p[0] + 40) << "green face";
  // Green is compared with both neighbouring bytes by the same margin, so the check holds whether
  // red or blue comes first.
  EXPECT_GT(p[1], p[2] + 40) << "green face";
  ui.Click(d.start->GetComponent<RectTransform>()->ScreenCenter());
  EXPECT_EQ(clicks, 1);
  // Every sprite the style defines can be built.
  EXPECT_EQ(ui.platform->renderer().sprites().BuildAll(), 0);
  // Run after BuildAll, when each name must account for at least one texture; a sprite may take
  // more than one.
  EXPECT_GE(ui.platform->renderer().sprites().builtTextureCount(), static_cast<int>(ui.platform->renderer().sprites().Names().size()));
  // Adding a sprite to the style or removing one means updating this number and the breakdown
  // beside it.
  EXPECT_EQ(ui.platform->renderer().sprites().Names().size(), 42u);  // 19 parts, 12 icons, 9 part icons, minus and plus
}

// The first two share the 16:9 shape and differ only in scale; the third is about 2.17:1 and tests
// how the anchored parts spread over a wider screen.
INSTANTIATE_TEST_SUITE_P(Resolutions, DemoScreenTest, ::testing::Values(std::pair{1920, 1080}, std::pair{1280, 720},
                                                                       std::pair{2340, 1080}));  // a tall phone
