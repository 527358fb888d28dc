#include "game/ui/widgets/UpDownYoyo.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Velmora {

std::shared_ptr<velmora::Sequence> UpDownYoyo::Build() {
  auto* rt = GetComponent<velmora::RectTransform>();
  if (!rt) return nullptr;
  return YoyoSwing(world(), rt, false, rt->anchoredPosition.y + offset, upTime, downTime);
}

}  // namespace Velmora
