#pragma once
// Blocks an installation that must be replaced: the accept button opens the store page from the
// build record (when it has one) and the popup stays; cancel quits. The version check places it
// and never goes on, so there is no way past it into the game.

#include <functional>
#include <string>

#include "game/ui/framework/UGuiForm.h"

namespace velmora {
class Button;
class Text;
}  // namespace velmora

namespace Velmora {

class ForceUpdatePopup : public UGuiForm {
 public:
  static void Register(const std::string& assetName);
  /// Opens a store address with the platform. Replaceable (tests, other platforms).
  static inline std::function<void(const std::string& url)> OpenUrl;

  void Accept();
  void Cancel();

  velmora::Button* btnAccept = nullptr;
  velmora::Button* btnCancel = nullptr;
  const std::string& MessageText() const { return _messageText; }

  void OnInit(const std::any& userData) override;

 private:
  std::string _messageText;
  velmora::Text* _message = nullptr;
  velmora::Text* _acceptLabel = nullptr;
  velmora::Text* _cancelLabel = nullptr;
};

}  // namespace Velmora
