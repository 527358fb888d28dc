/*
 * Turns pointer events into a click on release, with a sound and animator triggers, and keeps
 * label and picture in step with the button's state. Awake remembers the original outline, shadow
 * and material; Gray and UnGray swap them as the selection state changes. Enter and exit record
 * whether the pointer is over the button, and OnPointerUp reads that flag to decide whether to
 * press.
 */
#include "game/ui/widgets/CustomButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/ui/framework/UIFormSupport.h"

namespace Velmora {

void CustomButton::Awake() {
  vengine::Button::Awake();
  transition = vengine::Transition::ColorTint;
  for (vengine::Text* text : sceneObject().GetComponentsInChildren<vengine::Text>(true)) {
    // The first text with an outline and the first with a shadow are remembered; that can be one
    // text or two different ones. Further labels keep their colours when the button greys.
    if (!textOutline && text->outline) {
      textOutline = text;
      sourceOutlineColor = text->outlineColor;
    }
    if (!textShadow && text->shadow) {
      textShadow = text;
      sourceShadowColor = text->shadowColor;
    }
  }
  sourceMaterial = GetMaterial(targetGraphic.get());
  _buttonAnimator = GetComponent<vengine::Animator>();
}

void CustomButton::OnEnable() {
  vengine::Button::OnEnable();
  if (m_PlayIdleAnim && _buttonAnimator) {
    ClearTriggers();
    _buttonAnimator->SetBool("IsIdle", true);
    _buttonAnimator->SetTrigger(OnIdlenimName);
  }
}

void CustomButton::OnDestroy() {
  // The pending call writes to this button, so it is killed before the button goes.
  if (_delayedAnim) _delayedAnim->Kill();
  _delayedAnim.reset();
  vengine::Button::OnDestroy();
}

void CustomButton::OnPointerDown(vengine::PointerEventData& e) {
  if (!IsInteractable()) return;
  vengine::Button::OnPointerDown(e);
  if (!m_SoundName.empty() && GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, m_SoundName);
  if (m_BtnType == ButtonType::Custom && _buttonAnimator) {
    ClearTriggers();
    _buttonAnimator->SetTrigger(OnPointerDownAnimName);
  }
}

// The click is raised from the release, so the press-and-release click is swallowed here.
void CustomButton::OnPointerClick(vengine::PointerEventData& e) { e.Use(); }

void CustomButton::OnPointerUp(vengine::PointerEventData& e) {
  if (!IsInteractable()) return;
  if (!_isPointerUpping) {
    // Raised before Press, so a release that arrives while the flag is up, even from within the
    // click, does not press again.
    _isPointerUpping = true;
    // A release away from the button raises the flag and plays the up animation too, but does not
    // click.
    if (_isPointerEnter) Press();
  }
  vengine::Button::OnPointerUp(e);
  if (m_BtnType == ButtonType::Custom && _buttonAnimator) {
    ClearTriggers();
    _buttonAnimator->SetTrigger(OnPointerUpAnimName);
  }
  _delayedAnim = world().tweens().DelayedCall(ReleaseGuard, [this] { _isPointerUpping = false; }, true);
  _delayedAnim->SetLink(UIFormSupport::LinkOf(*this));
}

void CustomButton::OnPointerEnter(vengine::PointerEventData& e) {
  // Recorded even while the button is not interactable, so the flag is already right if it is
  // enabled under the pointer.
  _isPointerEnter = true;
  vengine::Button::OnPointerEnter(e);
}

void CustomButton::OnPointerExit(vengine::PointerEventData& e) {
  _isPointerEnter = false;
  vengine::Button::OnPointerExit(e);
}

void CustomButton::OnStateChanged(vengine::SelectionState state) {
  vengine::Button::OnStateChanged(state);
  if (state == vengine::SelectionState::Normal) {
    UnGray();
  } else if (state == vengine::SelectionState::Disabled) {
    Gray();
  }
}

// Resets all three triggers so that the one set next is the only one pending; a leftover from an
// earlier press could otherwise still fire after it.
void CustomButton::ClearTriggers() {
  if (!_buttonAnimator) return;
  _buttonAnimator->ResetTrigger(OnPointerDownAnimName);
  _buttonAnimator->ResetTrigger(OnPointerUpAnimName);
  _buttonAnimator->ResetTrigger(OnIdlenimName);
}

void CustomButton::Gray() {
  if (vengine::Text* t = textOutline.get()) t->outlineColor = m_GrayColor;
  if (vengine::Text* t = textShadow.get()) t->shadowColor = m_GrayColor;
  SetMaterial(targetGraphic.get(), m_GrayMaterial);
  _grey = true;
}

// Writes back what Awake read, so an outline or shadow colour given to the label later is replaced
// by the remembered one.
void CustomButton::UnGray() {
  if (vengine::Text* t = textOutline.get()) t->outlineColor = sourceOutlineColor;
  if (vengine::Text* t = textShadow.get()) t->shadowColor = sourceShadowColor;
  SetMaterial(targetGraphic.get(), sourceMaterial);
  _grey = false;
}

}  // namespace Velmora
