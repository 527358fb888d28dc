#include "game/world/SkyArt.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "game/app/GameArt.h"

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
  for (int x = 0; x <= W; x += 4) {
    const float fx = static_cast<float>(x);
    float y = base - amp * std::sin(fx * freq + phase) - amp * 0.4f * std::sin(fx * freq * 2.3f + phase * 1.7f);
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
  std::uint32_t seed = 12345;
  for (int i = 0; i < 140; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float x = static_cast<float>(seed % W);
    seed = seed * 1664525u + 1013904223u;
    const float y = static_cast<float>(seed % (H - 80));
    c.FillCircle({x, y}, (seed >> 28) % 3 == 0 ? 1.4f : 0.8f, Paint::Solid(Color{1, 1, 1, 0.85f}));
  }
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
    const float fx = static_cast<float>(x) + 6.0f * std::sin(static_cast<float>(x));
    const float h = 30.0f + 10.0f * std::sin(static_cast<float>(x) * 0.7f);
    const std::array<Vector2, 3> pine = {Vector2{fx, 236 - h}, Vector2{fx - 11, 246}, Vector2{fx + 11, 246}};
    c.FillPolygon(pine, Paint::Solid(Hex(0x3E7F5C)));
  }
  c.FillRoundedRect({0, 244, W, H - 244}, 0, Paint::Solid(Hex(0x4E9A6E)));
}

void Mountain(PixelCanvas& c) {
  c.FillRoundedRect({0, 0, W, H}, 0, Paint::Vertical(Hex(0x5B4B8A), Hex(0xF7A072)));
  c.FillCircle({260, 190}, 40, Paint::Solid(Hex(0xFFD27A)));
  Ridge(c, 190, 40, 0.012f, 1.3f, Paint::Solid(Hex(0x7A6A9A)), 20);
  Ridge(c, 235, 22, 0.02f, 0.2f, Paint::Solid(Hex(0x4F4470)), 10);
}

}  // namespace

std::string SkySprite(int mapId) {
  static constexpr std::array<void (*)(PixelCanvas&), 5> kPainters = {Countryside, Desert, Moon, River, Mountain};
  const int index = mapId >= 1 ? (mapId - 1) % 5 : 0;
  const std::string name = "sky/map" + std::to_string(index + 1);
  GameArt::Ensure(name, {W, H, kPainters[static_cast<std::size_t>(index)], {}, {0.5f, 0.5f}, 100.0f});
  return name;
}

std::string ParallaxHillSprite(int layer) {
  const std::string name = layer == 0 ? "parallax/hills-far" : "parallax/hills-near";
  GameArt::Ensure(name, {1024, 256, [layer](PixelCanvas& c) {
                    c.Clear();
                    // Tiles seamlessly: whole periods across the width.
                    const float k = 2.0f * 3.1415927f / 1024.0f;
                    std::vector<Vector2> pts;
                    for (int x = 0; x <= 1024; x += 8) {
                      const float fx = static_cast<float>(x);
                      const float y = (layer == 0 ? 140.0f : 170.0f) - 30.0f * std::sin(fx * k * 2 + layer) -
                                      14.0f * std::sin(fx * k * 5 + 1.0f);
                      pts.push_back({fx, y});
                    }
                    pts.push_back({1024, 256});
                    pts.push_back({0, 256});
                    c.FillPolygon(pts, Paint::Vertical(layer == 0 ? Hex(0x8CC37A) : Hex(0x68AA58),
                                                       layer == 0 ? Hex(0x6FA862) : Hex(0x4C8A40)));
                  }, {}, {0.5f, 0.0f}, 51.2f});
  return name;
}

}  // namespace Velmora
