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
  velmora::Button::Awake();
  transition = velmora::Transition::ColorTint;
  for (velmora::Text* text : sceneObject().GetComponentsInChildren<velmora::Text>(true)) {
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
  _buttonAnimator = GetComponent<velmora::Animator>();
}

void CustomButton::OnEnable() {
  velmora::Button::OnEnable();
  if (m_PlayIdleAnim && _buttonAnimator) {
    ClearTriggers();
    _buttonAnimator->SetBool("IsIdle", true);
    _buttonAnimator->SetTrigger(OnIdlenimName);
  }
}

void CustomButton::OnDestroy() {
  if (_delayedAnim) _delayedAnim->Kill();
  _delayedAnim.reset();
  velmora::Button::OnDestroy();
}

void CustomButton::OnPointerDown(velmora::PointerEventData& e) {
  if (!IsInteractable()) return;
  velmora::Button::OnPointerDown(e);
  if (!m_SoundName.empty() && GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, m_SoundName);
  if (m_BtnType == ButtonType::Custom && _buttonAnimator) {
    ClearTriggers();
    _buttonAnimator->SetTrigger(OnPointerDownAnimName);
  }
}

// The click is raised from the release, so the press-and-release click is swallowed here.
void CustomButton::OnPointerClick(velmora::PointerEventData& e) { e.Use(); }

void CustomButton::OnPointerUp(velmora::PointerEventData& e) {
  if (!IsInteractable()) return;
  if (!_isPointerUpping) {
    _isPointerUpping = true;
    if (_isPointerEnter) Press();
  }
  velmora::Button::OnPointerUp(e);
  if (m_BtnType == ButtonType::Custom && _buttonAnimator) {
    ClearTriggers();
    _buttonAnimator->SetTrigger(OnPointerUpAnimName);
  }
  _delayedAnim = world().tweens().DelayedCall(ReleaseGuard, [this] { _isPointerUpping = false; }, true);
  _delayedAnim->SetLink(UIFormSupport::LinkOf(*this));
}

void CustomButton::OnPointerEnter(velmora::PointerEventData& e) {
  _isPointerEnter = true;
  velmora::Button::OnPointerEnter(e);
}

void CustomButton::OnPointerExit(velmora::PointerEventData& e) {
  _isPointerEnter = false;
  velmora::Button::OnPointerExit(e);
}

void CustomButton::OnStateChanged(velmora::SelectionState state) {
  velmora::Button::OnStateChanged(state);
  if (state == velmora::SelectionState::Normal) {
    UnGray();
  } else if (state == velmora::SelectionState::Disabled) {
    Gray();
  }
}

void CustomButton::ClearTriggers() {
  if (!_buttonAnimator) return;
  _buttonAnimator->ResetTrigger(OnPointerDownAnimName);
  _buttonAnimator->ResetTrigger(OnPointerUpAnimName);
  _buttonAnimator->ResetTrigger(OnIdlenimName);
}

void CustomButton::Gray() {
  if (velmora::Text* t = textOutline.get()) t->outlineColor = m_GrayColor;
  if (velmora::Text* t = textShadow.get()) t->shadowColor = m_GrayColor;
  SetMaterial(targetGraphic.get(), m_GrayMaterial);
  _grey = true;
}

void CustomButton::UnGray() {
  if (velmora::Text* t = textOutline.get()) t->outlineColor = sourceOutlineColor;
  if (velmora::Text* t = textShadow.get()) t->shadowColor = sourceShadowColor;
  SetMaterial(targetGraphic.get(), sourceMaterial);
  _grey = false;
}

}  // namespace Velmora
