#include "game/world/TerrainPreview.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/datatable/DataTable.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTestSupport.h"
#include "game/app/AssetUtil.h"
#include "game/data/DRMapConfig.h"
#include "game/data/MapInfo.h"
#include "game/run/GameScene.h"
#include "game/world/Ground.h"
#include "game/world/SplineShape.h"

using namespace Velmora;

namespace {

/// A generated road of 60 points 2 units apart after `fixedSegments` of map `mapId`'s own.
GroundSettings Road(int mapId, int fixedSegments, float a, float b, float d, float e, float f) {
  GroundSettings s;
  s.mapId = mapId;
  s.segmentCount = fixedSegments;
  s.pointCount = 60;
  s.xSpacing = 2.0f;
  s.coefA = a;
  s.coefB = b;
  s.coefD = d;
  s.coefE = e;
  s.coefF = f;
  return s;
}

/// The shipped map table, as a run reads it.
std::vector<MapInfo> ShippedMaps() {
  vengine::ResourceComponent resources;
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(resources.ReadAllBytes(AssetUtil::GetDataTableAsset("MapConfig", true), bytes, error)) << error;
  vengine::DataTable<DRMapConfig> table;
  EXPECT_TRUE(table.ParseBytes(bytes));
  std::vector<MapInfo> maps;
  for (const DRMapConfig* row : table.GetDataRows([](const DRMapConfig&) { return true; })) {
    maps.push_back(MapInfo::FromRow(*row));
  }
  return maps;
}

}  // namespace

TEST(TerrainPreviewTest, DrivesAMapPastItsFixedSegmentsWithAtMostTwoLive) {
  for (bool bridges : {false, true}) {
    vengine::World world;
    vengine::PhysicsWorld physics(world);
    GroundSettings s;
    s.mapId = bridges ? 4 : 1;
    s.segmentCount = bridges ? 3 : 2;
    s.pointCount = 60;
    s.xSpacing = 2.0f;
    s.coefA = 3.0f;
    s.coefB = 0.12f;
    s.coefD = s.coefE = 1.0f;
    s.coefF = 0.002f;
    s.hasBridge = bridges;
    std::vector<GroundSegmentEvent> events;
    TerrainPreviewOptions o;
    o.speed = 60.0f;
    o.distance = 1500.0f;
    o.onSegment = [&](const GroundSegmentEvent& e) { events.push_back(e); };
    const TerrainPreviewResult r = RunTerrainPreview(world, s, o);
    EXPECT_TRUE(r.initialized);
    EXPECT_GE(r.distance, 1500.0f);
    EXPECT_GE(r.segmentsCreated, 8) << "bridges " << bridges;
    EXPECT_LE(r.maxLiveSegments, 2);
    int fixed = 0;
    for (const auto& e : events) fixed += e.kind == GroundSegmentEvent::Kind::Created && e.fixed;
    EXPECT_EQ(fixed, s.segmentCount);
    EXPECT_EQ(physics.BodyCount(), 0) << "the preview leaves nothing behind";
    EXPECT_EQ(physics.JointCount(), 0);
  }
}

TEST(TerrainPreviewTest, TheSeedDecidesTheRoughnessAndTheBridgeGaps) {
  // A rough road with bridges: each generated segment's ends and its gap come from the seed.
  auto road = [](std::uint64_t seed) {
    vengine::World world;
    vengine::PhysicsWorld physics(world);
    GroundSettings s = Road(4, 3, 3.5f, 0.1f, 0.5f, 1.5f, 0.01f);
    s.hasBridge = true;
    std::vector<std::pair<float, float>> ends;
    TerrainPreviewOptions o;
    o.speed = 60.0f;
    o.distance = 1200.0f;
    o.seed = seed;
    o.onSegment = [&](const GroundSegmentEvent& e) {
      if (e.kind == GroundSegmentEvent::Kind::Created && !e.fixed) ends.emplace_back(e.leftX, e.rightY);
    };
    RunTerrainPreview(world, s, o);
    return ends;
  };
  const auto one = road(1);
  ASSERT_GE(one.size(), 3u);
  EXPECT_EQ(road(1), one) << "the same seed, the same road";
  EXPECT_NE(road(2), one) << "another seed, another road";
}

TEST(TerrainPreviewTest, EveryMapsFixedRoadRunsOnIntoTheGeneratedRoadWithoutAStep) {
  // The shipped map table and fixed segments, as a run loads them.
  const std::vector<MapInfo> maps = ShippedMaps();
  ASSERT_GE(maps.size(), 5u);
  for (const MapInfo& map : maps) {
    SCOPED_TRACE("map " + std::to_string(map.Id));
    vengine::World world;
    vengine::PhysicsWorld physics(world);
    std::vector<float> heights;  // the first generated segment's surface, from the fixed end on
    TerrainPreviewOptions o;
    o.speed = 60.0f;
    o.distance = 130.0f * static_cast<float>(map.MapSegmentCount) + 200.0f;
    o.onSegment = [&](const GroundSegmentEvent& e) {
      if (e.kind != GroundSegmentEvent::Kind::Created || e.fixed || !heights.empty()) return;
      const Ground& g = *GroundController::Instance()->spawnList().back();
      for (int i = 0; i < g.SurfacePointCount(); ++i) heights.push_back(g.shape()->spline().GetPosition(i).y);
    };
    RunTerrainPreview(world, GroundSettingsOf(map), o);
    ASSERT_GE(heights.size(), 3u);
    float steepest = 0.0f;
    for (std::size_t i = 1; i + 1 < heights.size(); ++i) steepest = std::max(steepest, std::fabs(heights[i + 1] - heights[i]));
    // From the fixed road's end to the formula's first point: no steeper than the formula's own steps.
    EXPECT_LE(std::fabs(heights[1] - heights[0]), steepest + 0.1f)
        << "the fixed road ends at " << heights[0] << ", the generated road goes on at " << heights[1];
  }
}

TEST(TerrainPreviewTest, LiveSegmentsColliderChainsMeetAtEverySeam) {
  // What the wheels roll on: the last chain point of a segment is the next one's first (or lies
  // the bridge's length to its left at the same height), whatever the map and the seed.
  for (const MapInfo& map : ShippedMaps()) {
    for (std::uint64_t seed : {1u, 7u}) {
      SCOPED_TRACE(fmt::format("map {} seed {}", map.Id, seed));
      vengine::World world;
      vengine::PhysicsWorld physics(world);
      int seams = 0;
      TerrainPreviewOptions o;
      o.speed = 150.0f;
      o.distance = 2500.0f;
      o.seed = seed;
      o.onSegment = [&](const GroundSegmentEvent& e) {
        const auto& live = GroundController::Instance()->spawnList();
        if (e.kind != GroundSegmentEvent::Kind::Created || live.size() < 2) return;
        const Ground& a = *live[live.size() - 2];
        const Ground& b = *live.back();
        const vengine::Vector2 end = a.transform().TransformPoint(a.collider()->points().back());
        const vengine::Vector2 start = b.transform().TransformPoint(b.collider()->points().front());
        EXPECT_NEAR(start.x - end.x, b.bridgeLen(), 0.001f) << "segment " << e.groundId;
        EXPECT_NEAR(start.y, end.y, 0.001f) << "segment " << e.groundId;
        ++seams;
      };
      RunTerrainPreview(world, GroundSettingsOf(map), o);
      EXPECT_GE(seams, 15);
    }
  }
}

TEST(TerrainPreviewTest, TheGrassBandRunsOnAcrossEverySeamOnScreen) {
  // Pictures of a rough road as the camera passes each seam: just left and just right of the
  // seam the grass band is equally deep; a band that ends on its own bend steps at steep seams.
  auto platform = vengine::test::MakeHeadless(960, 540);
  ASSERT_TRUE(platform);
  vengine::World world;
  vengine::PhysicsWorld physics(world);
  vengine::RenderSystem render(world, platform->renderer());
  world.RemoveSystem(&render);  // drawn only for the pictures
  vengine::SceneObject* camObj = world.CreateObject("Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<vengine::Camera>();
  cam->orthographicSize = 6.0f;  // 45 px per unit

  std::vector<float> seams;
  int pictures = 0;
  bool drawing = false;
  std::size_t next = 0;
  TerrainPreviewOptions o;
  o.speed = 40.0f;
  o.distance = 1300.0f;
  o.seed = 3;
  o.onSegment = [&](const GroundSegmentEvent& e) {
    if (e.kind == GroundSegmentEvent::Kind::Created && e.groundId > 1) seams.push_back(e.leftX);
  };
  // Rows from the surface down to the dirt in column x: the band's depth there (the
  // Countryside's band is green, its sky blue and its earth brown).
  auto bandDepth = [&](const SDL_Surface* s, int x) {
    auto green = [&](int y) {
      const vengine::Rgba8 p = vengine::test::PixelAt(s, x, y);
      return p.g > p.r + 30 && p.g > p.b + 30;
    };
    int y = 0;
    while (y < s->h && !green(y)) ++y;
    const int top = y;
    while (y < s->h && green(y)) ++y;
    return std::pair{top, y - top};
  };
  o.perFrame = [&] {
    if (drawing) {
      auto pixels = platform->renderer().ReadPixels();
      world.RemoveSystem(&render);
      drawing = false;
      const int sx = static_cast<int>(std::lround(cam->WorldToScreen({seams[next], 0.0f}).x));
      const auto [topL, depthL] = bandDepth(pixels.get(), sx - 2);
      const auto [topR, depthR] = bandDepth(pixels.get(), sx + 2);
      if (topL < pixels->h && topR < pixels->h) {
        ++pictures;
        EXPECT_LE(std::abs(depthL - depthR), 6) << "seam at x " << seams[next] << ": band " << depthL << " px deep on its left, "
                                                << depthR << " px on its right";
      }
      ++next;
    }
    if (next < seams.size() && std::fabs(cam->transform().position().x + o.speed * o.frameSeconds - seams[next]) <
                                   o.speed * o.frameSeconds * 0.5f) {
      world.AddSystem(&render);
      drawing = true;
    }
    return true;
  };
  // The Countryside's fixed road, then hills and roughness from the first generated segment on.
  RunTerrainPreview(world, Road(1, 2, 3.0f, 0.12f, 0.2f, 1.8f, 0.01f), o);
  EXPECT_GE(pictures, 8) << "seams pictured";
}
