/*
 * Clicks and submits share Press, and the event is used even when Press does nothing.
 */
#include "engine/ui/Button.h"

namespace vengine {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  Press();
  e.Use();
}

void Button::OnSubmit(BaseEventData& e) {
  Press();
  e.Use();
}

}  // namespace vengine
