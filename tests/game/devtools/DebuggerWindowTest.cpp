// The debugger window's log console (a tee in front of the previous sink), its filters and
// stored layout, and the ImGui layer drawing headless onto a software renderer.

#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/framework/DebuggerImGui.h"
#include "engine/framework/DebuggerWindow.h"
#include "engine/render/FontLibrary.h"
#include "game/data/ProgressionTestWorld.h"

namespace Velmora::testing {
namespace {

// Tests the debugger window as a log sink, as an owner of stored settings and as something that
// draws. While a window lives it receives the log lines and passes them on to the sink installed
// before it; its destruction puts that sink back, so the inner scopes decide when the log changes
// hands. The drawing test needs no display, since it renders into a memory surface and then reads
// the pixels.
TEST(DebuggerWindowTest, ConsoleKeepsLinesAndThePreviousSinkStillGetsThem) {
  vengine::ScopedLogCapture capture;  // the sink that was there before the window
  {
    vengine::DebuggerWindow window;
    vengine::Log::Info("engine started");
    vengine::Log::Warning("slow frame");
    vengine::Log::Error("asset missing");
    EXPECT_TRUE(capture.Contains("engine started"));
    EXPECT_TRUE(capture.Contains("asset missing"));
    ASSERT_EQ(window.VisibleLines().size(), 3u);

    window.SetShowLevel(vengine::LogLevel::Info, false);
    window.SetShowLevel(vengine::LogLevel::Error, false);
    const auto lines = window.VisibleLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "slow frame");
    EXPECT_EQ(lines[0].level, vengine::LogLevel::Warning);

    // Writes 20 lines more than the console holds. The count stays at MaxLines and the newest line
    // is the last, so it is the oldest ones that were dropped.
    for (std::size_t i = 0; i < vengine::DebuggerWindow::MaxLines + 20; ++i) vengine::Log::Warning("w" + std::to_string(i));
    EXPECT_EQ(window.VisibleLines().size(), vengine::DebuggerWindow::MaxLines);
    EXPECT_EQ(window.VisibleLines().back().text, "w" + std::to_string(vengine::DebuggerWindow::MaxLines + 19));
    window.Clear();
    EXPECT_TRUE(window.VisibleLines().empty());
  }
  // The window is gone: the previous sink is back and still gets everything.
  vengine::Log::Info("after the window");
  EXPECT_TRUE(capture.Contains("after the window"));
}

TEST(DebuggerWindowTest, LayoutAndFiltersAreKeptInTheSettings) {
  ProgressionWorld w;
  {
    vengine::DebuggerWindow window;
    window.SetRect(100.0f, 50.0f, 640.0f, 20.0f);  // too short: clamped
    window.SetShowLevel(vengine::LogLevel::Info, false);
    window.SaveSettings(*w.Settings);
  }
  // Reopens the settings between saving and loading, so the values have to come from storage.
  w.Reopen();
  // The fallback values here and below differ from the saved ones, so a missing key would fail the
  // test.
  EXPECT_FLOAT_EQ(w.Settings->GetFloat(vengine::DebuggerWindow::PositionXKey, 0.0f), 100.0f);
  EXPECT_FALSE(w.Settings->GetBool(vengine::DebuggerWindow::ShowInfoKey, true));
  vengine::DebuggerWindow restored;
  restored.LoadSettings(*w.Settings);
  EXPECT_FLOAT_EQ(restored.positionX(), 100.0f);
  EXPECT_FLOAT_EQ(restored.positionY(), 50.0f);
  EXPECT_FLOAT_EQ(restored.width(), 640.0f);
  // The height of 20 was raised to the minimum of 80.
  EXPECT_FLOAT_EQ(restored.height(), 80.0f);
  EXPECT_FALSE(restored.ShowLevel(vengine::LogLevel::Info));
  EXPECT_TRUE(restored.ShowLevel(vengine::LogLevel::Warning));
}

TEST(DebuggerWindowTest, DrawsHeadlessOntoASoftwareRenderer) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  {
    // There is no window to pass, only the renderer. The surrounding scope destroys this layer
    // before the renderer it uses.
    vengine::DebuggerImGui imgui(nullptr, renderer, vengine::FontPaths{}.cjk);
    vengine::DebuggerWindow window;
    window.SetRect(0.0f, 0.0f, 400.0f, 300.0f);
    for (int frame = 0; frame < 3; ++frame) {
      window.AddFrameTime(1.0f / 60.0f);
      imgui.BeginFrame(1.0f / 60.0f, {800.0f, 600.0f});
      window.Draw(nullptr);
      ImGui::Begin("probe");
      ImGui::TextUnformatted("时间：1s");
      ImGui::End();
      // Passes true on the third frame alone, after two frames in which the interface could
      // settle.
      imgui.EndFrame(frame == 2);
    }
  }
  // SDL may batch draw commands, so they are flushed before the surface is read directly.
  SDL_RenderFlush(renderer);
  // Something was drawn inside the window's rectangle, nothing far outside any window.
  auto pixel = [surface](int x, int y) {
    // Rows are found through the pitch, which may exceed width × 4. RGBA32 puts red, green and
    // blue in the first three bytes.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    return row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2];
  };
  int lit = 0;
  // Samples every third pixel each way, 100 × 134 = 13400 points, of which more than 1000 must be
  // lit.
  for (int y = 0; y < 300; y += 3) {
    for (int x = 0; x < 400; x += 3) lit += pixel(x, y) > 0 ? 1 : 0;
  }
  EXPECT_GT(lit, 1000);
  EXPECT_EQ(pixel(790, 590), 0);
  // The renderer goes first because it draws into the surface.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace Velmora::testing
