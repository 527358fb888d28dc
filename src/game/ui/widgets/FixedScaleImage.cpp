/*
 * Gives the image its sprite's native size and then one scale worked out from the sprite's
 * dimensions and the box. Start does this unless isAutoStart is off, and SetFixedSize does it
 * again for a new box.
 */
#include "game/ui/widgets/FixedScaleImage.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/widgets/UIUtil.h"

namespace Velmora {

void FixedScaleImage::Awake() { img = GetComponent<vengine::Image>(); }

void FixedScaleImage::Start() {
  if (isAutoStart) AdjustScale();
}

void FixedScaleImage::AdjustScale() {
  vengine::Renderer* renderer = UIExtension::Renderer();
  // Without an image, a renderer or a sprite, size and scale stay as they are.
  if (!img || !renderer || img->sprite.empty()) return;
  const vengine::Sprite* sprite = renderer->sprites().Get(img->sprite);
  if (!sprite) return;
  img->SetNativeSize(*renderer);
  transform().SetLocalScale(UIUtil::GetFixedScale(sprite->width(), sprite->height(), fixedWidth, fixedHeight));
}

void FixedScaleImage::SetFixedSize(vengine::Vector2 size) {
  fixedWidth = size.x;
  fixedHeight = size.y;
  AdjustScale();
}

}  // namespace Velmora
