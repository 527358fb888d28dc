/*
 * Keeps one endlessly looping sequence per component: the first enable builds it through Build,
 * disabling pauses it, and destroying kills it. YoyoSwing makes the two legs that a subclass can
 * return from Build.
 */
#include "game/ui/widgets/Yoyo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/framework/UIFormSupport.h"

namespace Velmora {

bool YoyoBase::isPlaying() const { return seq && seq->IsPlaying(); }

void YoyoBase::OnEnable() {
  // Resuming matters here: a rebuild would take the paused mid-swing position as the new home and
  // the object would drift.
  if (seq && seq->IsActive()) {
    seq->Play();
    return;
  }
  seq = Build();
  if (seq) seq->SetLoops(-1).SetLink(UIFormSupport::LinkOf(*this));
}

void YoyoBase::OnDisable() {
  if (seq) seq->Pause();
}

void YoyoBase::OnDestroy() {
  if (seq) seq->Kill();
  seq.reset();
}

std::shared_ptr<vengine::Sequence> YoyoSwing(vengine::World& world, vengine::RectTransform* rt, bool horizontal,
                                         float away, float outTime, float backTime) {
  auto& tweens = world.tweens();
  const vengine::Vector2 p = rt->anchoredPosition;
  auto get = [rt, horizontal] { return horizontal ? rt->anchoredPosition.x : rt->anchoredPosition.y; };
  auto set = [rt, horizontal](const float& v) { (horizontal ? rt->anchoredPosition.x : rt->anchoredPosition.y) = v; };
  // Read once before the motion starts, so the second leg ends where the first began and the loop
  // has no jump.
  const float home = horizontal ? p.x : p.y;
  auto seq = tweens.CreateSequence();
  seq->Append(tweens.To<float>(get, set, away, outTime)).Append(tweens.To<float>(get, set, home, backTime));
  return seq;
}

}  // namespace Velmora
