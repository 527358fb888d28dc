#pragma once
// Sets up the game's sound module: the game's agent helper and the three sound groups.
//
//   "Music"   2 agents (the old track fades out while the new one fades in), volume 0.3
//   "Sound"   12 agents, volume 1
//   "UISound" 4 agents, volume 1

namespace vengine {
class SoundManager;
}

namespace Velmora {

/// False when a group could not be added (the module logs why).
bool AddVelmoraSoundGroups(vengine::SoundManager& soundComponent);

}  // namespace Velmora
