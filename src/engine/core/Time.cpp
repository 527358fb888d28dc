/*
 * Restores the shared clock to its starting values: zero times, normal speed, 0.02 s fixed step.
 */
#include "engine/core/Time.h"

namespace vengine {

void Time::Reset() {
  s_deltaTime = 0.0f;
  s_unscaledDeltaTime = 0.0f;
  s_time = 0.0f;
  s_unscaledTime = 0.0f;
  s_fixedDeltaTime = 0.02f;
  s_fixedTime = 0.0f;
  s_timeScale = 1.0f;
  s_frameCount = 0;
  s_inFixedStep = false;
}

}  // namespace vengine
