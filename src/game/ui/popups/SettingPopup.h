#pragma once
// Sound settings: two toggles, on = muted. Music mutes the group "Music"; sound mutes "Sound"
// and "UISound" together. Each choice is stored and applied again at launch.

#include "game/ui/framework/BasePopup.h"

namespace velmora {
class Toggle;
class Transform;
class World;
}  // namespace velmora

namespace Velmora {

class SettingPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "SettingPopup";
  static constexpr const char* MusicMutedKey = "Setting.MusicMuted";
  static constexpr const char* SoundMutedKey = "Setting.SoundMuted";
  static constexpr const char* UISoundMutedKey = "Setting.UISoundMuted";
  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);

  velmora::Toggle* MusicToggle() const { return _tgMusic; }
  velmora::Toggle* SoundToggle() const { return _tgSound; }
  void OnMusicChanged(bool muted);
  void OnSoundChanged(bool muted);

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

 private:
  velmora::Toggle* _tgMusic = nullptr;
  velmora::Toggle* _tgSound = nullptr;
};

}  // namespace Velmora
