/*
 * Drops, launches and rolls bodies on chain colliders and checks where they end up. The fixture
 * tests cover the two kinds of chain: an open road that is solid from one side, and a closed loop
 * that blocks from outside. The seam test builds its own world twice, once from chains that know
 * their neighbours' points and once from plain edges, and compares the largest vertical speed at
 * the join.
 */
#include "engine/physics/ChainCollider2D.h"

#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/EdgeCollider2D.h"

using namespace vengine;
using vengine::testing::PhysicsFixture;

namespace {

class ChainCollider2DTest : public PhysicsFixture {};

}  // namespace

// The road lies at y = 0, so a box at rest has its centre half its height above it, at 0.5.
TEST_F(ChainCollider2DTest, RoadGivenLeftToRightCarriesABodyDroppedOntoIt) {
  Road({-10, 0}, {10, 0});
  Rigidbody2D* box = Box({0, 2});
  Step(150);
  EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(box->velocity().y, 0.0f, 0.05f);
}

// The same left-to-right road is open from below: a box launched upwards at 12 passes the line
// instead of stopping under it.
TEST_F(ChainCollider2DTest, RoadLetsABodyThroughFromBelow) {
  Road({-10, 0}, {10, 0});
  Rigidbody2D* box = Box({0, -2});
  box->SetVelocity({0, 12});
  Step(20);
  EXPECT_GT(box->position().y, 1.0f);
}

TEST_F(ChainCollider2DTest, LoopBlocksFromOutsideWhateverItsWinding) {
  for (bool clockwise : {false, true}) {
    // The two loops stand 20 units apart, so both windings are tried in one world without touching
    // each other.
    SceneObject* o = Object(clockwise ? "cw" : "ccw", {clockwise ? 20.0f : 0.0f, 0});
    std::vector<Vector2> square{{-3, -1}, {3, -1}, {3, 0}, {-3, 0}};
    if (clockwise) std::reverse(square.begin(), square.end());
    o->AddComponent<ChainCollider2D>()->SetPoints(square, true);
    Box({clockwise ? 20.0f : 0.0f, 2}, {1, 1}, clockwise ? "cwBox" : "ccwBox");
  }
  Step(150);
  EXPECT_NEAR(world.Find("ccwBox")->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(world.Find("cwBox")->transform().position().y, 0.5f, 0.03f);
}

namespace {

// Two road pieces meeting at x = 0; a wheel rolls and a box slides across at 12 m/s. Returns
// the largest vertical speed of either while over the seam.
float SeamKick(bool chainsWithGhosts) {
  World world;
  PhysicsWorld physics(world);
  auto piece = [&](std::vector<Vector2> pts, std::optional<Vector2> before, std::optional<Vector2> after) {
    SceneObject* o = world.CreateObject("Road");
    if (chainsWithGhosts) {
      auto* c = o->AddComponent<ChainCollider2D>();
      c->SetPoints(std::move(pts));
      c->SetAdjacent(before, after);
    } else {
      o->AddComponent<EdgeCollider2D>()->SetPoints(std::move(pts));
    }
  };
  // The pieces share the point (0, 0). The first is told that the road goes on to (2, 0), the
  // second that it comes from (-15, 0), so contact at the join is solved as part of one flat line.
  // The outer ends have no neighbour.
  piece({{-30, 0}, {-15, 0}, {0, 0}}, std::nullopt, Vector2{2, 0});
  piece({{0, 0}, {2, 0}, {30, 0}}, Vector2{-15, 0}, std::nullopt);
  const auto slippery = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{0.0f, 0.0f});
  SceneObject* w = world.CreateObject("Wheel");
  w->transform().SetPosition(Vector2{-10, 0.5f});
  w->SetLayer(3);
  auto* wheel = w->AddComponent<Rigidbody2D>();
  w->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  SceneObject* s = world.CreateObject("Sled");
  s->transform().SetPosition(Vector2{-4, 0.25f});
  s->SetLayer(4);
  auto* sled = s->AddComponent<Rigidbody2D>();
  auto* box = s->AddComponent<BoxCollider2D>();
  box->SetSize({1.0f, 0.5f});
  box->SetSharedMaterial(slippery);
  // The sled starts ahead of the wheel on the same road, so their layers must not collide or a
  // bump between them would count as a kick.
  Physics2D::IgnoreLayerCollision(3, 4);
  // Lets both settle on the road first, so that landing is not measured.
  for (int i = 0; i < 5; ++i) world.Tick(0.02f);
  wheel->SetVelocity({12, 0});
  // Rolling without slipping needs -v / r = -12 / 0.5 = -24 radians per second, about -1375
  // degrees; negative turns clockwise, towards the right.
  wheel->SetAngularVelocity(-12.0f / 0.5f * Mathf::Rad2Deg);
  sled->SetVelocity({12, 0});
  float kick = 0.0f;
  for (int i = 0; i < 150; ++i) {
    world.Tick(0.02f);
    for (Rigidbody2D* rb : {wheel, sled}) {
      // Speeds count just around the seam, so leaving the road's far end at x = 30 has no effect
      // on the result.
      if (rb->position().x > -1.0f && rb->position().x < 3.0f) kick = std::max(kick, std::fabs(rb->velocity().y));
    }
  }
  // The collision matrix is shared by all worlds and would otherwise carry over into later tests.
  Physics2D::ResetCollisionMatrix();
  EXPECT_GT(wheel->position().x, 20.0f);
  EXPECT_GT(sled->position().x, 20.0f);
  return kick;
}

}  // namespace

TEST(ChainCollider2DSeamTest, ChainsWithGhostsGiveNoKickAtTheSeamWhereLooseEdgesDo) {
  EXPECT_LT(SeamKick(true), 0.02f);
  // The same seam made of two-sided edges without ghosts kicks the wheel: the rig can tell.
  EXPECT_GT(SeamKick(false), 0.2f);
}
