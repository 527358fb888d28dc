// icongen: draws the game's application icon (a red buggy on a green hill under an evening
// sky, in a rounded square) at the sizes desktops ask for, as PNG files laid out the way the
// hicolor icon theme wants them:  icongen <out dir> <size>...  →  <out dir>/<size>x<size>/apps/velmora.png

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Over(Rgba top, Rgba under) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

/// The icon at one point of the unit square (x right, y down).
Rgba Sample(float x, float y) {
  // Rounded square outline.
  const float r = 0.18f;
  const float qx = std::max(std::abs(x - 0.5f) - (0.5f - r), 0.0f);
  const float qy = std::max(std::abs(y - 0.5f) - (0.5f - r), 0.0f);
  if (std::sqrt(qx * qx + qy * qy) > r) return {0, 0, 0, 0};

  // Evening sky, dark blue at the top to warm orange near the horizon.
  const float t = Clamp01(y / 0.75f);
  Rgba c{0.16f + 0.84f * t * t, 0.22f + 0.45f * t, 0.52f - 0.22f * t, 1.0f};
  // Sun.
  const float sx = x - 0.72f, sy = y - 0.30f;
  if (sx * sx + sy * sy < 0.011f) c = {1.0f, 0.86f, 0.42f, 1.0f};
  // Rolling hill with a grass edge.
  const float hill = 0.70f - 0.07f * std::sin(x * 6.0f + 0.6f);
  if (y > hill) c = y < hill + 0.035f ? Rgba{0.42f, 0.78f, 0.25f, 1} : Rgba{0.27f, 0.52f, 0.18f, 1};

  // The buggy sits on the hill, tilted along the slope.
  const float cx = 0.48f, cy = 0.70f - 0.07f * std::sin(cx * 6.0f + 0.6f) - 0.12f;
  const float slope = -0.42f * std::cos(cx * 6.0f + 0.6f);
  const float ang = std::atan(slope);
  const float lx = std::cos(ang) * (x - cx) + std::sin(ang) * (y - cy);
  const float ly = -std::sin(ang) * (x - cx) + std::cos(ang) * (y - cy);
  Rgba car{0, 0, 0, 0};
  if (lx > -0.22f && lx < 0.22f && ly > -0.02f && ly < 0.06f) car = {0.85f, 0.16f, 0.14f, 1};         // body
  if (lx > -0.08f && lx < 0.10f && ly > -0.10f && ly <= -0.02f && ly > -0.10f + (lx > 0.04f ? (lx - 0.04f) * 1.2f : 0))
    car = {0.62f, 0.85f, 0.95f, 1};  // cabin glass
  for (float wx : {-0.14f, 0.14f}) {
    const float dx = lx - wx, dy = ly - 0.075f;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d < 0.065f) car = d < 0.028f ? Rgba{0.75f, 0.75f, 0.78f, 1} : Rgba{0.12f, 0.12f, 0.14f, 1};
  }
  return Over(car, c);
}

bool Draw(const std::filesystem::path& path, int size) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  const int ss = 4;  // supersampling per axis
  auto* pixels = static_cast<Uint8*>(s->pixels);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < ss; ++sy) {
        for (int sx = 0; sx < ss; ++sx) {
          const Rgba c = Sample((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / ss) / static_cast<float>(size),
                                (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / ss) / static_cast<float>(size));
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      Uint8* p = pixels + py * s->pitch + px * 4;
      const float n = static_cast<float>(ss * ss);
      p[0] = static_cast<Uint8>(a > 0 ? std::lround(255 * r / a) : 0);
      p[1] = static_cast<Uint8>(a > 0 ? std::lround(255 * g / a) : 0);
      p[2] = static_cast<Uint8>(a > 0 ? std::lround(255 * b / a) : 0);
      p[3] = static_cast<Uint8>(std::lround(255 * a / n));
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "icongen: '%s' could not be written: %s\n", path.c_str(), IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: icongen <out dir> <size>...\n", stderr);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "icongen: size '%s' is not between 8 and 1024\n", argv[i]);
      return 2;
    }
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    if (!Draw(out / dir / "apps" / "velmora.png", size)) return 1;
  }
  return 0;
}
