/*
 * Formats the test car's state into one reused string and hands it to a callback. Time advances in
 * Update and the text is built in LateUpdate, so it includes the current frame.
 */
#include "game/vehicle/VehicleState.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/data/MapUtil.h"
#include "game/vehicle/CarController.h"

namespace Velmora {

void VehicleState::Update() { GameTime += vengine::Time::deltaTime(); }

void VehicleState::LateUpdate() { Rebuild(); }

void VehicleState::Rebuild() {
  CarController* car = _carController.get();
  // Without a controller the old text stays and the callback is not called.
  if (!car) return;
  const float speed = car->Body() ? car->Body()->velocity().Length() : 0.0f;
  const float x = car->transform().position().x;
  _vehicleState.clear();
  fmt::format_to(std::back_inserter(_vehicleState), "时间：{:.3f}s\nRPM: {}\n最大转速：{}\n速度：{:.2f}\n距离：{}m", GameTime,
                 car->RPM(), std::fabs(car->MaxSpeed()), speed, MapUtil::GetDistance((x - _startPoint.x) * DistanceMultiplier));
  if (_vehicleStateText) _vehicleStateText(_vehicleState);
}

}  // namespace Velmora
