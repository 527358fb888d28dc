/*
 * Keeps the material as the image's grey flag; a null or non-Image graphic reads as Default and is
 * left unchanged by SetMaterial.
 */
#include "game/ui/widgets/UIMaterial.h"

#include "engine/ui/Image.h"

namespace Velmora {

UIMaterial GetMaterial(const vengine::Graphic* graphic) {
  const auto* image = dynamic_cast<const vengine::Image*>(graphic);
  return image && image->grey ? UIMaterial::Grey : UIMaterial::Default;
}

void SetMaterial(vengine::Graphic* graphic, UIMaterial material) {
  if (auto* image = dynamic_cast<vengine::Image*>(graphic)) image->grey = material == UIMaterial::Grey;
}

}  // namespace Velmora
