// Software-renderer costs at 1920x1080 (headless): clearing and presenting a frame, one
// full-screen stretched sprite (the sky: pre-scaled once, or stretched on every draw), batches of
// sprites, nine-slices and cached text. Each iteration is a frame (BeginFrame .. Present).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIStyle.h"

using namespace vengine;

namespace {

// Each benchmark gets its own headless 1920x1080 platform from here, with logging off, before its
// timed loop begins. The platform owns the renderer and its sprite cache, so it must outlive the
// references and sprite pointers taken from them. The drawing benchmarks fetch their sprite once
// and then time only draws and Present, while the last one times the cache look-up itself. Results
// are aggregates over five repetitions.
std::unique_ptr<Platform> MakePlatform() {
  Log::SetEnabled(false);
  PlatformConfig c;
  c.headless = true;
  c.width = 1920;
  c.height = 1080;
  auto p = Platform::Create(c);
  // The UI sprites are registered here, before a benchmark asks the cache for one by name.
  if (p) UIStyle::RegisterSprites(p->renderer().sprites());
  return p;
}

void BM_ClearPresent1080p(benchmark::State& state) {
  auto p = MakePlatform();
  for (auto _ : state) {
    p->renderer().Clear(Hex(0x7EC8F0));
    p->Present();
  }
}
BENCHMARK(BM_ClearPresent1080p)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void FullScreenSprite(benchmark::State& state, bool preScaling) {
  auto p = MakePlatform();
  Renderer& r = p->renderer();
  // This switch is the only difference between the two sky benchmarks, so the gap between their
  // times is the effect of pre-scaling.
  r.SetPreScaling(preScaling);
  const Sprite* sky = r.sprites().Get("ui/sky");
  for (auto _ : state) {
    // No Clear is needed because the sprite covers the screen. It is 2% larger: 1920 × 1.02 =
    // 1958.4, and the extra 38.4 is split into 19.2 on each side; vertically 21.6 is split into
    // 10.8.
    r.BeginFrame();
    // As the run's sky: a little larger than the screen, centred.
    r.DrawSprite(*sky, {-19.2f, -10.8f, 1958.4f, 1101.6f});
    p->Present();
  }
}
void BM_FullScreenSprite(benchmark::State& state) { FullScreenSprite(state, true); }
BENCHMARK(BM_FullScreenSprite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_FullScreenSpriteStretchedEachDraw(benchmark::State& state) { FullScreenSprite(state, false); }
BENCHMARK(BM_FullScreenSpriteStretchedEachDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Icons100(benchmark::State& state) {
  auto p = MakePlatform();
  Renderer& r = p->renderer();
  const Sprite* coin = r.sprites().Get("icon/coin");
  for (auto _ : state) {
    r.BeginFrame();
    r.Clear(Color::Black());
    // Twenty columns by five rows at a pitch of 90, so the 80-wide icons never overlap: icon 25 is
    // column 5, row 1, at (450, 90).
    for (int i = 0; i < 100; ++i) r.DrawSprite(*coin, {static_cast<float>((i % 20) * 90), static_cast<float>((i / 20) * 90), 80, 80});
    p->Present();
  }
}
BENCHMARK(BM_Icons100)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SlicedButtons20(benchmark::State& state) {
  auto p = MakePlatform();
  Renderer& r = p->renderer();
  const Sprite* b = r.sprites().Get("ui/button_green");
  for (auto _ : state) {
    r.BeginFrame();
    r.Clear(Color::Black());
    // Five columns by four rows: button 7 lands at (760, 200). The last column ends at 1520 + 360
    // = 1880, so nothing is clipped by the screen edge.
    for (int i = 0; i < 20; ++i) r.DrawSpriteSliced(*b, {static_cast<float>((i % 5) * 380), static_cast<float>((i / 5) * 200), 360, 150}, Color::White(), 0.5f);
    p->Present();
  }
}
BENCHMARK(BM_SlicedButtons20)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CachedText50(benchmark::State& state) {
  auto p = MakePlatform();
  Renderer& r = p->renderer();
  TextStyle s;
  s.size = 40;
  s.bold = true;
  s.outlineWidth = 3;
  for (auto _ : state) {
    r.Clear(Color::Black());
    for (int i = 0; i < 50; ++i) {
      // The same fifty strings return on every frame, which lets later frames reuse text built by
      // the first. Label 49 is placed at (1520, 900).
      r.DrawText("Label " + std::to_string(i), Vector2{static_cast<float>((i % 5) * 380), static_cast<float>((i / 5) * 100)}, s);
    }
    p->Present();
  }
}
BENCHMARK(BM_CachedText50)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SpriteFirstBuild(benchmark::State& state) {
  auto p = MakePlatform();
  SpriteCache& cache = p->renderer().sprites();
  for (auto _ : state) {
    // Without this, only the first Get would build the sprite and later iterations would time a
    // cache hit.
    cache.InvalidateTextures();
    benchmark::DoNotOptimize(cache.Get("icon/settings"));
  }
}
BENCHMARK(BM_SpriteFirstBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
