#include "game/ui/widgets/FixedScaleImage.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/widgets/UIUtil.h"

namespace Velmora {

void FixedScaleImage::Awake() { img = GetComponent<velmora::Image>(); }

void FixedScaleImage::Start() {
  if (isAutoStart) AdjustScale();
}

void FixedScaleImage::AdjustScale() {
  velmora::Renderer* renderer = UIExtension::Renderer();
  if (!img || !renderer || img->sprite.empty()) return;
  const velmora::Sprite* sprite = renderer->sprites().Get(img->sprite);
  if (!sprite) return;
  img->SetNativeSize(*renderer);
  transform().SetLocalScale(UIUtil::GetFixedScale(sprite->width(), sprite->height(), fixedWidth, fixedHeight));
}

void FixedScaleImage::SetFixedSize(velmora::Vector2 size) {
  fixedWidth = size.x;
  fixedHeight = size.y;
  AdjustScale();
}

}  // namespace Velmora
