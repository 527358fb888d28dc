#pragma once
// The tutorial overlay: dims the screen, leaves a pulsing round window over the thing to touch,
// and freezes the game while it is up. A touch in the window goes through to the control under
// its middle (MaskEventPass) and completes the step: on release when the record asks for a
// click, else on the press. With IsConstraint the dimmed area swallows every other touch;
// without it those reach the game.
//
//   auto vo = std::make_shared<GuidePopupVo>();
//   vo->SourceTransform = &startButton->transform();   // a UI control or a world object
//   vo->OnAccepted = [] { ... the step is done ... };
//   UIExtension::OpenUI(*GameEntry::UI, GuidePopup::FormName, UIExtension::PopupGroup, false, false,
//                       UIExtension::PopupData(vo));

#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "game/ui/framework/BasePopup.h"

namespace vengine {
class CanvasGroup;
class Image;
class RectTransform;
class Sequence;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class MaskEventPass;

class GuidePopup : public BasePopup {
 public:
  static constexpr const char* FormName = "Guide/GuidePopup";
  /// Side of the window, in canvas units, before the pulse scales it.
  static constexpr float HoleSize = 220.0f;
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

  /// Completes the step: the record's OnAccepted, then the overlay closes at once.
  void OnCloseEvent();

  MaskEventPass* maskPass() const { return _maskPass; }
  vengine::RectTransform* hole() const { return _rtfCircleMask; }
  bool Pulsing() const;
  /// Where the window is, in screen pixels (its middle).
  vengine::Vector2 HoleScreenCenter() const;

 protected:
  void LateUpdate() override;

 private:
  /// Puts the window over the record's target: a UI rectangle through the UI camera, anything
  /// else through the world camera.
  void PlaceHole();
  /// The dimming around the window (four bands and the window's round cut-out) follows it.
  void PlaceShades();

  vengine::Image* _imgBg = nullptr;
  vengine::RectTransform* _rtfCircleMask = nullptr;
  vengine::CanvasGroup* _cgCircle = nullptr;
  vengine::RectTransform* _maskParent = nullptr;
  MaskEventPass* _maskPass = nullptr;
  std::array<vengine::RectTransform*, 4> _shades{};
  vengine::RectTransform* _window = nullptr;
  std::shared_ptr<GuidePopupVo> _vo;
  std::shared_ptr<vengine::Sequence> _seq;
  bool _completed = false;
};

}  // namespace Velmora
