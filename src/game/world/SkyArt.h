#pragma once
// The sky of each map, painted in code with its far scenery: Countryside (blue sky, green
// hills), Desert (warm haze, dunes), Moon (black sky, stars, the Earth), River (soft morning,
// forest), Mountain (sunset, peaks). Also the near parallax hills of the first map.

#include <string>

namespace Velmora {

/// The sprite name of map `mapId`'s sky, defined on first use (maps beyond 5 reuse the first five).
std::string SkySprite(int mapId);
/// The parallax hill layers (far, near) of the first map.
std::string ParallaxHillSprite(int layer);

}  // namespace Velmora
