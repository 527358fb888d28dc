#pragma once
// The developer debugger window: a log console with level filters and a frame-time graph, drawn
// with Dear ImGui. While it exists every platform log line is also kept for the console (the
// previous sink still receives every line). The window's position, size and filters are kept
// under the "Debugger.*" settings keys.
//
//   DebuggerWindow window;                      // starts teeing the log
//   window.LoadSettings(settings);              // position, size, filters
//   window.AddFrameTime(dt);                    // every frame
//   window.Draw(&settings);                     // inside an ImGui frame, while the window is on

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace vengine {

class SettingManager;

class DebuggerWindow {
 public:
  static constexpr std::size_t MaxLines = 500;
  static constexpr std::size_t FrameSamples = 240;
  static constexpr const char* PositionXKey = "Debugger.WindowX";
  static constexpr const char* PositionYKey = "Debugger.WindowY";
  static constexpr const char* WidthKey = "Debugger.WindowWidth";
  static constexpr const char* HeightKey = "Debugger.WindowHeight";
  static constexpr const char* ShowInfoKey = "Debugger.ShowInfo";
  static constexpr const char* ShowWarningKey = "Debugger.ShowWarning";
  static constexpr const char* ShowErrorKey = "Debugger.ShowError";

  struct Line {
    LogLevel level;
    std::string text;
  };

  DebuggerWindow();
  ~DebuggerWindow();
  DebuggerWindow(const DebuggerWindow&) = delete;
  DebuggerWindow& operator=(const DebuggerWindow&) = delete;

  void LoadSettings(const SettingManager& settings);
  /// Writes position, size and filters (only the keys whose value changed).
  void SaveSettings(SettingManager& settings) const;

  void AddFrameTime(float seconds);
  /// The kept lines, oldest first, that pass the level filters.
  std::vector<Line> VisibleLines() const;
  void Clear();

  bool ShowLevel(LogLevel level) const { return _show[static_cast<std::size_t>(level)]; }
  void SetShowLevel(LogLevel level, bool show) { _show[static_cast<std::size_t>(level)] = show; }
  float positionX() const { return _x; }
  float positionY() const { return _y; }
  float width() const { return _w; }
  float height() const { return _h; }
  void SetRect(float x, float y, float w, float h);

  /// Draws the window; when it was moved, resized or a filter changed, `settings` (if given)
  /// gets the new values.
  void Draw(SettingManager* settings);

 private:
  struct Console;
  std::shared_ptr<Console> _console;
  Log::Sink _previous;
  std::array<bool, 3> _show{true, true, true};
  float _x = 1500.0f, _y = 16.0f, _w = 400.0f, _h = 360.0f;
  std::array<float, FrameSamples> _frames{};
  std::size_t _frameNext = 0;
  std::size_t _frameCount = 0;
};

}  // namespace vengine
