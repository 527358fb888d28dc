#pragma once
// What the three form bases (BaseView, BasePopup, UGuiForm) share: preparing a form's root
// for drawing and input, and moving the form's canvases (and renderers) to a new depth.

#include <any>
#include <memory>

#include "engine/core/Ref.h"

namespace vengine {
class SceneObject;
class Canvas;
class CanvasGroup;
class Component;
}  // namespace vengine

namespace Velmora::UIFormSupport {

struct FormParts {
  vengine::Canvas* canvas = nullptr;
  vengine::CanvasGroup* canvasGroup = nullptr;
  int originalDepth = 0;
};

/// Takes or adds the root's own canvas (set to override sorting, its authored sorting order
/// returned as the original depth), takes or adds a group-opacity control, stretches the
/// root's rectangle over its parent and takes or adds a raycaster so the form gets input.
FormParts InitForm(vengine::SceneObject& root);

/// Shifts every canvas under `root` (inactive ones too) by the same amount so the own canvas
/// ends at originalDepth + groupDepth + factor * depthInGroup; with `renderers` the world
/// renderers under the form move by the same amount. Returns the shift.
int ShiftDepth(vengine::SceneObject& root, const vengine::Canvas& ownCanvas, int originalDepth, int groupDepth,
               int depthFactor, int depthInGroup, bool renderers);

/// A weak owner for tweens tied to a component's life (killed when it is destroyed).
std::weak_ptr<void> LinkOf(const vengine::Component& component);
std::weak_ptr<void> LinkOf(const vengine::SceneObject& object);

}  // namespace Velmora::UIFormSupport
