#pragma once
// Base of every popup and of the transparent input blocker. Popups fade and animate on
// unscaled time, so they work while the game is frozen (pause, settlement, tutorial).
//
// Closing: Close(true, cb) closes at once, or, when the popup has an Animator, fires its "Hide"
// trigger and closes 0.5 s of real time later; Close(false, cb) fades out over 0.3 s first.
// `cb` runs right after the form is closed. A close asked for while one is already under way
// is ignored, so the callback runs once.

#include <any>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/framework/UIComponent.h"
#include "game/ui/framework/BasePopupVo.h"

namespace vengine {
class Animator;
class Button;
class Canvas;
class CanvasGroup;
class RenderComponent;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class BasePopup : public vengine::UIFormLogic {
 public:
  static constexpr int DepthFactor = 10;
  static constexpr float FadeTime = 0.3f;
  /// Real seconds the "Hide" animation gets before the form is released.
  static constexpr float HideAnimationTime = 0.5f;

  /// World renderers authored on the popup (particles and the like); they follow its depth.
  std::vector<vengine::Ref<vengine::RenderComponent>> renderers;
  bool isFadeIn = true;
  bool isNeedSound = false;
  /// Optional close button, bound to OnCloseButtonClick on every open.
  vengine::Ref<vengine::Button> closeBtn;

  void Close(bool ignoreFade, std::function<void()> onClosed);
  /// Waits `seconds` (real time with ignoreTime, else game time), then closes.
  void Close(float seconds, bool ignoreFade, bool ignoreTime);
  void CloseUnscaledTime(float seconds, bool ignoreFade);
  vengine::Routine CloseInTime(float seconds, bool ignoreFade, bool ignoreTime);
  /// Plays "btn_click" and closes at once. Subclasses may extend it.
  virtual void OnCloseButtonClick(vengine::SceneObject* clicked);
  void PlayUISound(std::string_view soundName);

  vengine::CanvasGroup* canvasGroup() const { return m_CanvasGroup; }
  int Depth() const;
  int OriginalDepth() const { return _originalDepth; }
  bool IsClosing() const { return _closing; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnResume() override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

  /// The record of type T in an open call's user data (passed as any record pointer), or null.
  template <typename T>
  static std::shared_ptr<T> RecordOf(const std::any& userData) {
    if (const auto* base = std::any_cast<std::shared_ptr<BasePopupVo>>(&userData)) {
      return std::dynamic_pointer_cast<T>(*base);
    }
    if (const auto* exact = std::any_cast<std::shared_ptr<T>>(&userData)) return *exact;
    return nullptr;
  }

 protected:
  vengine::Canvas* m_CachedCanvas = nullptr;
  vengine::CanvasGroup* m_CanvasGroup = nullptr;
  vengine::Animator* _animator = nullptr;

 private:
  void FadeIn();
  void CloseForm(const std::function<void()>& onClosed);
  int _originalDepth = 0;
  std::vector<int> _rendererOriginalOrders;
  bool _closing = false;
};

}  // namespace Velmora
