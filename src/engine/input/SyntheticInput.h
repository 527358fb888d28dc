#pragma once
// Input made by the program itself and pushed into SDL's queue, so that it takes the same way
// as the player's (the platform pumps it, the event system hit-tests it): the autopilot's taps
// and keys, and the tests that drive the real program.

#include <SDL.h>

#include "engine/core/Math.h"

namespace vengine::SyntheticInput {

/// A left mouse button going down (or up) at a window point. False when SDL refused the event.
bool PushMouseButton(bool down, Vector2 at);
/// A left click at a window point: a press and a release.
bool PushClick(Vector2 at);
/// A key going down (held until it goes up) or up. False when SDL refused the event.
bool PushKey(SDL_Keycode key, bool down);
/// A key pressed and released.
bool PushKeyTap(SDL_Keycode key);

}  // namespace vengine::SyntheticInput
