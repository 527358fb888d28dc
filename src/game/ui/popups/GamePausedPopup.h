#pragma once
// The pause of a run: freezes the game's time while open; resume, restart, or exit through a
// confirmation. Every way out sets the time scale back to 1.

#include "game/ui/framework/BasePopup.h"

namespace velmora {
class Button;
class SceneObject;
class Transform;
class World;
}  // namespace velmora

namespace Velmora {

class GamePausedPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "GamePausedPopup";
  static velmora::UIFormLogic* Build(velmora::World& world, velmora::Transform& parent, std::string& error);

  /// Resume.
  void ClosePopup();
  void Restart();
  void Exit();
  /// Esc or a close button resumes.
  void OnCloseButtonClick(velmora::SceneObject* clicked) override { ClosePopup(); }
  velmora::Button* ResumeButton() const { return _btnResume; }
  velmora::Button* RestartButton() const { return _btnRestart; }
  velmora::Button* ExitButton() const { return _btnExit; }

  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 private:
  velmora::Button* _btnResume = nullptr;
  velmora::Button* _btnRestart = nullptr;
  velmora::Button* _btnExit = nullptr;
};

}  // namespace Velmora
