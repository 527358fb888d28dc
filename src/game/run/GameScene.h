#pragma once
// The game scene composed in code: camera rig, sky and parallax, the road with its bridges,
// the road items, the distance follower and the run controller, all set up for the selected map.

#include <string>

namespace vengine {
class World;
class Scene;
}  // namespace vengine

namespace Velmora {

struct MapInfo;
struct GroundSettings;

/// What the road needs of a map record.
GroundSettings GroundSettingsOf(const MapInfo& map);

/// The scene builder registered under the game scene's asset name.
bool BuildGameScene(vengine::World& world, vengine::Scene& scene, std::string& error);

}  // namespace Velmora
