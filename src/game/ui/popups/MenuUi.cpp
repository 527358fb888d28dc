/*
 * Wraps the services that popups share and builds their common dialog frame. The text, analytics,
 * sound and gold helpers first check the GameEntry pointer they need and fall back to the key, to
 * nothing or to 0, so callers need no check of their own. BuildDialog hands back two objects: the
 * root, which carries the popup component, and the card, which holds the widgets.
 */
#include "game/ui/popups/MenuUi.h"

#include <algorithm>
#include <cassert>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ads/AdConstant.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/app/Constant.h"
#include "game/app/GameEnums.h"
#include "game/audio/SoundExtension.h"
#include "game/data/CurrencyComponent.h"

namespace Velmora {

std::string MenuUi::Text(const std::string& key) {
  return GameEntry::Localization ? GameEntry::Localization->GetString(key) : key;
}

void MenuUi::Send(const char* eventId, std::initializer_list<std::pair<const char*, std::string>> params) {
  if (!GameEntry::Analysis) return;
  // An event without parameters takes the shorter overload, so no parameter object is created for
  // it.
  if (params.size() == 0) {
    AnalysisExtension::OnCustomEvent(*GameEntry::Analysis, eventId);
    return;
  }
  AnalysisParams* p = AnalysisParams::Create();
  for (const auto& [key, value] : params) (*p)[key] = value;
  AnalysisExtension::OnCustomEvent(*GameEntry::Analysis, eventId, p);
}

void MenuUi::PlayClick() {
  if (GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, Constant::Sound::BtnClick);
}

int MenuUi::Gold() { return GameEntry::Currency ? GameEntry::Currency->Get(CurrencyType::Gold) : 0; }

vengine::SceneObject* MenuUi::BuildDialog(vengine::World& world, vengine::Transform& parent, const char* name,
                                          vengine::SceneObject*& root, vengine::Vector2 size, const std::string& title,
                                          vengine::Text** titleText) {
  using namespace vengine;
  root = world.CreateObject(name, &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  Image* dim = UIFactory::CreateImage(root, "Dim", "ui/white", {0.5f, 0.5f}, {0, 0}, {0, 0}, Color{0.05f, 0.08f, 0.15f, 0.6f});
  dim->GetComponent<RectTransform>()->SetStretch();
  // The card lies in the space the bottom banner leaves, with a margin above and below.
  constexpr float kMargin = 24.0f;
  // The two margins take 48 units, which leaves 1032 minus the banner height. A taller dialog
  // stops at the assert in debug builds; with asserts compiled out, the next step cuts it to fit.
  const float room = 1080.0f - Constant::Ad::BannerHeight - 2.0f * kMargin;
  assert(size.y <= room && "a dialog taller than the space above the banner");
  size.y = std::min(size.y, room);
  // Raising the centre by half the banner height centres the card in the free strip: for a banner
  // of height B that strip runs from B to 1080, and its middle is 540 + B/2.
  SceneObject* card = UIFactory::CreatePanel(root, "Card", {0.5f, 0.5f}, {0, Constant::Ad::BannerHeight * 0.5f}, size);
  vengine::Text* t = UIFactory::CreateText(card, "Title", title, 64, {0.5f, 1.0f}, {0, -70}, {size.x - 80, 100}, TextLook::Title);
  if (titleText) *titleText = t;
  return card;
}

void MenuUi::SetGrey(vengine::Button* button, bool grey) {
  if (!button) return;
  button->SetInteractable(!grey);
  // The flag is written for both states, so a later call with false takes the grey off again.
  for (vengine::Image* image : button->sceneObject().GetComponentsInChildren<vengine::Image>()) image->grey = grey;
}

void MenuUi::SetActive(vengine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace Velmora
