#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRaycaster.h"

namespace velmora {

UISystem::UISystem(World& world, Renderer& renderer, RenderSystem* renderSystem)
    : _world(world), _link(world), _renderer(renderer), _renderSystem(renderSystem) {
  _world.AddSystem(this);
  if (_renderSystem) _renderSystem->AddOverlay(this);
}

UISystem::~UISystem() {
  if (_renderSystem) _renderSystem->RemoveOverlay(this);
  if (_link.alive()) _world.RemoveSystem(this);
}

void UISystem::Layout() { Layout(_renderer.outputSize()); }

void UISystem::Layout(Vector2 screen) {
  _screen = screen;
  _batches.clear();
  _items.clear();
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All()) {
    if (&c->world() != &_world || !c->isActiveAndEnabled() || c->isDestroyed()) continue;
    if (c->isRootCanvas()) roots.push_back(c);
  }
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->creationOrder() < b->creationOrder(); });
  for (Canvas* root : roots) {
    root->ComputeRootScale(screen);
    _scale = root->scaleFactor();
    if (RectTransform* rt = root->rectTransform()) rt->SetRootLayout(root->canvasSize(), _scale, screen.y);
    _batches.push_back({root->sortingOrder, {}});
    VisitState state;
    Visit(root->sceneObject(), _batches.size() - 1, state, true);
  }
  std::stable_sort(_batches.begin(), _batches.end(), [](const Batch& a, const Batch& b) { return a.sortingOrder < b.sortingOrder; });
  for (Batch& b : _batches) {
    for (DrawItem& it : b.items) {
      it.graphic->SetDrawIndex(static_cast<int>(_items.size()));
      _items.push_back(it);
    }
  }
}

void UISystem::Visit(SceneObject& o, std::size_t batch, VisitState st, bool batchRoot) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  Canvas* canvas = o.GetComponent<Canvas>();
  if (canvas && !batchRoot && canvas->enabled() && canvas->overrideSorting) {
    _batches.push_back({canvas->sortingOrder, {}});
    Visit(o, _batches.size() - 1, st, true);
    return;
  }
  RectTransform* rt = o.GetComponent<RectTransform>();
  if (rt) {
    if (st.parent) {
      rt->ComputeLayout(st.parent->rect(), st.parent->localToCanvas(), _scale, _screen.y);
    } else if (!canvas || !canvas->isRootCanvas()) {
      // Under a root canvas without a rectangle of its own: lay out in the whole canvas.
      const Vector2 size{_screen.x / _scale, _screen.y / _scale};
      rt->ComputeLayout({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, Affine2::Translate(size * 0.5f), _scale, _screen.y);
    }
    st.parent = rt;
  }
  for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) {
      st.alpha = 1.0f;
      st.blocks = true;
    }
    st.alpha *= g->alpha;
    st.blocks = st.blocks && g->blocksRaycasts;
  }
  if (auto* rc = o.GetComponent<UIRaycaster>(); rc && rc->enabled()) st.raycastable = true;
  if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->enabled() && rt) {
    RectF r = rt->ScreenRect();
    if (st.clip) {
      const float x0 = std::max(r.x, st.clip->x), y0 = std::max(r.y, st.clip->y);
      const float x1 = std::min(r.xMax(), st.clip->xMax()), y1 = std::min(r.yMax(), st.clip->yMax());
      r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    st.clip = r;
  }
  const int order = _batches[batch].sortingOrder;
  for (Graphic* g : o.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    _batches[batch].items.push_back({g, st.alpha, st.blocks, st.raycastable, order, st.clip});
  }
  // Copy: a child's component callbacks cannot run here, but keep the loop robust.
  const std::vector<Transform*> children = o.transform().children();
  for (Transform* child : children) Visit(child->sceneObject(), batch, st, false);
}

void UISystem::Draw() {
  UIDrawContext ctx{_renderer, 1.0f, _scale};
  std::optional<RectF> currentClip;
  bool clipSet = false;
  for (const DrawItem& it : _items) {
    if (it.alpha <= 0.0f) continue;
    if (it.clip != currentClip || !clipSet) {
      _renderer.SetClip(it.clip);
      currentClip = it.clip;
      clipSet = true;
    }
    const RectTransform* rt = it.graphic->rectTransform();
    ctx.alpha = it.alpha;
    ctx.canvasScale = rt ? rt->canvasScale() : _scale;
    it.graphic->DrawGraphic(ctx);
  }
  if (clipSet && currentClip) _renderer.SetClip(std::nullopt);
}

void UISystem::DrawOverlay(Renderer&) {
  Layout();
  Draw();
}

std::vector<RaycastResult> UISystem::RaycastAll(Vector2 screen) const {
  std::vector<RaycastResult> hits;
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!it->raycastable || !it->blocksRaycasts || !g->raycastTarget) continue;
    if (g->isDestroyed() || !g->isActiveAndEnabled()) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screen)) continue;
    hits.push_back({&g->sceneObject(), g, g->drawIndex(), it->sortingOrder, screen});
  }
  return hits;
}

std::vector<RaycastResult> UIRaycaster::RaycastAll(UISystem& system, Vector2 screen) { return system.RaycastAll(screen); }

}  // namespace velmora
