#include "game/ui/framework/UIFormSupport.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"

namespace Velmora::UIFormSupport {

FormParts InitForm(velmora::SceneObject& root) {
  FormParts parts;
  auto* rect = root.GetComponent<velmora::RectTransform>();
  if (!rect) rect = root.AddComponent<velmora::RectTransform>();
  parts.canvas = root.GetComponent<velmora::Canvas>();
  if (!parts.canvas) parts.canvas = root.AddComponent<velmora::Canvas>();
  parts.canvas->overrideSorting = true;
  parts.originalDepth = parts.canvas->sortingOrder;
  parts.canvasGroup = root.GetComponent<velmora::CanvasGroup>();
  if (!parts.canvasGroup) parts.canvasGroup = root.AddComponent<velmora::CanvasGroup>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, 0};
  root.transform().SetLocalPosition({0, 0, 0});
  if (!root.GetComponent<velmora::UIRaycaster>()) root.AddComponent<velmora::UIRaycaster>();
  return parts;
}

int ShiftDepth(velmora::SceneObject& root, const velmora::Canvas& ownCanvas, int originalDepth, int groupDepth,
               int depthFactor, int depthInGroup, bool renderers) {
  const int current = ownCanvas.sortingOrder;
  const int delta = originalDepth + groupDepth + depthFactor * depthInGroup - current;
  for (velmora::Canvas* canvas : root.GetComponentsInChildren<velmora::Canvas>(true)) canvas->sortingOrder += delta;
  if (renderers) {
    for (velmora::RenderComponent* r : root.GetComponentsInChildren<velmora::RenderComponent>(true)) {
      r->SetOrderInLayer(r->orderInLayer() + delta);
    }
  }
  return delta;
}

std::weak_ptr<void> LinkOf(const velmora::Component& component) {
  return std::const_pointer_cast<bool>(component.lifeToken());
}

std::weak_ptr<void> LinkOf(const velmora::SceneObject& object) { return std::const_pointer_cast<bool>(object.lifeToken()); }

}  // namespace Velmora::UIFormSupport
