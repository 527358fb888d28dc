#pragma once
// Trails a target at most `_distance` behind it horizontally (and is pulled back behind it if it
// ever gets further ahead than that).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class Transform;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class DistanceFollower : public vengine::Component {
 public:
  float _distance = 10.0f;

  void SetFollower(vengine::SceneObject* follower);
  void ResetState();
  /// Pulls the object along once (LateUpdate does it every frame).
  void Follow();

 protected:
  void Awake() override;
  void LateUpdate() override { Follow(); }

 private:
  vengine::Ref<vengine::SceneObject> _follower;
  vengine::Vector3 _originalPos;
};

}  // namespace Velmora
