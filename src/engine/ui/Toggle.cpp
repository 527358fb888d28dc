/*
 * Keeps a toggle's on state, its check graphic and its group in step. User input goes through Flip
 * to Set, which may refuse to switch off the group's last active toggle. Group and toggles hold
 * raw pointers to each other, so each destructor clears the other side's link.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace vengine {

Toggle::~Toggle() {
  if (_group) _group->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (_group == group) return;
  if (_group) _group->Unregister(this);
  _group = group;
  if (_group) {
    _group->Register(this);
    // A toggle that joins while on wins over the members already on, which go off without
    // notifying.
    if (_isOn) _group->NotifyToggleOn(this, false);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  UpdateGraphic();
}

// The first registered toggle alone volunteers, so a group with none on gets one default, set
// without notifying.
void Toggle::Start() {
  // A group must have one on unless it may be all off.
  if (_group && !_group->allowSwitchOff && !_group->AnyTogglesOn() && _group->toggles().front() == this) Set(true, false);
  UpdateGraphic();
}

void Toggle::Set(bool on, bool notify) {
  if (_isOn == on) {
    UpdateGraphic();
    return;
  }
  // The group's last toggle that is on stays on unless switching off is allowed.
  if (!on && _group && !_group->allowSwitchOff && isActiveAndEnabled()) {
    const auto active = _group->ActiveToggles();
    if (active.size() == 1 && active.front() == this) return;
  }
  _isOn = on;
  // The others go off first, so their listeners hear false before this toggle's listeners hear
  // true.
  if (on && _group) _group->NotifyToggleOn(this, notify);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(_isOn);
}

void Toggle::Flip() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  Flip();
  e.Use();
}

void Toggle::OnSubmit(BaseEventData& e) {
  Flip();
  e.Use();
}

ToggleGroup::~ToggleGroup() {
  for (Toggle* t : _toggles) t->_group = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { _toggles.erase(std::remove(_toggles.begin(), _toggles.end(), t), _toggles.end()); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (Toggle* t : _toggles) {
    if (t == on || !t->_isOn) continue;
    // Written directly rather than through Set, whose last-one-on rule could otherwise refuse the
    // change.
    t->_isOn = false;
    t->UpdateGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : _toggles) {
    if (t->_isOn && t->isActiveAndEnabled()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff;
  // Lifts the last-one-on rule for the loop, since Set would keep the final active toggle on.
  allowSwitchOff = true;
  for (Toggle* t : _toggles) t->Set(false, notify);
  allowSwitchOff = old;
}

}  // namespace vengine
