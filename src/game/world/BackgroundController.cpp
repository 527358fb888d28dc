/*
 * Keeps scenery in step with the camera and spins decorative objects. Init chooses the map's sky,
 * which then sticks to the camera and is resized to its view. Parallax layers move by a share of
 * the camera's position and jump by whole sprite widths.
 */
#include "game/world/BackgroundController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace Velmora {

void BackgroundController::Init(int mapId) {
  // An id outside the list leaves the current picture in place.
  if (_sky && mapId >= 0 && mapId < static_cast<int>(_skySprites.size())) {
    _sky->sprite = _skySprites[static_cast<std::size_t>(mapId)];
  }
  // The scene builds the layers of the map it was built for: every map shows its own scenery.
  if (_parallaxBackground) _parallaxBackground->SetActive(mapId >= 1);
}

void BackgroundController::LateUpdate() {
  if (!_sky || !_camera) return;
  const vengine::Vector3 c = _camera->position();
  _sky->transform().SetLocalPosition({c.x, c.y, _sky->transform().localPosition().z});
  // The picture always spans the view, whatever its zoom and aspect.
  if (const auto* lens = _camera->sceneObject().GetComponent<vengine::Camera>()) {
    // Two percent taller than the view: a half height of 4.5 gives 9.18. The width never drops
    // below 16:9, here 16.32.
    const float h = lens->orthographicSize * 2.0f * 1.02f;
    _sky->size = {h * std::max(lens->aspect(), 16.0f / 9.0f), h};
  }
}

void ParallaxEffect::Start() { _startPosition = transform().position(); }

void ParallaxEffect::LateUpdate() {
  if (!_cameraTransform) return;
  const vengine::Vector3 c = _cameraTransform->position();
  transform().SetPosition({c.x * _parallaxSpeedX + _startPosition.x, c.y * _parallaxSpeedY + _startPosition.y,
                           transform().position().z});
  // How far the camera has moved relative to the layer. With speed 0.5, width 20 and start 0,
  // camera x 41 gives 20.5, so the start becomes 20 and the next frame draws the layer at 40.5
  // instead of 20.5.
  const float d = c.x * (1.0f - _parallaxSpeedX);
  if (d > _startPosition.x + _spriteSizeX) {
    _startPosition.x += _spriteSizeX;
  } else if (d < _startPosition.x - _spriteSizeX) {
    _startPosition.x -= _spriteSizeX;
  }
}

void AutoRotation::Update() {
  if (_rotateTime <= 0.0f) return;
  float r = transform().localRotation() - 360.0f * vengine::Time::deltaTime() / _rotateTime;
  if (r <= -360.0f) r += 360.0f;
  transform().SetLocalRotation(r);
}

}  // namespace Velmora
