#pragma once
// Base of everything drawn in the world. The RenderSystem draws the enabled render
// components of active objects each frame, sorted by (sorting layer, order in layer, creation
// order), through the main camera.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SortingLayers.h"

namespace vengine {

class Renderer;
class Camera;

struct RenderContext {
  Renderer& renderer;
  const Camera& camera;
};

class RenderComponent : public Component {
 public:
  RenderComponent();
  ~RenderComponent() override;

  int sortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(SortingLayer layer) { _sortingLayer = static_cast<int>(layer); }
  /// By name; an unknown name logs a warning and keeps the current layer.
  void SetSortingLayer(std::string_view name);
  int orderInLayer() const { return _orderInLayer; }
  void SetOrderInLayer(int order) { _orderInLayer = order; }
  std::uint64_t creationOrder() const { return _creation; }

  /// Draws in screen space through the context's camera.
  virtual void Draw(RenderContext& context) = 0;
  /// World-space bounds (x, y = bottom-left) for culling; false = always drawn.
  virtual bool GetWorldBounds(RectF& bounds) const { return false; }

  static const std::vector<RenderComponent*>& All() { return s_all; }

 private:
  static inline std::vector<RenderComponent*> s_all;
  static inline std::uint64_t s_nextCreation = 1;
  int _sortingLayer = static_cast<int>(SortingLayer::Default);
  int _orderInLayer = 0;
  std::uint64_t _creation;
};

}  // namespace vengine
