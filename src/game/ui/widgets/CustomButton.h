#pragma once
// A button that clicks on release: the click is raised when the pointer goes up over the
// button, at most once per 0.5 s of real time; its press plays a UI sound and, for the Custom
// type, drives the button's Animator ("OnPointerDown", "OnPointerUp", "Idle"). Disabled, it
// greys its label's outline and shadow and its picture; enabled again, it restores them.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ui/widgets/UIMaterial.h"

namespace vengine {
class Animator;
class Text;
class Tween;
}  // namespace vengine

namespace Velmora {

enum class ButtonType { Default = 0, Custom = 1 };

class CustomButton : public vengine::Button {
 public:
  static constexpr const char* NormalAnimName = "OnPointerDown";
  static constexpr const char* OnPointerDownAnimName = "OnPointerDown";
  static constexpr const char* OnPointerUpAnimName = "OnPointerUp";
  static constexpr const char* OnIdlenimName = "Idle";
  static constexpr float ReleaseGuard = 0.5f;

  ButtonType m_BtnType = ButtonType::Default;
  std::string m_SoundName;
  bool m_PlayIdleAnim = false;
  UIMaterial m_GrayMaterial = UIMaterial::Grey;
  vengine::Color m_GrayColor{0.5f, 0.5f, 0.5f, 1.0f};

  void OnPointerDown(vengine::PointerEventData& e) override;
  void OnPointerUp(vengine::PointerEventData& e) override;
  void OnPointerClick(vengine::PointerEventData& e) override;
  void OnPointerEnter(vengine::PointerEventData& e) override;
  void OnPointerExit(vengine::PointerEventData& e) override;

  bool isGrey() const { return _grey; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnStateChanged(vengine::SelectionState state) override;

 private:
  void ClearTriggers();
  void Gray();
  void UnGray();

  bool _isPointerEnter = false;
  bool _isPointerUpping = false;
  std::shared_ptr<vengine::Tween> _delayedAnim;
  vengine::Animator* _buttonAnimator = nullptr;
  vengine::Ref<vengine::Text> textOutline;
  vengine::Color sourceOutlineColor;
  vengine::Ref<vengine::Text> textShadow;
  vengine::Color sourceShadowColor;
  UIMaterial sourceMaterial = UIMaterial::Default;
  bool _grey = false;
};

}  // namespace Velmora
