// groundgen: draws the fixed road segments of each map with the authoring generator and writes
// them as "Env/Map_{id}/Ground_{n}.json" under the output folder.
//
//   groundgen --out DIR --map-config MapConfig.txt --map ID:SEGMENTS:GAP:AMPLITUDE [--map ...]
//
// Segment 1 starts 20 units left of the origin with a flat run-up under the vehicle's start;
// every later segment continues the previous one's hills, GAP units to its right (the bridge
// gap on maps with bridges, 0 otherwise). All segments of a map share segment 1's frame.
//
// The Countryside (map 1), where every player starts, gets its scenery on the drawn road: a
// spinning sign beside the start, a ring of coins over segment 1's steepest crest and an arc
// of coins over segment 2's.
//
// The last segment's tail bends onto the map's height formula (its row in the map table), so
// the generated road that follows it goes on without a step.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/framework/datatable/DataTable.h"
#include "game/data/DRMapConfig.h"
#include "game/data/MapInfo.h"
#include "game/run/GameScene.h"
#include "game/world/GroundGenerator.h"
#include "game/world/GroundSettings.h"
#include "game/world/GroundSegmentAsset.h"
#include "game/world/SplineShape.h"

namespace {

struct MapSpec {
  int id = 0;
  int segments = 0;
  float gap = 0.0f;
  float amplitude = 2.0f;
};

constexpr int kLevelLength = 50;
constexpr int kFlatStart = 12;
constexpr float kStartX = -20.0f;
constexpr float kBottom = 30.0f;

bool ParseMap(const std::string& text, MapSpec& out) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() != 4) return false;
  char* end = nullptr;
  out.id = static_cast<int>(std::strtol(parts[0].c_str(), &end, 10));
  if (*end) return false;
  out.segments = static_cast<int>(std::strtol(parts[1].c_str(), &end, 10));
  if (*end) return false;
  out.gap = std::strtof(parts[2].c_str(), &end);
  if (*end) return false;
  out.amplitude = std::strtof(parts[3].c_str(), &end);
  if (*end) return false;
  return out.id > 0 && out.segments > 0 && out.gap >= 0.0f;
}

/// The road's height at `x` along the surface points (the last two points close the outline).
float SurfaceY(const std::vector<Velmora::SplineControlPoint>& surface, float x) {
  for (std::size_t i = 1; i < surface.size(); ++i) {
    const vengine::Vector3 a = surface[i - 1].position, b = surface[i].position;
    if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
  }
  return surface.back().position.y;
}

/// The crest a vehicle leaves the road from: the surface peak after the flat start with the
/// longest climb up to it.
vengine::Vector3 BestCrest(const std::vector<Velmora::SplineControlPoint>& surface, int from) {
  vengine::Vector3 best = surface[static_cast<std::size_t>(from)].position;
  float bestRise = -1.0f;
  for (int i = std::max(from, 6); i + 3 < static_cast<int>(surface.size()); ++i) {
    const float y = surface[static_cast<std::size_t>(i)].position.y;
    if (y < surface[static_cast<std::size_t>(i - 1)].position.y || y < surface[static_cast<std::size_t>(i + 1)].position.y) {
      continue;
    }
    float low = y;
    for (int k = i - 6; k < i; ++k) low = std::min(low, surface[static_cast<std::size_t>(k)].position.y);
    if (y - low > bestRise) {
      bestRise = y - low;
      best = surface[static_cast<std::size_t>(i)].position;
    }
  }
  return best;
}

std::vector<Velmora::SceneryPiece> Scenery(int mapId, int segment, const std::vector<Velmora::SplineControlPoint>& surface) {
  using Velmora::SceneryPiece;
  std::vector<SceneryPiece> pieces;
  if (mapId != 1 || surface.size() < 12) return pieces;
  if (segment == 1) {
    SceneryPiece sign;
    sign.kind = SceneryPiece::Kind::SpinningSign;
    sign.position = {4.0f, SurfaceY(surface, 4.0f), 0.0f};
    pieces.push_back(sign);
    // The ring's lowest coins hang just over the crest (the car drives through them); the top
    // ones take a jump.
    SceneryPiece ring;
    ring.kind = SceneryPiece::Kind::GoldRing;
    ring.radius = 1.6f;
    ring.coins = 8;
    ring.value = 5;
    const vengine::Vector3 crest = BestCrest(surface, kFlatStart + 4);
    ring.position = {crest.x + 1.0f, crest.y + ring.radius + 0.6f, 0.0f};
    pieces.push_back(ring);
  } else if (segment == 2) {
    SceneryPiece arc;
    arc.kind = SceneryPiece::Kind::GoldArc;
    arc.coins = 7;
    arc.value = 5;
    const vengine::Vector3 crest = BestCrest(surface, 4);
    arc.position = {crest.x - 5.0f, SurfaceY(surface, crest.x - 5.0f) + 1.0f, 0.0f};
    arc.middle = {crest.x + 0.5f, crest.y + 4.5f, 0.0f};
    arc.end = {crest.x + 6.0f, SurfaceY(surface, crest.x + 6.0f) + 1.0f, 0.0f};
    pieces.push_back(arc);
  }
  return pieces;
}

constexpr int kBlendPoints = 12;  // surface points of the last segment's tail that bend onto the formula

/// The height the generated road gives its point with running index n, at the middle of the
/// roughness range.
float FormulaHeight(const Velmora::GroundSettings& g, int n) {
  const float x = static_cast<float>(n);
  return g.coefA * std::sin(g.coefB * x + g.coefC) + g.coefF * (0.5f * (g.coefD + g.coefE) * x);
}

/// Bends the last `kBlendPoints` surface points onto the formula: the segment's last point takes
/// the running index `lastIndex` (the first generated point continues from it), the points
/// before it the indices before that, eased in so the hills drawn here flow into the formula's.
void BendTailOntoFormula(Velmora::Spline& spline, int surfaceCount, int lastIndex, const Velmora::GroundSettings& g) {
  const int k = std::min(kBlendPoints, surfaceCount - 1);
  for (int j = 0; j < k; ++j) {
    const int i = surfaceCount - 1 - j;
    const float t = 1.0f - static_cast<float>(j) / static_cast<float>(k);
    const float w = t * t * (3.0f - 2.0f * t);
    vengine::Vector3 p = spline.GetPosition(i);
    p.y += (FormulaHeight(g, lastIndex - j) - p.y) * w;
    spline.SetPosition(i, p);
  }
}

bool WriteMap(const MapSpec& map, const Velmora::GroundSettings& formula, const std::filesystem::path& out) {
  vengine::World world;
  float x = kStartX;
  for (int n = 1; n <= map.segments; ++n) {
    vengine::SceneObject* o = world.CreateObject(fmt::format("Ground_{}", n));
    o->transform().SetPosition(vengine::Vector2{x, 0.0f});
    auto* shape = o->AddComponent<Velmora::SplineShape>();
    auto* gen = o->AddComponent<Velmora::GroundGenerator>();
    gen->isUsedNoise = true;
    gen->_funcType = Velmora::FuncType::PerlinNoise;
    gen->_levelLength = kLevelLength;
    gen->_yMultiplier = map.amplitude;
    gen->_bottom = kBottom;
    gen->_flatStart = n == 1 ? kFlatStart : 0;
    gen->_firstIndex = n == 1 ? 0 : (kLevelLength - 1) * (n - 1) - kFlatStart;
    if (!gen->Regenerate()) {
      std::cerr << "groundgen: could not draw map " << map.id << " segment " << n << "\n";
      return false;
    }
    if (n == map.segments) {
      // The generated road numbers its points on from every fixed surface point before it.
      BendTailOntoFormula(shape->spline(), kLevelLength, kLevelLength * map.segments, formula);
      shape->Bake();
    }
    Velmora::GroundSegmentData data;
    data.name = o->name();
    data.position = {0, 0, 0};  // points are drawn in the map's shared frame
    data.points = shape->spline().points();
    const std::vector<Velmora::SplineControlPoint> surface(data.points.begin(), data.points.end() - 2);
    data.scenery = Scenery(map.id, n, surface);
    const std::filesystem::path file = out / (Velmora::GroundAssetName(map.id, n) + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << Velmora::WriteGroundSegment(data);
    if (!f) {
      std::cerr << "groundgen: cannot write " << file << "\n";
      return false;
    }
    x = shape->spline().GetPosition(kLevelLength - 1).x + map.gap;
  }
  return true;
}

}  // namespace

/// The map rows of the tab-separated map table at `path`; false with a message naming the file.
bool ReadMapTable(const std::filesystem::path& path, vengine::DataTable<Velmora::DRMapConfig>& table) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "groundgen: " << path.string() << ": cannot open for reading\n";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (const auto parsed = table.ParseText(text); !parsed) {
    std::cerr << "groundgen: " << path.string() << ": " << parsed.Message() << "\n";
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: groundgen --out DIR --map-config MapConfig.txt --map ID:SEGMENTS:GAP:AMPLITUDE [--map ...]\n";

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::filesystem::path mapConfig;
  std::vector<MapSpec> maps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--map-config" && i + 1 < argc) {
      mapConfig = argv[++i];
    } else if (arg == "--map" && i + 1 < argc) {
      MapSpec m;
      if (!ParseMap(argv[++i], m)) {
        std::cerr << "groundgen: --map expects ID:SEGMENTS:GAP:AMPLITUDE (positive id and count, gap >= 0), got '"
                  << argv[i] << "'\n";
        return 2;
      }
      maps.push_back(m);
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  if (out.empty() || mapConfig.empty() || maps.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  vengine::DataTable<Velmora::DRMapConfig> table;
  if (!ReadMapTable(mapConfig, table)) return 1;
  for (const MapSpec& m : maps) {
    const Velmora::DRMapConfig* row = table.GetDataRow(m.id);
    if (!row) {
      std::cerr << "groundgen: " << mapConfig.string() << ": there is no map " << m.id << "\n";
      return 1;
    }
    const Velmora::MapInfo info = Velmora::MapInfo::FromRow(*row);
    if (info.MapSegmentCount != m.segments) {
      std::cerr << "groundgen: map " << m.id << ": --map draws " << m.segments << " fixed segments but "
                << mapConfig.string() << " gives MapSegmentCount " << info.MapSegmentCount << "\n";
      return 1;
    }
    if (!WriteMap(m, Velmora::GroundSettingsOf(info), out)) return 1;
  }
  return 0;
}
