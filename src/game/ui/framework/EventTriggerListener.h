#pragma once
// The pointer-event relay views and popups bind their buttons through: one handler per event
// kind, each receiving the UI object the listener sits on. Assigning replaces the handler.
//
//   EventTriggerListener::Get(startButton)->onClick = [this](velmora::SceneObject*) { StartGame(); };
//
// Clicks are debounced: after a click, further clicks are ignored until more than 0.02 s of
// real time has passed. The other kinds are passed straight on.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace Velmora {

class EventTriggerListener : public velmora::Component,
                             public velmora::IPointerClickHandler,
                             public velmora::IPointerDownHandler,
                             public velmora::IPointerEnterHandler,
                             public velmora::IPointerExitHandler,
                             public velmora::IPointerUpHandler,
                             public velmora::ISelectHandler,
                             public velmora::IUpdateSelectedHandler,
                             public velmora::IBeginDragHandler,
                             public velmora::IDragHandler,
                             public velmora::IEndDragHandler {
 public:
  using VoidDelegate = std::function<void(velmora::SceneObject*)>;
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
  static EventTriggerListener* Get(velmora::SceneObject* object);

  void OnPointerClick(velmora::PointerEventData& e) override;
  void OnPointerDown(velmora::PointerEventData& e) override { Call(onDown); }
  void OnPointerEnter(velmora::PointerEventData& e) override { Call(onEnter); }
  void OnPointerExit(velmora::PointerEventData& e) override { Call(onExit); }
  void OnPointerUp(velmora::PointerEventData& e) override { Call(onUp); }
  void OnSelect(velmora::BaseEventData& e) override { Call(onSelect); }
  void OnUpdateSelected(velmora::BaseEventData& e) override { Call(onUpdateSelect); }
  void OnBeginDrag(velmora::PointerEventData& e) override { Call(onBeginDrag); }
  void OnDrag(velmora::PointerEventData& e) override { Call(onDrag); }
  void OnEndDrag(velmora::PointerEventData& e) override { Call(onEndDrag); }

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
