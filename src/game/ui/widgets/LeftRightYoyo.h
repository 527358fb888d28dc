#pragma once
// Swings a UI object left and right: first to x - offset (or x + offset) over leftTime, then
// back over rightTime, for ever.

#include "game/ui/widgets/Yoyo.h"

namespace Velmora {

class LeftRightYoyo : public YoyoBase {
 public:
  float leftTime = 0.5f;
  float rightTime = 0.5f;
  bool isLeftYoyoFirst = true;

 protected:
  std::shared_ptr<vengine::Sequence> Build() override;
};

}  // namespace Velmora
