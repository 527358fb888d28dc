#pragma once
// `velmora --preview-terrain --map ID [--headless] [--screenshot-dir DIR]`: a follower glides right
// along the map's road at 15 units per second for 2000 units; every created and removed segment
// is printed, and a picture is saved every 200 units.

#include "game/app/LaunchOptions.h"

namespace Velmora {

int RunTerrainPreviewCommand(const LaunchOptions& options);

}  // namespace Velmora
