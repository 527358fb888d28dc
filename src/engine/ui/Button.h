#pragma once
// A clickable control: onClick fires on a press and release over the button (or Enter /
// Space / the gamepad's A while it is selected) when it is interactable.

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace vengine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Signal<> onClick;

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  /// Raises onClick when active and interactable; overridable (debounced buttons).
  virtual void Press();
};

}  // namespace vengine
