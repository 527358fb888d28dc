// A BlendedPicture blended by the CPU into the software renderer's output must look like the same
// art drawn the SDL way (a sprite tinted translucent, turned, stretched, mirrored), land in order
// with the draws around it, and keep inside the clip and the screen; a composed text drawn at its
// own size goes the same way and must look like SDL's blend of its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "RenderTestSupport.h"
#include "engine/render/BlendedPicture.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/TextCache.h"

namespace vengine {
namespace {

constexpr int W = 320, H = 200;
const Rgba8 Background{30, 90, 60, 255};

/// An arrow-like picture that shows any wrong turn, mirror or stretch: a red block, a blue tip on
/// the right, a soft yellow stripe at the top, clear around.
void PaintArrow(PixelCanvas& c) {
  c.FillRoundedRect({2, 4, 40, 22}, 2, Paint::Solid(Hex(0xE53935)));
  const Vector2 tip[3] = {{42, 0}, {62, 15}, {42, 30}};
  c.FillPolygon(tip, Paint::Solid(Hex(0x1E88E5)));
  c.FillRoundedRect({6, 6, 30, 5}, 2, Paint::Solid(WithAlpha(Hex(0xFFEB3B), 0.6f)));
}

/// A wheel: a dark tyre, a light rim and three spokes, clear around.
void PaintWheel(PixelCanvas& c) {
  c.FillCircle({24, 24}, 23, Paint::Solid(Hex(0x263238)));
  c.FillCircle({24, 24}, 15, Paint::Solid(Hex(0xB0BEC5)));
  for (int i = 0; i < 3; ++i) {
    const float a = i * 2.0944f;
    c.FillLine({24, 24}, {24 + std::cos(a) * 15, 24 + std::sin(a) * 15}, 4, Paint::Solid(Hex(0xE53935)));
  }
}

struct Case {
  const char* name;
  Vector2 size;  // on screen, pixels (negative: mirrored)
  float angle;
  float alpha;
  int art;  // which picture
};

SurfacePtr Draw(Platform& p, const std::function<void(Renderer&)>& draw) {
  Renderer& r = p.renderer();
  r.BeginFrame();
  r.Clear(Color::FromBytes(Background.r, Background.g, Background.b, Background.a));
  draw(r);
  return r.ReadPixels();
}

}  // namespace

TEST(BlendedPictureTest, LooksLikeTheTintedSpriteTurnedStretchedAndMirrored) {
  auto platform = test::MakeHeadless(W, H);
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  // An arrow shows a wrong turn, mirror or stretch; a spoked wheel, a wrong spin.
  struct Art {
    const char* name;
    int w, h;
    void (*paint)(PixelCanvas&);
    Vector2 pivot;
    const Sprite* sprite = nullptr;
    BlendedPicture picture;
  };
  Art arts[] = {{"test/arrow", 64, 32, PaintArrow, {0.25f, 0.5f}, nullptr, {}},
                {"test/wheel", 48, 48, PaintWheel, {0.5f, 0.5f}, nullptr, {}}};
  for (Art& art : arts) {
    SpriteDefinition d;
    d.width = art.w;
    d.height = art.h;
    d.draw = art.paint;
    d.pivot = art.pivot;
    r.sprites().Define(art.name, d);
    art.sprite = r.sprites().Get(art.name);
    ASSERT_TRUE(art.sprite);
    PixelCanvas canvas(art.w, art.h);
    art.paint(canvas);
    art.picture = BlendedPicture::FromCanvas(canvas);
  }
  EXPECT_LT(arts[0].picture.MemoryBytes(), 64u * 32u * 4u);  // the clear border is not kept

  const Case cases[] = {
      {"as painted", {64, 32}, 0.0f, 1.0f, 0},
      {"translucent, stretched and turned", {109, 54}, 30.0f, 0.5f, 0},
      {"mirrored and turned the other way", {-90, 45}, -75.0f, 0.5f, 0},
      {"squashed upside down", {70, -20}, 180.0f, 0.8f, 0},
      {"a wheel, larger and turned", {77, 77}, 37.0f, 0.5f, 1},
      {"a wheel, mirrored and turned", {-61, 61}, 200.0f, 1.0f, 1},
  };
  const Vector2 anchor{150.5f, 97.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Sprite* sprite = arts[c.art].sprite;
    const BlendedPicture& picture = arts[c.art].picture;
    // Eight pixels at a time and one by one: the same picture.
    SetWideBlending(false);
    SurfacePtr oneByOne = Draw(*platform, [&](Renderer& rr) { rr.DrawBlended(picture, {anchor, sprite->pivot, c.size, c.angle, c.alpha}); });
    SetWideBlending(true);
    SurfacePtr bySdl = Draw(*platform, [&](Renderer& rr) {
      DrawParams p;
      p.angle = c.angle;
      p.pivot = sprite->pivot;
      p.tint = {1, 1, 1, c.alpha};
      p.flipX = c.size.x < 0;
      p.flipY = c.size.y < 0;
      const float w = std::fabs(c.size.x), h = std::fabs(c.size.y);
      rr.DrawSprite(*sprite, {anchor.x - p.pivot.x * w, anchor.y - p.pivot.y * h, w, h}, p);
    });
    SurfacePtr blended = Draw(*platform, [&](Renderer& rr) {
      EXPECT_TRUE(rr.DrawBlended(picture, {anchor, sprite->pivot, c.size, c.angle, c.alpha}));
    });
    ASSERT_TRUE(bySdl && blended && oneByOne);
    int unlike = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const Rgba8 a = test::PixelAt(oneByOne.get(), x, y), b = test::PixelAt(blended.get(), x, y);
        unlike += a.r != b.r || a.g != b.g || a.b != b.b;
      }
    }
    EXPECT_EQ(unlike, 0);
    // Pixels the art covers in either picture, and those of ours that no pixel of SDL's within a
    // pixel matches (the two sample a pixel apart at places; a wrong turn, mirror or colour is
    // further off).
    auto distance = [](Rgba8 p, Rgba8 q) { return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b); };
    int covered = 0, different = 0;
    for (int y = 1; y + 1 < H; ++y) {
      for (int x = 1; x + 1 < W; ++x) {
        const Rgba8 a = test::PixelAt(bySdl.get(), x, y), b = test::PixelAt(blended.get(), x, y);
        if (distance(a, Background) <= 12 && distance(b, Background) <= 12) continue;
        ++covered;
        bool matched = false;
        for (int dy = -1; dy <= 1 && !matched; ++dy) {
          for (int dx = -1; dx <= 1 && !matched; ++dx) {
            matched = distance(test::PixelAt(bySdl.get(), x + dx, y + dy), b) <= 24;
          }
        }
        if (!matched) ++different;
      }
    }
    const double area = std::fabs(c.size.x * c.size.y) * 0.8;
    EXPECT_GT(covered, area * 0.6);
    EXPECT_LT(different, covered / 12) << covered << " covered";
  }
}

TEST(BlendedPictureTest, LandsInOrderWithOtherDrawsAndKeepsInsideTheClipAndTheScreen) {
  auto platform = test::MakeHeadless(W, H);
  ASSERT_TRUE(platform);
  PixelCanvas canvas(40, 40);
  canvas.Clear(Hex(0xFFFFFF));
  const BlendedPicture white = BlendedPicture::FromCanvas(canvas);

  // Drawn after a fill and before another: under the second, over the first.
  SurfacePtr layered = Draw(*platform, [&](Renderer& r) {
    r.FillRect({0, 0, 100, 100}, Hex(0x000000));
    EXPECT_TRUE(r.DrawBlended(white, {{50, 50}, {0.5f, 0.5f}, {40, 40}, 0.0f, 1.0f}));
    r.FillRect({50, 0, 100, 100}, Hex(0xFF0000));
  });
  ASSERT_TRUE(layered);
  EXPECT_EQ(test::PixelAt(layered.get(), 40, 50).r, 255);
  EXPECT_EQ(test::PixelAt(layered.get(), 40, 50).g, 255);
  EXPECT_EQ(test::PixelAt(layered.get(), 60, 50).g, 0);
  EXPECT_EQ(test::PixelAt(layered.get(), 20, 50).r, 0);

  // Half off every edge of the screen, and under a clip: nothing drawn outside the clip; far
  // off the screen or shrunk to nothing, nothing at all.
  SurfacePtr clipped = Draw(*platform, [&](Renderer& r) {
    r.DrawBlended(white, {{1e12f, -1e12f}, {0.5f, 0.5f}, {40, 40}, 10.0f, 1.0f});
    r.DrawBlended(white, {{50, 50}, {0.5f, 0.5f}, {1e-4f, 1e-4f}, 10.0f, 1.0f});
    r.SetClip(RectF{100, 50, 60, 60});
    for (Vector2 at : {Vector2{0, 0}, Vector2{W, H}, Vector2{W, 0}, Vector2{0, H}, Vector2{130, 80}}) {
      r.DrawBlended(white, {at, {0.5f, 0.5f}, {300, 300}, 45.0f, 1.0f});
    }
    r.SetClip(std::nullopt);
  });
  ASSERT_TRUE(clipped);
  EXPECT_EQ(test::CountDifferent(clipped.get(), 0, 0, W, H, Background), 60 * 60);
  EXPECT_EQ(test::CountDifferent(clipped.get(), 100, 50, 60, 60, Background), 60 * 60);

  // Into a texture (a kept copy being made) it cannot: the caller draws another way.
  Texture target(SDL_CreateTexture(platform->renderer().sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 8, 8));
  ASSERT_TRUE(target);
  SDL_SetRenderTarget(platform->renderer().sdl(), target.get());
  EXPECT_FALSE(platform->renderer().DrawBlended(white, {{4, 4}, {0.5f, 0.5f}, {8, 8}, 0.0f, 1.0f}));
  SDL_SetRenderTarget(platform->renderer().sdl(), nullptr);
}

}  // namespace vengine

namespace vengine {

TEST(BlendedPictureTest, TextAtItsOwnSizeBlendsLikeSdlsBlendOfTheSamePicture) {
  auto platform = test::MakeHeadless(W, H);
  ASSERT_TRUE(platform);
  Renderer& r = platform->renderer();
  SDL_Surface* output = r.softwareOutput();
  ASSERT_NE(output, nullptr);
  TextStyle style;
  style.size = 48;
  style.bold = true;
  style.outlineWidth = 3;
  style.outlineColor = {0.1f, 0.1f, 0.15f, 0.9f};
  style.shadow = true;
  struct TextCase {
    const char* what;
    float alpha;
    std::optional<RectF> clip;
  };
  for (const TextCase& c : {TextCase{"opaque", 1.0f, std::nullopt}, TextCase{"fading", 0.55f, std::nullopt},
                            TextCase{"half under a clip", 0.8f, RectF{0, 0, 95, 120}}}) {
    SCOPED_TRACE(c.what);
    style.color = WithAlpha(Hex(0x7CFC5A), c.alpha);
    auto draw = [&](bool blended, bool wide) {
      r.SetSoftwareOutput(blended ? output : nullptr);
      SetWideBlending(wide);
      SurfacePtr s = Draw(*platform, [&](Renderer& rr) {
        rr.FillRect({0, 100, W, 60}, Hex(0xF0F0F0));  // the text over a dark and a light ground
        rr.SetClip(c.clip);
        rr.DrawText("+128 m", Vector2{40.0f, 80.0f}, style);
        rr.SetClip(std::nullopt);
      });
      r.SetSoftwareOutput(output);
      SetWideBlending(true);
      return s;
    };
    SurfacePtr bySdl = draw(false, true), wide = draw(true, true), oneByOne = draw(true, false);
    ASSERT_TRUE(bySdl && wide && oneByOne);
    const TextImage* image = r.text().Get("+128 m", style);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->blendedFor, 0u);  // the CPU's blend drew it
    int worst = 0, unlike = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const Rgba8 a = test::PixelAt(bySdl.get(), x, y), b = test::PixelAt(wide.get(), x, y),
                    o = test::PixelAt(oneByOne.get(), x, y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        unlike += b.r != o.r || b.g != o.g || b.b != o.b;
      }
    }
    EXPECT_LE(worst, 3);
    EXPECT_EQ(unlike, 0);
    EXPECT_GT(test::CountDifferent(wide.get(), 0, 0, W, 100, Background), 200);  // the text is there
    if (c.clip) {
      EXPECT_EQ(test::CountDifferent(wide.get(), 95, 0, W - 95, 100, Background), 0);
    }
  }
}

}  // namespace vengine
