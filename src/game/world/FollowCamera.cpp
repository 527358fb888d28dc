#include "game/world/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace Velmora {

void FollowCamera::Awake() {
  _camera = GetComponent<vengine::Camera>();
  if (!_camera) _camera = sceneObject().AddComponent<vengine::Camera>();
}

float FollowCamera::OrthographicSize() const { return _camera ? _camera->orthographicSize : 5.0f; }

void FollowCamera::SetOrthographicSize(float size) {
  if (_camera) _camera->orthographicSize = size;
}

vengine::Vector2 FollowCamera::Aim() const {
  const vengine::Vector2 t = _target->transform().position().XY();
  const float halfWidth = OrthographicSize() * (_camera ? _camera->aspect() : 16.0f / 9.0f);
  // The target sits at ScreenX of the width: the centre is (0.5 − ScreenX) of the width right of it.
  // ... and at ScreenY of the height: the centre is (ScreenY − 0.5) of the height below it.
  return {t.x + (0.5f - ScreenX) * 2.0f * halfWidth, t.y - (ScreenY - 0.5f) * 2.0f * OrthographicSize()};
}

void FollowCamera::Snap() {
  if (!_target) return;
  const vengine::Vector2 aim = Aim();
  transform().SetPosition({aim.x, aim.y, transform().position().z});
}

void FollowCamera::LateUpdate() {
  if (!_target) return;
  const vengine::Vector2 aim = Aim();
  vengine::Vector3 p = transform().position();
  const float dt = vengine::Time::deltaTime();
  if (YDamping > 0.0f && dt > 0.0f) {
    // Exponential lag: 99 % of the way in YDamping seconds.
    p.y += (aim.y - p.y) * (1.0f - std::exp(-4.6f * dt / YDamping));
  } else {
    p.y = aim.y;
  }
  // The lag never lets the target sink below MinScreenY of the view.
  const float targetY = _target->transform().position().y;
  p.y = std::min(p.y, targetY + OrthographicSize() * (1.0f - 2.0f * MinScreenY));
  p.x = aim.x;
  transform().SetPosition(p);
}

}  // namespace Velmora
