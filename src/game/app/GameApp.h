#pragma once
// The running program: the platform (a window, or an offscreen surface when headless), the
// world and its drawing, input and UI systems, the start scene, and the frame loop.
//
// Windowed: frames follow the display (vsync), the frame time is measured, closing the window
// quits. Headless: frames are a fixed 1/60 s of game time, as fast as the CPU allows, so a
// launch with the same options and seed plays the same way every time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/LaunchOptions.h"

namespace vengine {
class Platform;
class DataDirectoryLock;
class World;
class RenderSystem;
class UISystem;
class EventSystem;
}  // namespace vengine

namespace Velmora {

class RunSession;
class DeveloperOverlay;

class GameApp {
 public:
  explicit GameApp(LaunchOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  /// Exit status of a launch refused because another copy of the game holds the data directory.
  static constexpr int AlreadyRunningStatus = 4;
  /// Takes the data directory (the given one or the platform's per-user folder) for this copy of
  /// the game, before anything in it is read or written. 0 when taken (or when locks cannot be
  /// had there, with a warning); AlreadyRunningStatus when another copy holds it: the player was
  /// told (a message window, and stderr) and nothing in the folder was touched.
  int LockDataDirectory();

  /// Opens the platform and composes the start scene. False (with the reason logged) when the
  /// platform cannot start.
  bool Init(std::function<void(std::string_view)> onProcedureEntered = {});
  /// Runs frames until quit, the frame limit, or a failed load. Returns the exit status:
  /// 0 normal, 3 a data table or scene could not be loaded.
  int Run();
  /// One frame (tests step the game with it).
  void Frame();

  /// The program that is running, or null.
  static GameApp* Current() { return s_current; }
  vengine::Platform& platform() { return *_platform; }
  vengine::World& world() { return *_world; }
  const LaunchOptions& options() const { return _options; }
  std::int64_t frameCount() const { return _frames; }

 private:
  LaunchOptions _options;
  std::unique_ptr<vengine::Platform> _platform;
  std::unique_ptr<vengine::World> _world;
  std::unique_ptr<vengine::RenderSystem> _render;
  std::unique_ptr<vengine::UISystem> _ui;
  std::unique_ptr<vengine::EventSystem> _events;
  void MaybeScreenshot();
  std::string ScreenshotMoment() const;
  bool ScreenshotDue() const { return !ScreenshotMoment().empty(); }
  bool _drawing = true;
  std::unique_ptr<RunSession> _session;
  std::unique_ptr<vengine::DataDirectoryLock> _dataLock;
  std::unique_ptr<DeveloperOverlay> _overlay;  // the developer tools, once shown
  std::string _procedure;
  std::int64_t _procedureFrames = 0;
  int _shotIndex = 0;
  std::uint64_t _lastCounter = 0;
  bool _simulatedClock = false;
  std::int64_t _frames = 0;
  static inline GameApp* s_current = nullptr;
};

}  // namespace Velmora
