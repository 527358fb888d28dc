#pragma once
// The graphics quality level of this device, 0 (lowest) to 5 (highest), as stored under
// "Setting.QualityLevel" and applied at launch. What it switches:
//   - wheel dust: from level 2 up; below it the wheels throw up no puffs.

namespace Velmora::QualityLevel {

inline constexpr int Lowest = 0;
inline constexpr int Highest = 5;
inline constexpr int Default = Highest;
/// The lowest level that draws the wheels' dust.
inline constexpr int WheelDustFrom = 2;

/// Applies `level`; a level outside Lowest..Highest is clamped to the nearer end, with a warning
/// naming the stored value.
void Apply(int level);
/// The level in effect (Default until something is applied).
int Current();
bool WheelDust();

}  // namespace Velmora::QualityLevel
