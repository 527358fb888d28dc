#include "engine/render/SpriteCache.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace vengine {
namespace {
std::atomic<std::uint64_t> g_nextBuild{1};
}

void SpriteCache::Define(std::string name, SpriteDefinition definition) {
  Entry& e = _entries[std::move(name)];
  e.definition = std::move(definition);
  e.surface.reset();
  e.texture.Reset();
  e.greyTexture.Reset();
  e.warned = false;
}

void SpriteCache::DefineFromSurface(std::string name, SurfacePtr surface, Insets border, Vector2 pivot,
                                    float pixelsPerUnit) {
  Entry& e = _entries[std::move(name)];
  e.definition = {};
  if (surface) {
    e.definition.width = surface->w;
    e.definition.height = surface->h;
  }
  e.definition.border = border;
  e.definition.pivot = pivot;
  e.definition.pixelsPerUnit = pixelsPerUnit;
  e.surface = std::move(surface);
  e.texture.Reset();
  e.greyTexture.Reset();
  e.warned = false;
}

bool SpriteCache::Has(std::string_view name) const {
  auto it = _entries.find(std::string(name));
  return it != _entries.end() && (it->second.definition.draw || it->second.surface);
}

static bool IsOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & surface->format->Amask) != surface->format->Amask) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

bool SpriteCache::Build(Entry& e, bool grey, std::string_view name) {
  const SpriteDefinition& d = e.definition;
  SurfacePtr surface;
  if (e.surface) {
    if (grey) {
      SurfacePtr rgba(SDL_ConvertSurfaceFormat(e.surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
      if (rgba) {
        PixelCanvas canvas(rgba->w, rgba->h);
        SDL_LockSurface(rgba.get());
        std::vector<Color>& px = canvas.mutablePixels();
        for (int y = 0; y < rgba->h; ++y) {
          const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
          for (int x = 0; x < rgba->w; ++x) {
            px[static_cast<std::size_t>(y) * rgba->w + x] = Color::FromBytes(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
          }
        }
        SDL_UnlockSurface(rgba.get());
        canvas.Desaturate();
        surface = canvas.ToSurface();
      }
    } else {
      surface.reset(SDL_DuplicateSurface(e.surface.get()));
    }
  } else if (d.draw && d.width > 0 && d.height > 0) {
    PixelCanvas canvas(d.width, d.height);
    d.draw(canvas);
    if (grey) canvas.Desaturate();
    surface = canvas.ToSurface();
  }
  if (!surface) {
    if (!e.warned) Log::Warningf("SpriteCache: sprite '{}' has nothing to draw or its surface failed: {}", name, SDL_GetError());
    e.warned = true;
    return false;
  }
  // Textures in the layout of the output (ARGB): the software renderer then copies, stretches and
  // blends them on its fast paths instead of converting every pixel of every draw.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (SurfacePtr argb{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)}) surface = std::move(argb);
  }
  SDL_Texture* tex = SDL_CreateTextureFromSurface(_renderer, surface.get());
  if (!tex) {
    if (!e.warned) Log::Warningf("SpriteCache: texture for sprite '{}' failed: {}", name, SDL_GetError());
    e.warned = true;
    return false;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  Sprite s;
  s.texture = tex;
  s.opaque = IsOpaque(surface.get());
  s.region = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
  s.border = d.border;
  s.pivot = d.pivot;
  s.pixelsPerUnit = d.pixelsPerUnit;
  s.build = g_nextBuild.fetch_add(1, std::memory_order_relaxed);
  if (grey) {
    e.greyTexture = Texture(tex);
    e.greySprite = s;
  } else {
    e.texture = Texture(tex);
    e.sprite = s;
  }
  ++_buildCount;
  return true;
}

const Sprite* SpriteCache::Get(std::string_view name) {
  auto it = _entries.find(std::string(name));
  if (it == _entries.end()) {
    // Warn once per unknown name.
    Entry& e = _entries[std::string(name)];
    e.warned = true;
    Log::Warningf("SpriteCache: no sprite named '{}'", name);
    return nullptr;
  }
  Entry& e = it->second;
  if (!e.texture && !Build(e, false, name)) return nullptr;
  return &e.sprite;
}

const Sprite* SpriteCache::GetGrey(std::string_view name) {
  auto it = _entries.find(std::string(name));
  if (it == _entries.end()) return Get(name);
  Entry& e = it->second;
  if (!e.greyTexture && !Build(e, true, name)) return nullptr;
  return &e.greySprite;
}

std::vector<std::string> SpriteCache::Names() const {
  std::vector<std::string> out;
  for (const auto& [k, e] : _entries) {
    if (e.definition.draw || e.surface) out.push_back(k);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int SpriteCache::BuildAll() {
  int failed = 0;
  for (auto& [name, e] : _entries) {
    if (!e.definition.draw && !e.surface) continue;
    if (!e.texture && !Build(e, false, name)) ++failed;
  }
  return failed;
}

void SpriteCache::InvalidateTextures() {
  for (auto& [k, e] : _entries) {
    e.texture.Reset();
    e.greyTexture.Reset();
    e.sprite.texture = nullptr;
    e.greySprite.texture = nullptr;
  }
}

int SpriteCache::builtTextureCount() const {
  int n = 0;
  for (const auto& [k, e] : _entries) n += (e.texture ? 1 : 0) + (e.greyTexture ? 1 : 0);
  return n;
}

}  // namespace vengine
