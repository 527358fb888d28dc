// groundgen: draws the fixed road segments of each map with the authoring generator and writes
// them as "Env/Map_{id}/Ground_{n}.json" under the output folder.
//
//   groundgen --out DIR --map ID:SEGMENTS:GAP:AMPLITUDE [--map ...]
//
// Segment 1 starts 20 units left of the origin with a flat run-up under the vehicle's start;
// every later segment continues the previous one's hills, GAP units to its right (the bridge
// gap on maps with bridges, 0 otherwise). All segments of a map share segment 1's frame.

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/world/GroundGenerator.h"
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

bool WriteMap(const MapSpec& map, const std::filesystem::path& out) {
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
    Velmora::GroundSegmentData data;
    data.name = o->name();
    data.position = {0, 0, 0};  // points are drawn in the map's shared frame
    data.points = shape->spline().points();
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

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::vector<MapSpec> maps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--map" && i + 1 < argc) {
      MapSpec m;
      if (!ParseMap(argv[++i], m)) {
        std::cerr << "groundgen: --map expects ID:SEGMENTS:GAP:AMPLITUDE (positive id and count, gap >= 0), got '"
                  << argv[i] << "'\n";
        return 2;
      }
      maps.push_back(m);
    } else {
      std::cerr << "usage: groundgen --out DIR --map ID:SEGMENTS:GAP:AMPLITUDE [--map ...]\n";
      return 2;
    }
  }
  if (out.empty() || maps.empty()) {
    std::cerr << "usage: groundgen --out DIR --map ID:SEGMENTS:GAP:AMPLITUDE [--map ...]\n";
    return 2;
  }
  for (const MapSpec& m : maps) {
    if (!WriteMap(m, out)) return 1;
  }
  return 0;
}
