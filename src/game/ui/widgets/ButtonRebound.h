#pragma once
// A bouncy press: btnClick squeezes the object briefly and then raises onClick; ClickQuickly
// punches it and raises onClick when the punch ends. With a SafeButton on the same object
// onClick is raised at most once per 0.5 s. Bind a button to it with Bind.

#include "engine/core/Component.h"
#include "engine/ui/Signal.h"

namespace vengine {
class Button;
}

namespace Velmora {

class ButtonRebound : public vengine::Component {
 public:
  vengine::Signal<> onClick;

  void btnClick();
  void ClickQuickly();
  /// Makes `button`'s click run btnClick (or ClickQuickly).
  void Bind(vengine::Button& button, bool quickly = false);
};

}  // namespace Velmora
