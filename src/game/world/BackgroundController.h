#pragma once
// The sky behind the road (one picture per map, with that map's far scenery painted in) that
// follows the camera, and the parallax layer group, shown on the first map.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vengine {
class SpriteRenderer;
class SceneObject;
class Transform;
}  // namespace vengine

namespace Velmora {

class BackgroundController : public vengine::Component {
 public:
  vengine::SpriteRenderer* _sky = nullptr;
  /// Sky picture names indexed by map id (entry 0 is never shown).
  std::vector<std::string> _skySprites;
  vengine::SceneObject* _parallaxBackground = nullptr;
  vengine::Transform* _camera = nullptr;

  void Init(int mapId);

 protected:
  void LateUpdate() override;
};

/// One scrolling layer: follows a fraction of the camera's movement and repeats endlessly.
class ParallaxEffect : public vengine::Component {
 public:
  float _parallaxSpeedX = 0.5f;
  float _parallaxSpeedY = 0.0f;
  vengine::Transform* _cameraTransform = nullptr;
  float _spriteSizeX = 20.0f;

  float StartX() const { return _startPosition.x; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  vengine::Vector3 _startPosition;
};

/// Turns its object clockwise once every `_rotateTime` seconds while enabled.
class AutoRotation : public vengine::Component {
 public:
  float _rotateTime = 20.0f;

 protected:
  void Update() override;
};

}  // namespace Velmora
