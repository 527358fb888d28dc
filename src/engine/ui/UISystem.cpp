/*
 * Turns the canvases of a world into one flat list of graphics, then draws that list and answers
 * pointer queries from it. Layout walks down from each root canvas, computes rectangles and
 * collects graphics into batches, which are sorted and joined into _items. Draw reads the list
 * forwards and RaycastAll backwards, so what is painted last is hit first. A layout can also be
 * put off: DeferLayout queues the system in a list shared by all systems, and a later Layout takes
 * it off again.
 */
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

namespace vengine {
namespace {

// Separate bits, because one component may be of several kinds at once; the set fits in the byte
// cached on each component.
enum UIKind : std::uint8_t {
  kCanvasKind = 1,
  kRectTransformKind = 2,
  kCanvasGroupKind = 4,
  kRaycasterKind = 8,
  kMaskKind = 16,
  kGraphicKind = 32,
};

}  // namespace

// Looks in the component's own cache, then in the map by type, and runs the six casts when both
// miss. A component of no UI kind gets 0, which is cached as well, so Visit can skip it cheaply.
std::uint8_t UISystem::KindsOf(const Component& c) {
  if (const std::uint8_t cached = c.cachedKinds(); cached != Component::kUnclassified) return cached;
  const std::type_info* type = &typeid(c);
  if (auto it = _kinds.find(type); it != _kinds.end()) {
    c.SetCachedKinds(it->second);
    return it->second;
  }
  std::uint8_t k = 0;
  if (dynamic_cast<const Canvas*>(&c)) k |= kCanvasKind;
  if (dynamic_cast<const RectTransform*>(&c)) k |= kRectTransformKind;
  if (dynamic_cast<const CanvasGroup*>(&c)) k |= kCanvasGroupKind;
  if (dynamic_cast<const UIRaycaster*>(&c)) k |= kRaycasterKind;
  if (dynamic_cast<const RectMask2D*>(&c)) k |= kMaskKind;
  if (dynamic_cast<const Graphic*>(&c)) k |= kGraphicKind;
  _kinds.emplace(type, k);
  c.SetCachedKinds(k);
  return k;
}

// A disabled canvas counts too; destroyed ones do not.
bool UISystem::HasCanvas(const SceneObject& o) {
  for (const auto& c : o.components()) {
    if (!c->isDestroyed() && (KindsOf(*c) & kCanvasKind)) return true;
  }
  return false;
}

// Starts at the parent, so the canvas does not find itself.
bool UISystem::IsRootCanvas(const Canvas& canvas) {
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
    if (HasCanvas(t->sceneObject())) return false;
  }
  return true;
}

// renderSystem may be null; the system is then not added as an overlay, and its owner has to call
// Layout and Draw.
UISystem::UISystem(World& world, Renderer& renderer, RenderSystem* renderSystem)
    : _world(world), _link(world), _renderer(renderer), _renderSystem(renderSystem) {
  _world.AddSystem(this);
  if (_renderSystem) _renderSystem->AddOverlay(this);
}

UISystem::~UISystem() {
  // Leaves the shared list first, so that RunPending cannot find a dead pointer there. The world
  // may already be gone, hence the check on _link.
  CancelDeferred();
  if (_renderSystem) _renderSystem->RemoveOverlay(this);
  if (_link.alive()) _world.RemoveSystem(this);
}

void UISystem::Layout() { Layout(_renderer.outputSize()); }

void UISystem::DeferLayout() {
  // Stored before the early return, so repeated requests queue once but use the latest size.
  _deferredScreen = _renderer.outputSize();
  if (_deferred) return;
  _deferred = true;
  DeferredLayout::s_pending.push_back(this);
}

void UISystem::CancelDeferred() {
  if (!_deferred) return;
  _deferred = false;
  auto& pending = DeferredLayout::s_pending;
  pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void DeferredLayout::RunPending() {
  // Taken out first: a pass reads rectangles itself, and each system leaves the list as it runs.
  std::vector<UISystem*> pending;
  pending.swap(s_pending);
  for (UISystem* ui : pending) {
    // An earlier pass may have laid this system out already, which clears the flag.
    if (!ui->_deferred) continue;
    ui->_deferred = false;
    ui->Layout(ui->_deferredScreen);
  }
}

void UISystem::Layout(Vector2 screen) {
  // A full pass answers a waiting request, so that request is dropped.
  CancelDeferred();
  _screen = screen;
  _batches.clear();
  _items.clear();
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::All()) {
    // Canvas::All is not limited to this world.
    if (&c->world() != &_world || !c->isActiveAndEnabled() || c->isDestroyed()) continue;
    if (IsRootCanvas(*c)) roots.push_back(c);
  }
  // Fixes the order of roots with equal sortingOrder; the stable sort of the batches below
  // preserves it.
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->creationOrder() < b->creationOrder(); });
  for (Canvas* root : roots) {
    root->ComputeRootScale(screen);
    _scale = root->ownScaleFactor();  // a root canvas is its own root
    if (RectTransform* rt = root->rectTransform()) rt->SetRootLayout(root->ownCanvasSize(), _scale, screen.y);
    _batches.push_back({root->sortingOrder, {}});
    VisitState state;
    // Passes an index because nested canvases add batches, which can move the vector's elements.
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

// st is a copy, so changes made here reach the children but not the siblings.
void UISystem::Visit(SceneObject& o, std::size_t batch, VisitState st, bool batchRoot) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  // One pass over the components: the first of each single kind (as GetComponent would find it),
  // every canvas group and graphic in order.
  Canvas* canvas = nullptr;
  RectTransform* rt = nullptr;
  UIRaycaster* raycaster = nullptr;
  RectMask2D* mask = nullptr;
  // The scratch vector serves as a stack: entries from here on belong to this call and are removed
  // before it recurses.
  const std::size_t graphicsFrom = _graphicsScratch.size();
  // The canvas groups' effect, applied below once this object is known to stay in this batch.
  float alpha = st.alpha;
  bool blocks = st.blocks;
  for (const auto& owned : o.components()) {
    Component* c = owned.get();
    if (c->isDestroyed()) continue;
    const std::uint8_t k = KindsOf(*c);
    if (k == 0) continue;
    if ((k & kCanvasKind) && !canvas) canvas = static_cast<Canvas*>(c);
    if ((k & kRectTransformKind) && !rt) rt = static_cast<RectTransform*>(c);
    if ((k & kRaycasterKind) && !raycaster) raycaster = static_cast<UIRaycaster*>(c);
    if ((k & kMaskKind) && !mask) mask = static_cast<RectMask2D*>(c);
    if (k & kCanvasGroupKind) {
      auto* g = static_cast<CanvasGroup*>(c);
      if (g->enabled()) {
        // Inherited alpha 0.5 and group alpha 0.8 give 0.4; with ignoreParentGroups the result is
        // 0.8.
        if (g->ignoreParentGroups) {
          alpha = 1.0f;
          blocks = true;
        }
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
      }
    }
    if (k & kGraphicKind) _graphicsScratch.push_back(static_cast<Graphic*>(c));
  }
  // Starts over in a batch of its own. st is passed without this object's groups, which would
  // otherwise count twice, and batchRoot = true stops the second visit from branching here again.
  if (canvas && !batchRoot && canvas->enabled() && canvas->overrideSorting) {
    _graphicsScratch.resize(graphicsFrom);
    _batches.push_back({canvas->sortingOrder, {}});
    Visit(o, _batches.size() - 1, st, true);
    return;
  }
  st.alpha = alpha;
  st.blocks = blocks;
  if (rt) {
    if (st.parent) {
      rt->ComputeLayout(st.parent->rect(), st.parent->localToCanvas(), _scale, _screen.y);
    } else if (!canvas || !IsRootCanvas(*canvas)) {
      // Under a root canvas without a rectangle of its own: lay out in the whole canvas.
      const Vector2 size{_screen.x / _scale, _screen.y / _scale};
      // A 1920 by 1080 screen at scale 2 gives {-480, -270, 960, 540}, moved by (480, 270) so that
      // the origin lies in the corner.
      rt->ComputeLayout({-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}, Affine2::Translate(size * 0.5f), _scale, _screen.y);
    }
    st.parent = rt;
  }
  if (raycaster && raycaster->enabled()) st.raycastable = true;
  if (mask && mask->enabled() && rt) {
    RectF r = rt->ScreenRect();
    if (st.clip) {
      const float x0 = std::max(r.x, st.clip->x), y0 = std::max(r.y, st.clip->y);
      const float x1 = std::min(r.xMax(), st.clip->xMax()), y1 = std::min(r.yMax(), st.clip->yMax());
      // Masks that do not overlap give a zero size here, not a negative one.
      r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    st.clip = r;
  }
  const int order = _batches[batch].sortingOrder;
  // An object's graphics go in before its children's, so children appear on top.
  for (std::size_t i = graphicsFrom; i < _graphicsScratch.size(); ++i) {
    Graphic* g = _graphicsScratch[i];
    if (!g->enabled()) continue;
    _batches[batch].items.push_back({g, st.alpha, st.blocks, st.raycastable, order, st.clip});
  }
  _graphicsScratch.resize(graphicsFrom);
  // By index: a child's component callbacks cannot run here, but keep the loop robust.
  const std::vector<Transform*>& children = o.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) Visit(children[i]->sceneObject(), batch, st, false);
}

void UISystem::Draw() {
  UIDrawContext ctx{_renderer, 1.0f, _scale};
  std::optional<RectF> currentClip;
  bool clipSet = false;
  for (const DrawItem& it : _items) {
    if (it.alpha <= 0.0f) continue;
    // clipSet forces the first call even for an item without a clip, replacing whatever clip was
    // set before.
    if (it.clip != currentClip || !clipSet) {
      _renderer.SetClip(it.clip);
      currentClip = it.clip;
      clipSet = true;
    }
    const RectTransform* rt = it.graphic->rectTransform();
    ctx.alpha = it.alpha;
    // _scale holds the value of the last root laid out, so each graphic uses its own rectangle's
    // scale.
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
  // Must come before the loop, since a layout rebuilds _items and would invalidate the iterators.
  DeferredLayout::Flush();
  std::vector<RaycastResult> hits;
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!it->raycastable || !it->blocksRaycasts || !g->raycastTarget) continue;
    // The list dates from the last layout; a graphic may have been disabled or destroyed since.
    if (g->isDestroyed() || !g->isActiveAndEnabled()) continue;
    if (it->clip && !it->clip->Contains(screen)) continue;
    const RectTransform* rt = g->rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screen)) continue;
    hits.push_back({&g->sceneObject(), g, g->drawIndex(), it->sortingOrder, screen});
  }
  return hits;
}

std::vector<RaycastResult> UIRaycaster::RaycastAll(UISystem& system, Vector2 screen) { return system.RaycastAll(screen); }

}  // namespace vengine
