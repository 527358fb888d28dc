/*
 * Runs the developer overlay's lifetime and the data behind it. Start listens for web replies
 * while developer mode is enabled, Init sends the probe, and a success reply that belongs to this
 * component opens the overlay and stores the unlock that IsOpenGM reads later. OpenGM and CloseGM
 * keep the open flag, the overlay object and the debugger window in step, and F10 switches between
 * them. Opening also builds the tuning record from the selected vehicle, before the view that
 * shows it is created.
 */
#include "game/devtools/GMComponent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/ConfigComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/MiscComponents.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/WebRequestComponent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/devtools/GMView.h"
#include "game/vehicle/VehicleTemplate.h"

namespace Velmora {

namespace {

/// The part's parameter at the part's current level; `fallback` when the row has no pair.
float PartValue(const VehiclePartInfo& part, const std::vector<float>& param, float fallback) {
  return VehicleComponent::GetLevelValue(param, part.MaxLevel, part.Level).value_or(fallback);
}

/// Mass of the body on `object` (0 without one).
float MassOf(vengine::SceneObject* object) {
  if (!object) return 0.0f;
  auto* body = object->GetComponent<vengine::Rigidbody2D>();
  return body ? body->mass() : 0.0f;
}

}  // namespace

// The stored flag is looked up only when _enable is false; without a settings component it counts
// as not set.
bool GMComponent::IsOpenGM() const {
  return _enable || (GameEntry::Setting && GameEntry::Setting->GetBool(GMUserKey, false));
}

// _enable is read once here, so SetEnable has to come before Start for the reply handlers to
// exist.
void GMComponent::Start() {
  if (!_enable || !GameEntry::Event) return;
  _success = GameEntry::Event->Subscribe<vengine::WebRequestSuccessEventArgs>(
      [this](const vengine::EventSender&, const vengine::WebRequestSuccessEventArgs& e) {
        // Replies to other requests can arrive here too; Init marks its own with UserDataOf(this),
        // which IsFor checks.
        if (!e.IsFor(this)) return;
        // Does nothing if F10 has already opened the overlay, but the device is still marked
        // below.
        OpenGM(true);
        if (GameEntry::Setting) GameEntry::Setting->SetBool(GMUserKey, true);
      });
  // A failed probe changes nothing: developer mode then comes from the build or the device.
  _failure = GameEntry::Event->Subscribe<vengine::WebRequestFailureEventArgs>(
      [](const vengine::EventSender&, const vengine::WebRequestFailureEventArgs&) {});
}

void GMComponent::Update() {
  // F10 opens and closes the overlay on a developer's device.
  GameApp* app = GameApp::Current();
  // The key is tested before IsOpenGM, so the stored setting is read only on a frame where F10
  // goes down.
  if (!app || !app->platform().input().GetKeyDown(ToggleKey) || !IsOpenGM()) return;
  if (_isShowView) {
    CloseGM();
  } else {
    // isAuto = false ends in SetHide(true), so F10 brings the overlay up in reduced mode, while
    // the automatic opening shows the commands and switches.
    OpenGM(false);
  }
}

void GMComponent::OnDestroy() {
  // The success handler captures this, so both subscriptions are dropped before the base class
  // finishes the teardown.
  _success = {};
  _failure = {};
  FrameworkComponent::OnDestroy();
}

void GMComponent::Init() {
  if (!GameEntry::WebRequest || !GameEntry::Config) return;
  const std::string endpoint = GameEntry::Config->GetString(EndpointConfigKey);
  if (endpoint.empty()) {
    // Nobody to ask: a developer build then opens the overlay as a successful answer would,
    // without marking the device.
    vengine::Log::Info("GM: no developer endpoint configured (" + std::string(EndpointConfigKey) + ")");
    if (_enable) OpenGM(true);
    return;
  }
  GameEntry::WebRequest->AddWebRequest(endpoint + VersionPath, vengine::UserDataOf(this), {}, {}, false, MaxReplyBytes);
}

void GMComponent::OpenGM(bool isAuto) {
  if (_isShowView) return;
  if (GameEntry::Debugger) GameEntry::Debugger->SetActiveWindow(true);
  // The tuning record of the selected vehicle, so the overlay's fields have something to edit.
  if (GameEntry::Vehicle) {
    // An existing record is kept, so values edited earlier survive closing and reopening the
    // overlay, even if another vehicle is selected by then.
    if (const VehicleInfo* selected = GameEntry::Vehicle->GetSelectedVehicle()) InitVehicleParam(*selected);
  }
  vengine::SceneObject* object = world().CreateObject("GMView");
  // If a scene change took the overlay away, _isShowView would stay true and OpenGM would return
  // at once until CloseGM had run.
  object->DontDestroyOnLoad();
  _gmView = object->AddComponent<GMView>();
  _isShowView = true;
  _gmView->SetHide(!isAuto);
}

void GMComponent::CloseGM() {
  if (!_isShowView) return;
  _isShowView = false;
  // The reference may be empty if the object went away by another route; the flag and the debugger
  // window are put back all the same.
  if (GMView* view = _gmView.get()) world().Destroy(&view->sceneObject());
  _gmView.reset();
  if (GameEntry::Debugger) GameEntry::Debugger->SetActiveWindow(false);
}

bool GMComponent::IsHidePart() const {
  const GMView* view = _gmView.get();
  return view && view->IsHidePart();
}

void GMComponent::InitVehicleParam(const VehicleInfo& vehicleInfo) {
  if (_vehicleTestData) return;
  _vehicleTestData = std::make_unique<VehicleTestData>();
  VehicleTestData& data = *_vehicleTestData;
  for (const VehiclePartInfo& part : vehicleInfo.VehiclePartList) {
    if (part.VehiclePartType == VehiclePartType::Engine) {
      // Each field is passed as its own fallback, so a parameter without a value for the part's
      // level leaves the record's default standing.
      data.MotorSpeed = PartValue(part, part.Param1, data.MotorSpeed);
      data.MaxMotorTorque = PartValue(part, part.Param2, data.MaxMotorTorque);
      data.Acceleration = PartValue(part, part.Param4, data.Acceleration);
    } else if (part.VehiclePartType == VehiclePartType::Suspension) {
      data.DampingRatio = PartValue(part, part.Param1, data.DampingRatio);
      data.Frequency = PartValue(part, part.Param2, data.Frequency);
      data.SuspensionHeight = PartValue(part, part.Param3, data.SuspensionHeight);
    }
  }
  // The masses come from the template built on its own, away from the running scene.
  vengine::World scratch;
  vengine::PhysicsWorld physics(scratch);
  std::string error;
  vengine::SceneObject* root = VehicleTemplate::BuildFromFile(scratch, vehicleInfo.TemplateName, error);
  // The record is already stored at this point: the part values stay, and a later call returns at
  // the top without trying the masses again.
  if (!root) {
    vengine::Log::Warning("GM: tuning masses of vehicle " + std::to_string(vehicleInfo.Id) + " left at 0: " + error);
    return;
  }
  auto child = [root](const char* name) -> vengine::SceneObject* {
    // A template without the named child yields null, which MassOf turns into 0.
    vengine::Transform* t = root->transform().Find(name);
    return t ? &t->sceneObject() : nullptr;
  };
  data.CarWeight = MassOf(root);
  data.FrontWheelWeight = MassOf(child("FrontWheel"));
  data.BackWheelWeight = MassOf(child("BackWheel"));
  data.HeadWeight = MassOf(child("driver-head"));
  data.BodyWeight = MassOf(child("driver-body"));
  // The vehicle is destroyed while the scratch world and its physics still exist; as locals they
  // go at the end of the function, physics first.
  scratch.DestroyImmediate(root);
}

}  // namespace Velmora
