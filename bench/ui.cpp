// A screen of 200 UI elements (panels, sliced buttons with labels, icons, texts) at
// 1920x1080 on the software renderer: the layout pass alone, and layout plus drawing of a
// whole frame (clear, canvas, present).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UISystem.h"

using namespace vengine;

namespace {

struct Screen {
  std::unique_ptr<Platform> platform;
  std::unique_ptr<World> world;
  std::unique_ptr<RenderSystem> render;
  std::unique_ptr<UISystem> ui;
  int elements = 0;

  Screen() {
    Log::SetEnabled(false);
    PlatformConfig c;
    c.headless = true;
    platform = Platform::Create(c);
    UIStyle::RegisterSprites(platform->renderer().sprites());
    world = std::make_unique<World>();
    render = std::make_unique<RenderSystem>(*world, platform->renderer());
    ui = std::make_unique<UISystem>(*world, platform->renderer(), render.get());
    SceneObject* canvas = UIFactory::CreateCanvas(*world, "Canvas", 0);
    // 8 panels, each with 4 labelled buttons (3 graphics), 5 icons and 4 texts: 25 per panel.
    for (int p = 0; p < 8; ++p) {
      SceneObject* panel = UIFactory::CreatePanel(canvas, "Panel", {0, 1}, {30.0f + (p % 4) * 470.0f, -40.0f - (p / 4) * 520.0f}, {440, 490});
      elements += 1;
      for (int b = 0; b < 4; ++b) {
        UIFactory::CreateButton(panel, "B", "BUTTON " + std::to_string(b), static_cast<ButtonColor>(b), {0.5f, 1},
                                {0, -40.0f - b * 80.0f}, {360, 70}, b % 2 ? "icon/coin" : "", 30);
        elements += b % 2 ? 3 : 2;
      }
      for (int i = 0; i < 5; ++i) {
        UIFactory::CreateImage(panel, "I", "icon/gem", {0, 0}, {30.0f + i * 80.0f, 90}, {64, 64});
        ++elements;
      }
      for (int t = 0; t < 4; ++t) {
        UIFactory::CreateText(panel, "T", "Text " + std::to_string(p * 4 + t), 26, {0, 0}, {30.0f + t * 100.0f, 20}, {100, 40},
                              TextLook::Body);
        ++elements;
      }
      // Pad to 25 graphics per panel.
      while (elements < (p + 1) * 25) {
        UIFactory::CreateImage(panel, "Dot", "ui/circle", {1, 0}, {-20.0f - (elements % 5) * 20.0f, 20}, {14, 14}, Hex(0xFF8800));
        ++elements;
      }
    }
    world->Tick(1.0f / 60);  // build sprites and text once
  }
};

void BM_UILayout200(benchmark::State& state) {
  Screen s;
  for (auto _ : state) s.ui->Layout({1920, 1080});
  state.counters["graphics"] = static_cast<double>(s.ui->drawList().size());
}
BENCHMARK(BM_UILayout200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UIFrame200(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.world->Tick(1.0f / 60);  // clear, layout, draw every canvas
    s.platform->Present();
  }
  state.counters["graphics"] = static_cast<double>(s.ui->drawList().size());
}
BENCHMARK(BM_UIFrame200)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
