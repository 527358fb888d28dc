#pragma once
// Routes the frame's input to the UI: pointer down/up/click/enter/exit/drag/scroll from the
// InputState's pointer records (mouse and touches alike), and keyboard / gamepad navigation:
// Tab (Shift+Tab) and arrows / d-pad move the selection between navigable selectables,
// Enter, Space or the A button submit the selected one. Runs in the PreUpdate phase, so
// component Updates see the results in the same frame.
//
// A click reaches the object that took the press only if the release is over that same
// object and no drag started in between.

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/WorldLink.h"
#include "engine/ui/EventHandlers.h"

namespace vengine {

class InputState;
class UISystem;
class Selectable;

class EventSystem : public WorldSystem {
 public:
  EventSystem(World& world, InputState& input, UISystem& ui);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  /// The most recently created live event system.
  static EventSystem* Current();

  void PreUpdate() override;
  /// PreUpdate without the world (tests drive frames by hand).
  void Process();

  /// Pixels the pointer must travel from the press before a drag starts.
  float dragThreshold = 10.0f;
  bool sendNavigationEvents = true;

  SceneObject* currentSelected() const { return _selected.get(); }
  void SetSelected(SceneObject* object);
  void ClearSelection() { SetSelected(nullptr); }

  /// All UI hits at a screen position, top first (after the latest layout).
  std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
  /// Whether the pointer (or, with -1, any pointer) is over a raycast-receiving UI graphic.
  bool IsPointerOverUI(int pointerId = -1) const;
  /// The object currently under a pointer, or nullptr.
  SceneObject* HoveredObject(int pointerId) const;

  UISystem& ui() { return _ui; }

 private:
  struct PointerState {
    Ref<SceneObject> press, rawPress, drag, enter;
    std::vector<Ref<SceneObject>> hovered;
    Vector2 position, pressPosition;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = -1.0f;
  };
  PointerEventData MakeData(const PointerState& p, int id) const;
  void UpdateHover(int id, PointerState& p, SceneObject* current, PointerEventData& data);
  void PointerDown(int id, Vector2 position);
  void PointerMove(int id, Vector2 position);
  void PointerUp(int id, Vector2 position, bool cancelled);
  void ProcessNavigation();
  void Navigate(Vector2 direction);
  void Tab(bool backwards);
  std::vector<Selectable*> NavigableSelectables() const;

  World& _world;
  WorldLink _link;  // safe destruction after the world
  InputState& _input;
  UISystem& _ui;
  std::map<int, PointerState> _pointers;
  Ref<SceneObject> _selected;
  EventSystem* _previousCurrent = nullptr;
};

}  // namespace vengine
