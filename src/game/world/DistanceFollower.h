#pragma once
// Trails a target at most `_distance` behind it horizontally (and is pulled back behind it if it
// ever gets further ahead than that).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace velmora {
class Transform;
class SceneObject;
}  // namespace velmora

namespace Velmora {

class DistanceFollower : public velmora::Component {
 public:
  float _distance = 10.0f;

  void SetFollower(velmora::SceneObject* follower);
  void ResetState();
  /// Pulls the object along once (LateUpdate does it every frame).
  void Follow();

 protected:
  void Awake() override;
  void LateUpdate() override { Follow(); }

 private:
  velmora::Ref<velmora::SceneObject> _follower;
  velmora::Vector3 _originalPos;
};

}  // namespace Velmora
