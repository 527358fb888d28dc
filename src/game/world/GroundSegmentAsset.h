#pragma once
// Fixed road segments as JSON assets "Env/Map_{0}/Ground_{1}.json":
//
//   { "name": "Ground_1", "position": [x, y, z],
//     "points": [ { "position": [x, y, z], "mode": 1, "left": [x, y, z], "right": [x, y, z] }, ... ],
//     "scenery": [ { "kind": "goldRing", "position": [x, y, z], "radius": 1.6, "coins": 8, "value": 5 },
//                  { "kind": "goldArc", "position": [...], "middle": [...], "end": [...], "coins": 7, "value": 5 },
//                  { "kind": "spinningSign", "position": [x, y, z] } ] }
//
// `position` is the segment's stored world position (the first segment's is the frame every
// segment of the map is placed in); points are local, the last two are the closing points
// under the surface; `mode` is the TangentMode number. "scenery" is optional; its positions are
// local to the segment like the points.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/world/Spline.h"

namespace vengine {
class ResourceComponent;
}

namespace Velmora {

/// Something placed on a fixed segment besides its road.
struct SceneryPiece {
  enum class Kind { GoldRing = 1, GoldArc = 2, SpinningSign = 3 };
  Kind kind = Kind::GoldRing;
  vengine::Vector3 position;  ///< ring centre, arc start, or the foot of the sign's post
  vengine::Vector3 middle;    ///< arc: the Bézier control point
  vengine::Vector3 end;       ///< arc: its last coin
  float radius = 1.5f;        ///< ring
  int coins = 8;              ///< ring and arc
  int value = 5;              ///< face value of each coin (5, 25, 100 or 500)
};

struct GroundSegmentData {
  std::string name;
  vengine::Vector3 position;
  std::vector<SplineControlPoint> points;
  std::vector<SceneryPiece> scenery;
};

/// "Env/Map_{mapId}/Ground_{number}".
std::string GroundAssetName(int mapId, int number);

/// Parses the JSON text; on failure returns nullopt and sets `error` to a message naming
/// `where` and the offending field.
std::optional<GroundSegmentData> ParseGroundSegment(const std::string& text, const std::string& where, std::string& error);
std::string WriteGroundSegment(const GroundSegmentData& data);

/// Asynchronous segment loading: called with an asset name, answers (now or later) with the
/// data or nullopt on failure.
using GroundSegmentSource =
    std::function<void(const std::string& assetName, std::function<void(std::optional<GroundSegmentData>)> done)>;

/// Reads "Assets/Project/<assetName>.json" through `resources`, in whatever mode it reads (the
/// asset folders, the package, or the package with its verified updates); answers at once.
/// Failures are logged with the asset and reason. `resources` must outlive the source.
GroundSegmentSource ResourceGroundSegmentSource(vengine::ResourceComponent& resources);
/// Through the game's resource service; a scene built on its own without one (a tool, a test)
/// reads the asset folders of the build.
GroundSegmentSource DefaultGroundSegmentSource();

}  // namespace Velmora
