#pragma once
// The follow camera rig: keeps its target at `ScreenX` (fraction of the screen width from the
// left) horizontally and at `ScreenY` (fraction of the height from the bottom) vertically,
// follows it vertically with `YDamping` seconds of lag, and carries the
// lens size of the camera on the same object. Runs late in the frame, after everything moved.
// However far the lag lets it fall behind, the target stays at least `MinScreenY` (fraction of
// the screen height from the bottom) up the screen: the in-game pedals cover the band below.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class Camera;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class FollowCamera : public vengine::Component {
 public:
  float ScreenX = 0.2f;
  float YDamping = 0.0f;
  float ScreenY = 0.5f;
  float MinScreenY = 0.0f;

  void SetTarget(vengine::SceneObject* target) { _target = target; }
  vengine::SceneObject* Target() const { return _target.get(); }
  vengine::Camera* Lens() const { return _camera; }
  float OrthographicSize() const;
  void SetOrthographicSize(float size);
  /// Moves onto the target at once (no damping).
  void Snap();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  vengine::Vector2 Aim() const;
  vengine::Ref<vengine::SceneObject> _target;
  vengine::Camera* _camera = nullptr;
};

}  // namespace Velmora
