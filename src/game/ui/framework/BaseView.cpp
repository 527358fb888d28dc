/*
 * Gives full-screen views their canvas depth, a fade in on open and a close with or without a
 * fade. OnInit caches the canvas parts, OnOpen sets or fades the alpha, and both ways of closing
 * end in CloseForm. The fades run as routines; opening and closing stop the view's routines first,
 * so two fades do not compete for the alpha.
 */
#include "game/ui/framework/BaseView.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/framework/UIFormSupport.h"

namespace Velmora {

int BaseView::Depth() const { return m_CachedCanvas ? m_CachedCanvas->sortingOrder : 0; }

void BaseView::OnInit(const std::any& userData) {
  vengine::UIFormLogic::OnInit(userData);
  const UIFormSupport::FormParts parts = UIFormSupport::InitForm(sceneObject());
  m_CachedCanvas = parts.canvas;
  m_CanvasGroup = parts.canvasGroup;
  _originalDepth = parts.originalDepth;
}

void BaseView::OnOpen(const std::any& userData) {
  vengine::UIFormLogic::OnOpen(userData);
  // This also stops routines a subclass has already started, so an override should start its own
  // after calling the base OnOpen.
  StopAllRoutines();
  if (!m_CanvasGroup) return;
  if (IsFadeIn) {
    m_CanvasGroup->alpha = 0.0f;
    StartRoutine(UIExtension::FadeToAlpha(m_CanvasGroup, 1.0f, FadeTime));
  } else {
    m_CanvasGroup->alpha = 1.0f;
  }
}

void BaseView::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  if (m_CachedCanvas) {
    UIFormSupport::ShiftDepth(sceneObject(), *m_CachedCanvas, _originalDepth, uiGroupDepth, DepthFactor,
                              depthInUIGroup, true);
  }
  vengine::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

void BaseView::Close(bool ignoreFade) {
  StopAllRoutines();
  if (ignoreFade) {
    CloseForm();
  } else {
    StartRoutine(CloseAfterFade());
  }
}

// The form closes only once the fade has finished; stopping the routines before that, as a new
// open does, cancels the close.
vengine::Routine BaseView::CloseAfterFade() {
  co_await UIExtension::FadeToAlpha(m_CanvasGroup, 0.0f, FadeTime);
  CloseForm();
}

void BaseView::CloseForm() {
  if (Available() && GameEntry::UI) GameEntry::UI->CloseUIForm(form());
}

void BaseView::PlayUISound(std::string_view soundName) {
  if (GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, soundName);
}

}  // namespace Velmora
