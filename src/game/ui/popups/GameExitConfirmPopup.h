#pragma once
// "Leave this run?" — accepting interrupts the run (the game goes back to the menu) and runs
// the record's OnAccepted (the pause popup closes); cancelling leaves the game paused.

#include <memory>

#include "game/ui/framework/BasePopup.h"

namespace velmora {
class Button;
class Transform;
class World;
}  // namespace velmora

namespace Velmora {

class GameExitConfirmPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "GameExitConfirmPopup";
  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);
  /// The confirmation popup of either kind (exit or restart) with its texts.
  static velmora::SceneObject* BuildConfirm(velmora::World& world, velmora::Transform& parent, const char* name,
                                            const char* titleKey, const char* bodyKey, velmora::Button*& accept,
                                            velmora::Button*& cancel);

  virtual void Accept();
  void ClosePopup();
  velmora::Button* AcceptButton() const { return _btnAccept; }
  velmora::Button* CancelButton() const { return _btnCancel; }

  void OnOpen(const std::any& userData) override;

 protected:
  void Bind();
  std::shared_ptr<BasePopupVo> _vo;
  velmora::Button* _btnAccept = nullptr;
  velmora::Button* _btnCancel = nullptr;
};

}  // namespace Velmora
