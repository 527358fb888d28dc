#pragma once
// A piece that, once its joint broke, keeps colliding for `_disappearTime` seconds of physics
// steps, then drops its collider and goes 10 seconds later.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vengine {
class Collider2D;
}

namespace Velmora {

class DestoryInTimeWhenJointBreak : public vengine::Component {
 public:
  static constexpr float DestroyDelay = 10.0f;
  float _disappearTime = 1.0f;

  void OnJointBreak2D(vengine::Joint2D& joint) override;
  bool IsBroken() const { return _broken; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  vengine::Ref<vengine::Collider2D> _collider;
  bool _broken = false;
  float _destroyIn = -1.0f;
};

}  // namespace Velmora
