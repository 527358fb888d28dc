#pragma once
// Completion flags of the tutorial parts, stored as "guide_<PartName>" = 1.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/framework/FrameworkComponent.h"
#include "engine/core/Transform.h"
#include "game/app/GameEnums.h"

namespace Velmora {

class GuideComponent : public vengine::FrameworkComponent {
 public:
  static std::string KeyOf(GuidePart part);

  bool IsCompleted(GuidePart part) const;
  /// Stores the flag and fires GuideCompletedEventArgs (also when it was already set).
  void Complete(GuidePart part);
  /// Opens the tutorial overlay highlighting `guidePoint`; `onCompleted` runs when it is done.
  void ShowGuide(vengine::Transform* guidePoint, bool isConstraint, bool triggerByClick, std::function<void()> onCompleted);
  /// False when the part is done already; otherwise shows the guide (its completion stores the
  /// flag without an event) and returns true.
  bool TryGuide(GuidePart part, vengine::Transform* guidePoint, bool isConstraint, bool triggerByClick);
};

}  // namespace Velmora
