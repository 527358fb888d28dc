/*
 * Steers a FollowCamera rig and two further cameras through the pointers given to SetRig. The
 * setters change the rig's lens size, screen position and damping, and return without effect while
 * no rig is set. ResetState puts back the values captured from the first rig and the position
 * remembered at start-up. LateUpdate makes the background camera share the rig's x.
 */
#include "game/world/CameraController.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/world/FollowCamera.h"

namespace Velmora {

void CameraController::Awake() { _pos = transform().position(); }

void CameraController::SetRig(FollowCamera* rig, vengine::Transform* pictureCamera, vengine::Transform* backgroundCamera) {
  _mainCamera = rig;
  _pictureCamera = pictureCamera;
  _backgroundCamera = backgroundCamera;
  // Captured only once: a later SetRig could otherwise store values already changed by the run as
  // the ones to restore.
  if (rig && !_captured) {
    _sourceYDamping = rig->YDamping;
    _sourceScreenX = rig->ScreenX;
    _captured = true;
  }
}

// Read again here, so a move made between Awake and Start counts as the reset position.
void CameraController::Start() { _pos = transform().position(); }

void CameraController::SetFollower(vengine::SceneObject* target) {
  if (!_mainCamera) return;
  _mainCamera->SetTarget(target);
  _mainCamera->Snap();
}

void CameraController::SetPosition(vengine::Vector3 position) {
  if (_mainCamera) _mainCamera->transform().SetPosition(position);
}

void CameraController::SetOrthographicSize(float size) {
  if (_mainCamera) _mainCamera->SetOrthographicSize(size);
}

float CameraController::EaseSize(float size, float target, float deltaTime) {
  const float omega = 2.0f / 0.2f;
  const float x = omega * deltaTime;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  return target + (size - target) * (1.0f + x) * e;
}

void CameraController::SetOrthographicSize(float speed, float height, float) {
  if (!_mainCamera) return;
  // With the defaults, speed 5 at height 5 gives 4 + 0.5 + 2 · 0.15 = 4.8; the cap is 5.
  const float target = std::min(_minOrthographicSize + _orthographicSizeSpeedFactor * speed +
                                    std::max(0.0f, height - _heightThreshold) * _heightCoef,
                                _maxOrthographicSize);
  _mainCamera->SetOrthographicSize(EaseSize(_mainCamera->OrthographicSize(), target, vengine::Time::deltaTime()));
}

void CameraController::SetScreenOffset(bool isForward, float speed) {
  if (!_mainCamera) return;
  const float aim = isForward ? _rightScreenOffset : _leftScreenOffset;
  const float t = vengine::Mathf::Clamp01(speed / _screenOffsetFactor);
  // Starts from the current ScreenX, so repeated calls creep towards aim. The clamp needs the
  // right offset to be no greater than the left one.
  _mainCamera->ScreenX = std::clamp(vengine::Mathf::LerpUnclamped(_mainCamera->ScreenX, aim, t), _rightScreenOffset,
                                    _leftScreenOffset);
}

void CameraController::SetYDamping() {
  StartRoutine([](CameraController& self) -> vengine::Routine {
    co_await vengine::WaitEndOfFrame();
    if (self._mainCamera) self._mainCamera->YDamping = self._yDamping;
  }(*this));
}

void CameraController::ScaleOrthographicSize(float scale) {
  if (!_mainCamera || scale == 0.0f) return;
  // Two running zooms would both write the lens size.
  if (_scaleTweener) _scaleTweener->Kill();
  FollowCamera* rig = _mainCamera;
  _scaleTweener = world().tweens().To<float>([rig] { return rig->OrthographicSize(); },
                                             [rig](float s) { rig->SetOrthographicSize(s); },
                                             rig->OrthographicSize() / scale, 4.0f);
  // The tween's functions hold a raw rig pointer, so its life is tied to the rig's.
  _scaleTweener->SetLink(rig->lifeLink());
}

void CameraController::TakePicture() {
  if (!_mainCamera || !_pictureCamera) return;
  vengine::SceneObject* target = _mainCamera->Target();
  if (!target) return;
  const vengine::Vector3 t = target->transform().position();
  _pictureCamera->SetPosition({t.x, t.y, _pictureCamera->position().z});
}

void CameraController::ResetState() {
  // Killed before the size is restored below, or the zoom would overwrite it.
  if (_scaleTweener) _scaleTweener->Kill();
  _scaleTweener.reset();
  if (_mainCamera) {
    _mainCamera->SetTarget(nullptr);
    _mainCamera->ScreenX = _sourceScreenX;
    _mainCamera->YDamping = _sourceYDamping;
    _mainCamera->SetOrthographicSize(_minOrthographicSize);
    _mainCamera->transform().SetPosition(_pos);
  }
  transform().SetPosition(_pos);
}

void CameraController::LateUpdate() {
  if (_backgroundCamera && _mainCamera) {
    vengine::Vector3 p = _backgroundCamera->position();
    p.x = _mainCamera->transform().position().x;
    _backgroundCamera->SetPosition(p);
  }
}

}  // namespace Velmora
