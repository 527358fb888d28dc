#include "game/world/GroundRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// What a player sees of a flat road through a camera 10 units tall (36 px per unit): sky above
// the surface, the grass band just under it, dirt further down.
TEST(GroundRendererTest, DrawsGrassAlongTheSurfaceAndDirtBelow) {
  auto platform = vengine::test::MakeHeadless(640, 360);
  ASSERT_TRUE(platform);
  vengine::World world;
  vengine::RenderSystem system(world, platform->renderer());
  vengine::SceneObject* camObj = world.CreateObject("Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<vengine::Camera>();
  cam->orthographicSize = 5;

  vengine::SceneObject* seg = world.CreateObject("Ground_1");
  auto* shape = seg->AddComponent<SplineShape>();
  auto* renderer = seg->AddComponent<GroundRenderer>();
  auto* ground = seg->AddComponent<Ground>();
  ground->Setup(shape, nullptr, nullptr);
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
