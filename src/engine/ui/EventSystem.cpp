/*
 * Turns the frame's pointer records, mouse hover, wheel and key presses into handler calls on
 * scene objects. Process works in that order and ends with navigation, so keys act on the
 * selection the pointer events left behind. Between events a PointerState per pointer id remembers
 * the press, drag and hover targets; MakeData copies it into the event data that handlers receive,
 * and UpdateHover brings its hover chain up to date. Targets are found by raycasting through the
 * UISystem and then walking up the parents to the first object with a fitting handler.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace vengine {
namespace {
EventSystem* g_current = nullptr;
constexpr float kDoubleClickSeconds = 0.3f;

// Lists the object first and its root last, which gives UpdateHover its deepest-first order. A
// null object gives an empty chain, so everything hovered before counts as left.
std::vector<SceneObject*> ChainOf(SceneObject* o) {
  std::vector<SceneObject*> out;
  for (; o; o = o->transform().parent() ? &o->transform().parent()->sceneObject() : nullptr) out.push_back(o);
  return out;
}
}  // namespace

EventSystem::EventSystem(World& world, InputState& input, UISystem& ui) : _world(world), _link(world), _input(input), _ui(ui) {
  // Remembers the system that was current so that the destructor can hand the role back to it.
  _previousCurrent = g_current;
  g_current = this;
  _world.AddSystem(this);
}

EventSystem::~EventSystem() {
  // The world may be gone before this object, so it is touched only while the link reports it
  // alive.
  if (_link.alive()) _world.RemoveSystem(this);
  // Destroying a system that is not the current one leaves the current one in place.
  if (g_current == this) g_current = _previousCurrent;
}

EventSystem* EventSystem::Current() { return g_current; }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const { return _ui.RaycastAll(screen); }

bool EventSystem::IsPointerOverUI(int pointerId) const {
  // Reads the hover state left by the last processed events and casts no new ray. Any negative id
  // matches every pointer.
  for (const auto& [id, p] : _pointers) {
    if ((pointerId < 0 || id == pointerId) && p.enter) return true;
  }
  return false;
}

SceneObject* EventSystem::HoveredObject(int pointerId) const {
  // Uses find rather than the index operator, which would add a state for an unknown id.
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : it->second.enter.get();
}

void EventSystem::SetSelected(SceneObject* object) {
  SceneObject* old = _selected.get();
  // Selecting the same object again sends nothing, which also ends the recursion when an OnSelect
  // handler selects its own object.
  if (old == object) return;
  BaseEventData data{this, &_input};
  // Stored before either handler runs, so a handler that asks for currentSelected already sees the
  // new object.
  _selected = object;
  if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
  if (object) ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(data); });
}

// Takes a snapshot of the pointer state; what a handler writes into it does not flow back. Delta,
// scroll, hits and raycast results keep their defaults until the caller fills them in.
PointerEventData EventSystem::MakeData(const PointerState& p, int id) const {
  PointerEventData d;
  d.eventSystem = const_cast<EventSystem*>(this);
  d.input = &_input;
  d.pointerId = id;
  d.position = p.position;
  d.pressPosition = p.pressPosition;
  d.pointerPress = p.press.get();
  d.rawPointerPress = p.rawPress.get();
  d.pointerDrag = p.drag.get();
  d.pointerEnter = p.enter.get();
  d.dragging = p.dragging;
  d.eligibleForClick = p.eligibleForClick;
  d.clickCount = p.clickCount;
  d.clickTime = p.clickTime;
  return d;
}

void EventSystem::UpdateHover(int id, PointerState& p, SceneObject* current, PointerEventData& data) {
  // With nothing under the pointer, an empty enter is not enough to stop here: the entered object
  // may have gone while its parents are still in hovered, and those still need their exit.
  if (p.enter.get() == current && (current || p.hovered.empty())) return;
  // Parents count as hovered together with the hit object. Moving from button A to its sibling B
  // inside panel P sends an exit to A and an enter to B, and nothing to P because it is in both
  // chains.
  const std::vector<SceneObject*> chain = ChainOf(current);
  auto inChain = [&](SceneObject* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
  // Exits: objects hovered before and not under the pointer now, deepest first.
  std::vector<Ref<SceneObject>> kept;
  for (const Ref<SceneObject>& h : p.hovered) {
    SceneObject* o = h.get();
    if (!o) continue;
    if (inChain(o)) {
      kept.push_back(h);
    } else {
      data.pointerEnter = current;
      ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    }
  }
  // Enters: the new object first, then its parents that were not hovered yet.
  for (SceneObject* o : chain) {
    const bool wasHovered = std::any_of(kept.begin(), kept.end(), [&](const Ref<SceneObject>& r) { return r.get() == o; });
    if (wasHovered) continue;
    data.pointerEnter = current;
    ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
  }
  // The new chain is stored after the events have gone out, since the loops above compare against
  // the old one.
  p.hovered.clear();
  for (SceneObject* o : chain) p.hovered.emplace_back(o);
  p.enter = current;
  (void)id;
}

// Updates hover, drops a stale selection, sends the press, and then records the press and drag
// targets that PointerMove and PointerUp rely on.
void EventSystem::PointerDown(int id, Vector2 pos) {
  PointerState& p = _pointers[id];
  p.position = pos;
  std::vector<RaycastResult> hits = _ui.RaycastAll(pos);
  SceneObject* current = hits.empty() ? nullptr : hits.front().object;
  PointerEventData data = MakeData(p, id);
  data.hits = hits;
  UpdateHover(id, p, current, data);

  // Pressing elsewhere than the selected object drops the selection.
  SceneObject* selectTarget = ExecuteEvents::GetEventHandler<ISelectHandler>(current);
  if (selectTarget != _selected.get()) ClearSelection();

  // Built afresh because UpdateHover has changed the enter target. The press position and click
  // flag are set on the copy, as the stored state is updated only after the handlers have run.
  data = MakeData(p, id);
  data.hits = hits;
  data.pressPosition = pos;
  data.eligibleForClick = true;
  if (!hits.empty()) {
    data.pointerCurrentRaycast = hits.front();
    data.pointerPressRaycast = hits.front();
  }
  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // An object that handles clicks but not presses can still take the press this way; without it
  // PointerUp would have no press target to click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  const float now = Time::unscaledTime();
  if (pressed && pressed == p.press.get() && now - p.clickTime < kDoubleClickSeconds) {
    ++p.clickCount;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.press = pressed;
  p.rawPress = current;
  p.pressPosition = pos;
  p.eligibleForClick = true;
  p.dragging = false;
  // Looked up separately from the press, so a button can hold the press while a parent further up
  // holds the drag.
  p.drag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
  if (SceneObject* drag = p.drag.get()) {
    PointerEventData d = MakeData(p, id);
    // Sent at the press itself, before it is known whether the pointer will travel far enough to
    // drag.
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
}

void EventSystem::PointerMove(int id, Vector2 pos) {
  PointerState& p = _pointers[id];
  // Must be computed before the stored position is overwritten.
  const Vector2 delta = pos - p.position;
  p.position = pos;
  std::vector<RaycastResult> hits = _ui.RaycastAll(pos);
  SceneObject* current = hits.empty() ? nullptr : hits.front().object;
  PointerEventData data = MakeData(p, id);
  data.delta = delta;
  data.hits = hits;
  if (!hits.empty()) data.pointerCurrentRaycast = hits.front();
  UpdateHover(id, p, current, data);

  SceneObject* drag = p.drag.get();
  if (!drag) return;
  // Measured from the press position, not from the last event, so slow movement adds up. With the
  // threshold at 10, a press at (100, 100) moved to (106, 108) has travelled exactly 10 and starts
  // the drag.
  if (!p.dragging && Vector2::Distance(pos, p.pressPosition) >= dragThreshold) {
    PointerEventData d = MakeData(p, id);
    d.delta = delta;
    d.dragging = true;
    ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    p.dragging = true;
    // A drag that starts on a child control cancels that control's press.
    if (SceneObject* press = p.press.get(); press && press != drag) {
      PointerEventData u = MakeData(p, id);
      ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(u); });
      p.press = nullptr;
    }
    // No click follows a drag, even when the pressed object is the dragged one and keeps its press
    // until the release.
    p.eligibleForClick = false;
  }
  // Also runs in the move that started the drag, so OnBeginDrag is followed at once by a first
  // OnDrag.
  if (p.dragging) {
    PointerEventData d = MakeData(p, id);
    d.delta = delta;
    d.hits = hits;
    ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

// Sends up, click and end of drag in that order, then clears the press. A cancelled pointer still
// gets the up and the end of drag, so controls can reset, but no click.
void EventSystem::PointerUp(int id, Vector2 pos, bool cancelled) {
  PointerState& p = _pointers[id];
  const Vector2 delta = pos - p.position;
  p.position = pos;
  std::vector<RaycastResult> hits = _ui.RaycastAll(pos);
  SceneObject* current = hits.empty() ? nullptr : hits.front().object;
  PointerEventData data = MakeData(p, id);
  data.delta = delta;
  data.hits = hits;
  if (!hits.empty()) data.pointerCurrentRaycast = hits.front();
  // Other ids skip this step because their whole hover chain is exited below.
  if (id == 0) UpdateHover(id, p, current, data);

  if (SceneObject* press = p.press.get()) {
    PointerEventData u = MakeData(p, id);
    u.hits = hits;
    // Goes to the object that took the press, wherever the release happens.
    ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(u); });
    // The click handler is searched from the object under the release and must be the press target
    // itself. Releasing on a label inside the pressed button still clicks, because the search
    // climbs from the label to the button.
    SceneObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (!cancelled && p.eligibleForClick && clickTarget == press) {
      PointerEventData c = MakeData(p, id);
      c.hits = hits;
      ExecuteEvents::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(c); });
    }
  }
  if (SceneObject* drag = p.drag.get(); drag && p.dragging) {
    PointerEventData d = MakeData(p, id);
    d.delta = delta;
    ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  p.press = nullptr;
  p.rawPress = nullptr;
  p.drag = nullptr;
  p.dragging = false;
  p.eligibleForClick = false;
  // A finger that lifts leaves whatever it was over, and its state goes (ids are not reused).
  if (id != 0 || cancelled) {
    PointerEventData x = MakeData(p, id);
    UpdateHover(id, p, nullptr, x);
  }
  // This destroys the state that p refers to, so it has to stay the last step.
  if (id != 0) _pointers.erase(id);
}

void EventSystem::PreUpdate() { Process(); }

void EventSystem::Process() {
  // Rectangles are needed only to find what a pointer or a navigation key meets; otherwise the
  // frame's one layout (when it is drawn, or after it) serves.
  const Vector2 wheelDelta = _input.mouseWheel();
  if (!_input.pointerRecords().empty() || _input.mouseMoved() || wheelDelta.x != 0.0f || wheelDelta.y != 0.0f ||
      !_input.keyPresses().empty()) {
    _ui.Layout();
  }
  // Records are replayed in order, so a press and a release within one frame both take effect.
  for (const PointerRecord& r : _input.pointerRecords()) {
    switch (r.kind) {
      case PointerRecord::Kind::Down: PointerDown(r.fingerId, r.position); break;
      case PointerRecord::Kind::Move: PointerMove(r.fingerId, r.position); break;
      case PointerRecord::Kind::Up: PointerUp(r.fingerId, r.position, false); break;
      case PointerRecord::Kind::Cancel: PointerUp(r.fingerId, r.position, true); break;
    }
  }
  // Mouse hover without a button held.
  if (_input.mouseMoved() && !_input.GetMouseButton(0)) {
    PointerState& p = _pointers[0];
    p.position = _input.mousePosition();
    std::vector<RaycastResult> hits = _ui.RaycastAll(p.position);
    PointerEventData data = MakeData(p, 0);
    UpdateHover(0, p, hits.empty() ? nullptr : hits.front().object, data);
  }
  const Vector2 wheel = _input.mouseWheel();
  if (wheel.x != 0.0f || wheel.y != 0.0f) {
    std::vector<RaycastResult> hits = _ui.RaycastAll(_input.mousePosition());
    // The scroll goes to the first handler at or above the topmost hit; objects beneath that hit
    // are not tried.
    if (!hits.empty()) {
      PointerEventData data = MakeData(_pointers[0], 0);
      data.scrollDelta = wheel;
      data.hits = hits;
      ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hits.front().object, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
  }
  ProcessNavigation();
}

// Collects what Tab and Navigate may select. Selectable::All is not limited to one world, hence
// the world test, and entries without a laid-out rectangle are left out because the sort needs
// their screen centre.
std::vector<Selectable*> EventSystem::NavigableSelectables() const {
  std::vector<Selectable*> out;
  for (Selectable* s : Selectable::All()) {
    if (&s->world() != &_world || !s->navigable || !s->isActiveAndEnabled() || !s->IsInteractable()) continue;
    const auto* rt = s->GetComponent<RectTransform>();
    if (!rt || !rt->laidOut()) continue;
    out.push_back(s);
  }
  // Reading order: rows top to bottom, then left to right.
  std::sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
    const Vector2 pa = a->GetComponent<RectTransform>()->ScreenCenter(), pb = b->GetComponent<RectTransform>()->ScreenCenter();
    if (std::fabs(pa.y - pb.y) > 8.0f) return pa.y < pb.y;
    return pa.x < pb.x;
  });
  return out;
}

void EventSystem::Tab(bool backwards) {
  const std::vector<Selectable*> list = NavigableSelectables();
  if (list.empty()) return;
  SceneObject* cur = _selected.get();
  auto it = std::find_if(list.begin(), list.end(), [&](Selectable* s) { return &s->sceneObject() == cur; });
  std::size_t next = 0;
  // With no selection, or one outside the list, Tab starts at the first entry and Shift+Tab at the
  // last.
  if (it == list.end()) {
    next = backwards ? list.size() - 1 : 0;
  } else {
    const std::size_t i = static_cast<std::size_t>(it - list.begin());
    // Adding the size before subtracting keeps the unsigned index from going below zero: from
    // entry 0 of 4, backwards gives (0 + 4 - 1) % 4 = 3.
    next = backwards ? (i + list.size() - 1) % list.size() : (i + 1) % list.size();
  }
  SetSelected(&list[next]->sceneObject());
}

void EventSystem::Navigate(Vector2 dir) {
  const std::vector<Selectable*> list = NavigableSelectables();
  if (list.empty()) return;
  SceneObject* cur = _selected.get();
  const Selectable* from = nullptr;
  for (Selectable* s : list) {
    if (&s->sceneObject() == cur) from = s;
  }
  // Without a starting point the direction is ignored and the first entry in reading order is
  // selected.
  if (!from) {
    SetSelected(&list.front()->sceneObject());
    return;
  }
  const Vector2 origin = from->GetComponent<RectTransform>()->ScreenCenter();
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* s : list) {
    if (s == from) continue;
    const Vector2 d = s->GetComponent<RectTransform>()->ScreenCenter() - origin;
    const float along = Vector2::Dot(d, dir);
    // Drops candidates that lie behind or exactly to the side.
    if (along <= 0.0f) continue;
    // Prefer close candidates straight ahead: along / distance^2.
    const float score = along / std::max(d.SqrLength(), 1.0f);
    if (score > bestScore) {
      bestScore = score;
      best = s;
    }
  }
  // With no candidate in that direction the selection stays where it is; there is no wrap-around
  // as in Tab.
  if (best) SetSelected(&best->sceneObject());
}

void EventSystem::ProcessNavigation() {
  SceneObject* selected = _selected.get();
  if (selected && (!selected->activeInHierarchy() || selected->isDestroyed())) {
    ClearSelection();
    selected = nullptr;
  }
  BaseEventData data{this, &_input};
  if (selected) {
    // Runs even when navigation events are switched off. A handler that marks the data as used
    // holds back the keys below, apart from Tab.
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
  }
  if (!sendNavigationEvents) return;
  auto move = [&](MoveDirection md, Vector2 screenDir) {
    // Read again for each move, since an earlier key in the same frame may have changed the
    // selection.
    SceneObject* sel = _selected.get();
    bool consumed = false;
    if (sel) {
      BaseEventData m{this, &_input};
      // The call stands left of the "or" so that every handler on the object runs, even after one
      // has consumed the move.
      ExecuteEvents::Execute<IMoveHandler>(sel, [&](IMoveHandler& h) { consumed = h.OnMove(md, m) || consumed; });
    }
    if (!consumed) Navigate(screenDir);
  };
  auto submit = [&] {
    if (SceneObject* sel = _selected.get()) {
      BaseEventData s{this, &_input};
      ExecuteEvents::Execute<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(s); });
    }
  };
  for (const SDL_Keysym& k : _input.keyPresses()) {
    if (k.sym == SDLK_TAB) {
      Tab((k.mod & KMOD_SHIFT) != 0);
      continue;
    }
    if (data.used) continue;  // a focused text field keeps the other keys
    switch (k.sym) {
      // Directions are in screen space, where y grows downwards, so up is (0, -1).
      case SDLK_LEFT: move(MoveDirection::Left, {-1, 0}); break;
      case SDLK_RIGHT: move(MoveDirection::Right, {1, 0}); break;
      case SDLK_UP: move(MoveDirection::Up, {0, -1}); break;
      case SDLK_DOWN: move(MoveDirection::Down, {0, 1}); break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_SPACE: submit(); break;
      default: break;
    }
  }
  if (_input.AnyGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) move(MoveDirection::Left, {-1, 0});
  if (_input.AnyGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) move(MoveDirection::Right, {1, 0});
  if (_input.AnyGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_UP)) move(MoveDirection::Up, {0, -1});
  if (_input.AnyGamepadButtonDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) move(MoveDirection::Down, {0, 1});
  if (_input.AnyGamepadButtonDown(SDL_CONTROLLER_BUTTON_A)) submit();
}

}  // namespace vengine
