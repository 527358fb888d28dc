/*
 * Brings up SDL with either a window or an offscreen surface, then turns its events into input and
 * application events. Create runs Init, PumpEvents brackets a frame of input and passes events to
 * HandleEvent, and Present ends the frame. UpdateScale is the one place where drawable size and
 * pixel scale are passed to the input and a resize is announced.
 */
#include "engine/platform/Platform.h"

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace vengine {

bool Platform::ShowMessage(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

std::unique_ptr<Platform> Platform::Create(const PlatformConfig& config) {
  std::unique_ptr<Platform> p(new Platform(config));
  // A failed Init may leave some resources created; destroying the object releases them, since the
  // destructor tests each one.
  if (!p->Init()) return nullptr;
  return p;
}

bool Platform::Init() {
  if (_config.width <= 0 || _config.height <= 0) {
    Log::Errorf("Platform: invalid size {}x{}", _config.width, _config.height);
    return false;
  }
  // Must be set before SDL_Init, which picks the video driver; the dummy driver needs no display.
  if (_config.headless) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Errorf("Platform: SDL_Init failed: {}", SDL_GetError());
    return false;
  }
  _sdlInitialised = true;
  // Missing controller support is not fatal: the game still runs with other input.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warningf("Platform: no game controller support: {}", SDL_GetError());
  }
  // IMG_Init returns the formats that are ready, so the PNG bit has to be tested.
  _imageInitialised = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;

  if (_config.headless) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _config.width, _config.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) {
      Log::Errorf("Platform: offscreen surface {}x{} failed: {}", _config.width, _config.height, SDL_GetError());
      return false;
    }
    // This renderer draws straight into _surface, which therefore has to outlive it.
    _sdlRenderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_sdlRenderer) {
      Log::Errorf("Platform: software renderer failed: {}", SDL_GetError());
      return false;
    }
  } else {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _config.width,
                               _config.height, flags);
    if (!_window) {
      Log::Errorf("Platform: window failed: {}", SDL_GetError());
      return false;
    }
    _fullscreen = _config.fullscreen;
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (_config.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    _sdlRenderer = SDL_CreateRenderer(_window, -1, rflags);
    if (!_sdlRenderer) {
      Log::Warningf("Platform: no accelerated renderer ({}), using software", SDL_GetError());
      // Retries without acceleration, vsync or the render target flag, so a machine without a
      // usable GPU driver can still start.
      _sdlRenderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_sdlRenderer) {
      Log::Errorf("Platform: renderer failed: {}", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(_window, 480, 270);
  }
  _renderer = std::make_unique<Renderer>(_sdlRenderer, _config.fonts);
  // Gives the input its scale and size before any event arrives. As no size was recorded before,
  // Resized does not fire.
  UpdateScale();
  _input.OpenConnectedGamepads();
  SDL_StopTextInput();  // text fields start it when they get focus
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(_sdlRenderer, &info);
  const Vector2 d = drawableSize();
  Log::Infof("Platform: {} {}x{} px, renderer {}", _config.headless ? "headless" : "window", d.x, d.y,
             info.name ? info.name : "?");
  return true;
}

// Tears down in reverse order of creation: the Renderer uses the SDL renderer, which in turn draws
// to the surface or window, and SDL itself goes last.
Platform::~Platform() {
  _renderer.reset();
  if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
  if (_imageInitialised) IMG_Quit();
  if (_sdlInitialised) SDL_Quit();
}

Vector2 Platform::drawableSize() const {
  int w = 0, h = 0;
  if (_sdlRenderer) SDL_GetRendererOutputSize(_sdlRenderer, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void Platform::UpdateScale() {
  const Vector2 d = drawableSize();
  if (_window) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    // Pixels per window unit: an 800-wide window with a 1600-pixel drawable gives 2. A zero window
    // size falls back to 1 to avoid dividing by zero.
    _pixelScale = {ww > 0 ? d.x / ww : 1.0f, wh > 0 ? d.y / wh : 1.0f};
  } else {
    _pixelScale = {1, 1};
  }
  _input.SetPixelScale(_pixelScale);
  _input.SetDrawableSize(d);
  // One resize can bring several calls, from both SDL size events and from SetFullscreen;
  // comparing with the last size announces it once.
  if (d.x != _lastDrawable.x || d.y != _lastDrawable.y) {
    const bool first = _lastDrawable.x == 0 && _lastDrawable.y == 0;
    _lastDrawable = d;
    if (!first) _events.Fire(AppEvent::Resized);
  }
}

void Platform::PumpEvents() {
  _input.BeginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  _input.EndFrame();
}

void Platform::RequestQuit() {
  // Closing the last window usually sends both a close event and SDL_QUIT; the flag lets only the
  // first fire.
  if (!_quitRequested) {
    _quitRequested = true;
    _events.Fire(AppEvent::QuitRequested);
  }
}

void Platform::HandleEvent(const SDL_Event& e) {
  // The hook sees events first, and returning true hides the event from everything below, quit
  // requests included.
  if (_eventHook && _eventHook(e)) return;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      RequestQuit();
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      _inBackground = true;
      // Key releases may not reach an app in the background, so held input is dropped before
      // subscribers run.
      _input.ReleaseAll();
      _events.Fire(AppEvent::WillEnterBackground);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      _inBackground = false;
      _events.Fire(AppEvent::DidEnterForeground);
      return;
    case SDL_APP_LOWMEMORY:
      _events.Fire(AppEvent::LowMemory);
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The renderer recovers first, so subscribers to RenderReset find it already reset.
      _renderer->OnDeviceReset();
      _events.Fire(AppEvent::RenderReset);
      return;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          _focused = false;
          _input.ReleaseAll();
          _events.Fire(AppEvent::FocusLost);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          _focused = true;
          _events.Fire(AppEvent::FocusGained);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateScale();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          RequestQuit();
          break;
        default:
          break;
      }
      return;
    case SDL_KEYDOWN:
      // Repeats are skipped, otherwise holding F11 would keep flipping the mode. Without a window
      // the key goes on to the input as usual.
      if (!e.key.repeat && _window &&
          (e.key.keysym.sym == SDLK_F11 ||
           ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
        ToggleFullscreen();
        return;  // the toggle is not also a key press for the game
      }
      break;
    default:
      break;
  }
  // Reached by events that did not return above; window and app events stop before this point.
  _input.HandleEvent(e);
}

void Platform::SetFullscreen(bool fullscreen) {
  if (!_window || fullscreen == _fullscreen) return;
  if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warningf("Platform: fullscreen toggle failed: {}", SDL_GetError());
    return;
  }
  // Updated only after SDL succeeds, so a failed switch leaves the flag matching the window and
  // can be tried again.
  _fullscreen = fullscreen;
  UpdateScale();
}

void Platform::Present() {
  if (!_pendingScreenshot.empty()) {
    // The request is taken and cleared before saving, so a failed save is not repeated every
    // frame.
    const std::string path = std::move(_pendingScreenshot);
    _pendingScreenshot.clear();
    SaveScreenshot(path);
  }
  // Comes after the screenshot because the back buffer's contents are undefined once presented.
  SDL_RenderPresent(_sdlRenderer);
}

bool Platform::SaveScreenshot(const std::string& path) {
  SurfacePtr pixels = _renderer->ReadPixels();
  if (!pixels) return false;
  if (IMG_SavePNG(pixels.get(), path.c_str()) != 0) {
    Log::Errorf("Platform: saving screenshot '{}' failed: {}", path, IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace vengine
