#pragma once
// The sky of each map, painted in code with its far scenery: Countryside (blue sky, green
// hills), Desert (warm haze, dunes), Moon (black sky, stars, the Earth), River (soft morning,
// forest), Mountain (sunset, peaks). Also the parallax layers of each map.

#include <string>

namespace Velmora {

/// The sprite name of map `mapId`'s sky, defined on first use (maps beyond 5 reuse the first five).
std::string SkySprite(int mapId);
/// The parallax layers behind the road of map `mapId` (layer 0 far, 1 near): green hills,
/// dunes with saguaros, grey crater fields, pine forests, snow peaks over a wooded ridge.
std::string ParallaxSprite(int mapId, int layer);

}  // namespace Velmora
