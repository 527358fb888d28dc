/*
 * Derives one visual state from the interactable, pressed, hovered and selected flags and tints
 * the target graphic to match. Event handlers set flags and call RefreshState, which passes the
 * state on to OnStateChanged when it differs from the last one applied; Update repeats the check.
 * Each instance keeps itself listed in s_all for its lifetime.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace vengine {

Selectable::Selectable() { s_all.push_back(this); }

Selectable::~Selectable() {
  s_all.erase(std::remove(s_all.begin(), s_all.end(), this), s_all.end());
  if (EventSystem* es = EventSystem::Current(); es && es->currentSelected() == &sceneObject()) es->ClearSelection();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  // OnDisable changes the tint without touching _state, so the cached state may not match the
  // graphic. Clearing the flag forces the tint to be applied again.
  _stateApplied = false;
  RefreshState();
}

void Selectable::OnDisable() {
  _pointerInside = _pointerDown = false;
  if (_selected) {
    if (EventSystem* es = EventSystem::Current(); es && es->currentSelected() == &sceneObject()) es->ClearSelection();
    _selected = false;
  }
  // Set after the selection is cleared, so a tint applied by a deselect callback does not outlast
  // it.
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->SetStateTint(colors.normalColor);
}

void Selectable::SetInteractable(bool interactable) {
  _interactable = interactable;
  // Otherwise a press held while disabling could show as Pressed again once re-enabled.
  if (!interactable) _pointerDown = false;
  RefreshState();
}

bool Selectable::IsInteractable() const {
  if (!_interactable) return false;
  return CanvasGroup::Combined(sceneObject()).interactable;
}

SelectionState Selectable::ComputeState() const {
  // The first match wins: a pressed object with the pointer dragged off falls back to Selected or
  // Normal, and shows Pressed again if the pointer returns before release.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown && _pointerInside) return SelectionState::Pressed;
  if (_selected) return SelectionState::Selected;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::RefreshState() {
  const SelectionState s = ComputeState();
  if (s == _state && _stateApplied) return;
  _state = s;
  _stateApplied = true;
  OnStateChanged(s);
}

void Selectable::Update() {
  // Canvas groups above can change interactability without telling us.
  RefreshState();
}

void Selectable::OnStateChanged(SelectionState state) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  switch (state) {
    case SelectionState::Normal: g->SetStateTint(colors.normalColor); break;
    case SelectionState::Highlighted: g->SetStateTint(colors.highlightedColor); break;
    case SelectionState::Pressed: g->SetStateTint(colors.pressedColor); break;
    case SelectionState::Selected: g->SetStateTint(colors.selectedColor); break;
    case SelectionState::Disabled: g->SetStateTint(colors.disabledColor); break;
  }
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::Current()) es->SetSelected(&sceneObject());
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  _pointerDown = true;
  _pointerInside = true;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // No interactable check here: a release must clear the flag even if a canvas group disabled the
  // object during the press.
  _pointerDown = false;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
  RefreshState();
}

void Selectable::OnSelect(BaseEventData&) {
  _selected = true;
  RefreshState();
}

void Selectable::OnDeselect(BaseEventData&) {
  _selected = false;
  RefreshState();
}

}  // namespace vengine
