/*
 * Shows a short message that rises, waits and closes itself. OnOpen turns the user data into text,
 * puts the message back at its start and runs a tween sequence whose last step closes the popup.
 * OnClose stops that sequence, so at most one is running for the popup.
 */
#include "game/ui/popups/TipsPopup.h"

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/core/TweenManager.h"
#include "engine/core/TweenSequence.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/app/GameEntry.h"
#include "game/ui/popups/MenuUi.h"

namespace Velmora {

vengine::UIFormLogic* TipsPopup::Build(vengine::World& world, vengine::Transform& parent, std::string&) {
  using namespace vengine;
  SceneObject* root = world.CreateObject(FormName, &parent);
  root->AddComponent<RectTransform>()->SetStretch();
  auto* popup = root->AddComponent<TipsPopup>();
  Image* back = UIFactory::CreateImage(root, "Message", "ui/pill_dark", {0.5f, 0.5f}, {0, -100}, {1100, 110});
  back->raycastTarget = false;
  popup->rtf = back->GetComponent<RectTransform>();
  popup->text = UIFactory::CreateText(&back->sceneObject(), "Text", "", 48, {0.5f, 0.5f}, {0, 0}, {1060, 100}, TextLook::Label);
  popup->text->raycastTarget = false;
  return popup;
}

void TipsPopup::OnInit(const std::any& userData) {
  BasePopup::OnInit(userData);
  // A toast never takes touches.
  if (m_CanvasGroup) m_CanvasGroup->blocksRaycasts = false;
}

// Tries the accepted types in turn; the pointer form of any_cast gives null on a mismatch instead
// of throwing. The stored type must match exactly, so a map with another value type falls through
// to the empty result.
std::string TipsPopup::MessageOf(const std::any& userData) {
  const auto translate = [](const std::string& key) {
    // Text that isn't a known key is shown as it stands, which lets callers pass a literal
    // message.
    if (!GameEntry::Localization || !GameEntry::Localization->HasRawString(key)) return key;
    const std::string t = GameEntry::Localization->GetString(key);
    return t.empty() ? key : t;
  };
  if (const auto* s = std::any_cast<std::string>(&userData)) return translate(*s);
  if (const auto* c = std::any_cast<const char*>(&userData)) return translate(*c);
  if (const auto* d = std::any_cast<std::map<std::string, std::string>>(&userData)) {
    const auto key = d->find("Key");
    const auto param = d->find("Param");
    if (key == d->end()) return {};
    // Without "Param" the format still receives one argument, an empty string.
    return MenuUi::Format(key->second, param == d->end() ? std::string() : param->second);
  }
  return {};
}

const std::string& TipsPopup::Message() const { return text->text; }

void TipsPopup::OnOpen(const std::any& userData) {
  BasePopup::OnOpen(userData);
  if (m_CanvasGroup) m_CanvasGroup->blocksRaycasts = false;
  // The rise starts from the current position, so a popup used again has to be put back to -100
  // first; left at 100 it would not move.
  rtf->anchoredPosition = vec;
  text->text = MessageOf(userData);
  // A leftover sequence would still reach its closing step and end the new message early.
  if (mySequence && mySequence->IsActive()) mySequence->Kill();
  vengine::RectTransform* r = rtf;
  auto& tweens = world().tweens();
  auto rise = tweens.To<float>([r] { return r->anchoredPosition.y; }, [r](float y) { r->anchoredPosition.y = y; }, 100.0f, 0.8f);
  rise->SetEase(vengine::Ease::OutQuint);
  // The closing step runs 1.3 s later (0.8 rising, 0.5 waiting), so it goes through a reference
  // that it checks first.
  vengine::Ref<TipsPopup> self(this);
  mySequence = tweens.CreateSequence();
  mySequence->Append(rise).AppendInterval(0.5f).AppendCallback([self] {
    if (TipsPopup* p = self.get()) p->Close(false, {});
  });
  mySequence->SetUpdate(true).SetLink(lifeLink());
}

void TipsPopup::OnClose(bool isShutdown, const std::any& userData) {
  if (mySequence && mySequence->IsActive()) mySequence->Kill();
  mySequence.reset();
  vengine::UIFormLogic::OnClose(isShutdown, userData);
}

}  // namespace Velmora
