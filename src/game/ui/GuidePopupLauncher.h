#pragma once
// Opens the tutorial overlay ("Guide/GuidePopup") with its parameter record.

#include <functional>

#include "engine/core/Math.h"

namespace Velmora {

/// Opens the tutorial overlay; `onAccepted` runs when the player completes the step.
void OpenGuidePopup(velmora::Vector3 guidePoint, bool isConstraint, bool isClicked, velmora::Vector2 maskScale,
                    std::function<void()> onAccepted);

}  // namespace Velmora
