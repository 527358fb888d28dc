#pragma once
// SDL start-up and shutdown, the window (or the offscreen surface in headless mode), the
// renderer, the event pump and screenshots.
//
//   PlatformConfig config;
//   config.headless = true;                         // SDL_VIDEODRIVER=dummy, software renderer
//   auto platform = Platform::Create(config);       // nullptr (logged) on failure
//   while (!platform->quitRequested()) {
//     platform->PumpEvents();                       // input state + app events
//     world.Tick(1.0f / 60);                        // RenderSystem draws in the Render phase
//     platform->Present();
//   }
//
// Windowed mode: a resizable, high-DPI window with an accelerated, vsynced renderer (software
// if none); F11 or Alt+Enter toggles desktop fullscreen. Headless mode renders the same frames
// into an SDL_Surface of the configured size.
// Only one Platform exists at a time: it owns SDL's initialisation.

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputState.h"
#include "engine/platform/AppEvents.h"
#include "engine/render/Renderer.h"

namespace vengine {

struct PlatformConfig {
  bool headless = false;
  int width = 1920;   // window size in window coordinates; headless: the surface in pixels
  int height = 1080;
  std::string title = "Velmora Drive";
  bool vsync = true;
  bool fullscreen = false;  // start in desktop fullscreen (windowed mode only)
  FontPaths fonts;
};

class Platform {
 public:
  static std::unique_ptr<Platform> Create(const PlatformConfig& config);
  /// A message window with an OK button, shown before (or without) a platform; waits for the
  /// player. False when no window can be shown (no display).
  static bool ShowMessage(const std::string& title, const std::string& text);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  bool headless() const { return _config.headless; }
  Renderer& renderer() { return *_renderer; }
  InputState& input() { return _input; }
  AppEventHub& events() { return _events; }
  [[nodiscard]] AppEventConnection Subscribe(AppEvent event, std::function<void()> callback) {
    return _events.Subscribe(event, std::move(callback));
  }

  /// Starts an input frame and handles every pending SDL event.
  void PumpEvents();
  /// Handles one event as the pump would (tests inject events here too).
  void HandleEvent(const SDL_Event& event);
  /// Sees every event first (the developer tools); returning true keeps it from the game's input.
  using EventHook = std::function<bool(const SDL_Event&)>;
  void SetEventHook(EventHook hook) { _eventHook = std::move(hook); }
  /// Shows the frame; a pending RequestScreenshot is written first.
  void Present();

  /// Writes the current frame as PNG. Call after drawing and before Present on a window
  /// (headless frames can be saved at any time). False (logged) on failure.
  bool SaveScreenshot(const std::string& path);
  /// Saves the next frame right before it is presented.
  void RequestScreenshot(std::string path) { _pendingScreenshot = std::move(path); }

  /// Render output size in pixels.
  Vector2 drawableSize() const;
  /// Drawable pixels per window coordinate (1 in headless mode, 2 on a Retina-style display).
  Vector2 pixelScale() const { return _pixelScale; }

  bool fullscreen() const { return _fullscreen; }
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!_fullscreen); }

  bool quitRequested() const { return _quitRequested; }
  void RequestQuit();
  bool focused() const { return _focused; }
  bool inBackground() const { return _inBackground; }

  SDL_Window* window() const { return _window; }
  SDL_Renderer* sdlRenderer() const { return _sdlRenderer; }

 private:
  explicit Platform(const PlatformConfig& config) : _config(config) {}
  bool Init();
  void UpdateScale();

  PlatformConfig _config;
  SDL_Window* _window = nullptr;
  SDL_Surface* _surface = nullptr;  // headless target
  SDL_Renderer* _sdlRenderer = nullptr;
  std::unique_ptr<Renderer> _renderer;
  InputState _input;
  AppEventHub _events;
  Vector2 _pixelScale{1, 1};
  Vector2 _lastDrawable{};
  std::string _pendingScreenshot;
  EventHook _eventHook;
  bool _fullscreen = false;
  bool _quitRequested = false;
  bool _focused = true;
  bool _inBackground = false;
  bool _sdlInitialised = false;
  bool _imageInitialised = false;
};

}  // namespace vengine
