#pragma once
// Everything the player did this frame, in one place: touches (the mouse is touch 0 on the
// desktop), mouse buttons and wheel, keys by keycode and by scancode, text input, and
// gamepads through SDL_GameController with hot-plug. The Platform's event pump fills it once
// per frame (BeginFrame, HandleEvent for each event, EndFrame); tests can inject SDL events
// the same way, or push them with SDL_PushEvent and pump.
//
// Positions are in drawable pixels (high-DPI aware), x right, y down.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"

namespace vengine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;  // 0 = the mouse's left button; real fingers from 1
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;       // pixels
  Vector2 deltaPosition;  // pixels moved this frame
  Vector2 startPosition;
};

/// One pointer change in the order it happened this frame; a press and release inside one
/// frame stay two records, so nothing is lost to sampling.
struct PointerRecord {
  enum class Kind { Down = 0, Move = 1, Up = 2, Cancel = 3 };  // Cancel: lost without a release
  Kind kind = Kind::Down;
  int fingerId = 0;
  Vector2 position;
};

struct TextEditing {
  std::string composition;  // the IME's pending text, shown but not yet committed
  int cursor = 0;
};

class Gamepad {
 public:
  SDL_JoystickID instanceId() const { return _id; }
  const std::string& name() const { return _name; }
  bool connected() const { return _controller != nullptr; }

  bool GetButton(SDL_GameControllerButton button) const;
  bool GetButtonDown(SDL_GameControllerButton button) const;
  bool GetButtonUp(SDL_GameControllerButton button) const;
  /// Sticks -1..1 with a small dead zone (y down as SDL reports it); triggers 0..1.
  float GetAxis(SDL_GameControllerAxis axis) const;
  /// Rumble at 0..1 strengths for `milliseconds`; false when the pad cannot rumble.
  bool Rumble(float lowFrequency, float highFrequency, int milliseconds) const;

 private:
  friend class InputState;
  SDL_GameController* _controller = nullptr;
  SDL_JoystickID _id = -1;
  std::string _name;
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> _now{};
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> _prev{};
  std::array<float, SDL_CONTROLLER_AXIS_MAX> _axes{};
};

class InputState {
 public:
  InputState() = default;
  ~InputState();
  InputState(const InputState&) = delete;
  InputState& operator=(const InputState&) = delete;

  // --- Frame ---------------------------------------------------------------------------------
  /// Starts a frame: ended touches go, the rest become stationary, per-frame edges clear.
  void BeginFrame();
  /// Feeds one SDL event (the pump, or tests directly).
  void HandleEvent(const SDL_Event& event);
  void EndFrame() {}
  /// Drawable pixels per window coordinate (high-DPI), and the drawable size for touches.
  void SetPixelScale(Vector2 scale) { _pixelScale = scale; }
  void SetDrawableSize(Vector2 size) { _drawableSize = size; }
  /// Drops every held key, button and touch (focus lost: nothing stays stuck down).
  void ReleaseAll();

  // --- Touches -------------------------------------------------------------------------------
  int touchCount() const { return static_cast<int>(_touches.size()); }
  const Touch& GetTouch(int index) const { return _touches.at(static_cast<std::size_t>(index)); }
  const std::vector<Touch>& touches() const { return _touches; }
  const Touch* FindTouch(int fingerId) const;
  /// Pointer downs, moves and ups of this frame in order (mouse left button as finger 0).
  const std::vector<PointerRecord>& pointerRecords() const { return _records; }
  /// Whether the mouse moved this frame (hover).
  bool mouseMoved() const { return _mouseMoved; }

  // --- Mouse ---------------------------------------------------------------------------------
  /// 0 left, 1 right, 2 middle.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 mousePosition() const { return _mousePosition; }
  /// Wheel this frame (y positive = away from the user).
  Vector2 mouseWheel() const { return _wheel; }

  // --- Keyboard ------------------------------------------------------------------------------
  bool GetKey(SDL_Keycode key) const { return _keys.count(key) != 0; }
  bool GetKeyDown(SDL_Keycode key) const { return _keysDown.count(key) != 0; }
  bool GetKeyUp(SDL_Keycode key) const { return _keysUp.count(key) != 0; }
  bool GetScancode(SDL_Scancode code) const { return _scans.count(code) != 0; }
  bool GetScancodeDown(SDL_Scancode code) const { return _scansDown.count(code) != 0; }
  bool GetScancodeUp(SDL_Scancode code) const { return _scansUp.count(code) != 0; }
  /// Key presses of this frame in order, auto-repeats included (text fields, navigation).
  const std::vector<SDL_Keysym>& keyPresses() const { return _keyPresses; }
  bool anyKeyDown() const { return !_keysDown.empty(); }

  // --- Text ----------------------------------------------------------------------------------
  /// UTF-8 text committed this frame.
  const std::string& textInput() const { return _text; }
  const TextEditing& textEditing() const { return _editing; }

  // --- Gamepads ------------------------------------------------------------------------------
  /// Opens every controller already plugged in (hot-plugged ones open through events).
  void OpenConnectedGamepads();
  int gamepadCount() const { return static_cast<int>(_pads.size()); }
  const Gamepad* GetGamepad(int index) const;
  const Gamepad* FindGamepad(SDL_JoystickID id) const;
  /// Any connected pad's button down this frame.
  bool AnyGamepadButtonDown(SDL_GameControllerButton button) const;

 private:
  void PointerDown(int fingerId, Vector2 position);
  void PointerMove(int fingerId, Vector2 position);
  void PointerUp(int fingerId, Vector2 position);
  Vector2 WindowToPixels(float x, float y) const { return {x * _pixelScale.x, y * _pixelScale.y}; }
  void AddPad(int deviceIndex);
  void RemovePad(SDL_JoystickID id);
  int FingerIdFor(SDL_FingerID finger, bool create);

  std::vector<Touch> _touches;
  std::vector<PointerRecord> _records;
  bool _mouseMoved = false;
  std::array<bool, 3> _mouseNow{}, _mouseDown{}, _mouseUp{};
  Vector2 _mousePosition;
  Vector2 _wheel;
  std::unordered_set<SDL_Keycode> _keys, _keysDown, _keysUp;
  std::unordered_set<int> _scans, _scansDown, _scansUp;
  std::vector<SDL_Keysym> _keyPresses;
  std::string _text;
  TextEditing _editing;
  std::vector<std::unique_ptr<Gamepad>> _pads;
  std::vector<std::pair<SDL_FingerID, int>> _fingers;
  int _nextFingerId = 1;
  Vector2 _pixelScale{1, 1};
  Vector2 _drawableSize{1920, 1080};
};

}  // namespace vengine
