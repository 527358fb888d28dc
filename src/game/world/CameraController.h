#pragma once
// Drives the follow camera for the run: size by speed and height, the screen offset, the
// vertical damping once driving, the crash zoom, the settlement picture camera.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tween.h"

namespace vengine {
class SceneObject;
class Transform;
}  // namespace vengine

namespace Velmora {

class FollowCamera;

class CameraController : public vengine::Component {
 public:
  float _minOrthographicSize = 4.0f;
  float _maxOrthographicSize = 5.0f;
  float _orthographicSizeSpeedFactor = 0.1f;
  float _leftScreenOffset = 0.25f;
  float _rightScreenOffset = 0.15f;
  float _screenOffsetFactor = 100.0f;
  float _yDamping = 2.0f;
  float _heightThreshold = 3.0f;
  float _heightCoef = 0.15f;

  void SetRig(FollowCamera* rig, vengine::Transform* pictureCamera, vengine::Transform* backgroundCamera);
  FollowCamera* Rig() const { return _mainCamera; }

  void SetFollower(vengine::SceneObject* target);
  void SetPosition(vengine::Vector3 position);
  void SetOrthographicSize(float size);
  /// Eases the lens size towards the speed- and height-dependent target.
  void SetOrthographicSize(float speed, float height, float maxSpeed);
  void SetScreenOffset(bool isForward, float speed);
  /// Switches on the driving damping at the end of this frame.
  void SetYDamping();
  /// Crash zoom: the size shrinks to size / scale over 4 s.
  void ScaleOrthographicSize(float scale);
  void TakePicture();
  void ResetState();

  /// One easing step of the lens size (the smoothing the per-frame call applies).
  static float EaseSize(float size, float target, float deltaTime);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  FollowCamera* _mainCamera = nullptr;
  vengine::Transform* _pictureCamera = nullptr;
  vengine::Transform* _backgroundCamera = nullptr;
  std::shared_ptr<vengine::Tween> _scaleTweener;
  vengine::Vector3 _pos;
  float _sourceYDamping = 0.0f;
  float _sourceScreenX = 0.2f;
  bool _captured = false;
};

}  // namespace Velmora
