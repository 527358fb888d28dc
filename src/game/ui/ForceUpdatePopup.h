#pragma once
// Blocks an installation that must be replaced: the accept button opens the store page from the
// build record (when it has one) and the popup stays; cancel quits. The version check places it
// and never goes on, so there is no way past it into the game.

#include <functional>
#include <string>

#include "game/ui/framework/UGuiForm.h"

namespace vengine {
class Button;
class Text;
}  // namespace vengine

namespace Velmora {

class ForceUpdatePopup : public UGuiForm {
 public:
  static void Register(const std::string& assetName);
  /// Opens a store address with the platform. Replaceable (tests, other platforms).
  static inline std::function<void(const std::string& url)> OpenUrl;

  void Accept();
  void Cancel();

  vengine::Button* btnAccept = nullptr;
  vengine::Button* btnCancel = nullptr;
  const std::string& MessageText() const { return _messageText; }

  void OnInit(const std::any& userData) override;

 private:
  std::string _messageText;
  vengine::Text* _message = nullptr;
  vengine::Text* _acceptLabel = nullptr;
  vengine::Text* _cancelLabel = nullptr;
};

}  // namespace Velmora
