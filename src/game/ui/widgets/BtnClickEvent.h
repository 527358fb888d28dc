#pragma once
// Plays a UI sound when the button on the same object is pressed while interactable.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Velmora {

class BtnClickEvent : public vengine::Component, public vengine::IPointerDownHandler {
 public:
  std::string soundName;

  void OnPointerDown(vengine::PointerEventData& e) override;
};

}  // namespace Velmora
