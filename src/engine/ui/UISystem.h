#pragma once
// Lays out and draws every root canvas of the world on top of the world drawing, and answers
// pointer raycasts from the same draw order.
//
// Order: root canvases and overriding nested canvases sort by sorting order (ties keep
// creation / hierarchy order); inside a canvas, graphics draw depth-first in hierarchy order
// (children over parents, later siblings over earlier ones). Canvas groups multiply alpha
// and gate raycasts; RectMask2D clips.

#include <cstdint>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/WorldLink.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/DeferredLayout.h"
#include "engine/ui/EventHandlers.h"

namespace vengine {

class Renderer;
class Graphic;
class Canvas;
class RectTransform;

class UISystem : public WorldSystem, public RenderOverlay {
 public:
  /// Registers with `renderSystem` as its overlay when given.
  UISystem(World& world, Renderer& renderer, RenderSystem* renderSystem = nullptr);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  struct DrawItem {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool raycastable = false;  // a UIRaycaster covers it
    int sortingOrder = 0;
    std::optional<RectF> clip;  // screen pixels
  };

  /// Computes every rectangle and the draw order for a screen of `screen` pixels.
  void Layout(Vector2 screen);
  /// Layout at the renderer's output size.
  void Layout();
  /// Layout at the renderer's output size as it is now, run when anything first reads a
  /// rectangle, the draw list or a raycast (a frame that is not drawn; see DeferredLayout).
  void DeferLayout();
  void Draw();
  void DrawOverlay(Renderer& renderer) override;
  int overlayOrder() const override { return 100; }

  std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
  const std::vector<DrawItem>& drawList() const {
    DeferredLayout::Flush();
    return _items;
  }
  Vector2 screenSize() const {
    DeferredLayout::Flush();
    return _screen;
  }
  Renderer& renderer() { return _renderer; }
  World& world() { return _world; }

 private:
  struct Batch {
    int sortingOrder = 0;
    std::vector<DrawItem> items;
  };
  struct VisitState {
    const RectTransform* parent = nullptr;
    float alpha = 1.0f;
    bool blocks = true;
    bool raycastable = false;
    std::optional<RectF> clip;
  };
  void Visit(SceneObject& object, std::size_t batch, VisitState state, bool batchRoot);
  /// Which of the UI component kinds a component is (bits of UIKind in UISystem.cpp). The answer
  /// is kept on the component and per dynamic type: a layout asks it of every component of every
  /// UI object each frame, and a chain of dynamic_casts (or even a typeid hash) per question was
  /// a large part of a headless frame.
  std::uint8_t KindsOf(const Component& component);
  bool HasCanvas(const SceneObject& object);
  bool IsRootCanvas(const Canvas& canvas);

  World& _world;
  WorldLink _link;  // safe destruction after the world
  Renderer& _renderer;
  RenderSystem* _renderSystem;
  std::vector<Batch> _batches;
  std::vector<DrawItem> _items;
  std::unordered_map<const std::type_info*, std::uint8_t> _kinds;
  std::vector<Graphic*> _graphicsScratch;
  void CancelDeferred();

  Vector2 _screen{1920, 1080};
  float _scale = 1.0f;
  bool _deferred = false;
  Vector2 _deferredScreen{};
  friend class DeferredLayout;
};

}  // namespace vengine
