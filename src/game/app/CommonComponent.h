#pragma once
// Two UI-wide states: the stack of transparent input-blocking screens and the flag that holds
// back popups that would open by themselves.

#include <vector>

#include "engine/framework/EventBus.h"
#include "engine/framework/FrameworkComponent.h"

namespace vengine {
class UIForm;
}

namespace Velmora {

class CommonComponent : public vengine::FrameworkComponent {
 public:
  static constexpr const char* TransparentScreenForm = "Common/TransparentScreen";

  void SetTransparentScreen(bool show);
  bool IsMaskBlock() const { return !_screens.empty(); }
  void SetPauseAutoPopup(bool value) { _pauseAutoPopup = value; }
  bool IsPauseAutoPopup() const { return _pauseAutoPopup; }
  int OpenScreenCount() const { return static_cast<int>(_screens.size()); }

 protected:
  void Start() override;

 private:
  std::vector<int> _screens;  // serial ids, top last
  int _opening = 0;
  int _closeWhenOpened = 0;
  bool _pauseAutoPopup = false;
  vengine::Subscription _opened;
};

}  // namespace Velmora
