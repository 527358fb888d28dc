#include "game/world/TerrainPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/datatable/DataTable.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/AssetUtil.h"
#include "game/data/DRMapConfig.h"
#include "game/data/MapInfo.h"
#include "game/run/GameScene.h"
#include "game/world/Ground.h"
#include "game/world/SplineShape.h"

using namespace Velmora;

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
    GroundSettings s;
    s.mapId = 4;
    s.segmentCount = 3;
    s.pointCount = 60;
    s.xSpacing = 2.0f;
    s.coefA = 3.5f;
    s.coefB = 0.1f;
    s.coefD = 0.5f;
    s.coefE = 1.5f;
    s.coefF = 0.01f;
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
  vengine::ResourceComponent resources;
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(resources.ReadAllBytes(AssetUtil::GetDataTableAsset("MapConfig", true), bytes, error)) << error;
  vengine::DataTable<DRMapConfig> table;
  ASSERT_TRUE(table.ParseBytes(bytes));
  const auto rows = table.GetDataRows([](const DRMapConfig&) { return true; });
  ASSERT_GE(rows.size(), 5u);
  for (const DRMapConfig* row : rows) {
    const MapInfo map = MapInfo::FromRow(*row);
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
