#include "game/world/TerrainPreview.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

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
