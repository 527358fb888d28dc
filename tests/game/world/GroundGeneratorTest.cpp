/*
 * Checks two ways of filling the spline of a SplineShape on the same object: one draws a whole
 * outline from the object's position, the other builds a tile that continues from a previous tile.
 * Both outlines end with two extra points that close the shape below the surface, so surface
 * indices stop two short of the point count.
 */
#include "game/world/GroundGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/world/GroundTile.h"
#include "game/world/SplineShape.h"
#include "support/ScratchDir.h"

using namespace Velmora;
using vengine::Vector2;
using vengine::Vector3;

TEST(GroundGeneratorTest, DrawsTheOutlineFromTheObjectAndClosesItBelow) {
  vengine::World world;
  vengine::SceneObject* o = world.CreateObject("Ground_7");
  o->transform().SetPosition(Vector2{10, 5});
  auto* shape = o->AddComponent<SplineShape>();
  auto* gen = o->AddComponent<GroundGenerator>();
  ASSERT_TRUE(gen->Regenerate());
  const Spline& s = shape->spline();
  ASSERT_EQ(s.GetPointCount(), 52);
  // The object's position enters the points themselves: y is 5 + 2 = 7, and x runs from 10 to 10 +
  // 2 × 49 = 108.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(s.GetPosition(i), (Vector3{10.0f + 2.0f * i, 7.0f, 0})) << "flat at +yMultiplier";
  EXPECT_EQ(s.GetTangentMode(0), TangentMode::Linear);
  EXPECT_EQ(s.GetTangentMode(49), TangentMode::Linear);
  EXPECT_EQ(s.GetTangentMode(10), TangentMode::Continuous);
  EXPECT_EQ(s.GetLeftTangent(10), (Vector3{-1, 0, 0}));
  EXPECT_EQ(s.GetPosition(50), (Vector3{108, -5, 0}));
  EXPECT_EQ(s.GetPosition(51), (Vector3{10, -5, 0}));

  gen->isUsedNoise = true;
  gen->_funcType = FuncType::TrigonometricFunctions;
  gen->D = gen->E = 1.0f;
  // For index 3 this is sin(7) + 6; the sine argument and the slope both use the factor 2.
  EXPECT_FLOAT_EQ(gen->GetY(3), std::sin(2.0f * 3 * 1 + 1) + 2.0f * 3);
  gen->_funcType = FuncType::PerlinNoise;
  EXPECT_FLOAT_EQ(gen->GetY(0), 0.0f) << "Perlin noise is 0 on lattice points";
  EXPECT_NE(gen->GetY(1), gen->GetY(3));

  // A lock file named after the object keeps the outline.
  const vengine::test::ScratchDir scratch("velmora_groundgen_lock");
  const std::filesystem::path dir = scratch.Path();
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Ground_7.txt") << "locked";
  gen->SetDataFolder(dir.string());
  // A copy, because s refers to the live spline and would show any change on both sides of the
  // comparison.
  const Vector3 before = s.GetPosition(5);
  EXPECT_FALSE(gen->Regenerate());
  EXPECT_EQ(s.GetPosition(5), before);
  std::filesystem::remove_all(dir);
}

TEST(GroundTileTest, ContinuesFromThePreviousTilesEnd) {
  vengine::World world;
  vengine::SceneObject* a = world.CreateObject("A");
  a->AddComponent<SplineShape>();
  auto* ta = a->AddComponent<GroundTile>();
  // Six surface points plus two closing ones make the 8 expected below.
  ta->SetRandomInt([](int, int) { return 6; });
  ASSERT_TRUE(ta->Rebuild());
  EXPECT_EQ(a->GetComponent<SplineShape>()->spline().GetPointCount(), 8);

  vengine::SceneObject* b = world.CreateObject("B");
  b->transform().SetPosition(Vector2{18, 0});
  b->AddComponent<SplineShape>();
  auto* tb = b->AddComponent<GroundTile>();
  // The previous tile has already been rebuilt, so its end exists when this tile continues from
  // it.
  tb->Prev = ta;
  // A count other than the first tile's shows that the two outlines are sized independently.
  tb->SetRandomInt([](int, int) { return 14; });
  ASSERT_TRUE(tb->Rebuild());
  const Spline& sa = a->GetComponent<SplineShape>()->spline();
  const Spline& sb = b->GetComponent<SplineShape>()->spline();
  ASSERT_EQ(sb.GetPointCount(), 16);
  // Counting back 3 skips the two closing points and lands on the last surface point. Both points
  // are converted to world space because each spline is local to its own object.
  const Vector2 endA = a->transform().TransformPoint(sa.GetPosition(sa.GetPointCount() - 3).XY());
  const Vector2 startB = b->transform().TransformPoint(sb.GetPosition(0).XY());
  EXPECT_NEAR(startB.y, endA.y, 1e-5f);
  // With 14 surface points at 0 to 13, index 14 is the first closing point, at a local depth of
  // -10.
  EXPECT_EQ(sb.GetPosition(14).y, -10.0f);
}
