/*
 * Turns SDL events into input state that can be polled through the frame. BeginFrame clears what
 * belonged to the last frame and snapshots the pads' buttons, then HandleEvent applies events one
 * at a time, so edges such as key-down hold until the next BeginFrame. Fingers and the left mouse
 * button share PointerDown, PointerMove and PointerUp, which keep the touch list and the ordered
 * records in step. Held keys, mouse buttons, finger ids and open pads live across frames.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vengine {

// --- Gamepad ---------------------------------------------------------------------------------

bool Gamepad::GetButton(SDL_GameControllerButton b) const { return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && _now[b]; }
// Compares with the snapshot BeginFrame took: held now, but not at the start of the frame.
bool Gamepad::GetButtonDown(SDL_GameControllerButton b) const {
  return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && _now[b] && !_prev[b];
}
bool Gamepad::GetButtonUp(SDL_GameControllerButton b) const {
  return b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && !_now[b] && _prev[b];
}
float Gamepad::GetAxis(SDL_GameControllerAxis a) const {
  return a >= 0 && a < SDL_CONTROLLER_AXIS_MAX ? _axes[a] : 0.0f;
}
bool Gamepad::Rumble(float low, float high, int ms) const {
  if (!_controller) return false;
  // SDL takes 16-bit motor strengths: 0.5 gives 32767, and clamping first keeps the cast in range.
  const auto lo = static_cast<Uint16>(Mathf::Clamp01(low) * 65535.0f);
  const auto hi = static_cast<Uint16>(Mathf::Clamp01(high) * 65535.0f);
  // A negative time becomes 0 instead of wrapping to a huge unsigned one.
  return SDL_GameControllerRumble(_controller, lo, hi, static_cast<Uint32>(std::max(ms, 0))) == 0;
}

// --- InputState ------------------------------------------------------------------------------

InputState::~InputState() {
  // Gamepad does not close its own handle, so its owner does it, here and in RemovePad.
  for (auto& p : _pads) {
    if (p->_controller) SDL_GameControllerClose(p->_controller);
  }
}

void InputState::BeginFrame() {
  // Finished touches are dropped here and not when they end, so readers get to see the Ended or
  // Canceled phase first.
  _touches.erase(std::remove_if(_touches.begin(), _touches.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 _touches.end());
  for (Touch& t : _touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  _records.clear();
  _mouseMoved = false;
  _mouseDown = {};
  _mouseUp = {};
  _wheel = {};
  _keysDown.clear();
  _keysUp.clear();
  _scansDown.clear();
  _scansUp.clear();
  _keyPresses.clear();
  _text.clear();
  // Must run before this frame's events change _now, or the pads' down and up edges would be lost.
  for (auto& p : _pads) p->_prev = p->_now;
}

// The pointer leads into _touches, so it holds only until that list next changes.
const Touch* InputState::FindTouch(int fingerId) const {
  for (const Touch& t : _touches) {
    if (t.fingerId == fingerId) return &t;
  }
  return nullptr;
}

void InputState::PointerDown(int fingerId, Vector2 position) {
  _records.push_back({PointerRecord::Kind::Down, fingerId, position});
  for (Touch& t : _touches) {
    if (t.fingerId == fingerId) {
      // A finger id reused within one frame: the old touch has ended already.
      if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    }
  }
  // Keeps at most one touch per finger id; the records of the earlier one stay in _records.
  _touches.erase(std::remove_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; }),
                 _touches.end());
  _touches.push_back({fingerId, TouchPhase::Began, position, {}, position});
}

void InputState::PointerMove(int fingerId, Vector2 position) {
  for (Touch& t : _touches) {
    if (t.fingerId != fingerId || t.phase == TouchPhase::Ended) continue;
    // Several moves in one frame add up: going from x 10 to 14 to 20 leaves a delta of 10.
    t.deltaPosition += position - t.position;
    t.position = position;
    // A touch that began this frame stays Began, so that a move does not hide its start.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    _records.push_back({PointerRecord::Kind::Move, fingerId, position});
  }
}

// The release point counts as a last move before the phase turns to Ended. An up for an id that
// has no touch leaves no record.
void InputState::PointerUp(int fingerId, Vector2 position) {
  for (Touch& t : _touches) {
    if (t.fingerId != fingerId || t.phase == TouchPhase::Ended) continue;
    t.deltaPosition += position - t.position;
    t.position = position;
    t.phase = TouchPhase::Ended;
    _records.push_back({PointerRecord::Kind::Up, fingerId, position});
  }
}

// Maps SDL's finger ids to small ones counted from 1, as 0 is the mouse. The counter never goes
// back, so a finger lifted and set down again gets a new id. Without create, an unknown finger
// gives -1 and the caller ignores its event.
int InputState::FingerIdFor(SDL_FingerID finger, bool create) {
  for (auto& [f, id] : _fingers) {
    if (f == finger) return id;
  }
  if (!create) return -1;
  _fingers.emplace_back(finger, _nextFingerId++);
  return _fingers.back().second;
}

void InputState::ReleaseAll() {
  for (Touch& t : _touches) {
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      t.phase = TouchPhase::Canceled;
      _records.push_back({PointerRecord::Kind::Cancel, t.fingerId, t.position});
    }
  }
  for (int i = 0; i < 3; ++i) {
    // Only buttons that were held get an up edge.
    if (_mouseNow[i]) _mouseUp[i] = true;
    _mouseNow[i] = false;
  }
  for (SDL_Keycode k : _keys) _keysUp.insert(k);
  for (int s : _scans) _scansUp.insert(s);
  _keys.clear();
  _scans.clear();
  // With the ids forgotten, a finger still on the screen is ignored until it goes down again.
  _fingers.clear();
}

// SDL numbers the middle button 2 and the right one 3; here right is 1 and middle 2, as the
// GetMouseButton calls expect.
static int MouseIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

void InputState::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
      const int i = MouseIndex(e.button.button);
      const Vector2 p = WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // Set before the button check, so presses of extra buttons still update the position.
      _mousePosition = p;
      if (i < 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) {
        _mouseNow[i] = true;
        _mouseDown[i] = true;
        if (i == 0) PointerDown(0, p);
      } else {
        _mouseNow[i] = false;
        _mouseUp[i] = true;
        if (i == 0) PointerUp(0, p);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      _mousePosition = WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      _mouseMoved = true;
      // Without the left button held this is hover, which leaves touch 0 alone.
      if (_mouseNow[0]) PointerMove(0, _mousePosition);
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // Flipped scrolling reports its values with the sign reversed; this turns them back.
      const float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      _wheel += Vector2{e.wheel.preciseX * dir, e.wheel.preciseY * dir};
      break;
    }
    case SDL_FINGERDOWN: {
      const int id = FingerIdFor(e.tfinger.fingerId, true);
      // SDL gives finger positions as fractions of the window: x 0.5 on a drawable 1920 wide is
      // pixel 960.
      PointerDown(id, {e.tfinger.x * _drawableSize.x, e.tfinger.y * _drawableSize.y});
      break;
    }
    case SDL_FINGERMOTION: {
      const int id = FingerIdFor(e.tfinger.fingerId, false);
      if (id >= 0) PointerMove(id, {e.tfinger.x * _drawableSize.x, e.tfinger.y * _drawableSize.y});
      break;
    }
    case SDL_FINGERUP: {
      const int id = FingerIdFor(e.tfinger.fingerId, false);
      if (id >= 0) {
        PointerUp(id, {e.tfinger.x * _drawableSize.x, e.tfinger.y * _drawableSize.y});
        // Unmapped only after PointerUp has used the id.
        _fingers.erase(std::remove_if(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.first == e.tfinger.fingerId; }),
                       _fingers.end());
      }
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      const int sc = e.key.keysym.scancode;
      // Taken before the repeat check: this list includes auto-repeats, while the edges below must
      // not fire on them.
      _keyPresses.push_back(e.key.keysym);
      if (e.key.repeat) break;
      if (!_keys.count(k)) _keysDown.insert(k);
      if (!_scans.count(sc)) _scansDown.insert(sc);
      _keys.insert(k);
      _scans.insert(sc);
      break;
    }
    case SDL_KEYUP: {
      const SDL_Keycode k = e.key.keysym.sym;
      const int sc = e.key.keysym.scancode;
      // Only a key held here gives an up edge, so a release arriving after ReleaseAll adds none.
      if (_keys.erase(k)) _keysUp.insert(k);
      if (_scans.erase(sc)) _scansUp.insert(sc);
      break;
    }
    case SDL_TEXTINPUT:
      _text += e.text.text;
      // Committed text ends the composition that led to it.
      _editing = {};
      break;
    case SDL_TEXTEDITING:
      _editing.composition = e.edit.text;
      _editing.cursor = e.edit.start;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index; in the removal, button and axis events it is an instance id.
      AddPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      RemovePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      for (auto& p : _pads) {
        if (p->_id == e.cbutton.which && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
          p->_now[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
        }
      }
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      for (auto& p : _pads) {
        if (p->_id != e.caxis.which || e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) continue;
        const bool trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        float v = e.caxis.value / 32767.0f;
        // SDL's lowest value, -32768, divides to slightly below -1.
        v = std::clamp(v, -1.0f, 1.0f);
        const float dead = trigger ? 0.02f : 0.12f;
        // The dead zone cuts off without rescaling: a stick at 3000 (0.09) reads 0, one at 4000
        // reads about 0.12.
        if (std::fabs(v) < dead) v = 0.0f;
        p->_axes[e.caxis.axis] = trigger ? std::max(v, 0.0f) : v;
      }
      break;
    }
    default:
      break;
  }
}

void InputState::OpenConnectedGamepads() {
  const int n = SDL_NumJoysticks();
  for (int i = 0; i < n; ++i) {
    if (SDL_IsGameController(i)) AddPad(i);
  }
}

void InputState::AddPad(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (FindGamepad(id)) return;  // the added event also comes for pads opened at start-up
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Warningf("Input: cannot open game controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  auto pad = std::make_unique<Gamepad>();
  pad->_controller = c;
  pad->_id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  const char* name = SDL_GameControllerName(c);
  pad->_name = name ? name : "Gamepad";
  Log::Infof("Input: gamepad connected: {}", pad->_name);
  _pads.push_back(std::move(pad));
}

void InputState::RemovePad(SDL_JoystickID id) {
  for (auto it = _pads.begin(); it != _pads.end(); ++it) {
    if ((*it)->_id == id) {
      Log::Infof("Input: gamepad disconnected: {}", (*it)->_name);
      if ((*it)->_controller) SDL_GameControllerClose((*it)->_controller);
      _pads.erase(it);
      // The erase invalidated the iterator, so the loop must stop. Pointers to this pad are dead
      // now, and pads after it move down one index.
      return;
    }
  }
}

const Gamepad* InputState::GetGamepad(int index) const {
  return index >= 0 && index < static_cast<int>(_pads.size()) ? _pads[static_cast<std::size_t>(index)].get() : nullptr;
}

const Gamepad* InputState::FindGamepad(SDL_JoystickID id) const {
  for (const auto& p : _pads) {
    if (p->_id == id) return p.get();
  }
  return nullptr;
}

bool InputState::AnyGamepadButtonDown(SDL_GameControllerButton b) const {
  for (const auto& p : _pads) {
    if (p->GetButtonDown(b)) return true;
  }
  return false;
}

// For these three, an index outside 0..2 reads as not pressed.
bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && _mouseNow[static_cast<std::size_t>(b)]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && _mouseDown[static_cast<std::size_t>(b)]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && _mouseUp[static_cast<std::size_t>(b)]; }

}  // namespace vengine
