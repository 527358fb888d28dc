/*
 * Builds short tweens on an object's scale, its vertical position or a canvas group's alpha, and
 * runs a call-back when they end. A null target ends the call at once, without a call-back. The
 * two rebounds finish in GatedCallback, which asks a SafeButton on the object first; the other
 * effects go straight to Finish, which skips an empty function.
 */
#include "game/ui/widgets/Effect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/framework/UIFormSupport.h"
#include "game/ui/widgets/SafeButton.h"

namespace Velmora {

using vengine::Vector3;

namespace {

// Getter and setter keep a raw pointer, so a tween must not run on after its object is gone; hence
// the link that every effect sets.
auto ScaleGetter(vengine::SceneObject* o) {
  return [o] { return o->transform().localScale(); };
}
auto ScaleSetter(vengine::SceneObject* o) {
  return [o](const Vector3& s) { o->transform().SetLocalScale(s); };
}

// UI objects move by their anchored position, other objects by their local position.
float LocalY(vengine::SceneObject* o) {
  if (auto* rt = o->GetComponent<vengine::RectTransform>()) return rt->anchoredPosition.y;
  return o->transform().localPosition().y;
}
void SetLocalY(vengine::SceneObject* o, float y) {
  if (auto* rt = o->GetComponent<vengine::RectTransform>()) {
    rt->anchoredPosition.y = y;
    return;
  }
  Vector3 p = o->transform().localPosition();
  p.y = y;
  o->transform().SetLocalPosition(p);
}

void Finish(const std::function<void()>& callback) {
  if (callback) callback();
}

}  // namespace

// Without a SafeButton the call-back simply runs. With one it runs only if canTouch agrees, and
// touch comes before it, so that another press raised inside the call-back already finds this one
// recorded.
void Effect::GatedCallback(vengine::SceneObject* target, const std::function<void()>& callback) {
  if (auto* guard = target->GetComponent<SafeButton>()) {
    if (!guard->canTouch()) return;
    guard->touch();
  }
  Finish(callback);
}

void Effect::rebound(vengine::SceneObject* target, std::function<void()> callback) {
  if (!target) return;
  auto& tweens = target->world().tweens();
  const Vector3 scale = target->transform().localScale();
  auto seq = tweens.CreateSequence();
  // The squeeze is relative to the current scale, but the way back ends at one whatever the scale
  // was: an object at 2 goes to 1.9 and then to 1.
  seq->Append(tweens.To<Vector3>(ScaleGetter(target), ScaleSetter(target), {scale.x * 0.95f, scale.y * 0.95f, scale.z}, 0.1f))
      .Append(tweens.To<Vector3>(ScaleGetter(target), ScaleSetter(target), Vector3::One(), 0.1f))
      .AppendCallback([target, callback] { GatedCallback(target, callback); });
  seq->SetUpdate(true).SetLink(UIFormSupport::LinkOf(*target));
}

void Effect::ReboundImmediate(vengine::SceneObject* target, std::function<void()> callback) {
  if (!target) return;
  target->world()
      .tweens()
      .Punch<Vector3>(ScaleGetter(target), ScaleSetter(target), {-0.1f, -0.1f, -0.1f}, 0.2f, 1, 0.0f)
      ->SetLink(UIFormSupport::LinkOf(*target))
      .OnComplete([target, callback] { GatedCallback(target, callback); });
}

void Effect::PlayScaleAnimOut(vengine::SceneObject* target, std::function<void()> callback) {
  if (!target) return;
  // Set before the tween exists, so the object is never shown at full size first and the getter
  // starts from the small scale. Both tuning values are shared statics read at the call, so a
  // change affects later effects on all objects.
  target->transform().SetLocalScale({startScaleMutiply, startScaleMutiply, 1.0f});
  target->world()
      .tweens()
      .To<Vector3>(ScaleGetter(target), ScaleSetter(target), Vector3::One(), ationDutation)
      ->SetEase(vengine::Ease::OutBack)
      .SetUpdate(true)
      .SetLink(UIFormSupport::LinkOf(*target))
      .OnComplete([callback] { Finish(callback); });
}

// Starts from whatever scale the object has and leaves it active at scale zero. PlayScaleAnimOut
// sets its own start scale, so it can bring the object back afterwards.
void Effect::PlayScaleAnimIn(vengine::SceneObject* target, std::function<void()> callback) {
  if (!target) return;
  target->world()
      .tweens()
      .To<Vector3>(ScaleGetter(target), ScaleSetter(target), Vector3::Zero(), ationDutation)
      ->SetEase(vengine::Ease::InBack)
      .SetUpdate(true)
      .SetLink(UIFormSupport::LinkOf(*target))
      .OnComplete([callback] { Finish(callback); });
}

void Effect::PlayDownAnim(vengine::SceneObject* target, std::function<void()> callback, float deltaY) {
  if (!target) return;
  // Read before the jump because it is where the tween ends: at y 0 with deltaY 800 the object is
  // put at 800 and returns to 0. Call it with the object at rest, as a position read in mid-move
  // would become the new end.
  const float original = LocalY(target);
  SetLocalY(target, deltaY);
  target->world()
      .tweens()
      .To<float>([target] { return LocalY(target); }, [target](const float& y) { SetLocalY(target, y); }, original, 0.4f)
      ->SetEase(vengine::Ease::OutBack)
      .SetUpdate(true)
      .SetLink(UIFormSupport::LinkOf(*target))
      .OnComplete([callback] { Finish(callback); });
}

// deltaY is a position, not a distance: from y 100 with deltaY 800 the object ends at 800, not
// 900. It stays there afterwards.
void Effect::PlayUpAnim(vengine::SceneObject* target, std::function<void()> callback, float deltaY) {
  if (!target) return;
  target->world()
      .tweens()
      .To<float>([target] { return LocalY(target); }, [target](const float& y) { SetLocalY(target, y); }, deltaY, 0.5f)
      ->SetEase(vengine::Ease::InBack)
      .SetUpdate(true)
      .SetLink(UIFormSupport::LinkOf(*target))
      .OnComplete([callback] { Finish(callback); });
}

void Effect::PlayFade(vengine::CanvasGroup* canvasGroup, float startNum, float endNum, float time,
                      std::function<void()> callback) {
  if (!canvasGroup) return;
  canvasGroup->alpha = startNum;
  auto& tweens = canvasGroup->world().tweens();
  // Ends a fade still running on this group, found by the id set below, so that two tweens do not
  // write the same alpha.
  tweens.KillById(canvasGroup);
  tweens.To<float>([canvasGroup] { return canvasGroup->alpha; }, [canvasGroup](const float& a) { canvasGroup->alpha = a; },
                   endNum, time)
      ->SetUpdate(true)
      .SetId(canvasGroup)
      .SetLink(UIFormSupport::LinkOf(*canvasGroup))
      .OnComplete([callback] { Finish(callback); });
}

}  // namespace Velmora
