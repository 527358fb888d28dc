#pragma once
// Developer view of the road: a follower glides right along the surface at a fixed speed, the
// ground controller lays and removes segments (and bridges) as in a run, and every segment
// event is reported. No vehicle, no items.
//
// RunTerrainPreview drives the World itself with fixed frames of `frameSeconds`; `perFrame`
// runs after every frame (the windowed program renders and presents there, and may return
// false to stop early, e.g. when the window closes). A main camera, if any, follows.

#include <cstdint>
#include <functional>

#include "game/world/GroundController.h"
#include "game/world/GroundSettings.h"

namespace vengine {
class World;
}

namespace Velmora {

struct TerrainPreviewResult {
  int segmentsCreated = 0;
  int segmentsRemoved = 0;
  int maxLiveSegments = 0;
  int frames = 0;
  float distance = 0.0f;  ///< follower x reached
  bool initialized = false;
};

struct TerrainPreviewOptions {
  float speed = 20.0f;     ///< world units per second
  float distance = 1000.0f;  ///< stop once the follower's x passes this
  float frameSeconds = 1.0f / 60.0f;
  int maxFrames = 1000000;
  std::uint64_t seed = 1;  ///< the road's random draws (roughness, bridge gaps)
  GroundSegmentSource source;  ///< default: the asset files
  std::function<void(const GroundSegmentEvent&)> onSegment;
  std::function<bool()> perFrame;
};

TerrainPreviewResult RunTerrainPreview(vengine::World& world, const GroundSettings& settings,
                                       const TerrainPreviewOptions& options);
/// The short form: speed, distance and a callback per segment event.
TerrainPreviewResult RunTerrainPreview(vengine::World& world, const GroundSettings& settings, float speed,
                                       float distance, std::function<void(const GroundSegmentEvent&)> onSegment);

}  // namespace Velmora
