// Fitting a picture into a box, Bézier points and the text gradient.

#include <gtest/gtest.h>

#include <vector>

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

TEST(GradientTest, ColoursVerticesByHeightFromBottomToTop) {
  Gradient g;
  g.topColor = {1, 0, 0, 1};
  g.bottomColor = {0, 0, 1, 1};
  std::vector<vengine::Vertex> v(3);
  v[0].position = {0, 10};
  v[1].position = {5, 20};
  v[2].position = {9, 30};
  g.ModifyMesh(v);
  EXPECT_EQ(v[0].color, g.bottomColor);
  EXPECT_EQ(v[2].color, g.topColor);
  EXPECT_FLOAT_EQ(v[1].color.r, 0.5f);
  EXPECT_FLOAT_EQ(v[1].color.b, 0.5f);
}
