/*
 * Runs one looping tween sequence on the ring, or on the component's own transform when no ring is
 * set. Play always stops the old sequence first, so two never drive the same scale.
 */
#include "game/ui/guide/GuideCircleAnimation.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TweenManager.h"
#include "engine/core/TweenSequence.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

void GuideCircleAnimation::Play(float scale) {
  Stop();
  vengine::Transform* t = _rtfCircleMask ? &_rtfCircleMask->transform() : &transform();
  vengine::CanvasGroup* cg = _cgCircle;
  // The grow tween reads its start from the transform, so the half size must be set beforehand.
  t->SetLocalScale({0.5f, 0.5f, 0.5f});
  if (cg) cg->alpha = 1.0f;
  auto& tweens = world().tweens();
  auto grow = tweens.To<float>([t] { return t->localScale().x; }, [t](float s) { t->SetLocalScale({s, s, 0.0f}); }, scale,
                               0.5f);
  _seq = tweens.CreateSequence();
  _seq->Append(grow);
  if (cg) {
    _seq->Append(tweens.To<float>([cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 0.0f, 0.5f));
  } else {
    // Without a canvas group there is nothing to fade, and the pause keeps the loop at one second.
    _seq->AppendInterval(0.5f);
  }
  _seq->SetLoops(-1).SetUpdate(true).SetLink(lifeLink());
}

void GuideCircleAnimation::Stop() {
  if (_seq && _seq->IsActive()) _seq->Kill();
  _seq.reset();
}

bool GuideCircleAnimation::IsPlaying() const { return _seq && _seq->IsPlaying(); }

void GuideCircleAnimation::OnDisable() { Stop(); }

}  // namespace Velmora
