#pragma once
// Opacity and input for a whole subtree: alpha multiplies into every graphic below, and
// interactable / blocksRaycasts switch off controls and pointer hits below. Nested groups
// multiply (alpha) and combine with "and" (the flags) unless `ignoreParentGroups`.

#include "engine/core/Component.h"

namespace vengine {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// The combined effect of this group and the groups above `object` (inclusive).
  struct Effect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect Combined(const class SceneObject& object);
};

}  // namespace vengine
