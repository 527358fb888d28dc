/*
 * Ties a vehicle's separate components into one driven entity. OnInit looks the components up
 * once, and OnShow then gives each part the same shared VehicleData, so fuel burnt by the tank is
 * at once visible to IsDead and FuelAmount. Pedal commands are passed on to the drivable parts,
 * which call back through the IVehicle methods for speed, ground contact and rotation. The physics
 * step only measures height and presses the vehicle down, and it rests once the driver is down or
 * the fuel is gone.
 */
#include "game/vehicle/VehicleEntity.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleData.h"
#include "game/vehicle/BreakablePartController.h"
#include "game/vehicle/DeadFromHeadHit.h"
#include "game/vehicle/ICollectableItem.h"
#include "game/vehicle/IDriveable.h"
#include "game/vehicle/ISupportable.h"
#include "game/vehicle/IVehiclePart.h"
#include "game/vehicle/VehicleDriveablePart.h"
#include "game/vehicle/VehicleEnergyPart.h"
#include "game/vehicle/VehicleTemplate.h"

namespace Velmora {

namespace {
// Showing a vehicle needs its templates' factory; whoever shows a VehicleEntity links this file.
const bool g_templatesRegistered = (VehicleTemplate::RegisterFactory(), true);
}  // namespace

// The result turns the opposite way at no less than the benchmark speed. With coef 1.5 and
// benchmark 100, −80 gives w = −120 and returns 120, while 40 gives w = 60 and returns −100. Zero
// spin takes the second branch and returns −100.
float VehicleEntity::ReversedSpin(float angularVelocity, float coef, float benchmark) {
  const float w = angularVelocity * coef;
  return w < 0.0f ? std::max(-w, benchmark) : std::min(-w, -benchmark);
}

void VehicleEntity::OnInit(const std::any& userData) {
  Entity::OnInit(userData);
  // The lookups run once per entity. The part lists hold raw pointers, so those components must
  // stay on the root for as long as the entity uses them.
  if (_initialised) return;
  _initialised = true;
  (void)g_templatesRegistered;
  vengine::SceneObject& root = sceneObject();
  _vehicleParts = root.GetComponents<IVehiclePart>();
  _driveables = root.GetComponents<IDriveable>();
  _supportablePart = root.GetComponent<ISupportable>();
  _energyPart = root.GetComponent<VehicleEnergyPart>();
  _rbCar = root.GetComponent<vengine::Rigidbody2D>();
  if (vengine::Transform* head = transform().Find("driver-head")) {
    _rbHead = head->sceneObject().GetComponent<vengine::Rigidbody2D>();
  }
  if (vengine::Transform* body = transform().Find("driver-body")) {
    _rbBody = body->sceneObject().GetComponent<vengine::Rigidbody2D>();
    _hjBody = body->sceneObject().GetComponent<vengine::HingeJoint2D>();
  }
  _deadFromHeadHit = root.GetComponentInChildren<DeadFromHeadHit>(true);
  // Without a watcher IsDriverDown stays false, so only an empty tank can end the run.
  if (!_deadFromHeadHit) VelmoraLogger::LogError("Vehicle", fmt::format("'{}' has no driver head watcher", EntityAssetName()));
  BreakablePartController* breakables = root.GetComponent<BreakablePartController>();
  // Templates need not carry the controller themselves; one is added here before Init.
  if (!breakables) breakables = root.AddComponent<BreakablePartController>();
  breakables->Init();
}

void VehicleEntity::OnShow(const std::any& userData) {
  Entity::OnShow(userData);
  _pickedUp = {};
  // The any must hold exactly a shared_ptr<EntityData>; a shared_ptr<VehicleData> stored directly
  // would not match this cast. When it doesn't match, Data keeps its earlier value.
  if (const auto* data = std::any_cast<std::shared_ptr<EntityData>>(&userData)) {
    Data = std::dynamic_pointer_cast<VehicleData>(*data);
  }
  if (!Data) {
    VelmoraLogger::LogError("Vehicle", fmt::format("'{}' was shown without vehicle data; it will not drive", EntityAssetName()));
    return;
  }
  // Scaling precedes the part setup because VehicleSuspension reads the joint's world scale when
  // it places the wheels.
  VehicleTemplate::ApplyScale(sceneObject());
  VehicleTemplate::CheckData(sceneObject(), *Data, EntityAssetName());
  _maxVelocity = VehicleDriveablePart::TopSpeed(Data->_motorSpeed, Data->_wheelSize.empty() ? 0.0f : Data->_wheelSize[0]);
  for (IVehiclePart* part : _vehicleParts) part->Setup(this, Data);
  if (DeadFromHeadHit* head = _deadFromHeadHit.get()) {
    // The callback is stored in another component, so it holds a Ref and checks it instead of
    // keeping a bare this pointer.
    vengine::Ref<VehicleEntity> self(this);
    head->OnDead = [self] {
      if (VehicleEntity* v = self.get()) v->OnDriverDead();
    };
  }
}

void VehicleEntity::OnDriverDead() {
  // The range is set before the limits are switched on, so the torso hinge is never held to a
  // previous range.
  if (vengine::HingeJoint2D* hinge = _hjBody.get()) {
    hinge->SetLimits({-30.0f, 10.0f});
    hinge->SetUseLimits(true);
  }
}

// --- Commands ----------------------------------------------------------------------------------

void VehicleEntity::Gas() {
  // The entity's own flag serves the read-outs, while each part keeps its own copy. Gas and brake
  // are independent, so both may be held; the drivable parts settle which one wins.
  _isGas = true;
  for (IDriveable* d : _driveables) d->Accelerate();
}

void VehicleEntity::ReleaseGas() {
  _isGas = false;
  for (IDriveable* d : _driveables) d->ReleaseAccelerate();
}

void VehicleEntity::Brake() {
  _isBaked = true;
  for (IDriveable* d : _driveables) d->Brake();
}

void VehicleEntity::ReleaseBrake() {
  _isBaked = false;
  for (IDriveable* d : _driveables) d->ReleaseBrake();
}

void VehicleEntity::Stop() {
  // The pedal flags are left as they are; a caller that wants the pedals up must release them as
  // well.
  for (IDriveable* d : _driveables) d->StopWorking();
}

void VehicleEntity::ThrowIn(vengine::Vector2 velocity, float angularVelocity) {
  if (vengine::Rigidbody2D* body = _rbCar.get()) {
    // Both values replace the current motion instead of adding to it, so the start does not depend
    // on the body's mass.
    body->SetVelocity(velocity);
    body->SetAngularVelocity(angularVelocity);
  }
}

// --- IVehicle ----------------------------------------------------------------------------------

vengine::Vector2 VehicleEntity::GetVelocity() const { return _rbCar ? _rbCar->velocity() : vengine::Vector2{}; }

float VehicleEntity::GetAngularVelocity() const { return _rbCar ? _rbCar->angularVelocity() : 0.0f; }

void VehicleEntity::Rotate(float force) {
  if (vengine::Rigidbody2D* body = _rbCar.get()) body->AddTorque(force, vengine::ForceMode2D::Force);
}

void VehicleEntity::CancelAngularVelocity() {
  vengine::Rigidbody2D* body = _rbCar.get();
  if (!body) return;
  // The constants fall back to 1.5 and 100 when the vehicle component is absent.
  const float coef = GameEntry::Vehicle ? GameEntry::Vehicle->AngularVelocityCoef : 1.5f;
  const float benchmark = GameEntry::Vehicle ? GameEntry::Vehicle->AngularVelocityBenchmark : 100.0f;
  body->SetAngularVelocity(ReversedSpin(body->angularVelocity(), coef, benchmark));
}

// The test is <= 0 because consumption has no lower clamp and can step past zero. Without data
// only the driver counts.
bool VehicleEntity::IsDead() const { return IsDriverDown() || (Data && Data->_remainFuel <= 0.0f); }

bool VehicleEntity::IsOnGround() const { return _supportablePart && _supportablePart->IsOnGround(); }

float VehicleEntity::RPM() const { return _supportablePart ? std::fabs(_supportablePart->GetRPM()) : 0.0f; }

// This is not the opposite of IsOnGround: with one wheel down and another up, both return false.
// Without a supportable part the vehicle counts as airborne.
bool VehicleEntity::IsNotOnGround() const { return !_supportablePart || !_supportablePart->AnyOnGround(); }

float VehicleEntity::FuelAmount() const {
  // A zero capacity would divide by zero, so the gauge reads empty.
  if (!Data || Data->_fuel == 0.0f) return 0.0f;
  return Data->_remainFuel / Data->_fuel;
}

bool VehicleEntity::IsDriverDown() const { return _deadFromHeadHit && _deadFromHeadHit->IsDead; }

VehicleDeadType VehicleEntity::DeadType() const {
  return IsDriverDown() ? VehicleDeadType::DriverDown : VehicleDeadType::OutOfFuel;
}

// --- Per step ----------------------------------------------------------------------------------

void VehicleEntity::FixedUpdate() {
  // Once dead, Height keeps its last measured value.
  if (!Data || IsDead()) return;
  vengine::Rigidbody2D* body = _rbCar.get();
  const vengine::Vector2 origin = transform().position().XY();
  const auto hit = vengine::Physics2D::Raycast(origin, vengine::Vector2::Down(), HeightRayLength,
                                               1u << vengine::Physics2D::kGroundLayer);
  // An origin at y = 2.5 above road at y = 1 gives 1.5.
  Height = hit ? origin.y - hit.point.y : 0.0f;
  if (body && IsOnGround()) body->AddForce(CurrentDownForce());
}

vengine::Vector2 VehicleEntity::CurrentDownForce() const {
  vengine::Rigidbody2D* body = _rbCar.get();
  if (!Data || !body || !IsOnGround()) return {};
  const vengine::Vector2 up = transform().up();
  // The press grows with speed and tilts with the vehicle. Standing upright with _downForce 2 at
  // speed 10 it is (0, −20); at rest it is zero.
  return -up * (Data->_downForce * body->velocity().Length());
}

// --- Items -------------------------------------------------------------------------------------

bool VehicleEntity::Collect(const ICollectableItem& item) {
  if (!Data) return false;
  switch (item.ItemType()) {
    case CollectableItemType::Fuel:
      if (!_energyPart) return false;
      // A can offers a whole tank and VehicleFuel clamps the sum: 30 left of 100 becomes 130, then
      // 100.
      _energyPart->Fill(Data->_fuel);
      ++_pickedUp.fuelCans;
      return true;
    case CollectableItemType::Gold:
    case CollectableItemType::Gem: {
      // Returning before the counters change keeps _pickedUp equal to what was really paid in.
      if (!GameEntry::Currency) return false;
      const bool gold = item.ItemType() == CollectableItemType::Gold;
      GameEntry::Currency->Add(gold ? CurrencyType::Gold : CurrencyType::Gem, item.ItemValue(), true, 1, false, 0);
      (gold ? _pickedUp.gold : _pickedUp.gems) += item.ItemValue();
      return true;
    }
  }
  return false;
}

}  // namespace Velmora
