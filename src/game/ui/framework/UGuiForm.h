#pragma once
// Base of the start-up forms (the loading page, the force-update popup). They live in the
// start scene rather than in a UI group, but keep the same life cycle: a canvas of their own,
// a fade in on every open and resume, and a fade or an instant close.

#include <any>
#include <string_view>

#include "engine/framework/UIComponent.h"

namespace vengine {
class Canvas;
class CanvasGroup;
}  // namespace vengine

namespace Velmora {

class UGuiForm : public vengine::UIFormLogic {
 public:
  static constexpr int DepthFactor = 100;
  static constexpr float FadeTime = 0.3f;

  void Close() { Close(false); }
  void Close(bool ignoreFade);
  void PlayUISound(std::string_view soundName);

  vengine::CanvasGroup* canvasGroup() const { return m_CanvasGroup; }
  int Depth() const;
  int OriginalDepth() const { return _originalDepth; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnResume() override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;

 protected:
  vengine::Canvas* m_CachedCanvas = nullptr;
  vengine::CanvasGroup* m_CanvasGroup = nullptr;

 private:
  void FadeIn();
  vengine::Routine CloseAfterFade();
  void CloseForm();
  int _originalDepth = 0;
};

}  // namespace Velmora
