#pragma once
// The HUD's counter of the gold balance; it shows the balance whenever it is enabled and follows every gold change while enabled.

#include "engine/core/Component.h"
#include "engine/framework/EventBus.h"

namespace velmora {
class Text;
}

namespace Velmora {

class GoldBar : public velmora::Component {
 public:
  /// Sets the text the bar writes to and shows the current balance in it.
  void Bind(velmora::Text* text);
  velmora::Text* text() const { return _txtGold; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  velmora::Text* _txtGold = nullptr;
  velmora::Subscription _changed;

};

}  // namespace Velmora
