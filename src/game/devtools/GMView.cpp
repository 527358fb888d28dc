/*
 * Draws the developer overlay and passes its input on to the game. Awake creates one child object
 * per section, and the active flags of those objects are the visibility state that the buttons
 * change and Draw tests. The cheat flags and tuning values belong to GameEntry::GM; the view holds
 * copies for display, which InitData refreshes and the setters and OnFieldChanged write through.
 * LateUpdate prepares the read-out text that Draw later prints.
 */
#include "game/devtools/GMView.h"

#include <imgui.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/app/GameEntry.h"
#include "game/app/GameEnums.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleData.h"
#include "game/devtools/GMComponent.h"
#include "game/run/GameController.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora {

// The section is parented to the overlay's transform, so it goes when CloseGM destroys the
// overlay's object.
vengine::SceneObject* GMView::Section(const char* name) {
  return world().CreateObject(name, &sceneObject().transform());
}

// A section whose object is gone counts as hidden.
bool GMView::Shown(const vengine::Ref<vengine::SceneObject>& section) {
  const vengine::SceneObject* o = section.get();
  return o && o->activeSelf();
}

void GMView::Awake() {
  _content = Section("Content");
  _commands = Section("Commands");
  _switches = Section("Switches");
  _vehiclePanel = Section("VehiclePanel");
  _vehicleState = Section("VehicleState");
  _vehiclePanel->SetActive(false);
  _vehicleState->SetActive(false);
  // SetHide works on this list alone, so a tuning panel or read-out that is open stays visible in
  // reduced mode. Until the list is filled, SetHide changes nothing but the flag.
  _hideGos = {_commands, _switches};
}

void GMView::OnEnable() {
  if (vengine::SceneObject* content = _content.get()) content->SetActive(false);
}

void GMView::Start() { InitData(); }

void GMView::SetHide(bool hide) {
  for (const auto& o : _hideGos) {
    if (vengine::SceneObject* object = o.get()) object->SetActive(!hide);
  }
  _isHidePart = hide;
}

void GMView::AddGold() {
  if (GameEntry::Currency) GameEntry::Currency->Add(CurrencyType::Gold, AddGoldAmount);
}

void GMView::UpgradeAllParts() {
  if (GameEntry::Vehicle) GameEntry::Vehicle->UpgradeFullLevelForCurrentVehicleInGM();
}

void GMView::ToggleVehicle() {
  GMComponent* gm = GameEntry::GM;
  if (!gm) return;
  // The flag has to flip before InitVehicleData, which fills the fields only while it is set.
  // Switching it off leaves the texts as they were.
  gm->UsedCustomVehicleData = !gm->UsedCustomVehicleData;
  if (vengine::SceneObject* panel = _vehiclePanel.get()) panel->SetActive(gm->UsedCustomVehicleData);
  InitVehicleData();
}

void GMView::ToggleVehicleState() {
  if (vengine::SceneObject* state = _vehicleState.get()) state->SetActive(!state->activeSelf());
}

void GMView::SetInfiniteFuelSwitch(bool on) {
  // This copy feeds the checkbox. The component's flag outlives the view, and InitData reads it
  // back when the overlay is opened again.
  _infiniteFuelSwitch = on;
  if (GameEntry::GM) GameEntry::GM->IsInfiniteFuel = on;
}

void GMView::SetInvincibleSwitch(bool on) {
  _invincibleSwitch = on;
  if (GameEntry::GM) GameEntry::GM->IsInvincible = on;
}

// from_chars skips no blanks and accepts no leading plus, so both are removed by hand: " +1.5 "
// gives 1.5.
float GMView::ParseField(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0.0f;
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects text read only in part, such as "1.5x"; isfinite rejects "inf" and
  // "nan", which from_chars accepts; a value out of float range comes back as an error.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0.0f;
  return value;
}

void GMView::OnFieldChanged(std::size_t index, std::string_view text) {
  if (index >= _fieldTexts.size()) return;
  // The text is kept as typed even when there is no record or it does not parse: a half-typed "1e"
  // stays in the field while the value becomes 0.
  _fieldTexts[index] = std::string(text);
  VehicleTestData* data = GameEntry::GM ? GameEntry::GM->TestData() : nullptr;
  if (!data) return;
  data->Field(index) = ParseField(text);
}

// Runs at Start and from the "Reset view" button. It brings the view in line with the component
// and leaves the cheats themselves as they are.
void GMView::InitData() {
  _vehicleStateText.clear();
  GMComponent* gm = GameEntry::GM;
  if (gm && gm->UsedCustomVehicleData) {
    if (vengine::SceneObject* panel = _vehiclePanel.get()) panel->SetActive(true);
  }
  _infiniteFuelSwitch = gm && gm->IsInfiniteFuel;
  _invincibleSwitch = gm && gm->IsInvincible;
  InitVehicleData();
}

void GMView::InitVehicleData() {
  GMComponent* gm = GameEntry::GM;
  if (!gm || !gm->UsedCustomVehicleData) return;
  const VehicleTestData* data = gm->TestData();
  if (!data) return;
  // One index links the field text, the record's value and the label. "{}" writes the shortest
  // text that reads back as the same float, so 0.1f shows as 0.1 and nothing is lost when it is
  // parsed again.
  for (std::size_t i = 0; i < _fieldTexts.size(); ++i) _fieldTexts[i] = fmt::format("{}", data->Field(i));
}

void GMView::LateUpdate() {
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  // Outside a run the last read-out stays in place until InitData clears it.
  if (!run || run->State() == GameState::None) return;
  const VehicleEntity* vehicle = run->Vehicle();
  if (!vehicle) return;
  const float motorSpeed = vehicle->Data ? std::fabs(vehicle->Data->_motorSpeed) : 0.0f;
  FormatVehicleState(_builder, run->GameTime(), vehicle->RPM(), motorSpeed, vehicle->GetVelocity().Length(), vehicle->Height);
  _vehicleStateText = _builder;
}

void GMView::FormatVehicleState(std::string& out, float time, float rpm, float motorSpeed, float speed, float height) {
  // The inserter appends, so the old text has to go first; clearing normally keeps the buffer's
  // capacity for the next frame.
  out.clear();
  fmt::format_to(std::back_inserter(out), "时间：{}s\nRPM: {}\n最大转速：{}\n速度：{}\n高度：{}", time, rpm,
                 std::fabs(motorSpeed), speed, height);
}

void GMView::Draw() {
  GMComponent* gm = GameEntry::GM;
  ImGui::SetNextWindowPos(ImVec2(16.0f, 16.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380.0f, 0.0f), ImGuiCond_FirstUseEver);
  bool close = false;
  if (ImGui::Begin("GM", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    if (ImGui::Button(_isHidePart ? "Expand" : "Reduce")) SetHide(!_isHidePart);
    ImGui::SameLine();
    if (ImGui::Button("Close")) close = true;
    ImGui::SameLine();
    if (ImGui::SmallButton("?") && _content) _content->SetActive(!_content->activeSelf());
    if (Shown(_content)) {
      ImGui::TextWrapped("Developer mode: %s. Cheats last until the program ends.",
                         gm && gm->Enable() ? "built in" : "unlocked on this device");
    }
    if (Shown(_commands)) {
      ImGui::Separator();
      if (ImGui::Button("Add 90000000 gold")) AddGold();
      ImGui::SameLine();
      if (ImGui::Button("Upgrade all parts")) UpgradeAllParts();
      if (ImGui::Button("Vehicle tuning")) ToggleVehicle();
      ImGui::SameLine();
      if (ImGui::Button("Vehicle state")) ToggleVehicleState();
      ImGui::SameLine();
      if (ImGui::Button("Reset view")) InitData();
    }
    if (Shown(_switches)) {
      // The checkbox edits a local copy, so a change goes through the setter and reaches the
      // component as well as the view.
      bool fuel = _infiniteFuelSwitch;
      if (ImGui::Checkbox("Infinite fuel", &fuel)) SetInfiniteFuelSwitch(fuel);
      ImGui::SameLine();
      bool invincible = _invincibleSwitch;
      if (ImGui::Checkbox("Invincible", &invincible)) SetInvincibleSwitch(invincible);
    }
    if (Shown(_vehiclePanel)) {
      ImGui::Separator();
      // The fields below are drawn even without a record; typing then changes only their text.
      if (!gm || !gm->TestData()) ImGui::TextDisabled("No vehicle selected: nothing to tune");
      for (std::size_t i = 0; i < _fieldTexts.size(); ++i) {
        char buffer[64];
        // ImGui edits a fixed buffer that is refilled from the stored text on each draw; 63
        // characters and the terminator fit, and longer text is cut.
        std::snprintf(buffer, sizeof buffer, "%s", _fieldTexts[i].c_str());
        // ImGui takes a null-terminated label and also derives the widget's identity from it, so
        // the field names have to differ from one another.
        const std::string label(VehicleTestData::FieldNames[i]);
        ImGui::SetNextItemWidth(160.0f);
        if (ImGui::InputText(label.c_str(), buffer, sizeof buffer)) OnFieldChanged(i, buffer);
      }
    }
    if (Shown(_vehicleState)) {
      ImGui::Separator();
      ImGui::TextUnformatted(_vehicleStateText.empty() ? "-" : _vehicleStateText.c_str());
    }
  }
  // ImGui requires End even when Begin returned false, so it stands outside the block.
  ImGui::End();
  // Closing waits until the window is finished, because CloseGM destroys the object this method
  // runs on. Nothing may use the view after this call.
  if (close && gm) gm->CloseGM();
}

}  // namespace Velmora
