#pragma once
// A picture that fits itself into a fixed box: it takes its picture's native size and scales
// uniformly (UIUtil::GetFixedScale) until it touches the box.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vengine {
class Image;
}

namespace Velmora {

class FixedScaleImage : public vengine::Component {
 public:
  bool isAutoStart = true;
  float fixedWidth = 100.0f;
  float fixedHeight = 100.0f;

  void AdjustScale();
  void SetFixedSize(vengine::Vector2 size);

 protected:
  void Awake() override;
  void Start() override;

 private:
  vengine::Image* img = nullptr;
};

}  // namespace Velmora
