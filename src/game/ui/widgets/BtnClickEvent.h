#pragma once
// Plays a UI sound when the button on the same object is pressed while interactable.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Velmora {

class BtnClickEvent : public velmora::Component, public velmora::IPointerDownHandler {
 public:
  std::string soundName;

  void OnPointerDown(velmora::PointerEventData& e) override;
};

}  // namespace Velmora
