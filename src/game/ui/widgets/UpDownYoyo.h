#pragma once
// Bobs a UI object up and down: to y + offset over upTime, back over downTime, for ever.

#include "game/ui/widgets/Yoyo.h"

namespace Velmora {

class UpDownYoyo : public YoyoBase {
 public:
  float upTime = 0.5f;
  float downTime = 0.5f;

 protected:
  std::shared_ptr<vengine::Sequence> Build() override;
};

}  // namespace Velmora
