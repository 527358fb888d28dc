#include <gtest/gtest.h>

#include <cmath>

#include "UITestSupport.h"
#include "engine/render/PixelCanvas.h"
#include "engine/ui/CanvasGroup.h"

using namespace vengine;
using namespace vengine::test;

struct ScreenCase {
  int w, h;
  float scale;  // expected pixels per unit with match 0.5 from 1920x1080
};

class LayoutTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(LayoutTest, AnchorsPivotAndSizeMapToScreenPixels) {
  const ScreenCase sc = GetParam();
  UIWorld ui(sc.w, sc.h);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  // Top-right corner badge: anchors and pivot at (1, 1), 20 units in from both edges.
  SceneObject* badge = ui.Rect("Badge", canvas, {1, 1}, {-20, -20}, {200, 100});
  // Full-screen panel inset by 10 units.
  SceneObject* panel = ui.Rect("Panel", canvas, {0.5f, 0.5f}, {}, {});
  panel->GetComponent<RectTransform>()->SetStretch({10, 10, 10, 10});
  // Lower half of the badge.
  SceneObject* lower = ui.Rect("Lower", badge, {0, 0}, {}, {});
  auto* lrt = lower->GetComponent<RectTransform>();
  lrt->anchorMin = {0, 0};
  lrt->anchorMax = {1, 0.5f};
  lrt->sizeDelta = {0, 0};
  // Bottom-left button with its pivot at its own top-left.
  SceneObject* corner = ui.Rect("Corner", canvas, {0, 0}, {50, 300}, {120, 60});
  corner->GetComponent<RectTransform>()->pivot = {0, 1};

  ui.ui->Layout();
  const float s = sc.scale;
  const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
  EXPECT_NEAR(canvas->GetComponent<vengine::Canvas>()->scaleFactor(), s, 1e-3);
  ExpectRectNear(badge->GetComponent<RectTransform>()->ScreenRect(), {W - 220 * s, 20 * s, 200 * s, 100 * s});
  ExpectRectNear(panel->GetComponent<RectTransform>()->ScreenRect(), {10 * s, 10 * s, W - 20 * s, H - 20 * s});
  ExpectRectNear(lrt->ScreenRect(), {W - 220 * s, 70 * s, 200 * s, 50 * s});
  ExpectRectNear(corner->GetComponent<RectTransform>()->ScreenRect(), {50 * s, H - 300 * s, 120 * s, 60 * s});
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{1920, 1080, 1.0f}, ScreenCase{1280, 720, 2.0f / 3.0f},
                                           // A tall phone held sideways, and upright.
                                           ScreenCase{2340, 1080, std::sqrt(2340.0f / 1920.0f)},
                                           ScreenCase{1080, 2340, std::sqrt((1080.0f / 1920.0f) * (2340.0f / 1080.0f))}));

TEST(LayoutTest, ScaleAndRotationApplyAroundThePivot) {
  UIWorld ui(1920, 1080);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  SceneObject* box = ui.Rect("Box", canvas, {0.5f, 0.5f}, {0, 0}, {200, 100});
  box->transform().SetLocalScale({0.5f, 0.5f, 1});
  ui.ui->Layout();
  ExpectRectNear(box->GetComponent<RectTransform>()->ScreenRect(), {960 - 50, 540 - 25, 100, 50});
  box->transform().SetLocalScale({1, 1, 1});
  box->transform().SetLocalRotation(90);
  ui.ui->Layout();
  ExpectRectNear(box->GetComponent<RectTransform>()->ScreenRect(), {960 - 50, 540 - 100, 100, 200});
  auto* rt = box->GetComponent<RectTransform>();
  EXPECT_TRUE(rt->ContainsScreenPoint({960, 540 - 90}));
  EXPECT_FALSE(rt->ContainsScreenPoint({960 + 90, 540}));  // inside before the rotation
}

TEST(LayoutTest, MatchWidthOrHeightChoosesTheFittingAxis) {
  UIWorld ui(2340, 1080);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 1.0f;  // height decides: 1080 px tall is 1080 units
  ui.ui->Layout();
  EXPECT_NEAR(canvas->GetComponent<vengine::Canvas>()->scaleFactor(), 1.0f, 1e-4);
  EXPECT_NEAR(canvas->GetComponent<vengine::Canvas>()->canvasSize().x, 2340.0f, 1e-2);
  scaler->matchWidthOrHeight = 0.0f;
  ui.ui->Layout();
  EXPECT_NEAR(canvas->GetComponent<vengine::Canvas>()->scaleFactor(), 2340.0f / 1920.0f, 1e-4);
}

TEST(CanvasSortingTest, NestedOverrideCanvasesSortGloballyOthersStayInTheirParent) {
  UIWorld ui(1280, 720);
  ASSERT_TRUE(ui.platform);
  SceneObject* a = ui.Canvas("A", 0);
  SceneObject* d = ui.Canvas("D", 5);
  ui.Box("a1", a, {0.5f, 0.5f}, {}, {10, 10}, Color::White());
  SceneObject* b = ui.Canvas("B", 10, a, true);  // nested, overrides: above D
  ui.Box("b1", b, {0.5f, 0.5f}, {}, {10, 10}, Color::White());
  SceneObject* c = ui.Canvas("C", 99, a, false);  // nested, not overriding: stays in A's order
  ui.Box("c1", c, {0.5f, 0.5f}, {}, {10, 10}, Color::White());
  ui.Box("a2", a, {0.5f, 0.5f}, {}, {10, 10}, Color::White());
  ui.Box("d1", d, {0.5f, 0.5f}, {}, {10, 10}, Color::White());
  SceneObject* e = ui.Canvas("E", -1, d, true);  // nested in D but sorted below everything
  ui.Box("e1", e, {0.5f, 0.5f}, {}, {10, 10}, Color::White());
  ui.ui->Layout();
  std::vector<std::string> order;
  for (const auto& item : ui.ui->drawList()) order.push_back(item.graphic->sceneObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"e1", "a1", "c1", "a2", "d1", "b1"}));
  EXPECT_EQ(c->GetComponent<vengine::Canvas>()->effectiveSortingOrder(), 0);
  EXPECT_EQ(b->GetComponent<vengine::Canvas>()->effectiveSortingOrder(), 10);

  // Raising a root canvas moves all its content, nested non-overriding canvases included.
  a->GetComponent<vengine::Canvas>()->sortingOrder = 7;
  ui.ui->Layout();
  order.clear();
  for (const auto& item : ui.ui->drawList()) order.push_back(item.graphic->sceneObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"e1", "d1", "a1", "c1", "a2", "b1"}));
}

TEST(LayoutTest, AnUndrawnFrameLaysOutWhenItsRectanglesAreRead) {
  UIWorld ui(1280, 720);  // 2/3 pixel per unit
  ASSERT_TRUE(ui.platform);
  ui.world->RemoveSystem(ui.render.get());  // frames are not drawn, as headless
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  int clicks = 0;
  Button* button = ui.MakeButton("Play", canvas, {0, 0}, {300, 120}, &clicks);
  auto* rt = button->GetComponent<RectTransform>();
  auto frame = [&] {
    ui.platform->PumpEvents();
    ui.world->Tick(1.0f / 60.0f);
    ui.ui->DeferLayout();
  };
  frame();
  ExpectRectNear(rt->ScreenRect(), {540, 320, 200, 80});

  // Moved during a frame: read after it, it is at its new place, and a tap there through SDL's
  // queue presses it.
  rt->anchoredPosition = {600, 0};
  frame();
  const Vector2 at = rt->ScreenCenter();
  EXPECT_NEAR(at.x, 1040.0f, 0.5f);
  UIWorld::PushMouse(SDL_MOUSEBUTTONDOWN, at);
  UIWorld::PushMouse(SDL_MOUSEBUTTONUP, at);
  frame();
  EXPECT_EQ(clicks, 1);

  // Raycasts and the draw list answer for the frame that ended, not for an older layout.
  rt->anchoredPosition = {-600, 0};
  frame();
  const std::vector<RaycastResult> hits = ui.events->RaycastAll({240, 360});
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().object, &button->sceneObject());
  rt->sizeDelta = {30, 12};
  frame();
  ASSERT_EQ(ui.ui->drawList().size(), 1u);
  EXPECT_EQ(ui.ui->drawList()[0].graphic->drawIndex(), 0);
  EXPECT_NEAR(rt->ScreenRect().w, 20.0f, 0.01f);

  // A UI system that goes with its pass still pending leaves nothing behind for the next read.
  {
    UIWorld other(640, 360);
    ASSERT_TRUE(other.platform);
    other.Canvas("Other", 0);
    other.ui->DeferLayout();
  }
  rt->anchoredPosition = {0, 0};
  frame();
  EXPECT_NEAR(rt->ScreenCenter().x, 640.0f, 0.5f);
}

TEST(RaycastTest, HitsComeTopFirstAndCanvasGroupsGateThem) {
  UIWorld ui(1920, 1080);
  ASSERT_TRUE(ui.platform);
  SceneObject* low = ui.Canvas("Low", 0);
  SceneObject* high = ui.Canvas("High", 10);
  SceneObject* under = ui.Box("Under", low, {0.5f, 0.5f}, {}, {400, 400}, Color::White());
  SceneObject* child = ui.Box("Child", under, {0.5f, 0.5f}, {}, {100, 100}, Color::White());
  SceneObject* overlay = ui.Box("Overlay", high, {0.5f, 0.5f}, {}, {1920, 1080}, {0, 0, 0, 0.5f});
  auto names = [&](Vector2 p) {
    ui.ui->Layout();
    std::vector<std::string> out;
    for (const RaycastResult& r : ui.events->RaycastAll(p)) out.push_back(r.object->name());
    return out;
  };
  EXPECT_EQ(names({960, 540}), (std::vector<std::string>{"Overlay", "Child", "Under"}));
  EXPECT_EQ(names({960 + 150, 540}), (std::vector<std::string>{"Overlay", "Under"}));

  // A group that does not block lets the pointer through its subtree.
  auto* group = overlay->AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_EQ(names({960, 540}), (std::vector<std::string>{"Child", "Under"}));
  group->blocksRaycasts = true;
  group->alpha = 0.0f;  // invisible but still blocking, like a transparent input blocker
  EXPECT_EQ(names({960, 540}).front(), "Overlay");
  overlay->SetActive(false);
  child->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(names({960, 540}), (std::vector<std::string>{"Under"}));
  // A canvas without a raycaster receives no pointer input.
  low->GetComponent<UIRaycaster>()->SetEnabled(false);
  EXPECT_TRUE(names({960, 540}).empty());
}

TEST(TextTest, ChineseLabelDrawsPixels) {
  UIWorld ui(1280, 720);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  SceneObject* label = ui.Rect("Label", canvas, {0.5f, 0.5f}, {}, {600, 200});
  auto* text = label->AddComponent<Text>("你好");
  text->fontSize = 96;
  text->color = Color::White();
  ui.Frame();
  SurfacePtr px = ui.platform->renderer().ReadPixels();
  ASSERT_TRUE(px);
  const RectF r = label->GetComponent<RectTransform>()->ScreenRect();
  int lit = 0, outside = 0;
  const Rgba8 bg = ToRgba8(Color::Black());
  for (int y = 0; y < px->h; ++y) {
    for (int x = 0; x < px->w; ++x) {
      const auto* p = static_cast<const std::uint8_t*>(px->pixels) + y * px->pitch + x * 4;
      const bool on = p[0] > 128 && p[1] > 128 && p[2] > 128;
      if (!on) continue;
      if (r.Contains({static_cast<float>(x), static_cast<float>(y)})) ++lit; else ++outside;
    }
  }
  (void)bg;
  EXPECT_GT(lit, 500);
  EXPECT_EQ(outside, 0);
}

TEST(ImageTest, FillAmountGreyAndGroupAlphaShowInThePixels) {
  UIWorld ui(400, 200);
  ASSERT_TRUE(ui.platform);
  ui.platform->renderer().sprites().Define("test/red", {40, 40, [](PixelCanvas& c) { c.Clear(Hex(0xFF0000)); }, {}});
  SceneObject* canvas = ui.Canvas("Canvas", 0);
  canvas->GetComponent<CanvasScaler>()->uiScaleMode = ScaleMode::ConstantPixelSize;
  auto* bar = ui.Rect("Bar", canvas, {0, 0}, {0, 0}, {200, 100})->AddComponent<Image>("test/red");
  bar->rectTransform()->pivot = {0, 0};
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  auto* radial = ui.Rect("Radial", canvas, {0, 0}, {250, 50}, {100, 100})->AddComponent<Image>("test/red");
  radial->type = ImageType::Filled;
  radial->fillMethod = FillMethod::Radial360;
  radial->fillAmount = 0.25f;  // the top-right quarter, clockwise from the top
  // Nested groups multiply: 0.5 x 0.5 of a white square over black.
  SceneObject* outer = ui.Rect("Outer", canvas, {0, 0}, {350, 150}, {40, 40});
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject* inner = ui.Box("Inner", outer, {0.5f, 0.5f}, {}, {40, 40}, Color::White());
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  ui.Frame();
  SurfacePtr px = ui.platform->renderer().ReadPixels();
  auto at = [&](int x, int y) { return static_cast<const std::uint8_t*>(px->pixels) + y * px->pitch + x * 4; };
  EXPECT_GT(at(50, 150)[0], 200);   // left half of the bar
  EXPECT_LT(at(150, 150)[0], 10);   // right half not filled
  EXPECT_GT(at(325, 65)[0], 200);   // radial: top-right quarter
  EXPECT_LT(at(275, 135)[0], 10);   // radial: bottom-left quarter empty
  EXPECT_LT(at(275, 65)[0], 10);    // and the top-left one
  EXPECT_NEAR(at(370, 30)[0], 64, 6);  // white at a quarter alpha

  bar->fillAmount = 1.0f;
  bar->grey = true;
  ui.Frame();
  px = ui.platform->renderer().ReadPixels();
  const std::uint8_t* g = at(150, 150);
  EXPECT_NEAR(g[0], g[1], 3);  // grey: channels equal
  EXPECT_NEAR(g[1], g[2], 3);
  EXPECT_GT(g[0], 20);
}

TEST(LayoutTest, ChildrenOfACanvasWithoutARectangleKeepTheirAnchors) {
  UIWorld ui(1280, 720);
  ASSERT_TRUE(ui.platform);
  SceneObject* canvas = ui.world->CreateObject("Bare");
  canvas->AddComponent<vengine::Canvas>();
  canvas->AddComponent<CanvasScaler>();
  SceneObject* badge = ui.Rect("Badge", canvas, {1, 1}, {-20, -20}, {200, 100});
  ui.ui->Layout();
  ui.ui->Layout();  // twice: the layout must not rewrite the authored anchors
  const float s = 2.0f / 3.0f;
  ExpectRectNear(badge->GetComponent<RectTransform>()->ScreenRect(), {1280 - 220 * s, 20 * s, 200 * s, 100 * s});
  EXPECT_EQ(badge->GetComponent<RectTransform>()->anchorMin, Vector2(1, 1));
}

TEST(DrawListTest, GroupsOnAnOverridingCanvasApplyOnceAndItsGraphicsSortWithIt) {
  UIWorld ui(1920, 1080);
  ASSERT_TRUE(ui.platform);
  SceneObject* root = ui.Canvas("Root", 0);
  SceneObject* backdrop = ui.Box("Backdrop", root, {0.5f, 0.5f}, {}, {400, 400}, Color::White());
  auto* rootGroup = root->AddComponent<CanvasGroup>();
  rootGroup->alpha = 0.8f;
  // A popup on its own sorting order, faded by a group on the canvas object itself.
  SceneObject* popup = ui.Canvas("Popup", 5, root, true);
  auto* popupGroup = popup->AddComponent<CanvasGroup>();
  popupGroup->alpha = 0.5f;
  SceneObject* panel = ui.Box("Panel", popup, {0.5f, 0.5f}, {}, {200, 200}, Color::White());
  // A second image on one object: both draw, in component order.
  auto* badge = panel->AddComponent<Image>();
  SceneObject* later = ui.Box("Later", root, {0.5f, 0.5f}, {}, {100, 100}, Color::White());
  ui.ui->Layout();
  const auto& items = ui.ui->drawList();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(&items[0].graphic->sceneObject(), backdrop);
  EXPECT_EQ(&items[1].graphic->sceneObject(), later);
  EXPECT_EQ(items[2].graphic, panel->GetComponent<Image>());
  EXPECT_EQ(items[3].graphic, badge);
  EXPECT_FLOAT_EQ(items[0].alpha, 0.8f);
  EXPECT_FLOAT_EQ(items[2].alpha, 0.4f);  // 0.8 x 0.5, each group once
  EXPECT_FLOAT_EQ(items[3].alpha, 0.4f);
  EXPECT_EQ(items[2].sortingOrder, 5);
  // A group that ignores its parents starts again from 1.
  popupGroup->ignoreParentGroups = true;
  ui.ui->Layout();
  EXPECT_FLOAT_EQ(ui.ui->drawList()[2].alpha, 0.5f);
}
