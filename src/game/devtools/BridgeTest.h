#pragma once
// Developer test-scene variant of the plank bridge: builds `blockCount` hinged planks from its
// own position when the scene starts, pinned to the world at both ends, so plank spacing,
// anchors and masses can be tried without a map.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class Rigidbody2D;
}

namespace Velmora {

class BridgeTest : public vengine::Component {
 public:
  int blockCount = 8;
  float headBlockAnchorCoef = 0.43f;
  float tailBlockAnchorCoef = 0.6f;
  float bridgeMass = 2.0f;
  vengine::Vector3 direction{1, 0, 0};
  /// Drawn width of the plank picture; the spacing is this − 0.02.
  float pictureWidth = 1.5f;
  float pictureHeight = 0.25f;

  float BlockWidth() const { return pictureWidth - 0.02f; }
  const std::vector<vengine::Ref<vengine::Rigidbody2D>>& blocks() const { return _blocks; }

 protected:
  void Start() override;

 private:
  std::vector<vengine::Ref<vengine::Rigidbody2D>> _blocks;
};

}  // namespace Velmora
