#pragma once
// Opens the tutorial overlay ("Guide/GuidePopup", in the popup group) with its record.

#include <functional>

#include "engine/core/Math.h"

namespace vengine {
class Transform;
}

namespace Velmora {

/// Opens the tutorial overlay over `target` (a UI control or a world object; null: the middle of
/// the screen); `onAccepted` runs when the player completes the step.
void OpenGuidePopup(vengine::Transform* target, bool isConstraint, bool isClicked, vengine::Vector2 maskScale,
                    std::function<void()> onAccepted);

}  // namespace Velmora
