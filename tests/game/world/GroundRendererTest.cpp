#include "game/world/GroundRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestSupport.h"
#include "game/world/Ground.h"
#include "game/world/SplineShape.h"

using namespace Velmora;
using vengine::RectF;
using vengine::Rgba8;

namespace {

bool Near(Rgba8 a, vengine::Color c) {
  const Rgba8 b = vengine::ToRgba8(c);
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40;
}

}  // namespace

// A headless screen, 640 × 360, and a camera 10 units tall (36 px per unit) over one segment.
class GroundRendererTest : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 360;

  void SetUp() override {
    platform = vengine::test::MakeHeadless(kW, kH);
    ASSERT_TRUE(platform);
    system = std::make_unique<vengine::RenderSystem>(world, platform->renderer());
    vengine::SceneObject* camObj = world.CreateObject("Camera");
    camObj->SetTag("MainCamera");
    cam = camObj->AddComponent<vengine::Camera>();
    cam->orthographicSize = 5;  // the screen's bottom row is y = -5
    vengine::SceneObject* seg = world.CreateObject("Ground_1");
    shape = seg->AddComponent<SplineShape>();
    renderer = seg->AddComponent<GroundRenderer>();
    ground = seg->AddComponent<Ground>();
    ground->Setup(shape, nullptr, nullptr);
  }

  std::unique_ptr<vengine::Platform> platform;
  vengine::World world;
  std::unique_ptr<vengine::RenderSystem> system;
  vengine::Camera* cam = nullptr;
  SplineShape* shape = nullptr;
  GroundRenderer* renderer = nullptr;
  Ground* ground = nullptr;
};

// What a player sees of a flat road through a camera 10 units tall (36 px per unit): sky above
// the surface, the grass band just under it, dirt further down.
TEST_F(GroundRendererTest, DrawsGrassAlongTheSurfaceAndDirtBelow) {
  std::vector<vengine::Vector3> flat;
  for (int i = 0; i <= 20; ++i) flat.push_back({-20.0f + 2.0f * i, 0.0f, 0});
  ground->SetPoints(flat, 0.5f);
  shape->Bake();

  world.Tick(1.0f / 60);
  auto pixels = platform->renderer().ReadPixels();
  ASSERT_TRUE(pixels);
  const SDL_Surface* s = pixels.get();
  EXPECT_TRUE(Near(vengine::test::PixelAt(s, 320, 150), cam->backgroundColor)) << "sky above the road";
  EXPECT_TRUE(Near(vengine::test::PixelAt(s, 320, 183), renderer->grassColor)) << "grass just under the surface";
  EXPECT_TRUE(Near(vengine::test::PixelAt(s, 320, 220), renderer->dirtColor)) << "dirt below the grass";
  EXPECT_TRUE(Near(vengine::test::PixelAt(s, 320, 350), renderer->deepDirtColor)) << "darker deep down";
  // Flat, the road hands the renderer only its grass band, two triangles a span on screen: no
  // triangle without area under it (the wedge to the dirt's top, the deeper earth's slope).
  const RectF view = cam->ViewRect();
  int spans = 0;
  const auto& surface = shape->geometry().surface;
  for (std::size_t i = 0; i + 1 < surface.size(); ++i) {
    spans += std::max(surface[i].x, surface[i + 1].x) >= view.x && std::min(surface[i].x, surface[i + 1].x) <= view.xMax();
  }
  EXPECT_GT(spans, 10);
  EXPECT_EQ(platform->renderer().stats().triangles, 2 * spans);
}

// A rough road dipping to the bottom of the screen: the deeper earth starts 45 % of the way from
// the grass band's lower edge (or the screen's bottom, where the band is lower) down to the
// bottom, along a straight line over every column, steep or not, and plain dirt lies between
// the band and that line.
TEST_F(GroundRendererTest, TheDeeperEarthFollowsItsSlantOnSteepColumnsNearTheBottom) {
  const std::vector<vengine::Vector3> rough{{-12, 2, 0}, {-10, 2, 0},  {-8, -1, 0},  {-6, -4.2f, 0}, {-4, -4.6f, 0},
                                            {-2, -2, 0}, {0, -4.5f, 0}, {2, 1, 0},    {4, -4.4f, 0},  {6, -3, 0},
                                            {8, -4.7f, 0}, {10, -1, 0}, {12, -3, 0}};
  ground->SetPoints(rough, 0.5f);
  const GroundGeometry& geo = shape->Bake();

  world.Tick(1.0f / 60);
  auto pixels = platform->renderer().ReadPixels();
  ASSERT_TRUE(pixels);
  int checked = 0, wrong = 0;
  for (std::size_t i = 0; i + 1 < geo.surface.size(); ++i) {
    const vengine::Vector2 ea = cam->WorldToScreen(geo.edgeVertices[2 * i + 1]);
    const vengine::Vector2 eb = cam->WorldToScreen(geo.edgeVertices[2 * i + 3]);
    // An end of the band below the screen counts from the screen's bottom.
    const float ya = std::min(ea.y, static_cast<float>(kH)), yb = std::min(eb.y, static_cast<float>(kH));
    const float deepA = ya + (kH - ya) * 0.45f, deepB = yb + (kH - yb) * 0.45f;
    for (int x = static_cast<int>(std::ceil(ea.x)) + 1; x < static_cast<int>(eb.x) - 1; ++x) {
      if (x < 0 || x >= kW) continue;
      const float t = (static_cast<float>(x) - ea.x) / (eb.x - ea.x);
      const float band = ea.y + (eb.y - ea.y) * t, slant = deepA + (deepB - deepA) * t;
      if (band >= kH) continue;
      // A pixel's worth of the rasterizer's rounding, as far up or down as the slant climbs in it.
      const float margin = 2.0f + 1.5f * std::fabs(deepB - deepA) / (eb.x - ea.x);
      if (slant + margin < kH) {
        ++checked;
        wrong += !Near(vengine::test::PixelAt(pixels.get(), x, static_cast<int>(slant + margin)), renderer->deepDirtColor);
      }
      if (slant - margin > band + margin && slant - margin < kH) {
        ++checked;
        wrong += !Near(vengine::test::PixelAt(pixels.get(), x, static_cast<int>(slant - margin)), renderer->dirtColor);
      }
    }
  }
  EXPECT_GT(checked, 400);
  EXPECT_EQ(wrong, 0) << "of " << checked << " pixels just above and below the deeper earth's edge";
}
