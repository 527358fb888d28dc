#pragma once
// The Dear ImGui layer the developer tools draw with: one ImGui context on the platform's SDL
// renderer, fed with the platform's SDL events. With a window the SDL platform backend reads
// the display, mouse and keyboard; headless (no window) the display size and frame time are
// given by the caller.
//
//   DebuggerImGui imgui(platform.window(), platform.sdlRenderer(), fonts.cjk);
//   platform.SetEventHook([&](const SDL_Event& e) { return imgui.ProcessEvent(e); });
//   imgui.BeginFrame(dt, drawableSize);  ... ImGui::Begin ... ;  imgui.EndFrame(true);

#include <SDL.h>

#include <string>

#include "engine/core/Math.h"

struct ImGuiContext;

namespace vengine {

class DebuggerImGui {
 public:
  /// `fontPath`: a TrueType font with the CJK glyphs the tools show (ImGui's own font when it
  /// cannot be read). `window` may be null (headless).
  DebuggerImGui(SDL_Window* window, SDL_Renderer* renderer, const std::string& fontPath);
  ~DebuggerImGui();
  DebuggerImGui(const DebuggerImGui&) = delete;
  DebuggerImGui& operator=(const DebuggerImGui&) = delete;

  /// Hands the event to ImGui. True when ImGui takes it (the pointer is over a tool window or a
  /// tool field has the keyboard) and only while `capturing` is on.
  bool ProcessEvent(const SDL_Event& event);
  /// Whether the tools are shown (their frames run); events are offered to the game otherwise.
  void SetCapturing(bool capturing) { _capturing = capturing; }

  void BeginFrame(float dt, Vector2 displaySize);
  /// Ends the frame; `draw` renders it onto the current target.
  void EndFrame(bool draw);
  bool inFrame() const { return _inFrame; }

 private:
  ImGuiContext* _context = nullptr;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  bool _platformBackend = false;
  bool _rendererBackend = false;
  bool _inFrame = false;
  bool _capturing = false;
};

}  // namespace vengine
