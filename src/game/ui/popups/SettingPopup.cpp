/*
 * Lets the player mute music and sound and switch the ghost on or off. OnInit connects the toggles
 * and OnOpen loads their stored states; after that, each change is written to the settings at
 * once, so there is no confirm step. Mute changes are also applied to the sound component straight
 * away.
 */
#include "game/ui/popups/SettingPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIFactory.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/run/GhostController.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

vengine::UIFormLogic* SettingPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = nullptr;
  SceneObject* card = MenuUi::BuildDialog(world, parent, FormName, root, {820, 680}, MenuUi::Text("UI/Setting/Title"));
  auto* popup = root->AddComponent<SettingPopup>();
  popup->_tgMusic = UIFactory::CreateToggle(card, "Music", MenuUi::Text("UI/Setting/MuteMusic"), {0.5f, 0.5f}, {0, 100}, 520);
  popup->_tgSound = UIFactory::CreateToggle(card, "Sound", MenuUi::Text("UI/Setting/MuteSound"), {0.5f, 0.5f}, {0, -30}, 520);
  popup->_tgGhost = UIFactory::CreateToggle(card, "Ghost", MenuUi::Text("UI/Setting/ShowGhost"), {0.5f, 0.5f}, {0, -160}, 520);
  popup->closeBtn = UIFactory::CreateIconButton(card, "Close", "icon/close", ButtonColor::Grey, {1.0f, 1.0f}, {-30, -30}, 96);
  return popup;
}

// The listeners are added here and not in OnOpen because AddListener piles up: connecting on each
// open would run a handler several times per change.
void SettingPopup::OnInit(const std::any& userData) {
  BasePopup::OnInit(userData);
  _tgMusic->onValueChanged.AddListener([this](bool m) { OnMusicChanged(m); });
  _tgSound->onValueChanged.AddListener([this](bool m) { OnSoundChanged(m); });
  // The ghost choice is only stored; unlike the mute toggles, nothing is applied here.
  _tgGhost->onValueChanged.AddListener([](bool shown) {
    if (GameEntry::Setting) GameEntry::Setting->SetBool(GhostController::EnabledKey, shown);
  });
}

void SettingPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (!GameEntry::Setting) return;
  // Loading must not count as a change by the player, or the handlers would mute and write the
  // settings again. With nothing stored, music and sound are audible and the ghost is on.
  _tgMusic->SetIsOnWithoutNotify(GameEntry::Setting->GetBool(MusicMutedKey, false));
  _tgSound->SetIsOnWithoutNotify(GameEntry::Setting->GetBool(SoundMutedKey, false));
  _tgGhost->SetIsOnWithoutNotify(GameEntry::Setting->GetBool(GhostController::EnabledKey, true));
}

void SettingPopup::OnMusicChanged(bool muted) {
  if (GameEntry::Sound) SoundExtension::Mute(*GameEntry::Sound, "Music", muted);
  if (GameEntry::Setting) GameEntry::Setting->SetBool(MusicMutedKey, muted);
}

void SettingPopup::OnSoundChanged(bool muted) {
  // One toggle drives two sound groups. Both keys get the same value, so OnOpen needs to read only
  // SoundMutedKey.
  if (GameEntry::Sound) {
    SoundExtension::Mute(*GameEntry::Sound, "Sound", muted);
    SoundExtension::Mute(*GameEntry::Sound, "UISound", muted);
  }
  if (GameEntry::Setting) {
    GameEntry::Setting->SetBool(SoundMutedKey, muted);
    GameEntry::Setting->SetBool(UISoundMutedKey, muted);
  }
}

}  // namespace Velmora
