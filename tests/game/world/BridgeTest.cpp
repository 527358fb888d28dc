/*
 * Checks plank bridges, the water mesh and a sampled curve, each test in a world of its own or on
 * a plain mesh function. The bridge tests create a PhysicsWorld before any bridge, so that body
 * and joint counts reveal how the planks are linked and whether removal releases them. Expected
 * counts follow from the plank width or the tile count.
 */
#include "game/world/Bridge.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/BezierPath.h"
#include "game/world/BridgeController.h"
#include "game/world/Water.h"
#include "engine/render/MeshRenderer2D.h"

using namespace Velmora;
using vengine::Vector2;
using vengine::Vector3;

TEST(BridgeControllerTest, GapLengthsRunFromMinToMaxMinusOne) {
  vengine::World world;
  auto* c = world.CreateObject("Bridges")->AddComponent<BridgeController>();
  std::set<int> seen;
  // With eight equally likely lengths, the chance that 2000 draws miss one is negligible, so the
  // exact set can be checked without a fixed seed.
  for (int i = 0; i < 2000; ++i) seen.insert(c->GetBridgeLen());
  EXPECT_EQ(*seen.begin(), 8);
  EXPECT_EQ(*seen.rbegin(), 15);
  EXPECT_EQ(seen.size(), 8u);
  const int chosen = c->GetBridgeLen();
  EXPECT_EQ(c->bridgeLen(), chosen) << "the last choice is remembered";
}

TEST(BridgeControllerTest, BuildsPinnedPlankBridgesAndRemovesTheOldestFirst) {
  vengine::World world;
  vengine::PhysicsWorld physics(world);
  auto* c = world.CreateObject("Bridges")->AddComponent<BridgeController>();
  const float len = c->Generate(Vector3{10, 2, 0}, Vector3{20, 2, 0});
  EXPECT_FLOAT_EQ(len, 10.0f);
  ASSERT_EQ(c->bridges().size(), 1u);
  Bridge* b = c->bridges()[0].get();
  EXPECT_FLOAT_EQ(b->BlockWidth(), 1.48f);
  // 10 / 1.48 is about 6.76, rounded up to 7, so the planks together are slightly longer than the
  // gap.
  EXPECT_EQ(b->blockCount(), 7) << "a gap of 10 with planks 1.48 wide";
  EXPECT_EQ(physics.BodyCount(), 7);
  EXPECT_EQ(physics.JointCount(), 8) << "one pin, six links, the far pin";
  // The bridge object sits 0.43 of a plank width right of the left anchor: 10 + 0.6364 = 10.6364.
  EXPECT_NEAR(b->transform().position().x, 10.0f + 1.48f * 0.43f, 1e-5f);
  for (const auto& rb : b->blocks()) {
    EXPECT_EQ(rb->bodyType(), vengine::RigidbodyType2D::Dynamic);
    EXPECT_NEAR(rb->mass(), 2.0f, 1e-5f);
  }
  // The bridge sags but hangs on to both pins.
  for (int i = 0; i < 150; ++i) world.Tick(0.02f);
  // Index 3 is the centre of seven planks, with three on either side, so it shows the sag best
  // after three simulated seconds.
  const float middle = b->blocks()[3]->position().y;
  EXPECT_LT(middle, 2.0f);
  EXPECT_GT(middle, 0.0f);

  c->SetBridgeLenRange(8, 16);
  // The replacement ignores its bounds, which is why 3 comes back although the range just set
  // starts at 8.
  c->SetRandomInt([](int, int) { return 3; });
  EXPECT_EQ(c->GetBridgeLen(), 3);
  EXPECT_FLOAT_EQ(c->Generate(Vector3{30, 0, 0}), 3.0f);
  // 3 / 1.48 is about 2.03, so a third plank is needed. The count also tells this bridge from the
  // first one, which has seven.
  EXPECT_EQ(c->bridges()[1]->blockCount(), 3);
  c->DeleteBridge();
  // The counts are read after a tick, so the test doesn't depend on bodies vanishing inside
  // DeleteBridge itself.
  world.Tick(0.02f);
  ASSERT_EQ(c->bridges().size(), 1u);
  EXPECT_EQ(c->bridges()[0]->blockCount(), 3) << "the oldest went first";
  EXPECT_EQ(physics.BodyCount(), 3);
  c->DeleteBridge();
  c->DeleteBridge();  // none left: nothing happens
  world.Tick(0.02f);
  EXPECT_EQ(physics.BodyCount(), 0);
  EXPECT_EQ(physics.JointCount(), 0);
}

TEST(BridgeTest, OnePlankBridgeIsPinnedAtItsLeftAnchorOnly) {
  vengine::World world;
  vengine::PhysicsWorld physics(world);
  auto* b = world.CreateObject("Bridge")->AddComponent<Bridge>();
  // A length of 1 is below the plank width of 1.48 and rounds up to one plank. Longer bridges have
  // one joint more than planks; here the far pin is absent, leaving 1 instead of 2.
  b->Init(1.0f, Vector3{0, 0, 0});
  EXPECT_EQ(b->blockCount(), 1);
  EXPECT_EQ(physics.JointCount(), 1);
}

TEST(WaterTest, GridOfTilesWithBlocksPerTileAndTextureAcross) {
  // Tiles don't share vertices: 5 tiles give 5 × 4 = 20 vertices and 5 × 6 = 30 indices.
  const WaterMesh m = BuildWaterMesh(5, 1, 2.0f);
  EXPECT_EQ(m.vertices.size(), 20u);
  EXPECT_EQ(m.triangles.size(), 30u);
  // The bounds start reversed, so an empty uv list would leave them at 1 and 0 and fail the checks
  // below.
  float minU = 1, maxU = 0;
  for (Vector2 uv : m.uv) {
    minU = std::min(minU, uv.x);
    maxU = std::max(maxU, uv.x);
  }
  EXPECT_EQ(minU, 0.0f);
  EXPECT_EQ(maxU, 1.0f);
  // Tile (3, 0): block 12 .. 15 at (3,0), (3,1), (4,1), (4,0) × 2, triangles (12,13,14), (12,14,15).
  EXPECT_EQ(m.vertices[12], (Vector3{6, 0, 0}));
  EXPECT_EQ(m.vertices[13], (Vector3{6, 2, 0}));
  EXPECT_EQ(m.vertices[14], (Vector3{8, 2, 0}));
  EXPECT_EQ(m.vertices[15], (Vector3{8, 0, 0}));
  // Six indices per tile put those of tile 3 at 18 up to, but not including, 24.
  EXPECT_EQ(std::vector<int>(m.triangles.begin() + 18, m.triangles.begin() + 24), (std::vector<int>{12, 13, 14, 12, 14, 15}));
  // With two rows the block of tile (i, j) starts at 4 (i · height + j).
  const WaterMesh two = BuildWaterMesh(2, 2, 1.0f);
  EXPECT_EQ(two.vertices[4 * (1 * 2 + 0)], (Vector3{1, 0, 0}));
  // Tile (1, 1) starts at 4 × 3 = 12, and offset 2 is its upper right corner, vertex 14. That is
  // also the corner of the whole grid, hence (1, 1).
  EXPECT_EQ(two.uv[4 * (1 * 2 + 1) + 2], (Vector2{1, 1}));
}

TEST(WaterTest, StartsWithItsMaterialOnTheGroundLayer) {
  vengine::World world;
  auto* w = world.CreateObject("Water")->AddComponent<Water>();
  world.Tick(0.02f);
  EXPECT_EQ(w->mesh().vertices.size(), 20u);
  EXPECT_FLOAT_EQ(w->material().GetFloat("_Amplitude"), 0.3f);
  EXPECT_FLOAT_EQ(w->material().GetFloat("_Frequency"), 10.0f);
  EXPECT_FLOAT_EQ(w->material().GetFloat("_Speed"), 10.0f);
  auto* mesh = w->sceneObject().GetComponent<vengine::MeshRenderer2D>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->sortingLayer(), static_cast<int>(vengine::SortingLayer::Ground));
  EXPECT_EQ(mesh->orderInLayer(), 9);
  EXPECT_EQ(mesh->indices.size(), 30u);
}

TEST(BezierPathTest, SamplesPointCountPlusOnePointsFromStartToEnd) {
  vengine::World world;
  auto* path = world.CreateObject("Path")->AddComponent<BezierPath>();
  path->startPoint = world.CreateObject("A");
  path->middlePoint = world.CreateObject("B");
  path->endPoint = world.CreateObject("C");
  path->SetStartPos({0, 0, 0});
  path->middlePoint->transform().SetPosition(Vector3{2, 4, 0});
  path->endPoint->transform().SetPosition(Vector3{4, 0, 0});
  const auto pts = path->GetPath();
  ASSERT_EQ(pts.size(), 21u);
  EXPECT_EQ(pts.front(), (Vector3{0, 0, 0}));
  EXPECT_EQ(pts.back(), (Vector3{4, 0, 0}));
  // Sample 10 of 20 steps is t = 0.5: x = 0.25 × 0 + 0.5 × 2 + 0.25 × 4 = 2, and y = 0.5 × 4 = 2.
  // The curve is pulled towards the middle point but doesn't reach it.
  EXPECT_NEAR(pts[10].x, 2.0f, 1e-5f);
  EXPECT_NEAR(pts[10].y, 2.0f, 1e-5f);  // halfway: a quarter, a half and a quarter of the points
  path->endPoint = nullptr;
  EXPECT_TRUE(path->GetPath().empty());
}
