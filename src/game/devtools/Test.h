#pragma once
// Developer test-scene script: spins its body with a constant torque so the air-control feel
// can be tried by hand. Releasing K reverses the spin (angular velocity × −2) and the torque,
// and skips the torque for the next physics step.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vengine {
class Rigidbody2D;
}

namespace Velmora {

class Test : public vengine::Component {
 public:
  float torque = 10.0f;

  /// What releasing K does (tests call it directly).
  void OnKeyReleased();
  /// Ends once the spin turns the way the torque pushes (angular velocity × torque > 0).
  /// Nothing starts it; a developer can from the scene.
  vengine::Routine WaitForSpinAlongTorque();
  bool skipsNextStep() const { return _skipStep; }

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  vengine::Ref<vengine::Rigidbody2D> _body;
  bool _skipStep = false;
};

}  // namespace Velmora
