#pragma once
// The developer tools on screen: owns the ImGui layer on the platform's renderer and, each
// frame after the world has been drawn, shows the debugger window (while the framework's
// debugger switch is on) and the GM overlay (while it is open). Nothing runs while both are off.
//
//   DeveloperOverlay overlay(platform);   // after the platform, before the first frame
//   overlay.Frame(dt, draw);              // after World::Tick, before the screenshot and Present

#include <memory>

namespace vengine {
class Platform;
class DebuggerImGui;
class DebuggerWindow;
}  // namespace vengine

namespace Velmora {

class DeveloperOverlay {
 public:
  explicit DeveloperOverlay(vengine::Platform& platform);
  ~DeveloperOverlay();
  DeveloperOverlay(const DeveloperOverlay&) = delete;
  DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

  /// True while the debugger window or the GM overlay is to be shown.
  static bool Active();
  /// One frame of the tools; `draw` renders them onto the frame.
  void Frame(float dt, bool draw);
  vengine::DebuggerWindow& debugger() { return *_debugger; }

 private:
  vengine::Platform& _platform;
  std::unique_ptr<vengine::DebuggerImGui> _imgui;
  std::unique_ptr<vengine::DebuggerWindow> _debugger;
  bool _settingsLoaded = false;
};

}  // namespace Velmora
