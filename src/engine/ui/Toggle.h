#pragma once
// An on/off control. Clicking (or submitting) flips it; in a ToggleGroup turning one on turns
// the others off, and unless the group allows switching off, the last one cannot be clicked off.
// `graphic` (a check mark) is shown while on.

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace vengine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  ~Toggle() override;

  Ref<Graphic> graphic;
  Signal<bool> onValueChanged;

  bool isOn() const { return _isOn; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const { return _group; }
  /// Joins (or with nullptr leaves) a group.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void Flip();
  void UpdateGraphic();
  bool _isOn = false;
  ToggleGroup* _group = nullptr;
};

class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;
  bool allowSwitchOff = false;

  const std::vector<Toggle*>& toggles() const { return _toggles; }
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyToggleOn(Toggle* t, bool notify);
  std::vector<Toggle*> _toggles;
};

}  // namespace vengine
