#pragma once
// A visible strut between the chassis and one wheel: a coil over a damper, mounted on the
// chassis above and inside the wheel's rest position and reaching to the wheel's hub. Late in every frame
// it stretches and turns to where the wheel joint lets the wheel be, so the coil compresses on a
// landing and stretches over a crest. The picture is baked once and only scaled per frame.
// When the wheel is gone (its joint broke), the strut hides.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class SceneObject;
class SpriteRenderer;
class WheelJoint2D;
}  // namespace vengine

namespace Velmora {

class SuspensionStrut : public vengine::Component {
 public:
  /// Adds the strut for `joint`'s wheel as a child of `chassis`. `rest` is the wheel's position
  /// in the chassis' unscaled frame, `radius` its radius there; the mount lies above the tyre.
  static SuspensionStrut* Create(vengine::SceneObject& chassis, vengine::WheelJoint2D& joint, vengine::SceneObject& wheel,
                                 vengine::Vector2 rest, float radius, const std::string& style);

  vengine::Vector2 Mount() const { return _mount; }
  /// Mount to hub, in the chassis' unscaled frame (0 while hidden).
  float Length() const;

 protected:
  void LateUpdate() override;

 private:
  vengine::Ref<vengine::WheelJoint2D> _joint;
  vengine::Ref<vengine::SceneObject> _wheel;
  vengine::SpriteRenderer* _renderer = nullptr;
  vengine::Vector2 _mount;
  float _width = 0.2f;
};

}  // namespace Velmora
