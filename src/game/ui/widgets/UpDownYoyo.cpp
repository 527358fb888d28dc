/*
 * Supplies the base class with a vertical swing starting from the current height; without a
 * RectTransform there is no motion.
 */
#include "game/ui/widgets/UpDownYoyo.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

std::shared_ptr<vengine::Sequence> UpDownYoyo::Build() {
  auto* rt = GetComponent<vengine::RectTransform>();
  if (!rt) return nullptr;
  return YoyoSwing(world(), rt, false, rt->anchoredPosition.y + offset, upTime, downTime);
}

}  // namespace Velmora
