// Fitting a picture into a box, Bézier points and the drawn text gradient.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderTestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "game/ui/widgets/Gradient.h"
#include "game/ui/widgets/UIUtil.h"

using namespace Velmora;
using vengine::Vector3;

TEST(UIUtilTest, FixedScaleFitsTheBoxAndTouchesIt) {
  struct Case { float w, h, maxW, maxH, f; };
  const Case cases[] = {
      {200, 100, 100, 100, 0.5f},  // wider than the box
      {50, 20, 100, 100, 2.0f},    // smaller: grows until the first side touches (50 x 2 = 100)
      {100, 50, 100, 100, 1.0f},   // a side exactly on its bound
      {400, 300, 200, 200, 0.5f},  // both over, width dominates
      {300, 400, 200, 200, 0.5f},  // both over, height dominates
      {100, 300, 200, 200, 200.0f / 300},
      {300, 100, 200, 200, 200.0f / 300},
      {20, 50, 100, 100, 2.0f},
  };
  for (const Case& c : cases) {
    const Vector3 s = UIUtil::GetFixedScale(c.w, c.h, c.maxW, c.maxH);
    EXPECT_FLOAT_EQ(s.x, c.f) << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH;
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
  }
}

TEST(UIUtilTest, FixedMaxScaleUsesTheLargerBoundAndTheLargerSide) {
  struct Case { float w, h, maxW, maxH, f; };
  const Case cases[] = {
      {50, 20, 100, 80, 2.0f},     // B = 100, both below: B / M
      {300, 200, 100, 150, 0.5f},  // B = 150, both above: 150 / 300
      {300, 100, 200, 100, 200.0f / 300},  // w above, h below: B / w
      {100, 300, 200, 100, 200.0f / 300},  // h above, w below: B / h
      {200, 50, 200, 100, 1.0f},   // a side exactly on B
  };
  for (const Case& c : cases) {
    const Vector3 s = UIUtil::GetFixedMaxScale(c.w, c.h, c.maxW, c.maxH);
    EXPECT_FLOAT_EQ(s.x, c.f) << c.w << "x" << c.h << " bound " << c.maxW << "x" << c.maxH;
    EXPECT_EQ(s.x, s.z);
  }
}

TEST(UIUtilTest, BezierPointsAndTheControlPointBetweenTheEnds) {
  const Vector3 a{0, 0, 0}, c{2, 4, 0}, b{4, 0, 0};
  EXPECT_EQ(UIUtil::Bezier(a, c, b, 0.0f), a);
  EXPECT_EQ(UIUtil::Bezier(a, c, b, 1.0f), b);
  const Vector3 mid = UIUtil::Bezier(a, c, b, 0.5f);
  EXPECT_FLOAT_EQ(mid.x, 2.0f);
  EXPECT_FLOAT_EQ(mid.y, 2.0f);  // 2 x 0.25 x 4
  const Vector3 quarter = UIUtil::GetBetweenPoint({1, 1, 0}, {5, 1, 0}, 0.25f);
  EXPECT_FLOAT_EQ(quarter.x, 2.0f);
  EXPECT_FLOAT_EQ(quarter.y, 1.0f);
  // Control point = GetBetweenPoint(start, end, 0.5) scaled by r = (1, 3, 1): (2, 3, 0).
  const Vector3 lifted = UIUtil::Bezier({0, 1, 0}, {4, 1, 0}, 0.5f, 0.5f, {1, 3, 1});
  EXPECT_FLOAT_EQ(lifted.x, 2.0f);
  EXPECT_FLOAT_EQ(lifted.y, 0.25f * 1 + 0.5f * 3 + 0.25f * 1);
}

TEST(GradientTest, TheDrawnTextRunsFromTopColourToBottomColour) {
  vengine::test::UIWorld ui(640, 360);
  ASSERT_TRUE(ui.platform);
  vengine::SceneObject* canvas = ui.Canvas("Canvas", 0);
  vengine::SceneObject* label = ui.Rect("Label", canvas, {0.5f, 0.5f}, {}, {600, 300});
  auto* text = label->AddComponent<vengine::Text>("HH");
  text->fontSize = 300;  // reference pixels: about 100 on this 640 x 360 screen
  text->color = vengine::Color::White();
  auto* gradient = label->AddComponent<Gradient>();
  gradient->topColor = {1, 0, 0, 1};
  gradient->bottomColor = {0, 0, 1, 1};
  ui.Frame();
  vengine::SurfacePtr px = ui.platform->renderer().ReadPixels();
  ASSERT_TRUE(px);
  // Lit pixels of the upper rows lean red, those of the lower rows blue.
  int top = -1, bottom = -1;
  for (int y = 0; y < px->h; ++y) {
    for (int x = 0; x < px->w; ++x) {
      const vengine::Rgba8 p = vengine::test::PixelAt(px.get(), x, y);
      if (p.r + p.b < 120) continue;
      if (top < 0) top = y;
      bottom = y;
    }
  }
  ASSERT_GT(bottom - top, 40) << "the text drew";
  auto rowTint = [&](int y) {
    long red = 0, blue = 0;
    for (int x = 0; x < px->w; ++x) {
      const vengine::Rgba8 p = vengine::test::PixelAt(px.get(), x, y);
      red += p.r;
      blue += p.b;
    }
    return std::pair{red, blue};
  };
  const auto [redHigh, blueHigh] = rowTint(top + (bottom - top) / 8);
  const auto [redLow, blueLow] = rowTint(bottom - (bottom - top) / 8);
  EXPECT_GT(redHigh, 2 * blueHigh);
  EXPECT_GT(blueLow, 2 * redLow);

  gradient->SetEnabled(false);
  ui.Frame();
  px = ui.platform->renderer().ReadPixels();
  long lit = 0;
  for (int x = 0; x < px->w; ++x) {
    const vengine::Rgba8 p = vengine::test::PixelAt(px.get(), x, top + (bottom - top) / 8);
    if (p.r > 200 && p.g > 200 && p.b > 200) ++lit;
  }
  EXPECT_GT(lit, 10) << "switched off, the text is its own colour again";
}
