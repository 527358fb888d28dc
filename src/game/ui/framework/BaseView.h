#pragma once
// Base of the full-screen views ("Main/MainView", "Game/GameView"): a canvas of its own that
// follows the form's depth in its group, a fade in on open (scaled time) and a fade or an
// instant close.

#include <any>
#include <string_view>

#include "engine/framework/UIComponent.h"

namespace vengine {
class Canvas;
class CanvasGroup;
}  // namespace vengine

namespace Velmora {

class BaseView : public vengine::UIFormLogic {
 public:
  static constexpr int DepthFactor = 1;
  static constexpr float FadeTime = 0.3f;

  /// Whether opening fades in.
  bool IsFadeIn = true;

  void Close() { Close(false); }
  void Close(bool ignoreFade);
  void PlayUISound(std::string_view soundName);

  vengine::CanvasGroup* canvasGroup() const { return m_CanvasGroup; }
  /// The current sorting order of the view's own canvas.
  int Depth() const;
  int OriginalDepth() const { return _originalDepth; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

 protected:
  vengine::Canvas* m_CachedCanvas = nullptr;
  vengine::CanvasGroup* m_CanvasGroup = nullptr;

 private:
  vengine::Routine CloseAfterFade();
  void CloseForm();
  int _originalDepth = 0;
};

}  // namespace Velmora
