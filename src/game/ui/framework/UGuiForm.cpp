/*
 * Runs a form's life cycle on top of the parts UIFormSupport prepares. OnInit has to come first,
 * because it fetches the canvas and canvas group that fading and depth changes work on; without
 * them those steps are skipped. Opening and resuming both restart the fade in, and closing either
 * ends the form at once or fades it out first.
 */
#include "game/ui/framework/UGuiForm.h"

#include "engine/core/SceneObject.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/GameEntry.h"
#include "game/audio/SoundExtension.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/framework/UIFormSupport.h"

namespace Velmora {

int UGuiForm::Depth() const { return m_CachedCanvas ? m_CachedCanvas->sortingOrder : 0; }

void UGuiForm::OnInit(const std::any& userData) {
  vengine::UIFormLogic::OnInit(userData);
  const UIFormSupport::FormParts parts = UIFormSupport::InitForm(sceneObject());
  m_CachedCanvas = parts.canvas;
  m_CanvasGroup = parts.canvasGroup;
  _originalDepth = parts.originalDepth;
}

void UGuiForm::OnOpen(const std::any& userData) {
  vengine::UIFormLogic::OnOpen(userData);
  FadeIn();
}

void UGuiForm::OnResume() {
  vengine::UIFormLogic::OnResume();
  FadeIn();
}

void UGuiForm::FadeIn() {
  if (!m_CanvasGroup) return;
  m_CanvasGroup->alpha = 0.0f;
  // Drops whatever routine still drives alpha, including a close that is fading out, so that two
  // fades never write to the same group.
  StopAllRoutines();
  StartRoutine(UIExtension::FadeToAlpha(m_CanvasGroup, 1.0f, FadeTime));
}

void UGuiForm::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  if (m_CachedCanvas) {
    // The last argument is false, so only canvases are shifted, not renderers. An original depth
    // of 5 in group depth 1000 at position 2 gives 1000 + 2 * 100 + 5 = 1205.
    UIFormSupport::ShiftDepth(sceneObject(), *m_CachedCanvas, _originalDepth, uiGroupDepth, DepthFactor,
                              depthInUIGroup, false);
  }
  vengine::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
}

void UGuiForm::Close(bool ignoreFade) {
  StopAllRoutines();
  if (ignoreFade) {
    CloseForm();
  } else {
    StartRoutine(CloseAfterFade());
  }
}

vengine::Routine UGuiForm::CloseAfterFade() {
  // With no canvas group the fade returns at once and the form closes without a delay.
  co_await UIExtension::FadeToAlpha(m_CanvasGroup, 0.0f, FadeTime);
  CloseForm();
}

void UGuiForm::CloseForm() {
  // Forms placed straight into the start scene have no manager entry: closing hides them.
  if (Available() && GameEntry::UI) {
    GameEntry::UI->CloseUIForm(form());
  } else {
    sceneObject().SetActive(false);
  }
}

void UGuiForm::PlayUISound(std::string_view soundName) {
  if (GameEntry::Sound) SoundExtension::PlayUISound(*GameEntry::Sound, soundName);
}

}  // namespace Velmora
