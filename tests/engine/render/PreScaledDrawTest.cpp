// Pre-scaled sprite copies on the software renderer: the same pixels as stretching on every draw,
// never a stale copy of a replaced sprite, no copies while the size keeps changing (a zoom is
// stretched directly).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/PixelCanvas.h"

namespace vengine {
namespace {

using test::MakeHeadless;
using test::PixelAt;

// Rows 0-9 empty, 10-19 a soft hill edge (mixed alpha), 20-31 opaque ground.
void PaintHill(PixelCanvas& c) {
  c.Clear();
  std::vector<Vector2> pts;
  for (int x = 0; x <= 64; x += 4) pts.push_back({static_cast<float>(x), 14.0f - 4.0f * std::sin(x * 0.2f)});
  pts.push_back({64, 32});
  pts.push_back({0, 32});
  c.FillPolygon(pts, Paint::Vertical(Hex(0x8CC37A), Hex(0x4C8A40)));
  c.FillRoundedRect({0, 20, 64, 12}, 0, Paint::Solid(Hex(0x4C8A40)));
}

void PaintSky(PixelCanvas& c) {
  c.FillRoundedRect({0, 0, 32, 18}, 0, Paint::Vertical(Hex(0x4FA8E8), Hex(0xCDEBFA)));
  c.FillCircle({24, 6}, 3, Paint::Solid(Hex(0xFFF3B0)));
}

// A background with detail, so blending mistakes show.
void DrawBackground(Renderer& r) {
  r.Clear(Hex(0x203040));
  for (int i = 0; i < 16; ++i) r.FillRect({i * 40.0f, 0, 20, 360}, Hex(0xC06020));
}

int MaxChannelDifference(const SDL_Surface* a, const SDL_Surface* b) {
  int worst = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
    const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
    for (int x = 0; x < a->w * 4; ++x) worst = std::max(worst, std::abs(pa[x] - pb[x]));
  }
  return worst;
}

/// Mean absolute channel difference, for draws that may differ at single edge pixels.
double MeanChannelDifference(const SDL_Surface* a, const SDL_Surface* b) {
  double sum = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
    const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
    for (int x = 0; x < a->w * 4; ++x) sum += std::abs(pa[x] - pb[x]);
  }
  return sum / (static_cast<double>(a->w) * a->h * 4);
}

struct DrawCase {
  const char* what;
  bool hill;
  RectF destination;  // large draws get whole multiples of 4 pixels (sizes are rounded up to them,
                      // the height in the width's aspect)
  float angle;
};

TEST(PreScaledDrawTest, CopiesDrawTheSamePixelsAsStretchingEachTime) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.sprites().Define("test/hill", {64, 32, PaintHill, {}});
  r.sprites().Define("test/sky", {32, 18, PaintSky, {}});
  const DrawCase cases[] = {
      {"opaque, past every edge", false, {-13.4f, -7.2f, 668.6f, 376.3f}, 0.0f},
      {"opaque, inside", false, {50.5f, 40.2f, 300.7f, 150.2f}, 0.0f},
      {"bands, past the left edge", true, {-200.3f, 120.6f, 700.0f, 232.0f}, 0.0f},
      {"bands, inside", true, {20.0f, 30.0f, 400.0f, 200.0f}, 0.0f},
      {"bands, mirrored", true, {420.0f, 30.0f, -400.0f, 200.0f}, 0.0f},
      {"rotated", true, {100.0f, 60.0f, 300.0f, 150.0f}, 17.0f},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Sprite* s = r.sprites().Get(c.hill ? "test/hill" : "test/sky");
    ASSERT_NE(s, nullptr);
    DrawParams p;
    p.angle = c.angle;

    r.SetPreScaling(false);
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, c.destination, p);
    SurfacePtr stretched = r.ReadPixels();

    r.SetPreScaling(true);
    for (int frame = 0; frame < 6; ++frame) {
      r.BeginFrame();
      DrawBackground(r);
      r.DrawSprite(*s, c.destination, p);
    }
    EXPECT_EQ(r.stats().preScaledDraws, 1);
    EXPECT_EQ(r.stats().drawCalls, 18);  // clear, 16 stripes, the sprite as one draw
    SurfacePtr copied = r.ReadPixels();
    ASSERT_TRUE(stretched && copied);
    if (c.angle == 0.0f) {
      EXPECT_LE(MaxChannelDifference(stretched.get(), copied.get()), 1);
    } else {
      // Rotated draws sample the picture (textured triangles): edge pixels may differ.
      EXPECT_LT(MeanChannelDifference(stretched.get(), copied.get()), 1.0);
    }
  }
}

/// A headless renderer with one small picture defined (see Load).
class OnePictureTest : public ::testing::Test {
 protected:
  void Load(const char* name, const SpriteDefinition& definition) {
    platform = MakeHeadless();
    ASSERT_TRUE(platform);
    renderer = &platform->renderer();
    renderer->sprites().Define(name, definition);
    s = renderer->sprites().Get(name);
    ASSERT_NE(s, nullptr);
  }
  std::unique_ptr<Platform> platform;
  Renderer* renderer = nullptr;
  const Sprite* s = nullptr;
};

/// The small sky picture as "test/sky".
class SkyPictureTest : public OnePictureTest {
 protected:
  void SetUp() override { Load("test/sky", {32, 18, PaintSky, {}}); }
};

/// The banded hill picture as "test/hill".
class HillPictureTest : public OnePictureTest {
 protected:
  void SetUp() override { Load("test/hill", {64, 32, PaintHill, {}}); }
};

TEST_F(SkyPictureTest, AZoomOverALargePictureReusesCopiesAndTilesLeaveNoGap) {
  Renderer& r = *renderer;
  // A slow zoom: the width grows by a pixel a frame, two tiles side by side.
  int copies = 0;
  for (int frame = 0; frame < 12; ++frame) {
    r.BeginFrame();
    r.Clear(Color::Black());
    const float w = 321.0f + static_cast<float>(frame);
    r.DrawSprite(*s, {0.0f, 0.0f, w, 420.0f});
    r.DrawSprite(*s, {w, 0.0f, w, 420.0f});
    copies += r.stats().preScaledDraws;
    SurfacePtr shot = r.ReadPixels();
    for (int y : {100, 200, 300}) {
      for (int x = 1; x < static_cast<int>(2 * w) - 1; ++x) {
        const Rgba8 px = PixelAt(shot.get(), x, y);
        ASSERT_GT(px.r + px.g + px.b, 0) << "a gap at x " << x << ", y " << y << ", frame " << frame;
      }
    }
  }
  // Sizes round up to four pixels: most frames draw both tiles from a copy made earlier.
  EXPECT_GE(copies, 12);
  EXPECT_LE(r.preScaledCount(), 4);
}

TEST_F(HillPictureTest, AZoomKeepingThePicturesAspectMakesOneCopyPerStepOfItsWidth) {
  Renderer& r = *renderer;
  // The camera's speed zoom over a backdrop tile: both sides grow together, a little each frame
  // (the first size holds until the picture's rows are known, then every size is a copy at once).
  int copies = 0, widthSteps = 0, lastStep = -1;
  for (int frame = 0; frame < 66; ++frame) {
    const float w = 612.3f + 0.9f * static_cast<float>(std::max(0, frame - 6)), h = w * 0.5f;
    r.BeginFrame();
    r.Clear(Color::Black());
    r.DrawSprite(*s, {-20.0f, 10.0f, w, h});
    if (frame < 6) continue;
    EXPECT_EQ(r.stats().preScaledDraws, 1);
    copies += r.stats().copiesMade;
    const int step = (static_cast<int>(w) + 3) / 4;
    widthSteps += step != lastStep ? 1 : 0;
    lastStep = step;
  }
  // Without the height following the width, every step the height takes on its own adds a copy.
  EXPECT_LE(copies, widthSteps);
}

TEST(PreScaledDrawTest, TwoLayersSteppingToANewSizeTogetherStretchOneCopyAFrame) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.sprites().Define("test/far", {64, 32, PaintHill, {}});
  r.sprites().Define("test/near", {64, 32, PaintHill, {}});
  const Sprite* far = r.sprites().Get("test/far");
  const Sprite* near = r.sprites().Get("test/near");
  ASSERT_TRUE(far && near);
  // Two backdrop layers of one tile size, their rows known, then the zoom steps out by 8 px.
  auto frame = [&](float w) {
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*far, {0.0f, 0.0f, w, w * 0.5f});
    r.DrawSprite(*near, {0.0f, 60.0f, w, w * 0.5f});
  };
  for (int i = 0; i < 6; ++i) frame(560.0f);
  frame(552.0f);
  EXPECT_EQ(r.stats().copiesMade, 1);
  EXPECT_EQ(r.stats().preScaledDraws, 2);  // the other drawn from its last size, 8 px larger
  SurfacePtr waiting = r.ReadPixels();
  frame(552.0f);
  EXPECT_EQ(r.stats().copiesMade, 1);
  EXPECT_EQ(r.stats().preScaledDraws, 2);
  SurfacePtr stepped = r.ReadPixels();
  ASSERT_TRUE(waiting && stepped);
  // A frame late by a few pixels around the pivot: most of the picture is the same.
  EXPECT_LT(MeanChannelDifference(waiting.get(), stepped.get()), 8.0);
  r.SetPreScaling(false);
  frame(552.0f);
  SurfacePtr exact = r.ReadPixels();
  EXPECT_LE(MaxChannelDifference(exact.get(), stepped.get()), 1);
}

TEST(PreScaledDrawTest, AReplacedSpriteIsNeverDrawnFromTheOldCopy) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  auto solid = [](Color colour) {
    return SpriteDefinition{16, 16, [colour](PixelCanvas& c) { c.FillRoundedRect({0, 0, 16, 16}, 0, Paint::Solid(colour)); }, {}};
  };
  r.sprites().Define("test/tile", solid(Hex(0xFF0000)));
  const RectF where{10, 10, 200, 120};
  for (int frame = 0; frame < 6; ++frame) {
    r.BeginFrame();
    r.Clear(Color::Black());
    r.DrawSprite(*r.sprites().Get("test/tile"), where);
  }
  ASSERT_EQ(r.stats().preScaledDraws, 1);
  EXPECT_GT(PixelAt(r.ReadPixels().get(), 100, 60).r, 250);

  r.sprites().Define("test/tile", solid(Hex(0x0000FF)));
  r.BeginFrame();
  r.Clear(Color::Black());
  r.DrawSprite(*r.sprites().Get("test/tile"), where);
  const Rgba8 now = PixelAt(r.ReadPixels().get(), 100, 60);
  EXPECT_EQ(now.r, 0);
  EXPECT_GT(now.b, 250);
}

TEST_F(SkyPictureTest, CopiesStayWithinTheirBudgetAndUnusedOnesAreDropped) {
  Renderer& r = *renderer;
  // A fast zoom over a huge picture: a new size every frame is stretched directly, no copy is made.
  for (int frame = 0; frame < 8; ++frame) {
    r.BeginFrame();
    r.DrawSprite(*s, {-500, -500, 1500.0f + 8.0f * frame, 1650.0f});
    EXPECT_EQ(r.stats().preScaledDraws, 0);
  }
  EXPECT_EQ(r.preScaledPixels(), 0);
  // Sizes that hold, each copy a third of the budget: the copy comes on the second frame.
  for (int size = 0; size < 5; ++size) {
    for (int frame = 0; frame < 2; ++frame) {
      r.BeginFrame();
      r.DrawSprite(*s, {-500, -500, 1600.0f + 8.0f * size, 1650.0f});
      EXPECT_EQ(r.stats().preScaledDraws, frame);
      EXPECT_LE(r.preScaledPixels(), Renderer::kPreScaledBudgetPixels);
    }
  }
  EXPECT_LE(r.preScaledPixels(), Renderer::kPreScaledBudgetPixels);
  // A copy drawn this frame is never dropped for another: the second one is stretched as usual.
  for (int frame = 0; frame < 2; ++frame) {
    r.BeginFrame();
    r.DrawSprite(*s, {-500, -500, 2400, 1800});
    r.DrawSprite(*s, {-500, -500, 2300, 1800});
  }
  EXPECT_EQ(r.stats().preScaledDraws, 1);
  EXPECT_LE(r.preScaledPixels(), Renderer::kPreScaledBudgetPixels);
  // Not drawn for a while: every copy goes.
  for (int frame = 0; frame < 120; ++frame) r.BeginFrame();
  EXPECT_EQ(r.preScaledCount(), 0);
  EXPECT_EQ(r.preScaledPixels(), 0);
}

TEST_F(HillPictureTest, AZoomOverABandedPictureDrawsEachNewSizeByBandsAtOnceWithTheSamePixels) {
  Renderer& r = *renderer;
  // The first size holds long enough for its rows to be read back (large sizes in whole 4 px).
  for (int frame = 0; frame < 6; ++frame) {
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, {10.0f, 40.0f, 512.0f, 256.0f});
  }
  for (const RectF zoomed : {RectF{10.0f, 40.0f, 540.0f, 272.0f}, RectF{-30.5f, 12.25f, 600.0f, 300.0f},
                             RectF{100.0f, 100.0f, 300.0f, 150.0f}}) {
    SCOPED_TRACE(zoomed.w);
    r.SetPreScaling(false);
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, zoomed);
    SurfacePtr stretched = r.ReadPixels();
    r.SetPreScaling(true);
    for (int frame = 0; frame < 6; ++frame) {
      r.BeginFrame();
      DrawBackground(r);
      r.DrawSprite(*s, {10.0f, 40.0f, 512.0f, 256.0f});
    }
    // Its first frame at the new size: a copy, drawn as an empty top, a blended crest and an opaque body.
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, zoomed);
    EXPECT_EQ(r.stats().preScaledDraws, 1);
    SurfacePtr banded = r.ReadPixels();
    ASSERT_TRUE(stretched && banded);
    EXPECT_LE(MaxChannelDifference(stretched.get(), banded.get()), 1);
  }
}

TEST_F(HillPictureTest, AZoomDrawsItsNewSizesIntoTheLastSizesTargetWithTheSamePixels) {
  Renderer& r = *renderer;
  // A zoom in, a new size every frame, then back out past where it started (whole 4 px).
  std::vector<RectF> zoom;
  for (int i = 0; i < 6; ++i) zoom.push_back({10.0f, 40.0f, 512.0f + 8.0f * i, 256.0f + 4.0f * i});
  for (int i = 1; i <= 4; ++i) zoom.push_back({10.0f, 40.0f, 552.0f - 8.0f * i, 276.0f - 4.0f * i});
  r.SetPreScaling(false);
  std::vector<SurfacePtr> stretched;
  for (const RectF& d : zoom) {
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, d);
    stretched.push_back(r.ReadPixels());
  }
  r.SetPreScaling(true);
  for (int frame = 0; frame < 6; ++frame) {
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, zoom[0]);
  }
  int targets = 0;
  for (std::size_t i = 1; i < zoom.size(); ++i) {
    SCOPED_TRACE(zoom[i].w);
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, zoom[i]);
    EXPECT_EQ(r.stats().preScaledDraws, 1);
    targets += r.stats().copyTargetsMade;
    // A smaller size drawn into a larger target shows nothing of what the target held before.
    SurfacePtr drawn = r.ReadPixels();
    ASSERT_TRUE(stretched[i] && drawn);
    EXPECT_LE(MaxChannelDifference(stretched[i].get(), drawn.get()), 1);
  }
  // Nine new sizes, and only the growth past the first target's room made another.
  EXPECT_EQ(targets, 1);
  EXPECT_LE(r.preScaledCount(), 2);  // the one outgrown stays until it has been idle a while
}

// A rounded panel with a soft edge: a 12 px border around a lighter middle.
void PaintPanel(PixelCanvas& c) {
  c.Clear();
  c.FillRoundedRect({1, 1, 46, 30}, 10, Paint::Vertical(Hex(0x3A6FB0), Hex(0x1E3C66)));
  c.FillRoundedRect({12, 12, 24, 8}, 2, Paint::Solid(Hex(0x8FC1F0)));
}

TEST(PreScaledDrawTest, APanelComposedOnceDrawsTheSamePixelsAsItsNinePieces) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.sprites().Define("test/panel", {48, 32, PaintPanel, Insets{12, 12, 12, 12}});
  const Sprite* s = r.sprites().Get("test/panel");
  ASSERT_NE(s, nullptr);
  struct PanelCase {
    const char* what;
    RectF destination;
    Color tint;
    float borderScale;
  };
  const PanelCase cases[] = {
      {"whole pixels", {40.0f, 30.0f, 300.0f, 80.0f}, Color::White(), 1.0f},
      {"between pixels, larger corners", {40.6f, 30.3f, 260.45f, 90.7f}, Color::White(), 1.5f},
      {"tinted and translucent", {100.2f, 200.8f, 180.0f, 60.0f}, {0.7f, 1.0f, 0.8f, 0.6f}, 1.0f},
      {"smaller than its borders", {500.5f, 20.0f, 18.0f, 20.0f}, Color::White(), 1.0f},
  };
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.what);
    r.SetPreScaling(false);
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSpriteSliced(*s, c.destination, c.tint, c.borderScale);
    SurfacePtr pieces = r.ReadPixels();

    r.SetPreScaling(true);
    for (int frame = 0; frame < 6; ++frame) {
      r.BeginFrame();
      DrawBackground(r);
      r.DrawSpriteSliced(*s, c.destination, c.tint, c.borderScale);
    }
    EXPECT_EQ(r.stats().preScaledDraws, 1);
    SurfacePtr composed = r.ReadPixels();
    ASSERT_TRUE(pieces && composed);
    EXPECT_LE(MaxChannelDifference(pieces.get(), composed.get()), 1);
  }
}

TEST(ComposedTextTest, OutlinedShadowedTextDrawnAsOnePictureLooksLikeItsThreeLayers) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  TextStyle style;
  style.size = 60;
  style.bold = true;
  style.color = Hex(0xFFD54F);
  style.outlineWidth = 4;
  style.outlineColor = {0.3f, 0.15f, 0.0f, 0.9f};
  style.shadow = true;
  struct TextCase {
    const char* what;
    bool gradient;
    float scale;
  };
  for (const TextCase& c : {TextCase{"plain", false, 1.0f}, TextCase{"gradient", true, 1.0f},
                            TextCase{"popping larger", false, 1.3f}}) {
    SCOPED_TRACE(c.what);
    style.gradient = c.gradient;
    style.gradientTop = Hex(0xFFF3B0);
    style.gradientBottom = Hex(0xE08A00);
    r.SetPreScaling(false);
    r.BeginFrame();
    DrawBackground(r);
    r.DrawText("Air 25", Vector2{40.4f, 60.0f}, style, c.scale);
    r.DrawText("Air 25", Vector2{40.4f, 60.0f}, style, c.scale);  // twice: overlapping layers show
    SurfacePtr layers = r.ReadPixels();
    r.SetPreScaling(true);
    for (int frame = 0; frame < 2; ++frame) {  // the first composes the picture
      r.BeginFrame();
      DrawBackground(r);
      r.DrawText("Air 25", Vector2{40.4f, 60.0f}, style, c.scale);
      r.DrawText("Air 25", Vector2{40.4f, 60.0f}, style, c.scale);
    }
    EXPECT_EQ(r.stats().drawCalls, 17 + 2);  // one draw a text
    SurfacePtr composed = r.ReadPixels();
    ASSERT_TRUE(layers && composed);
    if (c.scale == 1.0f) {
      EXPECT_LE(MaxChannelDifference(layers.get(), composed.get()), 4);  // colours divided back out of 8 bits
      // A text no longer drawn gives its picture back (a counter leaves one behind per value).
      for (int frame = 0; frame < 30; ++frame) r.BeginFrame();
      DrawBackground(r);
      r.DrawText("Air 25", Vector2{40.4f, 60.0f}, style, c.scale);
      EXPECT_EQ(r.stats().drawCalls, 17 + 3 + 1);  // composed again from its three layers
    } else {
      // Stretched once instead of layer by layer: edge pixels may differ a little.
      EXPECT_LT(MeanChannelDifference(layers.get(), composed.get()), 1.0);
    }
  }
}

/// Draws `at` turned by `angle` with `tint` over the striped background, shifted right by `shift`.
SurfacePtr DrawTurnedHill(Renderer& r, RectF at, float angle, Color tint, float shift = 0.0f) {
  r.SetPreScaling(false);
  if (!r.sprites().Has("test/hill")) r.sprites().Define("test/hill", {64, 32, PaintHill, {}});
  r.BeginFrame();
  DrawBackground(r);
  for (int i = 16; i < 32; ++i) r.FillRect({i * 40.0f, 0, 20, 360}, Hex(0xC06020));
  DrawParams p;
  p.angle = angle;
  p.tint = tint;
  at.x += shift;
  r.DrawSprite(*r.sprites().Get("test/hill"), at, p);
  return r.ReadPixels();
}

TEST(TurnedDrawTest, ALargeTurnDrawsThePixelsOfItsTrianglesAndStaysWholeAcrossTheLeftEdge) {
  auto platform = MakeHeadless();
  auto wide = MakeHeadless(1040, 360);  // the same draws 400 px further right, nothing cut off
  ASSERT_TRUE(platform && wide);
  Renderer& r = platform->renderer();
  struct TurnCase {
    const char* what;
    RectF at;
    float angle;
    Color tint;
  };
  const TurnCase cases[] = {
      {"a tilt", {180.3f, 90.6f, 260.0f, 130.0f}, 7.5f, Color::White()},
      {"tinted and translucent", {100.0f, 150.0f, 300.0f, 150.0f}, -38.0f, {0.9f, 0.6f, 1.0f, 0.55f}},
      {"upside down", {300.0f, 40.0f, 220.0f, 110.0f}, 181.0f, Color::White()},
      {"across the left edge", {-60.0f, 150.0f, 300.0f, 150.0f}, -38.0f, Color::White()},
      {"across the left edge, translucent", {-120.0f, 20.0f, 260.0f, 200.0f}, 24.0f, {1.0f, 1.0f, 1.0f, 0.6f}},
      {"across the top edge", {200.0f, -40.0f, 240.0f, 120.0f}, 15.0f, Color::White()},
      {"small, across the left edge", {-20.0f, 200.0f, 60.0f, 40.0f}, 30.0f, Color::White()},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    SurfacePtr drawn = DrawTurnedHill(r, c.at, c.angle, c.tint);
    SurfacePtr whole = DrawTurnedHill(wide->renderer(), c.at, c.angle, c.tint, 400.0f);
    ASSERT_TRUE(drawn && whole);
    int cut = 0;
    for (int y = 0; y < drawn->h; ++y) {
      for (int x = 0; x < drawn->w; ++x) {
        const Rgba8 a = PixelAt(drawn.get(), x, y), b = PixelAt(whole.get(), x + 400, y);
        if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++cut;
      }
    }
    EXPECT_EQ(cut, 0);
    if (c.at.x < 0 || c.at.y < 0) continue;
    // Inside the output: the two triangles as SDL blends them, each through its own bounds.
    r.BeginFrame();
    DrawBackground(r);
    const float cx = c.at.x + 0.5f * c.at.w, cy = c.at.y + 0.5f * c.at.h;
    const float a = -c.angle * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
    const Rgba8 t = ToRgba8(c.tint);
    auto corner = [&](float x, float y, float u, float v) {
      const float ox = x - cx, oy = y - cy;
      return SDL_Vertex{{cx + ox * ca - oy * sa, cy + ox * sa + oy * ca}, {t.r, t.g, t.b, t.a}, {u, v}};
    };
    const SDL_Vertex quad[4] = {corner(c.at.x, c.at.y, 0, 0), corner(c.at.xMax(), c.at.y, 1, 0),
                                corner(c.at.xMax(), c.at.yMax(), 1, 1), corner(c.at.x, c.at.yMax(), 0, 1)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    const Sprite* s = r.sprites().Get("test/hill");
    SDL_SetTextureBlendMode(s->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(s->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(s->texture, 255);
    ASSERT_EQ(SDL_RenderGeometry(r.sdl(), s->texture, quad, 4, order, 6), 0);
    SurfacePtr triangles = r.ReadPixels();
    ASSERT_TRUE(triangles);
    EXPECT_LE(MaxChannelDifference(triangles.get(), drawn.get()), 2);
  }
}

TEST(TurnedDrawTest, AStepTurnIsKeptOnceDrawsLikeTheExactTurnAndFollowsAZoom) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.sprites().Define("test/hill", {64, 32, PaintHill, {}});
  const Sprite* s = r.sprites().Get("test/hill");
  ASSERT_NE(s, nullptr);
  const RectF at{200.0f, 100.0f, 192.0f, 96.0f};
  DrawParams exact;
  exact.angle = 30.0f;
  exact.tint = {0.8f, 0.9f, 1.0f, 0.5f};
  exact.pivot = {0.3f, 0.7f};
  r.BeginFrame();
  DrawBackground(r);
  r.DrawSprite(*s, at, exact);
  SurfacePtr turnedEachTime = r.ReadPixels();

  DrawParams stepped = exact;
  stepped.angle = 31.2f;  // rounds to the 30 degree step
  stepped.angleStep = 6.0f;
  for (int frame = 0; frame < 3; ++frame) {
    r.BeginFrame();
    DrawBackground(r);
    r.DrawSprite(*s, at, stepped);
  }
  EXPECT_EQ(r.turnedCount(), 1);
  SurfacePtr fromCopy = r.ReadPixels();
  ASSERT_TRUE(turnedEachTime && fromCopy);
  // The copy is turned at the picture's own pixels and then stretched: edges may move a pixel.
  EXPECT_LT(MeanChannelDifference(turnedEachTime.get(), fromCopy.get()), 1.5);

  // A zoom draws the same copy larger; another step makes a second one; none rounds to straight.
  r.BeginFrame();
  r.DrawSprite(*s, {at.x, at.y, at.w * 1.37f, at.h * 1.37f}, stepped);
  EXPECT_EQ(r.turnedCount(), 1);
  stepped.angle = -40.0f;
  r.DrawSprite(*s, at, stepped);
  stepped.angle = 2.0f;
  r.DrawSprite(*s, at, stepped);
  EXPECT_EQ(r.turnedCount(), 2);
  EXPECT_LE(r.turnedPixels(), Renderer::kTurnedBudgetPixels);

  // Copies go once they have not been drawn for a few seconds.
  for (int frame = 0; frame < 300; ++frame) r.BeginFrame();
  EXPECT_EQ(r.turnedCount(), 0);
  EXPECT_EQ(r.turnedPixels(), 0);
}

TEST(TurnedDrawTest, OpaqueGeometryLeavesLaterTranslucentFillsBlended) {
  auto platform = MakeHeadless();
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  r.BeginFrame();
  r.Clear(Hex(0x000000));
  const Color green = Hex(0x20C040);
  const Vertex quad[4] = {{{0, 0}, green, {}}, {{100, 0}, green, {}}, {{100, 100}, green, {}}, {{0, 100}, green, {}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  r.DrawGeometry(quad, idx);
  r.FillRect({0, 0, 50, 100}, {1.0f, 1.0f, 1.0f, 0.5f});
  SurfacePtr out = r.ReadPixels();
  ASSERT_TRUE(out);
  const Rgba8 opaque = PixelAt(out.get(), 75, 50), mixed = PixelAt(out.get(), 25, 50);
  EXPECT_EQ(opaque.r, 0x20);
  EXPECT_EQ(opaque.g, 0xC0);
  EXPECT_NEAR(mixed.r, (0x20 + 255) / 2, 2);  // half white over the green, not white alone
  EXPECT_NEAR(mixed.g, (0xC0 + 255) / 2, 2);
}

}  // namespace
}  // namespace vengine
