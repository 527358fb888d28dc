/*
 * Keeps a registry of live canvases and answers questions about nesting by walking up the parents.
 * It also holds the scale calculation that ComputeRootScale takes from a CanvasScaler, and the
 * folding of CanvasGroup settings along an object's ancestors.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace vengine {

Canvas::Canvas() : _creation(s_nextCreation++) { s_all.push_back(this); }

Canvas::~Canvas() { s_all.erase(std::remove(s_all.begin(), s_all.end(), this), s_all.end()); }

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->sceneObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk does not stop at the first canvas, so the last one found is the topmost.
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    if (auto* c = t->sceneObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

// Climbs from canvas to enclosing canvas until one overrides sorting or is the root.
const Canvas* Canvas::sortingCanvas() const {
  const Canvas* c = this;
  while (!c->overrideSorting && !c->isRootCanvas()) {
    const Canvas* up = nullptr;
    for (const Transform* t = c->transform().parent(); t && !up; t = t->parent()) up = t->sceneObject().GetComponent<Canvas>();
    if (!up) break;
    c = up;
  }
  return c;
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::ComputeRootScale(Vector2 screen) {
  const auto* scaler = GetComponent<CanvasScaler>();
  _scaleFactor = scaler ? scaler->ComputeScale(screen) : 1.0f;
  // Keeps the divisions below valid when a scaler yields zero or less.
  if (_scaleFactor <= 0.0f) _scaleFactor = 1.0f;
  _size = {screen.x / _scaleFactor, screen.y / _scaleFactor};
}

float CanvasScaler::ComputeScale(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  // Blending logarithms treats doubling and halving evenly: twice the reference width at equal
  // height gives 1 and 0, and a match of 0.5 yields 2^0.5, about 1.41.
  const float lw = std::log2(screen.x / referenceResolution.x);
  const float lh = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Mathf::LerpUnclamped(lw, lh, Mathf::Clamp01(matchWidthOrHeight)));
}

CanvasGroup::Effect CanvasGroup::Combined(const SceneObject& object) {
  Effect e;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    // Most objects have no group: the kept GetComponent answer says so without a cast.
    if (!t->sceneObject().GetComponent<CanvasGroup>()) continue;
    bool stop = false;
    // An object may carry several groups, so all its components are checked; disabled ones neither
    // contribute nor stop the walk.
    for (const auto& c : t->sceneObject().components()) {
      const auto* g = c->isDestroyed() ? nullptr : dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      e.alpha *= g->alpha;
      e.interactable = e.interactable && g->interactable;
      e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the whole object is folded in, so a group that ignores its parents still
    // applies itself.
    if (stop) break;
  }
  return e;
}

}  // namespace vengine
