#include "game/ui/widgets/UIMaterial.h"

#include "engine/ui/Image.h"

namespace Velmora {

UIMaterial GetMaterial(const velmora::Graphic* graphic) {
  const auto* image = dynamic_cast<const velmora::Image*>(graphic);
  return image && image->grey ? UIMaterial::Grey : UIMaterial::Default;
}

void SetMaterial(velmora::Graphic* graphic, UIMaterial material) {
  if (auto* image = dynamic_cast<velmora::Image*>(graphic)) image->grey = material == UIMaterial::Grey;
}

}  // namespace Velmora
