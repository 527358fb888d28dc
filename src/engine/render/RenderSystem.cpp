/*
 * Draws one frame: clears, gathers the visible components of its own world, sorts and draws them,
 * then draws the overlays on top. Without a main camera only the clear and the overlays happen.
 * The draw list and counters stay readable until the next Render.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"

namespace vengine {

RenderSystem::RenderSystem(World& world, Renderer& renderer) : _world(world), _link(world), _renderer(renderer) {
  _world.AddSystem(this);
}

RenderSystem::~RenderSystem() {
  if (_link.alive()) _world.RemoveSystem(this);
}

void RenderSystem::AddOverlay(RenderOverlay* overlay) {
  // Adding an overlay twice has no effect, so it is drawn once per frame.
  if (std::find(_overlays.begin(), _overlays.end(), overlay) == _overlays.end()) _overlays.push_back(overlay);
}

void RenderSystem::RemoveOverlay(RenderOverlay* overlay) {
  _overlays.erase(std::remove(_overlays.begin(), _overlays.end(), overlay), _overlays.end());
}

void RenderSystem::Render() {
  _renderer.BeginFrame();
  const Vector2 output = _renderer.outputSize();
  Camera* camera = Camera::Main();
  _renderer.Clear(camera ? camera->backgroundColor : clearColor);
  _list.clear();
  _drawn = _culled = 0;
  if (camera) {
    // Must precede ViewRect, so that culling uses the current output size.
    camera->SetViewportSize(output);
    const RectF view = camera->ViewRect();
    for (RenderComponent* rc : RenderComponent::All()) {
      // The component list is shared by all worlds, so those of others are skipped here.
      if (&rc->world() != &_world || !rc->isActiveAndEnabled() || rc->isDestroyed()) continue;
      RectF bounds;
      if (rc->GetWorldBounds(bounds) && !view.Overlaps(bounds)) {
        ++_culled;
        continue;
      }
      _list.push_back(rc);
    }
    // Creation numbers are unique, so the order is total and stays the same between frames without
    // a stable sort.
    std::sort(_list.begin(), _list.end(), [](const RenderComponent* a, const RenderComponent* b) {
      if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
      if (a->orderInLayer() != b->orderInLayer()) return a->orderInLayer() < b->orderInLayer();
      return a->creationOrder() < b->creationOrder();
    });
    RenderContext ctx{_renderer, *camera};
    for (RenderComponent* rc : _list) rc->Draw(ctx);
    _drawn = static_cast<int>(_list.size());
  }
  // Iterates over a copy, so an overlay may add or remove overlays while drawing; an addition
  // first shows next frame. Equal orders keep the order in which they were added.
  std::vector<RenderOverlay*> overlays = _overlays;
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const RenderOverlay* a, const RenderOverlay* b) { return a->overlayOrder() < b->overlayOrder(); });
  for (RenderOverlay* o : overlays) o->DrawOverlay(_renderer);
}

}  // namespace vengine
