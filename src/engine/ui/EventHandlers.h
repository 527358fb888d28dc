#pragma once
// Pointer and selection events of the UI and the handler interfaces components implement to
// receive them. The EventSystem sends an event to the first object, from the hit object up
// through its parents, that has an enabled component implementing the handler; every such
// component on that object receives it.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace vengine {

class Graphic;
class UIRaycaster;
class EventSystem;
class InputState;

struct RaycastResult {
  SceneObject* object = nullptr;
  Graphic* graphic = nullptr;
  int drawIndex = -1;       // higher = on top
  int sortingOrder = 0;     // of the graphic's sorting canvas
  Vector2 screenPosition;
  explicit operator bool() const { return object != nullptr; }
};

struct BaseEventData {
  EventSystem* eventSystem = nullptr;
  const InputState* input = nullptr;
  bool used = false;
  void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
  int pointerId = 0;      // 0 = mouse / first finger slot
  Vector2 position;       // pixels
  Vector2 delta;          // pixels since the last event
  Vector2 pressPosition;
  Vector2 scrollDelta;
  SceneObject* pointerEnter = nullptr;   // object under the pointer
  SceneObject* pointerPress = nullptr;   // the object that took the press (click target)
  SceneObject* rawPointerPress = nullptr;
  SceneObject* pointerDrag = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0.0f;  // unscaled time of the last click
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<RaycastResult> hits;  // all hits at the position, top first
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3 };

struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData& e) = 0; };
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void OnScroll(PointerEventData& e) = 0; };
struct ISelectHandler { virtual ~ISelectHandler() = default; virtual void OnSelect(BaseEventData& e) = 0; };
struct IDeselectHandler { virtual ~IDeselectHandler() = default; virtual void OnDeselect(BaseEventData& e) = 0; };
struct IUpdateSelectedHandler { virtual ~IUpdateSelectedHandler() = default; virtual void OnUpdateSelected(BaseEventData& e) = 0; };
struct ISubmitHandler { virtual ~ISubmitHandler() = default; virtual void OnSubmit(BaseEventData& e) = 0; };
/// Arrow keys / d-pad on the selected object; return true to keep the move (a slider) instead
/// of moving the selection.
struct IMoveHandler { virtual ~IMoveHandler() = default; virtual bool OnMove(MoveDirection direction, BaseEventData& e) = 0; };

namespace ExecuteEvents {

/// Enabled components of `object` implementing H.
template <typename H>
std::vector<H*> HandlersOn(const SceneObject& object) {
  std::vector<H*> out;
  if (object.isDestroyed() || !object.activeInHierarchy()) return out;
  for (const auto& c : object.components()) {
    if (c->isDestroyed() || !c->enabled()) continue;
    if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
  }
  return out;
}

/// The first object from `object` up through its parents with an H handler.
template <typename H>
SceneObject* GetEventHandler(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr) {
    if (!HandlersOn<H>(*o).empty()) return o;
  }
  return nullptr;
}

/// Calls `fn` on every H handler of `object`; false if there was none.
template <typename H, typename Fn>
bool Execute(SceneObject* object, Fn&& fn) {
  if (!object) return false;
  auto handlers = HandlersOn<H>(*object);
  for (H* h : handlers) fn(*h);
  return !handlers.empty();
}

/// Execute on the first object up the hierarchy that handles H; returns it (or nullptr).
template <typename H, typename Fn>
SceneObject* ExecuteHierarchy(SceneObject* object, Fn&& fn) {
  SceneObject* target = GetEventHandler<H>(object);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace ExecuteEvents

}  // namespace vengine
