#pragma once
// What happened to the player's saved progress at launch, shown once over the menu: progress
// that could not be used and was moved aside (with where the old file now is), or progress that
// could not be read and a session that is not saved. OK (or Esc) closes it.
//
// The user data is a {"Key": format key, "Param": argument} map, as the toast takes.

#include <any>
#include <string>

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Button;
class Text;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class SaveNoticePopup : public BasePopup {
 public:
  static constexpr const char* FormName = "SaveNoticePopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  const std::string& Message() const;
  vengine::Button* OkButton() const { return _btnOk; }

  void OnOpen(const std::any& userData) override;

 private:
  vengine::Text* _body = nullptr;
  vengine::Button* _btnOk = nullptr;
};

}  // namespace Velmora
