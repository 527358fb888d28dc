#pragma once
// The game's pictures are drawn in code and cached by name in the renderer's sprite cache.
// Components make sure their pictures exist when they wake; without a renderer (tests that
// run no platform) nothing is drawn and the names simply stay undefined.

#include <string_view>

#include "engine/render/SpriteCache.h"

namespace Velmora {

class GameArt {
 public:
  /// The running program's sprite cache, or null.
  static vengine::SpriteCache* Cache();
  /// Defines `name` once (later calls with the same name do nothing).
  static void Ensure(std::string_view name, const vengine::SpriteDefinition& definition);
};

}  // namespace Velmora
