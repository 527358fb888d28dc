#pragma once
// Named sprites drawn in code. A definition is a size and a draw callback into a PixelCanvas;
// the texture is built the first time the sprite is asked for and again after the render
// device was reset (the definition is kept, the pixels are not). A grey variant for disabled
// controls is built on demand from the same definition.
//
//   cache.Define("icon/coin", {96, 96, [](PixelCanvas& c) { ... }});
//   const Sprite* coin = cache.Get("icon/coin");

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace vengine {

struct SpriteDefinition {
  int width = 0;
  int height = 0;
  std::function<void(PixelCanvas&)> draw;
  Insets border;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
};

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  /// Adds or replaces a definition; a replaced sprite is rebuilt on its next Get.
  void Define(std::string name, SpriteDefinition definition);
  /// Adds a sprite from a loaded image; the surface is kept so the texture can be rebuilt.
  void DefineFromSurface(std::string name, SurfacePtr surface, Insets border = {}, Vector2 pivot = {0.5f, 0.5f},
                         float pixelsPerUnit = 100.0f);
  bool Has(std::string_view name) const;
  /// The sprite, built if needed; nullptr (and one warning per name) for an unknown name or a
  /// sprite whose texture could not be made.
  const Sprite* Get(std::string_view name);
  /// The greyed variant of the sprite (disabled look).
  const Sprite* GetGrey(std::string_view name);
  std::vector<std::string> Names() const;
  /// Builds every defined sprite now (a loading screen), instead of on first use; returns
  /// how many failed.
  int BuildAll();

  /// Drops every texture; they are rebuilt lazily. Called on render device/target resets.
  void InvalidateTextures();
  int builtTextureCount() const;
  int buildCount() const { return _buildCount; }

 private:
  struct Entry {
    SpriteDefinition definition;
    SurfacePtr surface;  // for image sprites
    Texture texture;
    Texture greyTexture;
    Sprite sprite;
    Sprite greySprite;
    bool warned = false;
  };
  bool Build(Entry& entry, bool grey, std::string_view name);

  SDL_Renderer* _renderer;
  std::unordered_map<std::string, Entry> _entries;
  int _buildCount = 0;
};

}  // namespace vengine
