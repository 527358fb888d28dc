/*
 * Checks the ray, box, circle and point queries of Physics2D and its layer table against a small
 * scene: a flat road on y = 0 with a crate above it. Both are colliders without a rigidbody, and
 * the query tests read them without stepping the world. The layer mask decides which of the two a
 * query may return. Only the ignore test steps, dropping a ball and editing the layer matrix,
 * which is static state that the fixture's destructor resets.
 */
#include "engine/physics/Physics2D.h"

#include "PhysicsFixture.h"

using namespace vengine;
using vengine::testing::PhysicsFixture;

namespace {

class Physics2DTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    // The end at x = 10 gives the overlap test its miss at x = 20. The road also runs under x = 5,
    // where the ignore test drops its ball beside the crate.
    Road({-10, 0}, {10, 0});
    SceneObject* crate = Object("Crate", {0, 3}, "Player", Physics2D::kPlayerLayer);
    crate->AddComponent<BoxCollider2D>();  // static, spans y 2.5 .. 3.5
  }
};

}  // namespace

TEST_F(Physics2DTest, RaycastFindsTheClosestColliderInTheMask) {
  const std::uint32_t ground = Physics2D::GetMask({"Ground"});
  const std::uint32_t player = Physics2D::GetMask({"Player"});
  struct Case {
    std::uint32_t mask;
    bool hit;
    float y;
    const char* tag;
  } cases[] = {
      {Physics2D::kAllLayers, true, 3.5f, "Player"},
      {ground, true, 0.0f, "Ground"},
      {player, true, 3.5f, "Player"},
      {ground | player, true, 3.5f, "Player"},
      {Physics2D::GetMask({"UI"}), false, 0.0f, ""},
  };
  for (const Case& c : cases) {
    // The direction has length 1, so distance is 10 - y: 6.5 to the crate's top, 10 to the road.
    RaycastHit2D hit = Physics2D::Raycast({0, 10}, {0, -1}, 100.0f, c.mask);
    ASSERT_EQ(static_cast<bool>(hit), c.hit) << "mask " << c.mask;
    // In a row without a hit, y and tag are fillers and are not compared.
    if (!c.hit) continue;
    EXPECT_NEAR(hit.point.y, c.y, 1e-4f);
    EXPECT_NEAR(hit.distance, 10.0f - c.y, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.tag, c.tag);
  }
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, -1}, 5.0f, ground)) << "the road lies beyond the distance";
  EXPECT_FALSE(Physics2D::Raycast({0, 10}, {0, 0}, 100.0f)) << "no direction, no hit";
}

TEST_F(Physics2DTest, OverlapsCountTouchingButNotNearMisses) {
  const std::uint32_t ground = Physics2D::GetMask({"Ground"});
  struct Case {
    Vector2 centre;
    bool found;
  } cases[] = {
      {{0, 0.2f}, true},     // probe square of half side 0.2 exactly touching the road
      {{0, 0.1f}, true},     // overlapping it
      {{0, 0.21f}, false},   // a centimetre above
      {{20, 0.1f}, false},   // past the road's end
  };
  for (const Case& c : cases) {
    // The box takes full sides and the circle a radius, so 0.4 and 0.2 reach equally far down and
    // one table serves both.
    EXPECT_EQ(Physics2D::OverlapBox(c.centre, {0.4f, 0.4f}, 0.0f, ground) != nullptr, c.found)
        << c.centre.x << "," << c.centre.y;
    EXPECT_EQ(Physics2D::OverlapCircle(c.centre, 0.2f, ground) != nullptr, c.found)
        << c.centre.x << "," << c.centre.y;
  }
  EXPECT_EQ(Physics2D::OverlapBox({0, 0.1f}, {0.4f, 0.4f}, 0.0f, Physics2D::GetMask({"Player"})), nullptr);
  Collider2D* crate = Physics2D::OverlapPoint({0.2f, 3.2f});
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->tag(), "Player");
  EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 3.2f}, Physics2D::GetMask({"Ground"})), nullptr);
  // The box spans y -0.5 to 3.5 and meets the road and the crate. The road counts once although
  // two of its segments join at x = 0, inside the box.
  EXPECT_EQ(Physics2D::OverlapBoxAll({0, 1.5f}, {1, 4}, 0.0f).size(), 2u);
}

TEST_F(Physics2DTest, IgnoredLayerPairsDoNotCollide) {
  Rigidbody2D* ball = Ball({5, 2}, 0.5f, "Ball", Physics2D::kPlayerLayer);
  Physics2D::IgnoreLayerCollision(Physics2D::kPlayerLayer, Physics2D::kGroundLayer);
  // Set as player and ground but read as ground and player: the order of a pair does not matter.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Physics2D::kGroundLayer, Physics2D::kPlayerLayer));
  Step(40);
  EXPECT_LT(ball->position().y, -1.0f);
  Physics2D::IgnoreLayerCollision(Physics2D::kPlayerLayer, Physics2D::kGroundLayer, false);
  ball->SetPosition({5, 2});
  // Without this the ball would start its second drop with the speed of the first.
  ball->SetVelocity({});
  Step(120);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
}

TEST(Physics2DLayers, NamesAndMasks) {
  EXPECT_EQ(Physics2D::NameToLayer("Ground"), Physics2D::kGroundLayer);
  EXPECT_EQ(Physics2D::LayerToName(Physics2D::kPlayerLayer), "Player");
  EXPECT_EQ(Physics2D::NameToLayer("Nope"), -1);
  // An unknown name adds no bit, so "Nope" leaves just bits 0 and 8.
  EXPECT_EQ(Physics2D::GetMask({"Default", "Ground", "Nope"}), (1u << 0) | (1u << 8));
}
