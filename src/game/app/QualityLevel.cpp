/*
 * Keeps one process-wide quality level: Apply clamps and stores it, and the queries read it afresh
 * on each call.
 */
#include "game/app/QualityLevel.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/app/VelmoraLogger.h"

namespace Velmora::QualityLevel {

namespace {
int s_level = Default;
}  // namespace

void Apply(int level) {
  // For example, 7 becomes 5 and -1 becomes 0, each with a warning; 3 passes silently.
  const int clamped = std::clamp(level, Lowest, Highest);
  if (clamped != level) {
    VelmoraLogger::LogWarning("Quality", fmt::format("stored \"Setting.QualityLevel\" {} is outside {}..{}; using {}",
                                                     level, Lowest, Highest, clamped));
  }
  s_level = clamped;
}

int Current() { return s_level; }

bool WheelDust() { return s_level >= WheelDustFrom; }

}  // namespace Velmora::QualityLevel
