#pragma once
// Sound settings: two toggles, on = muted. Music mutes the group "Music"; sound mutes "Sound"
// and "UISound" together. Each choice is stored and applied again at launch.

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Toggle;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class SettingPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "SettingPopup";
  static constexpr const char* MusicMutedKey = "Setting.MusicMuted";
  static constexpr const char* SoundMutedKey = "Setting.SoundMuted";
  static constexpr const char* UISoundMutedKey = "Setting.UISoundMuted";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  vengine::Toggle* MusicToggle() const { return _tgMusic; }
  vengine::Toggle* SoundToggle() const { return _tgSound; }
  /// On: the best earlier run of the map and vehicle drives beside the player.
  vengine::Toggle* GhostToggle() const { return _tgGhost; }
  void OnMusicChanged(bool muted);
  void OnSoundChanged(bool muted);

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

 private:
  vengine::Toggle* _tgMusic = nullptr;
  vengine::Toggle* _tgSound = nullptr;
  vengine::Toggle* _tgGhost = nullptr;
};

}  // namespace Velmora
