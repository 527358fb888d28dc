#pragma once
// "Leave this run?" — accepting interrupts the run (the game goes back to the menu) and runs
// the record's OnAccepted (the pause popup closes); cancelling leaves the game paused.

#include <memory>

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Button;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class GameExitConfirmPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "GameExitConfirmPopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);
  /// The confirmation popup of either kind (exit or restart) with its texts.
  static vengine::SceneObject* BuildConfirm(vengine::World& world, vengine::Transform& parent, const char* name,
                                            const char* titleKey, const char* bodyKey, vengine::Button*& accept,
                                            vengine::Button*& cancel);

  virtual void Accept();
  void ClosePopup();
  vengine::Button* AcceptButton() const { return _btnAccept; }
  vengine::Button* CancelButton() const { return _btnCancel; }

  void OnOpen(const std::any& userData) override;

 protected:
  void Bind();
  std::shared_ptr<BasePopupVo> _vo;
  vengine::Button* _btnAccept = nullptr;
  vengine::Button* _btnCancel = nullptr;
};

}  // namespace Velmora
