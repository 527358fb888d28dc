#pragma once
// The test rig's read-out: time since enabled, wheel speed, motor speed, body speed and the
// displayed distance from `_startPoint`, rebuilt late in every frame:
//
//   时间：12.340s
//   RPM: 1187.2
//   最大转速：1200
//   速度：9.87
//   距离：143m

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Velmora {

class CarController;

class VehicleState : public vengine::Component {
 public:
  static constexpr float DistanceMultiplier = 1.31f;

  vengine::Ref<CarController> _carController;
  vengine::Vector2 _startPoint{-9.0f, -1.8f};
  /// Where the text goes each frame (a UI text's setter, a console line ...).
  std::function<void(const std::string&)> _vehicleStateText;
  /// Seconds since the read-out was enabled.
  float GameTime = 0.0f;

  const std::string& Text() const { return _vehicleState; }
  /// Rebuilds the text from the controller now.
  void Rebuild();

 protected:
  void OnEnable() override { GameTime = 0.0f; }
  void Update() override;
  void LateUpdate() override;

 private:
  std::string _vehicleState;
};

}  // namespace Velmora
