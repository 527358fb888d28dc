#pragma once
// The pause of a run: freezes the game's time while open; resume, restart, or exit through a
// confirmation. Every way out sets the time scale back to 1.

#include "game/ui/framework/BasePopup.h"

namespace vengine {
class Button;
class SceneObject;
class Transform;
class World;
}  // namespace vengine

namespace Velmora {

class GamePausedPopup : public BasePopup {
 public:
  static constexpr const char* FormName = "GamePausedPopup";
  static vengine::UIFormLogic* Build(vengine::World& world, vengine::Transform& parent, std::string& error);

  /// Resume.
  void ClosePopup();
  void Restart();
  void Exit();
  /// Esc or a close button resumes.
  void OnCloseButtonClick(vengine::SceneObject* clicked) override { ClosePopup(); }
  vengine::Button* ResumeButton() const { return _btnResume; }
  vengine::Button* RestartButton() const { return _btnRestart; }
  vengine::Button* ExitButton() const { return _btnExit; }

  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;

 private:
  vengine::Button* _btnResume = nullptr;
  vengine::Button* _btnRestart = nullptr;
  vengine::Button* _btnExit = nullptr;
};

}  // namespace Velmora
