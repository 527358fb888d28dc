#pragma once
// The pulsing ring put over a control to point at it: it grows from half size to the given
// scale in 0.5 s, then fades out in 0.5 s, again and again, on real time (it pulses while the
// game is frozen). Disabling the object stops it; only Play starts it again.

#include <memory>

#include "engine/core/Component.h"

namespace vengine {
class CanvasGroup;
class RectTransform;
class Sequence;
}  // namespace vengine

namespace Velmora {

class GuideCircleAnimation : public vengine::Component {
 public:
  vengine::RectTransform* _rtfCircleMask = nullptr;
  vengine::CanvasGroup* _cgCircle = nullptr;

  void Play(float scale);
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDisable() override;

 private:
  std::shared_ptr<vengine::Sequence> _seq;
};

}  // namespace Velmora
