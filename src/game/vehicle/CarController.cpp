/*
 * Joins a vehicle's parts to the pedals and to one set of parameters. Awake finds the parts, Start
 * scales the vehicle and hands each part the parameters, and from then on pedal calls fan out to
 * the driveable parts. The read-outs go the other way, from body, wheels and head, and fall back
 * to zero or false when the source is absent.
 */
#include "game/vehicle/CarController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/data/VehicleData.h"
#include "game/vehicle/DeadFromHeadHit.h"
#include "game/vehicle/IDriveable.h"
#include "game/vehicle/ISupportable.h"
#include "game/vehicle/IVehiclePart.h"
#include "game/vehicle/VehicleEnergyPart.h"
#include "game/vehicle/VehicleTemplate.h"

namespace Velmora {

void CarController::Awake() {
  vengine::SceneObject& root = sceneObject();
  // Parts are kept as raw pointers, so these components have to live as long as the controller
  // uses them.
  _vehicleParts = root.GetComponents<IVehiclePart>();
  _driveables = root.GetComponents<IDriveable>();
  _supportablePart = root.GetComponent<ISupportable>();
  _energyPart = root.GetComponent<VehicleEnergyPart>();
  _rbCar = root.GetComponent<vengine::Rigidbody2D>();
  _deadFromHeadHit = root.GetComponentInChildren<DeadFromHeadHit>(true);
}

void CarController::Start() {
  // Scaling comes before Setup, so the parts are set up on the vehicle at its final scale.
  VehicleTemplate::ApplyScale(sceneObject());
  // Setup runs just this once here; replacing _data later changes MaxSpeed and the fuel test but
  // does not reach the parts through Setup.
  for (IVehiclePart* part : _vehicleParts) part->Setup(this, _data);
}

void CarController::Gas() {
  _isGas = true;
  for (IDriveable* d : _driveables) d->Accelerate();
}

void CarController::ReleaseGas() {
  _isGas = false;
  for (IDriveable* d : _driveables) d->ReleaseAccelerate();
}

void CarController::Brake() {
  _isBaked = true;
  for (IDriveable* d : _driveables) d->Brake();
}

void CarController::ReleaseBrake() {
  _isBaked = false;
  for (IDriveable* d : _driveables) d->ReleaseBrake();
}

// Leaves the gas and brake flags as they were, so IsGas can still be true after a stop.
void CarController::Stop() {
  for (IDriveable* d : _driveables) d->StopWorking();
}

vengine::Vector2 CarController::GetVelocity() const { return _rbCar ? _rbCar->velocity() : vengine::Vector2{}; }
float CarController::GetAngularVelocity() const { return _rbCar ? _rbCar->angularVelocity() : 0.0f; }

void CarController::Rotate(float force) {
  if (vengine::Rigidbody2D* body = _rbCar.get()) body->AddTorque(force);
}

void CarController::CancelAngularVelocity() {
  if (vengine::Rigidbody2D* body = _rbCar.get()) body->SetAngularVelocity(0.0f);
}

bool CarController::IsDriverDown() const { return _deadFromHeadHit && _deadFromHeadHit->IsDead; }
// An empty tank counts as dead, at exactly 0 too. Without _data only the driver's state decides.
bool CarController::IsDead() const { return IsDriverDown() || (_data && _data->_remainFuel <= 0.0f); }
bool CarController::IsOnGround() const { return _supportablePart && _supportablePart->IsOnGround(); }
bool CarController::AnyOnGround() const { return _supportablePart && _supportablePart->AnyOnGround(); }
// Rolling forward gives a negative joint speed, so −720 reads as 720.
float CarController::RPM() const { return _supportablePart ? std::fabs(_supportablePart->GetRPM()) : 0.0f; }
float CarController::MaxSpeed() const { return _data ? _data->_motorSpeed : 0.0f; }

}  // namespace Velmora
