/*
 * Finds or adds the listener of an object and debounces its clicks with a flag that Update clears.
 */
#include "game/ui/framework/EventTriggerListener.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Velmora {

EventTriggerListener* EventTriggerListener::Get(vengine::SceneObject* object) {
  if (!object) return nullptr;
  auto* listener = object->GetComponent<EventTriggerListener>();
  return listener ? listener : object->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(vengine::PointerEventData&) {
  if (_isClick) return;
  _isClick = true;
  Call(onClick);
}

void EventTriggerListener::Update() {
  if (!_isClick) return;
  _gapTime += vengine::Time::unscaledDeltaTime();
  // The comparison is strict: at 0.01 s per frame the flag survives two updates and clears on the
  // third.
  if (_gapTime > ClickGap) {
    _isClick = false;
    _gapTime = 0.0f;
  }
}

}  // namespace Velmora
