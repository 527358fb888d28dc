/*
 * Runs the terrain of one map without the rest of the game. It reads the map's row, sets up a
 * small world with a camera and a sky, and hands the ground settings to RunTerrainPreview with two
 * callbacks: one prints segment events, the other pumps the platform and takes pictures. The exit
 * status is 0 on success, 1 without a platform, 2 for an unknown map, and 3 when the table cannot
 * be read or the preview does not initialize.
 */
#include "game/app/TerrainPreviewCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/datatable/DataTable.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/AssetUtil.h"
#include "game/data/DRMapConfig.h"
#include "game/data/MapInfo.h"
#include "game/run/GameScene.h"
#include "game/world/BackgroundController.h"
#include "game/world/GroundSettings.h"
#include "game/world/SkyArt.h"
#include "game/world/TerrainPreview.h"

namespace Velmora {

int RunTerrainPreviewCommand(const LaunchOptions& options) {
  const int mapId = options.mapId.value_or(1);
  // The map's row straight from the compiled table: the preview needs no catalogue.
  vengine::ResourceComponent resources;
  std::vector<std::uint8_t> bytes;
  std::string error;
  const std::string asset = AssetUtil::GetDataTableAsset("MapConfig", true);
  if (!resources.ReadAllBytes(asset, bytes, error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 3;
  }
  vengine::DataTable<DRMapConfig> maps;
  if (auto parsed = maps.ParseBytes(bytes); !parsed) {
    std::fprintf(stderr, "velmora: %s: %s\n", asset.c_str(), parsed.Message().c_str());
    return 3;
  }
  const DRMapConfig* row = maps.GetDataRow(mapId);
  if (!row) {
    std::fprintf(stderr, "velmora: there is no map %d\n", mapId);
    return 2;
  }
  const MapInfo map = MapInfo::FromRow(*row);

  // The platform is created only after the map is known to exist, so a wrong id ends the command
  // before any window opens.
  vengine::PlatformConfig config;
  config.headless = options.headless;
  auto platform = vengine::Platform::Create(config);
  if (!platform) return 1;
  vengine::World world;
  vengine::RenderSystem render(world, platform->renderer());
  vengine::SceneObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<vengine::Camera>()->orthographicSize = 6.0f;
  vengine::SceneObject* sky = world.CreateObject("Sky");
  auto* skyRenderer = sky->AddComponent<vengine::SpriteRenderer>(SkySprite(mapId));
  skyRenderer->SetSortingLayer(vengine::SortingLayer::Background);
  auto* background = sky->AddComponent<BackgroundController>();
  background->_sky = skyRenderer;
  background->_camera = &cameraObject->transform();

  constexpr float kSpeed = 15.0f, kDistance = 2000.0f, kShotEvery = 200.0f;
  const bool shots = !options.screenshotDir.empty();
  if (shots) std::filesystem::create_directories(options.screenshotDir);
  float nextShot = kShotEvery;
  // Starts at the vehicle's start position, so the travelled distance below counts from 0 wherever
  // the map places it.
  float followerX = map.VehicleInitPos.x;
  int shotIndex = 0;
  world.RemoveSystem(&render);  // drawn only for the pictures

  TerrainPreviewOptions preview;
  preview.speed = kSpeed;
  preview.distance = kDistance;
  preview.seed = options.seed;
  preview.onSegment = [](const GroundSegmentEvent& e) {
    std::printf("%s id=%d kind=%s left=%.2f right=%.2f rightY=%.2f points=%d live=%d\n",
                e.kind == GroundSegmentEvent::Kind::Created ? "created" : "removed", e.groundId,
                e.fixed ? "fixed" : "generated", static_cast<double>(e.leftX), static_cast<double>(e.rightX),
                static_cast<double>(e.rightY), e.surfacePointCount, e.liveSegments);
    // Flushed after each event so that a program reading the output through a pipe gets the lines
    // as they happen.
    std::fflush(stdout);
  };
  bool drawing = false;
  // A picture takes two calls: one adds the render system, and the following one saves the drawn
  // frame and removes it again. Frames in between skip the cost of drawing.
  preview.perFrame = [&] {
    platform->PumpEvents();
    if (drawing) {
      const auto path = options.screenshotDir / fmt::format("terrain-map{}-{:04}.png", mapId, shotIndex++);
      // Saved before Present, because a back buffer need not keep its picture once presented.
      // Numbering starts at 0, so the first file for map 1 is terrain-map1-0000.png.
      platform->SaveScreenshot(path.string());
      platform->Present();
      world.RemoveSystem(&render);
      drawing = false;
    }
    // The follower's position is worked out here from the same speed and frame time the preview is
    // given, not read back from it; changing one side alone would shift the pictures.
    followerX += kSpeed * preview.frameSeconds;
    const float travelled = followerX - map.VehicleInitPos.x;
    // Looks one step ahead because drawing happens a frame later. With frames of 0.02 s a step is
    // 0.3 units: at 199.8 the next step gives 200.1, which reaches the mark at 200, so drawing is
    // switched on now.
    if (shots && travelled + kSpeed * preview.frameSeconds >= nextShot) {
      world.AddSystem(&render);  // the next frame is drawn
      drawing = true;
      nextShot += kShotEvery;
    }
    if (!options.headless) platform->Present();
    return !platform->quitRequested();
  };
  const TerrainPreviewResult result = RunTerrainPreview(world, GroundSettingsOf(map), preview);
  std::printf("preview map=%d distance=%.1f created=%d removed=%d maxLive=%d frames=%d\n", mapId,
              static_cast<double>(result.distance), result.segmentsCreated, result.segmentsRemoved,
              result.maxLiveSegments, result.frames);
  return result.initialized ? 0 : 3;
}

}  // namespace Velmora
