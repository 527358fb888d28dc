#pragma once
// Named sprites drawn in code. A definition is a size and a draw callback into a PixelCanvas;
// the texture is built the first time the sprite is asked for and again after the render
// device was reset (the definition is kept, the pixels are not). A grey variant for disabled
// controls is built on demand from the same definition.
//
// Painting every sprite is most of a launch, so BuildAll can keep what it painted in a bake file
// (in the player's data folder) and take the pixels from there on the next launch: a sprite is
// taken from the file only when the file was written by this very program (its build id) and
// the sprite's size matches; anything else is painted and the file written anew.
//
//   cache.Define("icon/coin", {96, 96, [](PixelCanvas& c) { ... }});
//   const Sprite* coin = cache.Get("icon/coin");

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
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
  /// False for a picture drawn from data that can change without a new program (a vehicle's
  /// template): it is always painted, never taken from the bake file.
  bool bakeable = true;
};

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer);
  ~SpriteCache();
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
  /// Where painted pixels are kept between launches; empty: nowhere (the default). Sprites
  /// painted after BuildAll join the file when the cache goes or at the next BuildAll.
  void SetBakeFile(std::filesystem::path file);
  /// Writes the bake file now if something was painted since it was read.
  void FlushBake();
  /// How many sprites were taken from the bake file rather than painted (since BuildAll).
  int bakedCount() const { return _bakedCount; }
  /// How many pictures a bake file could hold were painted rather than read, over this cache's
  /// whole life (a returning player's launch paints none of them).
  int paintedBakeableCount() const { return _paintedBakeable; }
  /// Identifies the running program's code: its build id where the linker left one, else its
  /// size and modification time.
  static const std::string& ProgramVersion();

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
  struct BakeStore;
  BakeStore* Baked();
  /// The entry's pixels in the texture layout (ARGB8888), painted or copied; null on failure.
  SurfacePtr Paint(Entry& entry, bool grey, std::string_view name);
  bool Upload(Entry& entry, bool grey, std::string_view name, SurfacePtr surface);

  SDL_Renderer* _renderer;
  std::unordered_map<std::string, Entry> _entries;
  int _buildCount = 0;
  std::filesystem::path _bakeFile;
  std::unique_ptr<BakeStore> _baked;  // read on first need
  bool _bakeDirty = false;
  int _bakedCount = 0;
  int _paintedBakeable = 0;
};

}  // namespace vengine
