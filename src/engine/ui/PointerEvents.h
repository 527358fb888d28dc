/*
 * Adapts the UI event handler interfaces to std::function slots: each override passes its event by
 * reference to the slot of the same name and does nothing when that slot is empty. Slots are set
 * from outside, and a callback runs synchronously inside the handler. Submit and potential-drag
 * events have no slot here.
 */
#pragma once
// Pointer and selection events as plain callbacks on one component, for code that wants to
// react to a UI object without writing a handler class. One slot per kind; assigning replaces.

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace vengine {

class PointerEvents : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IScrollHandler,
                      public ISelectHandler,
                      public IDeselectHandler,
                      public IUpdateSelectedHandler {
 public:
  using PointerSlot = std::function<void(PointerEventData&)>;
  using BaseSlot = std::function<void(BaseEventData&)>;
  // Whatever a callback captures by reference or pointer must outlive the slot, or the slot must
  // be set to nullptr first. A callback must not assign to its own slot while running, since that
  // destroys the function being executed.
  PointerSlot onPointerDown, onPointerUp, onPointerClick, onPointerEnter, onPointerExit;
  PointerSlot onBeginDrag, onDrag, onEndDrag, onScroll;
  BaseSlot onSelect, onDeselect, onUpdateSelected;

  // The event is not marked as used here; a callback that wants that calls e.Use() itself.
  void OnPointerDown(PointerEventData& e) override { if (onPointerDown) onPointerDown(e); }
  void OnPointerUp(PointerEventData& e) override { if (onPointerUp) onPointerUp(e); }
  void OnPointerClick(PointerEventData& e) override { if (onPointerClick) onPointerClick(e); }
  void OnPointerEnter(PointerEventData& e) override { if (onPointerEnter) onPointerEnter(e); }
  void OnPointerExit(PointerEventData& e) override { if (onPointerExit) onPointerExit(e); }
  void OnBeginDrag(PointerEventData& e) override { if (onBeginDrag) onBeginDrag(e); }
  void OnDrag(PointerEventData& e) override { if (onDrag) onDrag(e); }
  void OnEndDrag(PointerEventData& e) override { if (onEndDrag) onEndDrag(e); }
  void OnScroll(PointerEventData& e) override { if (onScroll) onScroll(e); }
  void OnSelect(BaseEventData& e) override { if (onSelect) onSelect(e); }
  void OnDeselect(BaseEventData& e) override { if (onDeselect) onDeselect(e); }
  void OnUpdateSelected(BaseEventData& e) override { if (onUpdateSelected) onUpdateSelected(e); }
};

}  // namespace vengine
