#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer2D.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"

using namespace vengine;
using namespace vengine::test;

namespace {
struct Probe : RenderComponent {
  std::vector<std::string>* log = nullptr;
  void Draw(RenderContext&) override { log->push_back(sceneObject().name()); }
};
}  // namespace

TEST(RenderSystemTest, DrawsByLayerThenOrderThenCreation) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  World world;
  RenderSystem system(world, platform->renderer());
  world.CreateObject("Camera")->AddComponent<Camera>();
  std::vector<std::string> log;
  auto add = [&](const char* name, const char* layer, int order) {
    auto* p = world.CreateObject(name)->AddComponent<Probe>();
    p->log = &log;
    p->SetSortingLayer(layer);
    p->SetOrderInLayer(order);
    return p;
  };
  add("vehicle", "Vehicle", 0);
  add("sky", "Background", 5);
  add("hills2", "Parallax", 2);
  add("hills1", "Parallax", 1);
  add("ground", "Ground", 0);
  add("groundB", "Ground", 0);
  Probe* hidden = add("hidden", "Foreground", 0);
  hidden->SetEnabled(false);
  add("inactive", "Foreground", 0)->sceneObject().SetActive(false);
  world.Tick(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"sky", "hills1", "hills2", "ground", "groundB", "vehicle"}));
}

TEST(RenderSystemTest, CameraMapsWorldToScreenAndCullsOffscreenSprites) {
  auto platform = MakeHeadless(1280, 720);
  ASSERT_TRUE(platform);
  World world;
  RenderSystem system(world, platform->renderer());
  SceneObject* camObj = world.CreateObject("Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 5;  // 10 units tall: 72 px per unit
  cam->backgroundColor = Color::Black();
  camObj->transform().SetPosition({10, 2, 0});
  cam->SetViewportSize({1280, 720});
  EXPECT_EQ(cam->WorldToScreen({10, 2}), Vector2(640, 360));
  EXPECT_EQ(cam->WorldToScreen({11, 3}), Vector2(712, 288));
  const Vector2 back = cam->ScreenToWorld({712, 288});
  EXPECT_NEAR(back.x, 11, 1e-4);
  EXPECT_NEAR(back.y, 3, 1e-4);
  const RectF view = cam->ViewRect();
  EXPECT_NEAR(view.w, 10 * 1280.0f / 720.0f, 1e-3);

  platform->renderer().sprites().Define("test/white", {100, 100, [](PixelCanvas& c) { c.Clear(Color::White()); }, {}});
  auto* visible = world.CreateObject("Visible")->AddComponent<SpriteRenderer>("test/white");
  visible->transform().SetPosition({11, 3, 0});  // 1x1 unit at 100 px per unit
  auto* far = world.CreateObject("Far")->AddComponent<SpriteRenderer>("test/white");
  far->transform().SetPosition({40, 2, 0});
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);  // bounds known after the first draw
  EXPECT_EQ(system.culledLastFrame(), 1);
  SurfacePtr px = platform->renderer().ReadPixels();
  EXPECT_EQ(PixelAt(px.get(), 712, 288), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(px.get(), 712 + 40, 288), (Rgba8{0, 0, 0, 255}));  // half a unit is 36 px

  // A mesh in world units: a triangle left of the camera centre.
  auto* mesh = world.CreateObject("Mesh")->AddComponent<MeshRenderer2D>();
  mesh->vertices = {{{8, 1}, Hex(0xFF0000), {}}, {{9, 1}, Hex(0xFF0000), {}}, {{8, 2}, Hex(0xFF0000), {}}};
  mesh->RecalculateBounds();
  world.Tick(1.0f / 60);
  px = platform->renderer().ReadPixels();
  const Vector2 inside = cam->WorldToScreen({8.2f, 1.2f});
  EXPECT_GT(PixelAt(px.get(), static_cast<int>(inside.x), static_cast<int>(inside.y)).r, 200);

  // A wide sprite of a set size whose middle is still right of the view shows in its first frame
  // (a backdrop tile sliding in from the edge).
  auto* wide = world.CreateObject("Wide")->AddComponent<SpriteRenderer>("test/white");
  wide->size = {10, 1};
  wide->transform().SetPosition({22, 0, 0});
  world.Tick(1.0f / 60);
  px = platform->renderer().ReadPixels();
  const Vector2 edge = cam->WorldToScreen({18, 0});
  EXPECT_EQ(PixelAt(px.get(), static_cast<int>(edge.x), static_cast<int>(edge.y)), (Rgba8{255, 255, 255, 255}));
}

TEST(RenderSystemTest, SystemsMayBeDestroyedAfterTheirWorld) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  auto world = std::make_unique<World>();
  auto system = std::make_unique<RenderSystem>(*world, platform->renderer());
  world->Tick(1.0f / 60);
  world.reset();   // the world first, as an application shutting down may do
  system.reset();  // must not touch the freed world (ASan checks this)
  // And the usual order: the system leaves a live world that keeps running.
  World w2;
  {
    RenderSystem s2(w2, platform->renderer());
    w2.Tick(1.0f / 60);
  }
  w2.Tick(1.0f / 60);
  SUCCEED();
}
