#pragma once
// Every asset name of the game, built from a short name, and the load priority of each kind
// of asset (higher loads first).
//
// Scenes use the ".scene" extension; object templates (entities, fixed road segments) live
// under "Assets/Project/Templates/" and UI forms under "Assets/Project/UI/", both as ".json".

#include <span>
#include <string>
#include <string_view>

namespace Velmora {

namespace AssetPriority {
inline constexpr int ConfigAsset = 100;
inline constexpr int DataTableAsset = 100;
inline constexpr int DictionaryAsset = 100;
inline constexpr int FontAsset = 50;
inline constexpr int MusicAsset = 20;
inline constexpr int SceneAsset = 0;
inline constexpr int SoundAsset = 30;
inline constexpr int UIFormAsset = 50;
inline constexpr int UISoundAsset = 30;
inline constexpr int VehicleAsset = 80;
}  // namespace AssetPriority

class AssetUtil {
 public:
  static constexpr std::string_view SceneExtension = ".scene";
  static constexpr std::string_view TemplateExtension = ".json";

  /// "Assets/Project/DataTables/{name}.bytes" or ".txt".
  static std::string GetDataTableAsset(std::string_view name, bool fromBytes);
  /// "Assets/Project/Scenes/{name}.scene".
  static std::string GetSceneAsset(std::string_view name);
  static std::string GetMusicAsset(std::string_view name);
  static std::string GetSoundAsset(std::string_view name);
  static std::string GetUISoundAsset(std::string_view name);
  /// "Assets/Project/Templates/{name}.json".
  static std::string GetTemplateAsset(std::string_view name);
  /// "Assets/Project/UI/{name}.json".
  static std::string GetUIFormAsset(std::string_view name);
  /// "Assets/Project/Sprites/GameScreen/{name}.png" or ".jpg".
  static std::string GetGameSceneSprite(std::string_view name, bool isPng);
  /// "Assets/Project/Sprites/Dynamic/{name}.png" or ".jpg".
  static std::string GetDynamicSpriteAsset(std::string_view name, bool isPng);
  /// "GlobalConfig", "VehicleConfig", "VehiclePartConfig", "MapConfig", "VehicleBreakPartConfig":
  /// the load order.
  static std::span<const std::string_view> GetDataTableNames();
};

}  // namespace Velmora
