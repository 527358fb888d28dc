/*
 * Builds the swing around the object's anchored x at the time of the call, or returns null without
 * a RectTransform.
 */
#include "game/ui/widgets/LeftRightYoyo.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

std::shared_ptr<vengine::Sequence> LeftRightYoyo::Build() {
  auto* rt = GetComponent<vengine::RectTransform>();
  if (!rt) return nullptr;
  const float x = rt->anchoredPosition.x;
  // With x 100 and offset 20 the first target is 80, or 120 when isLeftYoyoFirst is off.
  return YoyoSwing(world(), rt, true, isLeftYoyoFirst ? x - offset : x + offset, leftTime, rightTime);
}

}  // namespace Velmora
