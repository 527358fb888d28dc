#pragma once
// The pulsing ring put over a control to point at it: it grows from half size to the given
// scale in 0.5 s, then fades out in 0.5 s, again and again, on real time (it pulses while the
// game is frozen). Disabling the object stops it; only Play starts it again.

#include <memory>

#include "engine/core/Component.h"

namespace velmora {
class CanvasGroup;
class RectTransform;
class Sequence;
}  // namespace velmora

namespace Velmora {

class GuideCircleAnimation : public velmora::Component {
 public:
  velmora::RectTransform* _rtfCircleMask = nullptr;
  velmora::CanvasGroup* _cgCircle = nullptr;

  void Play(float scale);
  void Stop();
  bool IsPlaying() const;

 protected:
  void OnDisable() override;

 private:
  std::shared_ptr<velmora::Sequence> _seq;
};

}  // namespace Velmora
