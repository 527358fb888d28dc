#pragma once
// The game's sound group names (the sound asset names are Constant::Sound).

#include "game/app/Constant.h"

namespace Velmora::Constant::SoundGroup {
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* UISound = "UISound";
}  // namespace Velmora::Constant::SoundGroup
