#pragma once
// A touch guard: once touched, the object cannot be touched again for 0.5 s of real time.
// Effect's rebound callbacks consult it, so a bouncing button fires at most once per 0.5 s.

#include "engine/core/Component.h"

namespace Velmora {

class SafeButton : public vengine::Component {
 public:
  static constexpr float GuardTime = 0.5f;

  bool canTouch() const { return !isTouching; }
  void touch();

  bool isTouching = false;
};

}  // namespace Velmora
