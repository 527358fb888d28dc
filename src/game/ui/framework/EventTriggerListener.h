#pragma once
// The pointer-event relay views and popups bind their buttons through: one handler per event
// kind, each receiving the UI object the listener sits on. Assigning replaces the handler.
//
//   EventTriggerListener::Get(startButton)->onClick = [this](vengine::SceneObject*) { StartGame(); };
//
// Clicks are debounced: after a click, further clicks are ignored until more than 0.02 s of
// real time has passed. The other kinds are passed straight on.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Velmora {

class EventTriggerListener : public vengine::Component,
                             public vengine::IPointerClickHandler,
                             public vengine::IPointerDownHandler,
                             public vengine::IPointerEnterHandler,
                             public vengine::IPointerExitHandler,
                             public vengine::IPointerUpHandler,
                             public vengine::ISelectHandler,
                             public vengine::IUpdateSelectedHandler,
                             public vengine::IBeginDragHandler,
                             public vengine::IDragHandler,
                             public vengine::IEndDragHandler {
 public:
  using VoidDelegate = std::function<void(vengine::SceneObject*)>;
  static constexpr float ClickGap = 0.02f;

  VoidDelegate onClick;
  VoidDelegate onDown;
  VoidDelegate onEnter;
  VoidDelegate onExit;
  VoidDelegate onUp;
  VoidDelegate onSelect;
  VoidDelegate onUpdateSelect;
  VoidDelegate onBeginDrag;
  VoidDelegate onDrag;
  VoidDelegate onEndDrag;

  /// The listener on `object`, added when it has none.
  static EventTriggerListener* Get(vengine::SceneObject* object);

  void OnPointerClick(vengine::PointerEventData& e) override;
  void OnPointerDown(vengine::PointerEventData& e) override { Call(onDown); }
  void OnPointerEnter(vengine::PointerEventData& e) override { Call(onEnter); }
  void OnPointerExit(vengine::PointerEventData& e) override { Call(onExit); }
  void OnPointerUp(vengine::PointerEventData& e) override { Call(onUp); }
  void OnSelect(vengine::BaseEventData& e) override { Call(onSelect); }
  void OnUpdateSelected(vengine::BaseEventData& e) override { Call(onUpdateSelect); }
  void OnBeginDrag(vengine::PointerEventData& e) override { Call(onBeginDrag); }
  void OnDrag(vengine::PointerEventData& e) override { Call(onDrag); }
  void OnEndDrag(vengine::PointerEventData& e) override { Call(onEndDrag); }

  bool isClick() const { return _isClick; }

 protected:
  void Update() override;

 private:
  // A copy: a handler may rebind its own slot while it runs.
  void Call(const VoidDelegate& handler) {
    if (VoidDelegate h = handler) h(&sceneObject());
  }
  bool _isClick = false;
  float _gapTime = 0.0f;
};

}  // namespace Velmora
