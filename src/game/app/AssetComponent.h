#pragma once
// Holds nothing yet: its initialisation has no work to do.

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class AssetComponent : public vengine::FrameworkComponent {
 public:
  void Init() {}
};

}  // namespace Velmora
