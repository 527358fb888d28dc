#pragma once
// The HUD's counter of the gold balance; it shows the balance whenever it is enabled and follows every gold change while enabled.

#include "engine/core/Component.h"
#include "engine/framework/EventBus.h"

namespace vengine {
class Text;
}

namespace Velmora {

class GoldBar : public vengine::Component {
 public:
  /// Sets the text the bar writes to and shows the current balance in it.
  void Bind(vengine::Text* text);
  vengine::Text* text() const { return _txtGold; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  vengine::Text* _txtGold = nullptr;
  vengine::Subscription _changed;

};

}  // namespace Velmora
