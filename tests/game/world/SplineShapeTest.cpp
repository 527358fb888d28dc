/*
 * Checks the road's shape from its control points to the triangles drawn for it. A Spline is
 * sampled into a polyline; Ground sets the points of a segment's outline on a SplineShape, and
 * Bake turns them into the surface line, the fill and the grass band. The fill is checked by
 * comparing the area of its triangles with that of the outline, so gaps and overlaps both show.
 */
#include "game/world/SplineShape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Triangulate.h"
#include "game/world/Ground.h"

using namespace Velmora;
using vengine::Vector2;
using vengine::Vector3;

namespace {

// Adds up half the cross product of each triangle's sides, positive when it runs
// counter-clockwise: (0,0), (1,0), (0,1) gives 0.5. A clockwise triangle fails the test; the small
// tolerance lets slivers pass.
float Area(const std::vector<Vector2>& v, const std::vector<int>& idx) {
  float a = 0.0f;
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const Vector2 p = v[static_cast<std::size_t>(idx[i])], q = v[static_cast<std::size_t>(idx[i + 1])],
                  r = v[static_cast<std::size_t>(idx[i + 2])];
    const float cross = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    EXPECT_GE(cross, -1e-4f) << "triangle " << i / 3 << " is clockwise";
    a += cross * 0.5f;
  }
  return a;
}

}  // namespace

TEST(SplineTest, CurvedSpansPassThroughTheirPointsAndStraightSpansAreNotSubdivided) {
  Spline s;
  s.InsertPointAt(0, {0, 0, 0});
  s.InsertPointAt(1, {2, 1, 0});
  s.InsertPointAt(2, {4, 0, 0});
  s.SetTangentMode(0, TangentMode::Continuous);
  s.SetRightTangent(0, {0.5f, 0, 0});
  s.SetTangentMode(1, TangentMode::Continuous);
  s.SetLeftTangent(1, {-0.5f, 0, 0});
  s.SetRightTangent(1, {0.5f, 0, 0});
  std::vector<Vector2> out;
  s.SampleRange(0, 2, 4, out);
  // Span 0-1 curved (4 pieces), span 1-2 ends on a linear point but starts with a handle: curved.
  ASSERT_EQ(out.size(), 9u);
  // Each span adds 4 samples after the shared first one, so control points 0, 1 and 2 land at
  // indices 0, 4 and 8.
  EXPECT_EQ(out[0], (Vector2{0, 0}));
  EXPECT_EQ(out[4], (Vector2{2, 1}));
  EXPECT_EQ(out[8], (Vector2{4, 0}));
  // Handles flatten the curve at the point: the samples next to the top are lower than it.
  EXPECT_LT(out[3].y, 1.0f);
  EXPECT_LT(out[5].y, 1.0f);

  Spline line;
  line.InsertPointAt(0, {0, 0, 0});
  line.InsertPointAt(1, {1, 1, 0});
  line.InsertPointAt(2, {3, 1, 0});
  std::vector<Vector2> straight;
  line.SampleRange(0, 2, 8, straight);
  EXPECT_EQ(straight.size(), 3u);
  EXPECT_EQ(line.SampleClosed(8).size(), 3u) << "the closing span is straight too, point 0 not repeated";
}

TEST(SplineShapeTest, BakesSurfaceFillAndGrassBandOfASegmentOutline) {
  vengine::World world;
  vengine::SceneObject* o = world.CreateObject("Seg");
  auto* shape = o->AddComponent<SplineShape>();
  auto* g = o->AddComponent<Ground>();
  g->Setup(shape, nullptr, nullptr);
  std::vector<Vector3> pts;
  for (int i = 0; i < 10; ++i) pts.push_back({2.0f * i, std::sin(0.7f * i) * 2.0f, 0});
  g->SetPoints(pts, 0.5f);
  const GroundGeometry& geo = shape->Bake();

  EXPECT_EQ(g->SurfacePointCount(), 10);
  EXPECT_EQ(geo.surface.front(), pts.front().XY());
  EXPECT_EQ(geo.surface.back(), pts.back().XY());
  // Strictly rising x means one surface height per column, which the band's vertical drop relies
  // on.
  for (std::size_t i = 1; i < geo.surface.size(); ++i) EXPECT_GT(geo.surface[i].x, geo.surface[i - 1].x);

  // The fill covers exactly the closed outline's area.
  const float outlineArea = vengine::SignedArea2(geo.outline) * 0.5f;
  EXPECT_NEAR(std::fabs(outlineArea), Area(geo.fillVertices, geo.fillIndices), 0.05f);
  // The road is 18 units long, so the fill must reach down nearly 30 units on average.
  EXPECT_GT(std::fabs(outlineArea), 30.0f * 18.0f * 0.9f);

  ASSERT_EQ(geo.edgeVertices.size(), 2 * geo.surface.size());
  for (std::size_t i = 0; i < geo.surface.size(); ++i) {
    EXPECT_EQ(geo.edgeVertices[2 * i], geo.surface[i]);
    // Straight below the surface (never folding at a crest), edgeHeight thick across the slope.
    const Vector2 below = geo.edgeVertices[2 * i + 1];
    EXPECT_EQ(below.x, geo.surface[i].x);
    // The slope is taken between the two neighbours, or from the point itself at either end. Its x
    // part is the cosine of the slope, so at 45 degrees the drop must be about 1.41 times
    // edgeHeight.
    const Vector2 d = (geo.surface[std::min(i + 1, geo.surface.size() - 1)] - geo.surface[i > 0 ? i - 1 : 0]).Normalized();
    EXPECT_NEAR((geo.surface[i].y - below.y) * d.x, shape->edgeHeight(), 1e-4f);
  }
  // Two triangles, six indices, for each span between neighbouring surface points.
  EXPECT_EQ(geo.edgeIndices.size(), 6 * (geo.surface.size() - 1));
}

TEST(SplineShapeTest, FillFallsBackToEarClippingForOutlinesThatAreNotASurfaceOverABottom) {
  // An overhang: the surface runs back to the left before closing.
  const std::vector<Vector2> outline{{0, 0}, {4, 0}, {4, 3}, {2, 1}, {0, 3}};
  std::vector<Vector2> v;
  std::vector<int> idx;
  BuildFill(outline, 2, v, idx);
  // Five corners give 5 - 2 = 3 triangles.
  EXPECT_EQ(idx.size(), 9u);
  // SignedArea2 is twice the area: 16 for this outline, so the triangles must add up to 8.
  EXPECT_NEAR(Area(v, idx), std::fabs(vengine::SignedArea2(outline)) * 0.5f, 1e-4f);
  EXPECT_TRUE(vengine::TriangulatePolygon({{0, 0}, {1, 1}, {2, 2}}).empty()) << "no area, no triangles";
}
