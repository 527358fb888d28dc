/*
 * Paints the backgrounds of five map themes, as one opaque sky image and two parallax layers per
 * theme. SkySprite and ParallaxSprite reduce the map id to a theme index, build a sprite name from
 * it and register a painter under that name. Painters work from back to front, and y grows
 * downwards, so subtracting from y raises an outline. The sky painters use free wave frequencies,
 * while the layer painters use whole periods and wrapped details so that the left and right edges
 * meet.
 */
#include "game/world/SkyArt.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "game/app/GameArt.h"

#include <fmt/format.h>

namespace Velmora {
namespace {

using vengine::Color;
using vengine::Hex;
using vengine::Paint;
using vengine::PixelCanvas;
using vengine::Vector2;

constexpr int W = 512;
constexpr int H = 288;

/// A silhouette from x = 0 to W along y = f(x), filled down to the bottom.
void Ridge(PixelCanvas& c, float base, float amp, float freq, float phase, const Paint& paint, float jag = 0.0f) {
  std::vector<Vector2> pts;
  // The step of 4 divides 512 exactly, so the last sample lands on the right edge and the filled
  // shape has no gap there.
  for (int x = 0; x <= W; x += 4) {
    const float fx = static_cast<float>(x);
    // The second, faster wave breaks up the regular one. Together they move the outline by at most
    // 1.4 times `amp`: 18 gives about 25 px either way.
    float y = base - amp * std::sin(fx * freq + phase) - amp * 0.4f * std::sin(fx * freq * 2.3f + phase * 1.7f);
    // A triangle wave between 0 and 1 that repeats about every 54 px (2 / 0.037) and lifts the
    // outline by up to `jag`, giving sharp notches. The phase must not be negative, or fmod would
    // return negative values and the teeth would grow too high.
    if (jag > 0) y -= jag * std::fabs(std::fmod(fx * 0.037f + phase, 2.0f) - 1.0f);
    pts.push_back({fx, y});
  }
  pts.push_back({static_cast<float>(W), static_cast<float>(H)});
  pts.push_back({0, static_cast<float>(H)});
  c.FillPolygon(pts, paint);
}

void Cloud(PixelCanvas& c, float x, float y, float s) {
  const Paint white = Paint::Solid(Color{1, 1, 1, 0.9f});
  c.FillEllipse({x, y}, {26 * s, 11 * s}, white);
  c.FillCircle({x - 12 * s, y - 6 * s}, 10 * s, white);
  c.FillCircle({x + 8 * s, y - 9 * s}, 13 * s, white);
}

void Countryside(PixelCanvas& c) {
  c.FillRoundedRect({0, 0, W, H}, 0, Paint::Vertical(Hex(0x4FA8E8), Hex(0xCDEBFA)));
  c.FillCircle({410, 60}, 26, Paint::Solid(Hex(0xFFF3B0)));
  Cloud(c, 90, 60, 1.2f);
  Cloud(c, 260, 40, 0.9f);
  Cloud(c, 470, 100, 0.7f);
  Ridge(c, 210, 18, 0.013f, 0.5f, Paint::Solid(Hex(0x9CCB86)));
  Ridge(c, 240, 14, 0.021f, 2.0f, Paint::Solid(Hex(0x7DB86A)));
}

void Desert(PixelCanvas& c) {
  c.FillRoundedRect({0, 0, W, H}, 0, Paint::Vertical(Hex(0xF2A65A), Hex(0xFFE3B3)));
  c.FillCircle({120, 80}, 34, Paint::Solid(Hex(0xFFF6D8)));
  Ridge(c, 215, 16, 0.010f, 1.0f, Paint::Solid(Hex(0xE8B874)));
  Ridge(c, 245, 12, 0.017f, 3.0f, Paint::Solid(Hex(0xD89C58)));
}

void Moon(PixelCanvas& c) {
  c.FillRoundedRect({0, 0, W, H}, 0, Paint::Vertical(Hex(0x05060F), Hex(0x1C1E3A)));
  // The fixed seed gives the same stars every time. The arithmetic is unsigned, so overflow wraps
  // by definition.
  std::uint32_t seed = 12345;
  for (int i = 0; i < 140; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float x = static_cast<float>(seed % W);
    seed = seed * 1664525u + 1013904223u;
    // Stars stay within y 0 to 207, leaving the lowest 80 rows to the ridge and the dark above it.
    const float y = static_cast<float>(seed % (H - 80));
    // The top four bits give 0 to 15; the six multiples of 3 among them make a large star, the
    // other ten a small one.
    c.FillCircle({x, y}, (seed >> 28) % 3 == 0 ? 1.4f : 0.8f, Paint::Solid(Color{1, 1, 1, 0.85f}));
  }
  // Painted after the stars so that none shines through the disc; the two green patches lie inside
  // its radius of 30.
  c.FillCircle({380, 70}, 30, Paint::Vertical(Hex(0x5AA0F0), Hex(0x1F5FB0)));
  c.FillEllipse({372, 62}, {12, 8}, Paint::Solid(Hex(0x6BC46B)));
  c.FillEllipse({392, 82}, {9, 5}, Paint::Solid(Hex(0x6BC46B)));
  Ridge(c, 235, 12, 0.015f, 0.3f, Paint::Solid(Hex(0x55576A)), 6);
}

void River(PixelCanvas& c) {
  c.FillRoundedRect({0, 0, W, H}, 0, Paint::Vertical(Hex(0x7CC4D8), Hex(0xE6F4EC)));
  Cloud(c, 150, 55, 1.0f);
  Cloud(c, 400, 75, 1.1f);
  Ridge(c, 200, 20, 0.009f, 2.2f, Paint::Solid(Hex(0x8DB9A0)));
  // a line of pines
  for (int x = 0; x < W; x += 22) {
    // The sines shift each tree by up to 6 px and vary its height, so the row looks irregular yet
    // is the same on every run.
    const float fx = static_cast<float>(x) + 6.0f * std::sin(static_cast<float>(x));
    const float h = 30.0f + 10.0f * std::sin(static_cast<float>(x) * 0.7f);
    const std::array<Vector2, 3> pine = {Vector2{fx, 236 - h}, Vector2{fx - 11, 246}, Vector2{fx + 11, 246}};
    c.FillPolygon(pine, Paint::Solid(Hex(0x3E7F5C)));
  }
  // Painted over the trees: it starts at 244 while their bases reach 246, so no gap shows under
  // them.
  c.FillRoundedRect({0, 244, W, H - 244}, 0, Paint::Solid(Hex(0x4E9A6E)));
}

void Mountain(PixelCanvas& c) {
  c.FillRoundedRect({0, 0, W, H}, 0, Paint::Vertical(Hex(0x5B4B8A), Hex(0xF7A072)));
  // The sun comes before both ridges, so whatever part of it they reach is hidden behind them.
  c.FillCircle({260, 190}, 40, Paint::Solid(Hex(0xFFD27A)));
  Ridge(c, 190, 40, 0.012f, 1.3f, Paint::Solid(Hex(0x7A6A9A)), 20);
  Ridge(c, 235, 22, 0.02f, 0.2f, Paint::Solid(Hex(0x4F4470)), 10);
}

}  // namespace

std::string SkySprite(int mapId) {
  static constexpr std::array<void (*)(PixelCanvas&), 5> kPainters = {Countryside, Desert, Moon, River, Mountain};
  // Ids count from 1 and wrap after five: 5 gives index 4, 6 gives 0 again. Zero and negative ids
  // fall back to the first theme, which also keeps the table index in range.
  const int index = mapId >= 1 ? (mapId - 1) % 5 : 0;
  const std::string name = "sky/map" + std::to_string(index + 1);
  GameArt::Ensure(name, {W, H, kPainters[static_cast<std::size_t>(index)], {}, {0.5f, 0.5f}, 100.0f});
  return name;
}

namespace {

// --- Parallax layers: 1024 x 640 px, seamless across the width (whole periods, wrapped details) --
// The skylines lie in the top 200 px; the ground below reaches far enough down to meet the road
// at any zoom.

constexpr int LW = 1024;
constexpr int LH = 640;
// Radians per pixel for one full wave across the layer. Multiply it by whole numbers only: then
// y(0) equals y(LW), whereas a fraction would leave a step at the seam.
constexpr float kTurn = 2.0f * 3.1415927f / static_cast<float>(LW);

/// A skyline y(x) filled down to the bottom of the layer.
template <typename F>
void Skyline(PixelCanvas& c, F y, const Paint& paint, int step = 8) {
  // `step` should divide 1024, as 4 and 8 do; otherwise the last sample stops short of the right
  // edge and the outline slants down from there.
  std::vector<Vector2> pts;
  for (int x = 0; x <= LW; x += step) pts.push_back({static_cast<float>(x), y(static_cast<float>(x))});
  pts.push_back({static_cast<float>(LW), static_cast<float>(LH)});
  pts.push_back({0, static_cast<float>(LH)});
  c.FillPolygon(pts, paint);
}

/// Calls `draw(x)` at x and at its copies one width either side, so a detail cut by an edge
/// shows whole across the seam.
template <typename F>
void Wrapped(float x, float halfWidth, F draw) {
  // `halfWidth` must cover the furthest reach of `draw` on both sides, or a cut detail gets no
  // copy. At x = 1010 with 24, the part beyond 1024 is drawn again around -14.
  draw(x);
  if (x - halfWidth < 0) draw(x + LW);
  if (x + halfWidth > LW) draw(x - LW);
}

void Pine(PixelCanvas& c, float x, float base, float h, Color col) {
  // 0.3 h is exactly the half width of the lowest tier (0.16 + 2 × 0.07). Widening the tiers means
  // raising this too.
  Wrapped(x, h * 0.3f, [&](float px) {
    c.FillRoundedRect({px - h * 0.03f, base - h * 0.2f, h * 0.06f, h * 0.22f}, 0, Paint::Solid(Color::Lerp(col, Hex(0x3B2A1A), 0.6f)));
    for (int t = 0; t < 3; ++t) {
      // Each tier starts 0.25 h lower but is 0.45 h tall, so the tiers overlap. The lowest ends
      // 0.05 h above the base, which leaves the foot of the trunk visible.
      const float top = base - h + h * 0.25f * static_cast<float>(t);
      const float w = h * (0.16f + 0.07f * static_cast<float>(t));
      const std::array<Vector2, 3> tri = {Vector2{px, top}, Vector2{px - w, top + h * 0.45f}, Vector2{px + w, top + h * 0.45f}};
      c.FillPolygon(tri, Paint::Solid(col));
    }
  });
}

void Cactus(PixelCanvas& c, float x, float base, float h, Color col) {
  Wrapped(x, h * 0.4f, [&](float px) {
    // Each arm is an upright bar and a crossbar that runs into the trunk. They merge into one
    // shape because all share a colour; a translucent one would show the overlaps. The arms reach
    // at most 0.34 h sideways, within the 0.4 h given for wrapping.
    const float w = h * 0.16f;
    c.FillRoundedRect({px - w * 0.5f, base - h, w, h}, w * 0.5f, Paint::Solid(col));
    c.FillRoundedRect({px - h * 0.34f, base - h * 0.72f, w * 0.8f, h * 0.36f}, w * 0.4f, Paint::Solid(col));
    c.FillRoundedRect({px - h * 0.34f, base - h * 0.44f, h * 0.3f, w * 0.7f}, w * 0.35f, Paint::Solid(col));
    c.FillRoundedRect({px + h * 0.2f, base - h * 0.82f, w * 0.8f, h * 0.4f}, w * 0.4f, Paint::Solid(col));
    c.FillRoundedRect({px + w * 0.3f, base - h * 0.5f, h * 0.2f, w * 0.7f}, w * 0.35f, Paint::Solid(col));
  });
}

void Crater(PixelCanvas& c, float x, float y, float r, Color rim, Color pit) {
  Wrapped(x, r, [&](float px) {
    c.FillEllipse({px, y}, {r, r * 0.32f}, Paint::Solid(rim));
    // The pit is shifted right and down inside the rim, so more of the light rim shows on the
    // upper left.
    c.FillEllipse({px + r * 0.06f, y + r * 0.05f}, {r * 0.78f, r * 0.22f}, Paint::Solid(pit));
  });
}

void CountrysideLayer(PixelCanvas& c, int layer) {
  Skyline(c, [layer](float x) {
    // The near layer sits 30 px lower, and the layer number also shifts the phase so that the
    // hills of the two layers don't line up.
    return (layer == 0 ? 140.0f : 170.0f) - 30.0f * std::sin(x * kTurn * 2 + static_cast<float>(layer)) - 14.0f * std::sin(x * kTurn * 5 + 1.0f);
  }, Paint::Vertical(layer == 0 ? Hex(0x8CC37A) : Hex(0x68AA58), layer == 0 ? Hex(0x6FA862) : Hex(0x4C8A40)));
}

void DesertLayer(PixelCanvas& c, int layer) {
  // Soft dunes with a lit crest; saguaros on the near ones.
  const auto dune = [layer](float x) {
    return (layer == 0 ? 150.0f : 175.0f) - 26.0f * std::sin(x * kTurn * 3 + 0.6f * static_cast<float>(layer)) -
           10.0f * std::sin(x * kTurn * 7 + 2.0f);
  };
  Skyline(c, dune, Paint::Vertical(layer == 0 ? Hex(0xF0C98A) : Hex(0xE5AE66), layer == 0 ? Hex(0xDDAA6A) : Hex(0xC98B4A)));
  // The same outline moved down, by 4 to 16 px on the far layer and 8 to 20 on the near one. The
  // offset stays positive, so a lit strip is left along the whole crest.
  Skyline(c, [&](float x) { return dune(x) + (layer == 0 ? 10.0f : 14.0f) + 6.0f * std::sin(x * kTurn * 5); },
          Paint::Solid(WithAlpha(layer == 0 ? Hex(0xCC965A) : Hex(0xB87A3E), 0.6f)));
  if (layer == 1) {
    // Painted after the dunes, with the foot 8 px below the crest so that it stands in the sand.
    // The remainder varies the height: x = 90 gives 51, x = 930 gives 58.
    for (float x : {90.0f, 410.0f, 700.0f, 930.0f}) Cactus(c, x, dune(x) + 8.0f, 46.0f + std::fmod(x, 17.0f), Hex(0x5E8C4A));
  }
}

void MoonLayer(PixelCanvas& c, int layer) {
  const auto ridge = [layer](float x) {
    // The absolute sine makes small bumps with sharp dips between them, and still meets at the
    // seam because 23 is whole.
    return (layer == 0 ? 150.0f : 178.0f) - 18.0f * std::sin(x * kTurn * 2 + 1.3f * static_cast<float>(layer)) -
           9.0f * std::sin(x * kTurn * 9 + 0.5f) - 4.0f * std::fabs(std::sin(x * kTurn * 23));
  };
  const Color top = layer == 0 ? Hex(0x6C6F86) : Hex(0x8A8D9E);
  const Color bottom = layer == 0 ? Hex(0x4A4C60) : Hex(0x5E6072);
  Skyline(c, ridge, Paint::Vertical(top, bottom));
  const Color pit = Color::Lerp(bottom, Hex(0x1A1B26), 0.45f);
  const Color rim = Color::Lerp(top, Color::White(), 0.18f);
  const float xs[] = {70, 240, 380, 560, 690, 860, 980};
  for (std::size_t i = 0; i < std::size(xs); ++i) {
    const float x = xs[i];
    const float r = (layer == 0 ? 16.0f : 24.0f) + 9.0f * static_cast<float>(i % 3);
    // The centre lies 0.9 r + 10 below the ridge and the rim is only 0.32 r high, so the crater
    // stays below the skyline at its middle.
    Crater(c, x, ridge(x) + r * 0.9f + 10.0f, r, rim, pit);
  }
}

void RiverLayer(PixelCanvas& c, int layer) {
  // Rolling banks under a forest of pines.
  const auto bank = [layer](float x) {
    return (layer == 0 ? 160.0f : 190.0f) - 16.0f * std::sin(x * kTurn * 2 + 0.8f * static_cast<float>(layer)) -
           7.0f * std::sin(x * kTurn * 6);
  };
  const Color pine = layer == 0 ? Hex(0x5E9C82) : Hex(0x2F6B4C);
  const float spacing = layer == 0 ? 26.0f : 44.0f;
  for (float x = 8; x < LW; x += spacing) {
    const float jitter = 9.0f * std::sin(x * 0.37f);
    const float h = (layer == 0 ? 52.0f : 80.0f) + 14.0f * std::sin(x * 0.71f);
    // The bank is read at the shifted x, so each foot follows the slope. Feet reach below the bank
    // line and are covered by the bank, which must therefore be painted after the trees.
    Pine(c, x + jitter, bank(x + jitter) + 6.0f, h, pine);
  }
  Skyline(c, bank, Paint::Vertical(layer == 0 ? Hex(0x78B08E) : Hex(0x4E9A6E), layer == 0 ? Hex(0x5E9A78) : Hex(0x3C7E58)));
}

void MountainLayer(PixelCanvas& c, int layer) {
  if (layer == 0) {
    // Peaks with snow caps.
    const auto peak = [](float x) {
      // The added 4 changes nothing for x in range but keeps fmod's argument positive for slightly
      // negative x.
      const float saw = std::fabs(std::fmod(x / 256.0f + 4.0f, 1.0f) - 0.5f) * 2.0f;  // 0 at each peak, 4 peaks
      return 40.0f + 130.0f * saw + 12.0f * std::sin(x * kTurn * 11);
    };
    Skyline(c, peak, Paint::Vertical(Hex(0x8A7DB0), Hex(0x5E527F)), 4);
    for (int k = 0; k < 4; ++k) {
      // Summits lie at 128, 384, 640 and 896, where `saw` is 0. The cap takes its heights from
      // `peak` itself, so it follows the slopes, with a ragged lower edge 10 to 20 px down.
      const float cx = 128.0f + 256.0f * static_cast<float>(k);
      const std::array<Vector2, 6> cap = {Vector2{cx, peak(cx)},           Vector2{cx + 30, peak(cx + 30) + 1},
                                          Vector2{cx + 12, peak(cx + 12) + 12}, Vector2{cx, peak(cx) + 20},
                                          Vector2{cx - 14, peak(cx - 14) + 10}, Vector2{cx - 30, peak(cx - 30) + 1}};
      c.FillPolygon(cap, Paint::Solid(Hex(0xF4F1FA)));
    }
  } else {
    const auto ridge = [](float x) { return 150.0f - 30.0f * std::sin(x * kTurn * 3 + 0.4f) - 12.0f * std::sin(x * kTurn * 8); };
    // Trees first, then the ridge over their feet.
    for (float x = 20; x < LW; x += 38.0f) Pine(c, x, ridge(x) + 8.0f, 58.0f + 12.0f * std::sin(x), Hex(0x2E3E5C));
    Skyline(c, ridge, Paint::Vertical(Hex(0x4C5A7A), Hex(0x36405C)));
  }
}

}  // namespace

std::string ParallaxSprite(int mapId, int layer) {
  static constexpr std::array<void (*)(PixelCanvas&, int), 5> kPainters = {CountrysideLayer, DesertLayer, MoonLayer, RiverLayer,
                                                                           MountainLayer};
  const int index = mapId >= 1 ? (mapId - 1) % 5 : 0;
  // Pass 0 or 1 as the layer: every other value shares the name "near".
  const std::string name = fmt::format("parallax/map{}-{}", index + 1, layer == 0 ? "far" : "near");
  // `index` and `layer` are captured by value, so the painter doesn't depend on this call's
  // locals. Layer painters leave the area above the skyline untouched, hence the clearing first.
  GameArt::Ensure(name, {LW, LH, [index, layer](PixelCanvas& c) {
                    c.Clear();
                    kPainters[static_cast<std::size_t>(index)](c, layer);
                  }, {}, {0.5f, 0.0f}, static_cast<float>(LW) / 12.0f});
  return name;
}

}  // namespace Velmora
