#pragma once
// Idle bobbing of a UI object (LeftRightYoyo, UpDownYoyo): a motion of `offset` units away
// from where it stands when first enabled and back, for ever on game time. Disabling pauses
// the motion, enabling resumes it; destroying stops it.

#include <memory>

#include "engine/core/Component.h"

namespace vengine {
class Sequence;
class World;
class RectTransform;
}  // namespace vengine

namespace Velmora {

class YoyoBase : public vengine::Component {
 public:
  float offset = 30.0f;
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  /// Builds the motion from the current anchored position; null when the object has no rect.
  virtual std::shared_ptr<vengine::Sequence> Build() = 0;

 private:
  std::shared_ptr<vengine::Sequence> seq;
};

/// A swing along one axis of the anchored position: to `away` in outTime, back in backTime.
std::shared_ptr<vengine::Sequence> YoyoSwing(vengine::World& world, vengine::RectTransform* rect, bool horizontal,
                                             float away, float outTime, float backTime);

}  // namespace Velmora
