/*
 * Finds a graphic's rectangle on its own object and its canvas there or above, afresh on each
 * call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vengine {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

}  // namespace vengine
