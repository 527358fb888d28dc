#pragma once
// A picture that fits itself into a fixed box: it takes its picture's native size and scales
// uniformly (UIUtil::GetFixedScale) until it touches the box.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {
class Image;
}

namespace Velmora {

class FixedScaleImage : public velmora::Component {
 public:
  bool isAutoStart = true;
  float fixedWidth = 100.0f;
  float fixedHeight = 100.0f;

  void AdjustScale();
  void SetFixedSize(velmora::Vector2 size);

 protected:
  void Awake() override;
  void Start() override;

 private:
  velmora::Image* img = nullptr;
};

}  // namespace Velmora
