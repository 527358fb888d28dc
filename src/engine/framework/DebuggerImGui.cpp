/*
 * Runs one ImGui context on top of SDL, with or without a window and renderer. Events enter
 * through ProcessEvent, which updates ImGui first and then decides whether the game should miss
 * them. BeginFrame and EndFrame bracket the tool drawing, and _inFrame tracks an open frame so
 * that neither a repeated begin nor destruction leaves one unfinished. Each method makes its own
 * context current before using ImGui.
 */
#include "engine/framework/DebuggerImGui.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace vengine {

DebuggerImGui::DebuggerImGui(SDL_Window* window, SDL_Renderer* renderer, const std::string& fontPath)
    : _window(window), _renderer(renderer) {
  IMGUI_CHECKVERSION();
  _context = ImGui::CreateContext();
  ImGui::SetCurrentContext(_context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // the debugger keeps its layout in the settings store
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  std::error_code ec;
  // The error_code form keeps a failing file check from throwing; the failure then counts as a
  // missing font.
  if (!fontPath.empty() && std::filesystem::exists(fontPath, ec)) {
    ImFontConfig config;
    config.OversampleH = 1;
    config.OversampleV = 1;
    if (!io.Fonts->AddFontFromFileTTF(fontPath.c_str(), 16.0f, &config, io.Fonts->GetGlyphRangesChineseSimplifiedCommon())) {
      Log::Warning("Debugger: cannot load the font " + fontPath + "; Chinese texts will not show");
    }
  } else {
    Log::Warning("Debugger: no font at '" + fontPath + "'; Chinese texts will not show");
  }
  // Each flag records whether that backend started, because the frame calls and the destructor
  // must use only the ones that did.
  if (_window) _platformBackend = ImGui_ImplSDL2_InitForSDLRenderer(_window);
  if (_renderer) _rendererBackend = ImGui_ImplSDLRenderer_Init(_renderer);
  if (!_rendererBackend) Log::Warning("Debugger: no renderer; the developer tools are not drawn");
}

DebuggerImGui::~DebuggerImGui() {
  ImGui::SetCurrentContext(_context);
  // An open frame is closed first, then the backends shut down while their context still exists,
  // and the context goes last.
  if (_inFrame) ImGui::EndFrame();
  if (_rendererBackend) ImGui_ImplSDLRenderer_Shutdown();
  if (_platformBackend) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(_context);
}

bool DebuggerImGui::ProcessEvent(const SDL_Event& event) {
  ImGui::SetCurrentContext(_context);
  if (_platformBackend) {
    ImGui_ImplSDL2_ProcessEvent(&event);
  } else {
    // Headless: the injected mouse events still reach the tools.
    ImGuiIO& io = ImGui::GetIO();
    if (event.type == SDL_MOUSEMOTION) io.MousePos = ImVec2(float(event.motion.x), float(event.motion.y));
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
      // ImGui numbers left 0, right 1 and middle 2; any further button is treated as middle here.
      const int button = event.button.button == SDL_BUTTON_LEFT ? 0 : event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
      io.MousePos = ImVec2(float(event.button.x), float(event.button.y));
      io.MouseDown[button] = event.type == SDL_MOUSEBUTTONDOWN;
    }
    if (event.type == SDL_TEXTINPUT) io.AddInputCharactersUTF8(event.text.text);
  }
  // ImGui has already received the event, so its input state stays current even while the tools
  // claim nothing.
  if (!_capturing) return false;
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    // Releases always reach the game too, so nothing it saw pressed stays held.
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL:
      // ImGui works this flag out in NewFrame, so the answer reflects the last frame begun.
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
      return io.WantCaptureKeyboard;
    default:
      return false;
  }
}

void DebuggerImGui::BeginFrame(float dt, Vector2 displaySize) {
  ImGui::SetCurrentContext(_context);
  // A frame left open is closed undrawn, since ImGui does not allow a second NewFrame before the
  // first has ended.
  if (_inFrame) ImGui::EndFrame();
  if (_rendererBackend) ImGui_ImplSDLRenderer_NewFrame();
  if (_platformBackend) ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The caller's size also serves when the backend reports no width, as it does for a minimised
  // window.
  if (!_platformBackend || io.DisplaySize.x <= 0.0f) io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
  // ImGui needs a positive time step, so a dt of 0 becomes 1/60 s, about 0.0167.
  io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
  ImGui::NewFrame();
  _inFrame = true;
}

void DebuggerImGui::EndFrame(bool draw) {
  if (!_inFrame) return;
  ImGui::SetCurrentContext(_context);
  // Render also ends the ImGui frame, so it runs even when nothing is to be drawn.
  ImGui::Render();
  _inFrame = false;
  if (draw && _rendererBackend) ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace vengine
