#pragma once
// The developer overlay: cheat commands, the two cheat switches, the vehicle tuning fields and
// the live vehicle read-out, drawn with Dear ImGui over the game.
//
// The overlay is a persistent scene object with one child per section; a section is drawn only
// while its object is active:
//   "Content"       notes on developer mode, hidden whenever the overlay is enabled
//   "Commands"      gold, upgrades, tuning and read-out toggles       (hidden in reduced mode)
//   "Switches"      infinite fuel, invincible                          (hidden in reduced mode)
//   "VehiclePanel"  the eleven tuning fields, shown while UsedCustomVehicleData
//   "VehicleState"  the live read-out
// The header (reduced-mode and close buttons) is always drawn.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/devtools/VehicleTestData.h"

namespace vengine {
class SceneObject;
}

namespace Velmora {

class GMView : public vengine::Component {
 public:
  static constexpr int AddGoldAmount = 90000000;

  // --- Commands ------------------------------------------------------------------------------
  /// Every object of the reduced-mode list active = !hide; IsHidePart = hide.
  void SetHide(bool hide);
  /// 90000000 gold through the currency component.
  void AddGold();
  /// Every part of the selected vehicle to its maximum level.
  void UpgradeAllParts();
  /// Flips UsedCustomVehicleData, shows or hides the tuning panel, refills the fields.
  void ToggleVehicle();
  /// Shows or hides the live read-out.
  void ToggleVehicleState();
  void SetInfiniteFuelSwitch(bool on);
  void SetInvincibleSwitch(bool on);
  /// A tuning field's text changed: parsed into the matching value (0 when it does not parse).
  /// Ignored while there is no tuning record.
  void OnFieldChanged(std::size_t index, std::string_view text);
  /// Read-out cleared, panel shown if UsedCustomVehicleData, switches from the component,
  /// fields refilled.
  void InitData();
  /// Only while UsedCustomVehicleData: the eleven values written into the fields as text.
  void InitVehicleData();

  /// The whole text as a float; anything else (empty, trailing letters, not finite) is 0.
  static float ParseField(std::string_view text);
  /// The read-out: run time, engine RPM, |motor speed|, speed and height, numbers in their
  /// shortest text form. `out` is reused.
  static void FormatVehicleState(std::string& out, float time, float rpm, float motorSpeed, float speed, float height);

  // --- State ---------------------------------------------------------------------------------
  bool IsHidePart() const { return _isHidePart; }
  const std::string& VehicleStateText() const { return _vehicleStateText; }
  const std::string& FieldText(std::size_t index) const { return _fieldTexts.at(index); }
  bool InfiniteFuelSwitch() const { return _infiniteFuelSwitch; }
  bool InvincibleSwitch() const { return _invincibleSwitch; }
  vengine::SceneObject* Content() const { return _content.get(); }
  vengine::SceneObject* VehiclePanel() const { return _vehiclePanel.get(); }
  vengine::SceneObject* VehicleState() const { return _vehicleState.get(); }
  const std::vector<vengine::Ref<vengine::SceneObject>>& HideObjects() const { return _hideGos; }

  /// Draws the overlay; call inside an ImGui frame.
  void Draw();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  vengine::SceneObject* Section(const char* name);
  static bool Shown(const vengine::Ref<vengine::SceneObject>& section);

  vengine::Ref<vengine::SceneObject> _content;
  vengine::Ref<vengine::SceneObject> _commands;
  vengine::Ref<vengine::SceneObject> _switches;
  vengine::Ref<vengine::SceneObject> _vehiclePanel;
  vengine::Ref<vengine::SceneObject> _vehicleState;
  std::vector<vengine::Ref<vengine::SceneObject>> _hideGos;
  bool _isHidePart = false;
  bool _infiniteFuelSwitch = false;
  bool _invincibleSwitch = false;
  std::array<std::string, VehicleTestData::FieldCount> _fieldTexts;
  std::string _vehicleStateText;
  std::string _builder;  // reused for the read-out
};

}  // namespace Velmora
