/*
 * Builds SDL events for the left mouse button and for keys and queues them, so they take effect
 * only once the queue is pumped.
 */
#include "engine/input/SyntheticInput.h"

namespace vengine::SyntheticInput {

bool PushMouseButton(bool down, Vector2 at) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // Must differ from SDL_TOUCH_MOUSEID, whose events InputState drops.
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(at.x);
  e.button.y = static_cast<Sint32>(at.y);
  return SDL_PushEvent(&e) >= 0;
}

// The release is queued only if the press was accepted.
bool PushClick(Vector2 at) { return PushMouseButton(true, at) && PushMouseButton(false, at); }

bool PushKey(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return SDL_PushEvent(&e) >= 0;
}

bool PushKeyTap(SDL_Keycode key) { return PushKey(key, true) && PushKey(key, false); }

}  // namespace vengine::SyntheticInput
