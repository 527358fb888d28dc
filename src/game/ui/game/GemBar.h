#pragma once
// The HUD's counter of the gem balance; the balance is read once, when the bar first becomes active, and then follows every gem change while enabled.

#include "engine/core/Component.h"
#include "engine/framework/EventBus.h"

namespace vengine {
class Text;
}

namespace Velmora {

class GemBar : public vengine::Component {
 public:
  /// Sets the text the bar writes to and shows the current balance in it.
  void Bind(vengine::Text* text);
  vengine::Text* text() const { return _txtGem; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  vengine::Text* _txtGem = nullptr;
  vengine::Subscription _changed;
  bool _shown = false;
};

}  // namespace Velmora
