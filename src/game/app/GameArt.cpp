/*
 * Finds the sprite cache and adds a named picture only when that name is still missing, so
 * repeated calls cost one look-up.
 */
#include "game/app/GameArt.h"

#include <string>

#include "engine/platform/Platform.h"
#include "game/app/GameApp.h"

namespace Velmora {

vengine::SpriteCache* GameArt::Cache() {
  // A running GameApp takes precedence; the renderer's own current instance serves only without
  // one.
  if (GameApp* app = GameApp::Current()) return &app->platform().renderer().sprites();
  vengine::Renderer* renderer = vengine::Renderer::Current();
  return renderer ? &renderer->sprites() : nullptr;
}

void GameArt::Ensure(std::string_view name, const vengine::SpriteDefinition& definition) {
  vengine::SpriteCache* cache = Cache();
  if (!cache || cache->Has(name)) return;
  cache->Define(std::string(name), definition);
}

}  // namespace Velmora
