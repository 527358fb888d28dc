#include "game/run/GameScene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/GameEntry.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/run/GameController.h"
#include "game/run/GhostController.h"
#include "game/run/GhostRenderer.h"
#include "game/world/BackgroundController.h"
#include "game/world/BridgeController.h"
#include "game/world/CameraController.h"
#include "game/world/DistanceFollower.h"
#include "game/world/FollowCamera.h"
#include "game/world/FuelController.h"
#include "game/world/GoldController.h"
#include "game/world/GroundController.h"
#include "game/world/RoadSeeds.h"
#include "game/world/GroundSegmentAsset.h"
#include "game/world/MilestoneController.h"
#include "game/world/SkyArt.h"

namespace Velmora {
GroundSettings GroundSettingsOf(const MapInfo& map) {
  GroundSettings s;
  s.mapId = map.Id;
  s.segmentCount = std::max(1, map.MapSegmentCount);
  s.gravity = map.Gravity;
  s.pointCount = std::max(2, map.PointCount);
  s.curveSmoothness = map.CurveSmoothness;
  s.xSpacing = map.Xspacing;
  s.coefA = map.CoefA;
  s.coefB = map.CoefB;
  s.coefC = map.CoefC;
  s.coefD = map.CoefD;
  s.coefE = map.CoefE;
  s.coefF = map.CoefF;
  s.hasBridge = map.HasBridge;
  return s;
}

namespace {

/// One endless parallax layer of tiles. `speedY` is the share of the camera's rise it follows;
/// `top` is where the picture's top edge stands for a camera at y 0.
vengine::SceneObject* ParallaxLayer(vengine::World& world, vengine::SceneObject* parent, vengine::Transform* camera,
                                    int mapId, int layer, float speedX, float speedY, float top, int order) {
  vengine::SceneObject* o = world.CreateObject(layer == 0 ? "LayerFar" : "LayerNear", &parent->transform());
  o->transform().SetPosition({0, top, 0});
  const std::string sprite = ParallaxSprite(mapId, layer);
  // 12 x 7.5 units: at the run's zoom a tile stays smaller than the screen, so the renderer
  // keeps one scaled copy of it instead of stretching it every frame.
  constexpr float kTile = 12.0f;
  for (int i = -3; i <= 3; ++i) {
    vengine::SceneObject* tile = world.CreateObject("Tile", &o->transform());
    tile->transform().SetLocalPosition({kTile * static_cast<float>(i), 0, 0});
    auto* r = tile->AddComponent<vengine::SpriteRenderer>(sprite);
    r->size = {kTile + 0.04f, kTile * 0.625f};  // the picture's 1024 x 640 px, a hair wider: no seam between tiles
    r->SetSortingLayer(vengine::SortingLayer::Parallax);
    r->SetOrderInLayer(order);
  }
  auto* effect = o->AddComponent<ParallaxEffect>();
  effect->_parallaxSpeedX = speedX;
  effect->_parallaxSpeedY = speedY;
  effect->_cameraTransform = camera;
  effect->_spriteSizeX = kTile;
  return o;
}

}  // namespace

bool BuildGameScene(vengine::World& world, vengine::Scene&, std::string& error) {
  MapInfo* map = GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr;
  if (!map) {
    error = "no map is selected";
    return false;
  }

  // Camera rig.
  vengine::SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform().SetPosition({map->CameraInitPos.x, map->CameraInitPos.y, -10.0f});
  auto* lens = cameraObject->AddComponent<vengine::Camera>();
  lens->orthographicSize = map->CameraInitOrthographicSize > 0 ? map->CameraInitOrthographicSize : 4.0f;
  auto* rig = cameraObject->AddComponent<FollowCamera>();
  rig->ScreenX = 0.2f;
  // The pedals take the bottom 29 % of the screen; the vehicle (about an eighth of the view
  // high) stays above them.
  rig->MinScreenY = 0.0f;
  vengine::SceneObject* pictureCamera = world.CreateObject("Picture Camera");
  vengine::SceneObject* backgroundCamera = world.CreateObject("Background Camera");
  vengine::SceneObject* cameraControllerObject = world.CreateObject("CameraController");
  auto* cameraController = cameraControllerObject->AddComponent<CameraController>();
  cameraController->SetRig(rig, &pictureCamera->transform(), &backgroundCamera->transform());

  // Sky and scenery.
  vengine::SceneObject* background = world.CreateObject("Background");
  vengine::SceneObject* sky = world.CreateObject("Sky", &background->transform());
  auto* skyRenderer = sky->AddComponent<vengine::SpriteRenderer>(SkySprite(map->Id));
  skyRenderer->size = {40.0f, 22.5f};
  skyRenderer->SetSortingLayer(vengine::SortingLayer::Background);
  auto* backgroundController = background->AddComponent<BackgroundController>();
  backgroundController->_sky = skyRenderer;
  backgroundController->_camera = &cameraObject->transform();
  for (int id = 0; id <= 5; ++id) backgroundController->_skySprites.push_back(SkySprite(id < 1 ? 1 : id));
  vengine::SceneObject* parallax = world.CreateObject("Parallax", &background->transform());
  // The pictures hang from their top edge. Their skylines (about 1.5 and 2 units below it)
  // stand above the middle of the view, over the road, and sink a little as the road climbs.
  const float rest = map->VehicleInitPos.y;  // about where the view centres at the start
  ParallaxLayer(world, parallax, &cameraObject->transform(), map->Id, 0, 0.8f, 0.95f, rest * 0.05f + 3.3f, 0);
  ParallaxLayer(world, parallax, &cameraObject->transform(), map->Id, 1, 0.55f, 0.9f, rest * 0.1f + 2.7f, 1);
  backgroundController->_parallaxBackground = parallax;

  // The road.
  vengine::SceneObject* groundObject = world.CreateObject("Ground");
  // This run's road: its own roughness and bridge gaps, drawn from the launch's seed.
  groundObject->AddComponent<BridgeController>()->SetSeed(RoadSeeds::Launch().Next());
  auto* groundController = groundObject->AddComponent<GroundController>();
  groundController->SetSeed(RoadSeeds::Launch().Next());
  groundController->SetSettings(GroundSettingsOf(*map));
  groundController->SetSegmentSource(DefaultGroundSegmentSource());
  groundController->SetGroundParent(groundObject);

  auto* fuel = world.CreateObject("FuelController")->AddComponent<FuelController>();
  auto* gold = world.CreateObject("GoldController")->AddComponent<GoldController>();
  auto* signs = world.CreateObject("MilestoneController")->AddComponent<MilestoneController>();
  auto* follower = world.CreateObject("DistanceFollower")->AddComponent<DistanceFollower>();
  follower->_distance = 12.0f;

  auto* controller = world.CreateObject("GameController")->AddComponent<GameController>();
  controller->Link(cameraController, groundController, backgroundController, follower);

  // The ghost of the best earlier run: drawn only, it has no body in the physics world.
  vengine::SceneObject* ghostObject = world.CreateObject("Ghost");
  auto* ghostRenderer = ghostObject->AddComponent<GhostRenderer>();
  ghostObject->AddComponent<GhostController>()->Link(controller, ghostRenderer);

  // Every new segment gets its fuel, gold and signs, in that order; they go with it.
  vengine::Ref<FuelController> fuelRef(fuel);
  vengine::Ref<GoldController> goldRef(gold);
  vengine::Ref<MilestoneController> signsRef(signs);
  groundController->AddPlacementHook([fuelRef, goldRef, signsRef](GroundPlacement p) -> vengine::Routine {
    if (auto* f = fuelRef.get()) co_await f->Generate(p.groundId, p.rightPos);
    if (auto* g = goldRef.get()) co_await g->Generate(p.groundId, p.rightPos);
    if (auto* s = signsRef.get()) co_await s->Generate(p.groundId, p.rightPos);
  });
  groundController->AddDeposeHook([fuelRef, goldRef, signsRef](int groundId) {
    if (auto* f = fuelRef.get()) f->Depose(groundId);
    if (auto* g = goldRef.get()) g->Depose(groundId);
    if (auto* s = signsRef.get()) s->Depose(groundId);
  });
  groundController->AddResetHook([fuelRef, goldRef, signsRef] {
    if (auto* f = fuelRef.get()) f->ResetState();
    if (auto* g = goldRef.get()) g->ResetState();
    if (auto* s = signsRef.get()) s->ResetState();
  });
  vengine::Ref<GameController> controllerRef(controller);
  groundController->SetAdvancePredicate([controllerRef] {
    const GameController* c = controllerRef.get();
    return c && c->State() == GameState::Started;
  });
  return true;
}

}  // namespace Velmora
