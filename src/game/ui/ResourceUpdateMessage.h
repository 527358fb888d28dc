#pragma once
// A blocking message of the resource update with two choices: a confirm button (Retry, or
// Download when asking about mobile data) and Quit. Opened with a ResourceMessageVo as user data.

#include <functional>
#include <memory>
#include <string>

#include "game/ui/framework/UGuiForm.h"

namespace vengine {
class Button;
class Text;
}  // namespace vengine

namespace Velmora {

struct ResourceMessageVo {
  std::string messageKey;          // localisation key of the message, a format with {0}
  std::string messageParam;        // fills {0}
  std::string confirmKey = "UI/Common/Retry";
  std::function<void()> onConfirm;
  /// Default: quit the application.
  std::function<void()> onQuit;
};

class ResourceUpdateMessage : public UGuiForm {
 public:
  static constexpr const char* AssetName = "Common/ResourceUpdateMessage";
  static void Register();

  /// Closes the message, then runs the confirm action.
  void Confirm();
  /// Runs the quit action (the application quits).
  void Quit();

  const std::string& MessageText() const { return _messageText; }
  const std::string& ConfirmText() const { return _confirmText; }
  const std::string& QuitText() const { return _quitText; }
  vengine::Button* confirmButton() const { return _btnConfirm; }
  vengine::Button* quitButton() const { return _btnQuit; }

  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;

 private:
  std::shared_ptr<ResourceMessageVo> _vo;
  std::string _messageText, _confirmText, _quitText;
  vengine::Button* _btnConfirm = nullptr;
  vengine::Button* _btnQuit = nullptr;
  vengine::Text* _message = nullptr;
  vengine::Text* _confirmLabel = nullptr;
  vengine::Text* _quitLabel = nullptr;
};

}  // namespace Velmora
