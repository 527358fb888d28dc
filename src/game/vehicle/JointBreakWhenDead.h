#pragma once
// A joint that lets go of what it holds once the driver of the vehicle above it is down.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vengine {
class Joint2D;
}

namespace Velmora {

class JointBreakWhenDead : public vengine::Component {
 protected:
  void Update() override;

 private:
  vengine::Ref<vengine::Joint2D> _joint;
  bool _looked = false;
};

}  // namespace Velmora
