/*
 * Checks text drawing, the text cache, sprites, nine-slice drawing, span fills and screenshots by
 * drawing through a headless platform and reading the colours back. Each test makes its own
 * platform and reaches the renderer and its caches through it, so counts taken in one test do not
 * depend on another. Work that pixels cannot show is counted instead: the text cache reports its
 * renders, and painter lambdas raise counters captured by reference. The bake test makes a new
 * platform for each simulated launch, with a file in a scratch directory as the link between them.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "support/ScratchDir.h"

using namespace vengine;
using namespace vengine::test;

TEST(RendererTest, TextRendersLatinAndChineseWithTheRightFace) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  EXPECT_TRUE(FontLibrary::NeedsCjk("你好"));
  EXPECT_TRUE(FontLibrary::NeedsCjk("Gold 金币"));
  EXPECT_FALSE(FontLibrary::NeedsCjk("Distance: 1,234 m"));
  EXPECT_FALSE(FontLibrary::NeedsCjk("Привет"));  // DejaVu carries Cyrillic

  struct Case {
    const char* text;
  } cases[] = {{"你好"}, {"Hello"}, {"最佳 1234 m"}};
  // The strings cover Chinese alone, Latin alone and both in one line, so a missing face for
  // either script, or a failure to mix them, shows up as too narrow or too dark a result.
  for (const Case& c : cases) {
    r.Clear(Color::Black());
    TextStyle style;
    style.size = 48;
    const RectF drawn = r.DrawText(c.text, Vector2{20, 20}, style);
    SurfacePtr px = r.ReadPixels();
    ASSERT_TRUE(px);
    EXPECT_GT(drawn.w, 40) << c.text;
    // CountDifferent clips to the surface, so the full 640x360 can be passed here and again below
    // with a shifted left edge.
    const int lit = CountDifferent(px.get(), 0, 0, 640, 360, {0, 0, 0, 255});
    EXPECT_GT(lit, 200) << c.text;
    // Nothing drawn outside the reported rectangle.
    EXPECT_EQ(CountDifferent(px.get(), static_cast<int>(drawn.xMax()) + 2, 0, 640, 360, {0, 0, 0, 255}), 0) << c.text;
  }
}

TEST(RendererTest, OutlineShadowAndGradientChangeTheGlyphColours) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.Clear(Color::Black());
  TextStyle style;
  style.size = 80;
  style.bold = true;
  style.gradient = true;
  style.gradientTop = Hex(0xFF0000);
  style.gradientBottom = Hex(0x0000FF);
  style.outlineWidth = 4;
  style.outlineColor = Hex(0x00FF00);
  const RectF fill = r.DrawText("HH", Vector2{40, 40}, style);
  SurfacePtr px = r.ReadPixels();
  // Sample the left stem of the first H near its top and bottom: red on top, blue below.
  int redTop = 0, blueBottom = 0, green = 0;
  // The scan runs over the whole width of the rectangle, so the counts gather pixels from the
  // stems of both letters and do not depend on where a stem starts.
  for (int x = static_cast<int>(fill.x); x < static_cast<int>(fill.xMax()); ++x) {
    const int yTop = static_cast<int>(fill.y + fill.h * 0.3f);
    const int yBottom = static_cast<int>(fill.y + fill.h * 0.75f);
    const Rgba8 t = PixelAt(px.get(), x, yTop), b = PixelAt(px.get(), x, yBottom);
    // The limits leave room for blending: a linear red-to-blue mix 30% of the way down is about
    // (178, 0, 77), and at 75% it is about (64, 0, 191).
    if (t.r > 150 && t.b < 120) ++redTop;
    if (b.b > 150 && b.r < 120) ++blueBottom;
    // The gradient mixes red and blue and never contains green, so a strongly green pixel can come
    // from the outline alone.
    if (t.g > 200 && t.r < 60) ++green;
  }
  EXPECT_GT(redTop, 5);
  EXPECT_GT(blueBottom, 5);
  EXPECT_GT(green, 2);  // the outline around the stems
}

TEST(RendererTest, TextCacheIsBoundedAndReusesEntries) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  TextCache& cache = platform->renderer().text();
  // Ten different labels then go through four slots, so the early ones must make way while the
  // last one stays.
  cache.SetCapacity(4);
  TextStyle s;
  s.size = 20;
  for (int i = 0; i < 10; ++i) ASSERT_NE(cache.Get("Label " + std::to_string(i), s), nullptr);
  EXPECT_EQ(cache.size(), 4u);
  // The count keeps growing over the cache's life, so the checks below compare against this value:
  // no change means a hit, one more means a fresh render.
  const int renders = cache.renderCount();
  cache.Get("Label 9", s);  // still cached
  EXPECT_EQ(cache.renderCount(), renders);
  cache.Get("Label 0", s);  // evicted, rendered again
  EXPECT_EQ(cache.renderCount(), renders + 1);
  s.bold = true;
  cache.Get("Label 0", s);  // another style is another entry
  EXPECT_EQ(cache.renderCount(), renders + 2);
  // Empty text has no picture, so callers of Get must be ready for a null result.
  EXPECT_EQ(cache.Get("", s), nullptr);
}

// A HUD counter shows a new value nearly every frame and leaves a picture per value behind.
TEST(RendererTest, TextPicturesStayWithinTheirByteBudgetOverManyFrames) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  TextCache& cache = r.text();
  TextStyle counter;
  counter.size = 64;
  counter.bold = true;
  counter.outlineWidth = 3;
  counter.shadow = true;
  TextStyle label;
  label.size = 28;
  const int rendersBefore = cache.renderCount();
  std::size_t most = 0;
  // The counter runs from 10000 to 10399, which gives 400 different texts; with the one lasting
  // label that makes the 401 renders expected below.
  for (int frame = 0; frame < 400; ++frame) {
    r.BeginFrame();
    r.Clear(Color::Black());
    r.DrawText(std::to_string(10000 + frame) + " m", Vector2{20, 20}, counter);
    r.DrawText("Best", Vector2{20, 120}, label);
    // Sampled after the draws of each frame, so the check covers the highest use over the run and
    // not just what is left at the end.
    most = std::max(most, cache.bytes());
  }
  EXPECT_LE(most, cache.budgetBytes());
  // Every value was drawn once and the label that stays was never drawn anew.
  EXPECT_EQ(cache.renderCount() - rendersBefore, 401);

  // A frame that needs more than the budget keeps all it drew until the next frame.
  cache.SetBudgetBytes(64 * 1024);
  r.BeginFrame();
  const int renders = cache.renderCount();
  // The second pass asks for the same six lines in the same frame. Had any been dropped for being
  // over budget, it would be rendered again and the count would rise by more than 6.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 6; ++i) r.DrawText("Panel line " + std::to_string(i), Vector2{20, 40.0f * i}, counter);
  }
  EXPECT_EQ(cache.renderCount(), renders + 6);
  EXPECT_GT(cache.bytes(), cache.budgetBytes());
  // A new frame releases the hold on the panel lines, so once this frame has drawn its label the
  // cache must be back within the budget.
  r.BeginFrame();
  r.DrawText("Next", Vector2{20, 20}, label);
  EXPECT_LE(cache.bytes(), cache.budgetBytes());
  cache.Clear();
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(RendererTest, SpritesAreBuiltOnceAndRebuiltAfterDeviceReset) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  int draws = 0;
  // The painter holds a reference to the local counter, which tells a rebuild apart from a cached
  // result.
  r.sprites().Define("test/dot", {32, 32, [&](PixelCanvas& c) {
                                    ++draws;
                                    c.FillCircle({16, 16}, 14, Paint::Solid(Hex(0xFF8000)));
                                  }, {}});
  const Sprite* a = r.sprites().Get("test/dot");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->texture, nullptr);
  r.sprites().Get("test/dot");
  EXPECT_EQ(draws, 1);

  // Software rendering gives no device loss of its own, so the event is made by hand and passed
  // straight to the platform.
  SDL_Event reset{};
  reset.type = SDL_RENDER_DEVICE_RESET;
  platform->HandleEvent(reset);
  EXPECT_EQ(r.deviceGeneration(), 1);
  EXPECT_EQ(r.sprites().builtTextureCount(), 0);
  // The sprite is fetched again because the reset dropped the built textures; a pointer taken
  // before it should not be relied on for drawing.
  const Sprite* b = r.sprites().Get("test/dot");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b->texture, nullptr);
  EXPECT_EQ(draws, 2);

  // Drawn where asked, in its colour.
  r.Clear(Color::Black());
  // The 32 px picture is drawn at twice its size, so its centre (16, 16) lands on (132, 132).
  // Screen pixel (101, 101) maps to about (0.5, 0.5), some 22 px from the centre and outside the
  // radius of 14.
  r.DrawSprite(*b, {100, 100, 64, 64});
  SurfacePtr px = r.ReadPixels();
  const Rgba8 centre = PixelAt(px.get(), 132, 132);
  EXPECT_GT(centre.r, 240);
  EXPECT_NEAR(centre.g, 128, 10);
  EXPECT_EQ(PixelAt(px.get(), 101, 101).r, 0);  // corner outside the circle

  ScopedLogCapture log;
  EXPECT_EQ(r.sprites().Get("no/such"), nullptr);
  EXPECT_EQ(r.sprites().Get("no/such"), nullptr);
  // Two failed lookups give one warning, so a missing sprite asked for in every frame does not
  // flood the log.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(RendererTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  // 30x30 picture: a 10 px red border around a green centre.
  r.sprites().Define("test/frame", {30, 30,
                                    [](PixelCanvas& c) {
                                      c.Clear(Hex(0xFF0000));
                                      c.FillSdf({10, 10, 10, 10}, [](Vector2 p) { return PixelCanvas::SdRoundedRect(p, {10, 10, 10, 10}, 0); },
                                                Paint::Solid(Hex(0x00FF00)), 0.001f);
                                    },
                                    Insets{10, 10, 10, 10}});
  const Sprite* s = r.sprites().Get("test/frame");
  ASSERT_NE(s, nullptr);
  r.Clear(Color::Black());
  // The 10 px borders keep their size and the centre grows to 280x80. Plain stretching would widen
  // the left border tenfold to 100 px, and the sample at x = 15 would be red instead of green.
  r.DrawSpriteSliced(*s, {0, 0, 300, 100});
  SurfacePtr px = r.ReadPixels();
  EXPECT_GT(PixelAt(px.get(), 5, 50).r, 200);    // left border stays 10 px wide
  EXPECT_GT(PixelAt(px.get(), 15, 50).g, 200);   // centre starts at 10 px
  EXPECT_GT(PixelAt(px.get(), 294, 50).r, 200);  // right border
  EXPECT_GT(PixelAt(px.get(), 150, 95).r, 200);  // bottom border
  EXPECT_GT(PixelAt(px.get(), 150, 50).g, 200);
}

TEST(RendererTest, ScreenshotWritesAReadablePng) {
  auto platform = MakeHeadless(320, 200);
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.Clear(Hex(0x204060));
  r.FillRect({10, 10, 50, 50}, Hex(0xFFFFFF));
  const test::ScratchDir scratch("velmora-render-test");
  const std::string path = (scratch / "shot.png").string();
  // Clears any earlier picture, so the load below can succeed only with what this run wrote.
  std::filesystem::remove(path);
  ASSERT_TRUE(platform->SaveScreenshot(path));
  SurfacePtr loaded(IMG_Load(path.c_str()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->w, 320);
  EXPECT_EQ(loaded->h, 200);
  // PixelAt reads four bytes per pixel in RGBA order, while a loaded PNG may come in another
  // layout such as 24-bit RGB.
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  EXPECT_EQ(PixelAt(rgba.get(), 20, 20), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(PixelAt(rgba.get(), 100, 100), (Rgba8{0x20, 0x40, 0x60, 255}));
  std::filesystem::remove(path);

  ScopedLogCapture log;
  // A failed save must return false and also name the path in the log, so the cause can be found.
  EXPECT_FALSE(platform->SaveScreenshot("/nonexistent-dir/x.png"));
  EXPECT_TRUE(log.Contains("/nonexistent-dir/x.png"));
}

TEST(RendererTest, FillRectsDrawsEverySpan) {
  auto platform = MakeHeadless(200, 100);
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.Clear(Color::Black());
  std::vector<RectF> columns;
  // One-pixel columns stand at even x with tops from 50 to 68. Those starting below 50 run past
  // the bottom edge: at x = 18 the span covers 68 to 118 and is cut off at 100.
  for (int x = 0; x < 200; x += 2) columns.push_back({static_cast<float>(x), 50.0f + (x % 20), 1, 50});
  r.FillRects(columns, Hex(0x40A040));
  SurfacePtr px = r.ReadPixels();
  EXPECT_EQ(PixelAt(px.get(), 10, 99).g, 0xA0);
  EXPECT_EQ(PixelAt(px.get(), 11, 99).g, 0);  // between the spans
  EXPECT_EQ(PixelAt(px.get(), 18, 60).g, 0);  // above that span's top (68)
  EXPECT_EQ(PixelAt(px.get(), 18, 70).g, 0xA0);
}

TEST(RendererTest, PaintedSpritesAreBakedForTheNextLaunchAndADamagedOrForeignFileIsPaintedOver) {
  const test::ScratchDir dir("velmora-sprite-bake");
  const std::filesystem::path file = dir / "pictures.bake";
  struct Launch {
    int dots = 0, templated = 0, baked = 0, late = 0;
    Rgba8 centre{};
  };
  // One launch: two pictures defined, built at the loading screen, the cache gone at exit; with
  // `late`, a third defined and drawn after the loading screen.
  auto launch = [&](int dotSize = 32, bool late = false) {
    // Declared before the platform, so it is destroyed after it and outlives the painters that
    // hold references to its counters.
    Launch l;
    auto platform = MakeHeadless();
    EXPECT_TRUE(platform);
    // ASSERT macros return void and cannot be used in a lambda that returns a value, hence the
    // check and early return.
    if (!platform) return l;
    Renderer& r = platform->renderer();
    r.sprites().SetBakeFile(file);
    r.sprites().Define("test/dot", {dotSize, dotSize, [&](PixelCanvas& c) {
                                      ++l.dots;
                                      c.FillCircle({16, 16}, 14, Paint::Solid(Hex(0xFF8000)));
                                    }, {}});
    SpriteDefinition fromData{16, 16, [&](PixelCanvas& c) {
                                ++l.templated;
                                c.Clear(Color::White());
                              }, {}};
    // This picture opts out of the bake file, so its painter must run in every launch and it never
    // adds to bakedCount.
    fromData.bakeable = false;
    r.sprites().Define("test/from_data", fromData);
    EXPECT_EQ(r.sprites().BuildAll(), 0);
    l.baked = r.sprites().bakedCount();
    r.Clear(Color::Black());
    r.DrawSprite(*r.sprites().Get("test/dot"), {100, 100, 64, 64});
    // The temporary surface lives until the end of the full statement, and PixelAt returns a copy,
    // so the colour stays valid.
    l.centre = PixelAt(r.ReadPixels().get(), 132, 132);
    if (late) {
      r.sprites().Define("test/late", {24, 24, [&](PixelCanvas& c) {
                                         ++l.late;
                                         c.Clear(Color::White());
                                       }, {}});
      EXPECT_NE(r.sprites().Get("test/late"), nullptr);
    }
    return l;
  };

  const Launch first = launch();
  EXPECT_EQ(first.dots, 1);
  EXPECT_EQ(first.baked, 0);
  ASSERT_TRUE(std::filesystem::exists(file));
  const Launch second = launch();
  EXPECT_EQ(second.dots, 0) << "taken from the file";
  EXPECT_EQ(second.templated, 1) << "a picture drawn from data is always painted";
  EXPECT_EQ(second.baked, 1);
  EXPECT_EQ(second.centre.r, first.centre.r);
  EXPECT_EQ(second.centre.g, first.centre.g);
  EXPECT_EQ(second.centre.b, first.centre.b);
  EXPECT_EQ(launch(48).dots, 1) << "a sprite of another size is painted";
  // A picture painted after the loading screen joins the file beside those taken from it.
  EXPECT_EQ(launch(48, true).late, 1);
  // Both pictures now come from the file, which shows that adding the late one did not push out
  // the dot.
  const Launch withLate = launch(48, true);
  EXPECT_EQ(withLate.late, 0);
  EXPECT_EQ(withLate.dots, 0);
  // The 48 px dot is scaled by 4/3, so the sampled pixel maps to (24, 24), about 11.3 px from the
  // circle's centre and still inside its radius of 14.
  EXPECT_EQ(withLate.centre.r, first.centre.r);

  // A file cut short, or written by another program, is painted over and written anew.
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  {
    ScopedLogCapture log;
    EXPECT_EQ(launch().dots, 1);
    // The damage is reported once for the file, and the launch still draws its pictures.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  }
  EXPECT_EQ(launch().dots, 0);
  {
    // Opening for both reading and writing keeps the contents, so one byte changes and the length
    // stays the same. The block closes the file before the next launch reads it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(12);  // inside the program's version
    f.put('#');
  }
  EXPECT_EQ(launch().dots, 1);
  // The launch before this one replaced the altered file, so the dot is read back without
  // painting.
  EXPECT_EQ(launch().dots, 0);
}
