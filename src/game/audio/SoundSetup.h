#pragma once
// Connects the game's sound pieces to the registry once it is filled:
//   - the sound module gets the game's agent helper and the three groups, and loads its
//     assets through the resource service;
//   - the sound operations store through the settings service.
// Call once after GameEntry's look-up (GameEntry::Sound and GameEntry::Setting set).

namespace Velmora {

/// False when there is no sound module in the registry (nothing is installed then).
bool SetUpGameSound();

}  // namespace Velmora
