/*
 * Gives popups their fade in, their depth handling and a close sequence that starts at most once
 * per open. OnInit caches the canvas, the canvas group and the animator; OnOpen clears the closing
 * flag, binds the close button and fades in. The button, the timers and direct calls all go
 * through Close(bool, ...), which sets the flag and leads to CloseForm, at once or after a fade or
 * animation. Fades use the canvas group as their tween id, which is how a later fade finds and
 * kills an earlier one.
 */
#include "game/ui/framework/BasePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/framework/UIFormSupport.h"

namespace Velmora {

int BasePopup::Depth() const { return m_CachedCanvas ? m_CachedCanvas->sortingOrder : 0; }

void BasePopup::OnInit(const std::any& userData) {
  vengine::UIFormLogic::OnInit(userData);
  const UIFormSupport::FormParts parts = UIFormSupport::InitForm(sceneObject());
  m_CachedCanvas = parts.canvas;
  m_CanvasGroup = parts.canvasGroup;
  _originalDepth = parts.originalDepth;
  _rendererOriginalOrders.clear();
  for (const auto& r : renderers) _rendererOriginalOrders.push_back(r ? r->orderInLayer() : 0);
  _animator = GetComponent<vengine::Animator>();
}

void BasePopup::OnOpen(const std::any& userData) {
  vengine::UIFormLogic::OnOpen(userData);
  // The flag must be cleared here: left set from an earlier close, it would make Close ignore
  // every request of this open.
  _closing = false;
  if (vengine::Button* button = closeBtn.get()) {
    button->SetInteractable(true);
    // Assigning replaces the earlier handler, so repeated opens still leave a single close handler
    // on the button.
    EventTriggerListener::Get(&button->sceneObject())->onClick = [this](vengine::SceneObject* clicked) {
      OnCloseButtonClick(clicked);
    };
  }
  FadeIn();
}

void BasePopup::OnResume() {
  vengine::UIFormLogic::OnResume();
  FadeIn();
}

void BasePopup::FadeIn() {
  if (!m_CanvasGroup) return;
  if (!isFadeIn) {
    m_CanvasGroup->alpha = 1.0f;
    return;
  }
  m_CanvasGroup->alpha = 0.0f;
  auto& tweens = world().tweens();
  tweens.KillById(m_CanvasGroup);
  vengine::CanvasGroup* group = m_CanvasGroup;
  tweens.To([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 1.0f, FadeTime)
      ->SetUpdate(true)
      .SetId(group)
      .SetLink(UIFormSupport::LinkOf(*this));
}

void BasePopup::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  if (m_CachedCanvas) {
    UIFormSupport::ShiftDepth(sceneObject(), *m_CachedCanvas, _originalDepth, uiGroupDepth, DepthFactor,
                              depthInUIGroup, true);
  }
  vengine::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

void BasePopup::Close(bool ignoreFade, std::function<void()> onClosed) {
  // A rejected request loses its callback too: only the `onClosed` of the accepted close is kept.
  if (_closing || !Available()) return;
  _closing = true;
  if (vengine::Button* button = closeBtn.get()) button->SetInteractable(false);
  auto& tweens = world().tweens();
  // A fade in that is still running would otherwise keep pulling the alpha towards 1 against the
  // fade out.
  if (m_CanvasGroup) tweens.KillById(m_CanvasGroup);
  if (ignoreFade) {
    if (_animator) {
      _animator->SetTrigger("Hide");
      tweens.DelayedCall(HideAnimationTime, [this, onClosed] { CloseForm(onClosed); }, true)
          ->SetLink(UIFormSupport::LinkOf(*this));
    } else {
      CloseForm(onClosed);
    }
    return;
  }
  vengine::CanvasGroup* group = m_CanvasGroup;
  if (group) {
    tweens.To([group] { return group->alpha; }, [group](const float& a) { group->alpha = a; }, 0.0f, FadeTime)
        ->SetUpdate(true)
        .SetId(group)
        .SetLink(UIFormSupport::LinkOf(*this))
        .OnComplete([this, onClosed] { CloseForm(onClosed); });
  } else {
    CloseForm(onClosed);
  }
  // With a canvas group, the trigger runs alongside the 0.3 s fade and the form closes when the
  // fade ends, so this path does not wait for HideAnimationTime.
  if (_animator) _animator->SetTrigger("Hide");
}

void BasePopup::CloseForm(const std::function<void()>& onClosed) {
  // The callback runs even if the form is no longer available or there is no UI component.
  if (Available() && GameEntry::UI) GameEntry::UI->CloseUIForm(form());
  if (onClosed) onClosed();
}

void BasePopup::Close(float seconds, bool ignoreFade, bool ignoreTime) {
  // The button is disabled at once, but _closing stays false during the wait, so a direct Close
  // can still go ahead before the time is up.
  if (vengine::Button* button = closeBtn.get()) button->SetInteractable(false);
  StartRoutine(CloseInTime(seconds, ignoreFade, ignoreTime));
}

// Unlike the timed Close, this leaves the close button usable during the wait.
void BasePopup::CloseUnscaledTime(float seconds, bool ignoreFade) {
  StartRoutine(CloseInTime(seconds, ignoreFade, true));
}

vengine::Routine BasePopup::CloseInTime(float seconds, bool ignoreFade, bool ignoreTime) {
  if (ignoreTime) {
    co_await vengine::WaitRealtime(seconds);
  } else {
    co_await vengine::Wait(seconds);
  }
  Close(ignoreFade, {});
}

void BasePopup::OnCloseButtonClick(vengine::SceneObject*) {
  PlayUISound(Constant::Sound::BtnClick);
  Close(true, {});
}

void BasePopup::PlayUISound(std::string_view soundName) {
  if (GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, soundName);
}

}  // namespace Velmora
