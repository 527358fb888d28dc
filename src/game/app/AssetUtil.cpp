/*
 * Builds asset paths by putting a short name into a fixed folder pattern. Names are inserted as
 * given and nothing checks that the asset exists, so callers pass them without folder or
 * extension.
 */
#include "game/app/AssetUtil.h"

#include <fmt/format.h>

#include <array>

namespace Velmora {
namespace {

// The order matters to loading. A new table also needs a larger array size, or the list won't
// compile.
constexpr std::array<std::string_view, 5> kDataTableNames{"GlobalConfig", "VehicleConfig", "VehiclePartConfig",
                                                          "MapConfig", "VehicleBreakPartConfig"};

}  // namespace

std::string AssetUtil::GetDataTableAsset(std::string_view name, bool fromBytes) {
  // "MapConfig" with fromBytes true gives "Assets/Project/DataTables/MapConfig.bytes".
  return fmt::format("Assets/Project/DataTables/{0}.{1}", name, fromBytes ? "bytes" : "txt");
}

std::string AssetUtil::GetSceneAsset(std::string_view name) {
  // SceneExtension brings its own dot, so the pattern has none between the two fields.
  return fmt::format("Assets/Project/Scenes/{0}{1}", name, SceneExtension);
}

std::string AssetUtil::GetMusicAsset(std::string_view name) {
  return fmt::format("Assets/Project/Audio/Music/{0}.ogg", name);
}

std::string AssetUtil::GetSoundAsset(std::string_view name) {
  return fmt::format("Assets/Project/Audio/Sound/{0}.ogg", name);
}

std::string AssetUtil::GetUISoundAsset(std::string_view name) {
  return fmt::format("Assets/Project/Audio/UISound/{0}.ogg", name);
}

std::string AssetUtil::GetTemplateAsset(std::string_view name) {
  return fmt::format("Assets/Project/Templates/{0}{1}", name, TemplateExtension);
}

std::string AssetUtil::GetUIFormAsset(std::string_view name) {
  // Forms share the template extension; only the folder tells them apart.
  return fmt::format("Assets/Project/UI/{0}{1}", name, TemplateExtension);
}

std::string AssetUtil::GetGameSceneSprite(std::string_view name, bool isPng) {
  // The flag must match the stored image, as the other extension isn't tried.
  return fmt::format("Assets/Project/Sprites/GameScreen/{0}.{1}", name, isPng ? "png" : "jpg");
}

std::string AssetUtil::GetDynamicSpriteAsset(std::string_view name, bool isPng) {
  return fmt::format("Assets/Project/Sprites/Dynamic/{0}.{1}", name, isPng ? "png" : "jpg");
}

// The span views a constant array of literals, so it stays valid for the whole run.
std::span<const std::string_view> AssetUtil::GetDataTableNames() { return kDataTableNames; }

}  // namespace Velmora
