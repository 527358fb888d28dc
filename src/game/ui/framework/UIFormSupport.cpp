/*
 * Holds the set-up and sorting steps that forms share as free functions. InitForm completes a root
 * object and reports its canvas, canvas group and authored sorting order; the form keeps that
 * order and passes it to ShiftDepth on every depth change. LinkOf hands out a handle that tells
 * whether an object still exists without keeping it alive.
 */
#include "game/ui/framework/UIFormSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"

namespace Velmora::UIFormSupport {

FormParts InitForm(vengine::SceneObject& root) {
  FormParts parts;
  auto* rect = root.GetComponent<vengine::RectTransform>();
  if (!rect) rect = root.AddComponent<vengine::RectTransform>();
  parts.canvas = root.GetComponent<vengine::Canvas>();
  if (!parts.canvas) parts.canvas = root.AddComponent<vengine::Canvas>();
  parts.canvas->overrideSorting = true;
  // Has to be read before the first ShiftDepth, which overwrites sortingOrder; read later, the old
  // group depth would be counted twice.
  parts.originalDepth = parts.canvas->sortingOrder;
  parts.canvasGroup = root.GetComponent<vengine::CanvasGroup>();
  if (!parts.canvasGroup) parts.canvasGroup = root.AddComponent<vengine::CanvasGroup>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, 0};
  root.transform().SetLocalPosition({0, 0, 0});
  if (!root.GetComponent<vengine::UIRaycaster>()) root.AddComponent<vengine::UIRaycaster>();
  return parts;
}

int ShiftDepth(vengine::SceneObject& root, const vengine::Canvas& ownCanvas, int originalDepth, int groupDepth,
               int depthFactor, int depthInGroup, bool renderers) {
  const int current = ownCanvas.sortingOrder;
  // Shifting by a difference keeps nested canvases in their relative order. For a target of 1200
  // and a current order of 1100, a child canvas at 1105 moves to 1205. Repeating the call with the
  // same depths gives 0.
  const int delta = originalDepth + groupDepth + depthFactor * depthInGroup - current;
  for (vengine::Canvas* canvas : root.GetComponentsInChildren<vengine::Canvas>(true)) canvas->sortingOrder += delta;
  if (renderers) {
    for (vengine::RenderComponent* r : root.GetComponentsInChildren<vengine::RenderComponent>(true)) {
      r->SetOrderInLayer(r->orderInLayer() + delta);
    }
  }
  return delta;
}

std::weak_ptr<void> LinkOf(const vengine::Component& component) {
  // The cast drops const because a weak_ptr to void cannot be made from a pointer to const.
  return std::const_pointer_cast<bool>(component.lifeToken());
}

std::weak_ptr<void> LinkOf(const vengine::SceneObject& object) { return std::const_pointer_cast<bool>(object.lifeToken()); }

}  // namespace Velmora::UIFormSupport
