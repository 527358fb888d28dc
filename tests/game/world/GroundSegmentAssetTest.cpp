/*
 * Checks how ground segments travel between memory, JSON text and files on disk. Data is written
 * and parsed back for comparison, then broken texts are parsed to see that each is refused with a
 * message naming the place and the fault. The sources are given an asset name and hand their
 * answer to a callback as an optional, empty when nothing could be loaded. The last test loads the
 * real fixed segments of five maps and checks that each starts where the one before it ends.
 */
#include "engine/framework/ResourceComponent.h"
#include "game/world/GroundSegmentAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "support/ScratchDir.h"

using namespace Velmora;

TEST(GroundSegmentAssetTest, WrittenSegmentsReadBackUnchanged) {
  GroundSegmentData d;
  d.name = "Ground_2";
  d.position = {1.5f, -2.0f, 0.0f};
  // Only point 1 gets handles, and its two differ in more than sign, so a right handle read back
  // from the left one would show.
  for (int i = 0; i < 4; ++i) {
    SplineControlPoint p;
    p.position = {static_cast<float>(i), 0.25f * i, 0};
    p.mode = i == 1 ? TangentMode::Continuous : TangentMode::Linear;
    p.leftTangent = i == 1 ? vengine::Vector3{-0.5f, 0, 0} : vengine::Vector3{};
    p.rightTangent = i == 1 ? vengine::Vector3{0.5f, 0.1f, 0} : vengine::Vector3{};
    d.points.push_back(p);
  }
  // The ring leaves its kind unset and is expected back as GoldRing, the default; the arc leaves
  // its coins and value at their defaults, which the parser must accept too.
  SceneryPiece ring;
  ring.position = {3, 2, 0};
  ring.radius = 1.25f;
  ring.coins = 6;
  ring.value = 25;
  SceneryPiece arc;
  arc.kind = SceneryPiece::Kind::GoldArc;
  arc.middle = {1, 4, 0};
  arc.end = {2, 1, 0};
  d.scenery = {ring, arc};
  std::string error;
  auto back = ParseGroundSegment(WriteGroundSegment(d), "mem", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->name, d.name);
  EXPECT_EQ(back->position, d.position);
  ASSERT_EQ(back->points.size(), 4u);
  EXPECT_EQ(back->points[1].mode, TangentMode::Continuous);
  // 0.1f has no exact binary form, so this exact comparison holds only if the text carries enough
  // digits to give the same float back.
  EXPECT_EQ(back->points[1].rightTangent, (vengine::Vector3{0.5f, 0.1f, 0}));
  EXPECT_EQ(back->points[3].position, d.points[3].position);
  ASSERT_EQ(back->scenery.size(), 2u);
  EXPECT_EQ(back->scenery[0].kind, SceneryPiece::Kind::GoldRing);
  EXPECT_FLOAT_EQ(back->scenery[0].radius, 1.25f);
  EXPECT_EQ(back->scenery[0].coins, 6);
  EXPECT_EQ(back->scenery[0].value, 25);
  EXPECT_EQ(back->scenery[1].kind, SceneryPiece::Kind::GoldArc);
  EXPECT_EQ(back->scenery[1].middle, arc.middle);
  EXPECT_EQ(back->scenery[1].end, arc.end);
  EXPECT_EQ(GroundAssetName(4, 2), "Env/Map_4/Ground_2");
}

TEST(GroundSegmentAssetTest, BadFilesNameWhereAndWhat) {
  // A valid segment without scenery. The scenery cases below cut off its closing brace, append a
  // "scenery" member and close it again, so the only thing wrong is in the part they add.
  const std::string four = R"({"position":[0,0],"points":[{"position":[0,0]},{"position":[1,0]},{"position":[1,-1]},{"position":[0,-1]}]})";
  struct Case {
    std::string text;
    std::string fragment;
  } cases[] = {
      {"not json", "seg.json: not a JSON object"},
      {R"({"points":[]})", "missing \"position\""},
      {R"({"position":[0,0]})", "missing \"points\" array"},
      {R"({"position":[0,0],"points":[{"position":[0,0]}]})", "holds 1 control points"},
      {R"({"position":["a",0],"points":[]})", "\"position\"[0] is not a number"},
      {R"({"position":[0,0],"points":[{"position":[0,0]},{"position":[1,0],"mode":7},{"position":[1,-1]},{"position":[0,-1]}]})",
       "points[1]: \"mode\" 7"},
      {R"({"position":[0,0],"points":[{"position":[0,0]},{"left":[1]},{"position":[1,-1]},{"position":[0,-1]}]})",
       "points[1]: missing \"position\""},
      {four.substr(0, four.size() - 1) + R"(,"scenery":{}})", "\"scenery\" must be an array"},
      {four.substr(0, four.size() - 1) + R"(,"scenery":[{"kind":"tree","position":[0,0]}]})", "scenery[0]: \"kind\" 'tree'"},
      {four.substr(0, four.size() - 1) + R"(,"scenery":[{"kind":"goldArc","position":[0,0],"end":[1,0]}]})",
       "scenery[0]: missing \"middle\""},
      {four.substr(0, four.size() - 1) + R"(,"scenery":[{"kind":"goldRing","position":[0,0],"value":7}]})",
       "\"value\" 7 is not a coin"},
      {four.substr(0, four.size() - 1) + R"(,"scenery":[{"kind":"goldRing","position":[0,0],"coins":0}]})",
       "\"coins\" must be a whole number from 1 to 64"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseGroundSegment(c.text, "seg.json", error)) << c.text;
    // Matching a fragment pins the place and the fault, and leaves the rest of the message free to
    // change.
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(ParseGroundSegment(four, "seg.json", error)) << error;
}

TEST(GroundSegmentAssetTest, ResourceSourceReadsThroughTheLoaderAndReportsMisses) {
  const vengine::test::ScratchDir scratch("velmora_ground_src");
  const std::filesystem::path dir = scratch.Path();
  // The file exists only under the second root, so the lookup has to go on past "a", which is
  // never created.
  std::filesystem::create_directories(dir / "b" / "Env" / "Map_1");
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // source reads the file.
  std::ofstream(dir / "b" / "Env" / "Map_1" / "Ground_1.json")
      << R"({"position":[0,0],"points":[{"position":[0,0]},{"position":[1,0]},{"position":[1,-1]},{"position":[0,-1]}]})";
  vengine::ResourceComponent resources;
  resources.SetAssetRoots({dir / "a", dir / "b"});
  auto source = ResourceGroundSegmentSource(resources);
  std::optional<GroundSegmentData> got;
  // Kept apart from the result so that a callback never called can be told from one called with an
  // empty optional.
  bool answered = false;
  source("Env/Map_1/Ground_1", [&](std::optional<GroundSegmentData> d) {
    answered = true;
    got = std::move(d);
  });
  ASSERT_TRUE(answered);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->points.size(), 4u);
  vengine::ScopedLogCapture capture;
  // The result still holds Ground_1 from the first call, so it can be empty below only if the
  // callback ran and passed an empty optional.
  source("Env/Map_1/Ground_9", [&](std::optional<GroundSegmentData> d) { got = std::move(d); });
  EXPECT_FALSE(got);
  EXPECT_TRUE(capture.Contains("Env/Map_1/Ground_9"));
}

TEST(GroundSegmentAssetTest, BuiltFixedSegmentsLoadAndContinueOneAnother) {
  // The build draws every map's fixed segments; each continues the previous one in the map's
  // frame (after the bridge gap on map 4).
  struct Map {
    int id, segments;
    float gap;
  } maps[] = {{1, 2, 0}, {2, 3, 0}, {3, 2, 0}, {4, 3, 10}, {5, 3, 0}};
  auto source = DefaultGroundSegmentSource();
  for (const Map& m : maps) {
    std::optional<GroundSegmentData> prev;
    for (int n = 1; n <= m.segments; ++n) {
      std::optional<GroundSegmentData> seg;
      source(GroundAssetName(m.id, n), [&](std::optional<GroundSegmentData> d) { seg = std::move(d); });
      ASSERT_TRUE(seg) << "map " << m.id << " segment " << n;
      // Also guards the index size() - 3 used for the next segment, which would wrap around on a
      // shorter list.
      ASSERT_GE(seg->points.size(), 4u);
      // With every segment at the origin, point coordinates of different segments can be compared
      // directly.
      EXPECT_EQ(seg->position, (vengine::Vector3{0, 0, 0}));
      const auto& first = seg->points.front().position;
      if (n == 1) {
        EXPECT_LT(first.x, -5.0f) << "the run-up lies under the vehicle's start";
        EXPECT_EQ(first.y, 0.0f);
      } else {
        // The last two points close the outline underneath, so the surface ends at the third from
        // the end: of (0,0), (1,0), (1,-1), (0,-1) that is (1,0).
        const auto& last = prev->points[prev->points.size() - 3].position;
        EXPECT_NEAR(first.x - last.x, m.gap, 1e-4f);
        EXPECT_NEAR(first.y, last.y, 1e-4f);
      }
      prev = std::move(seg);
    }
  }
}
