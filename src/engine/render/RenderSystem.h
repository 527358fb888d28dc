#pragma once
// Draws a frame in the World's Render phase: clear with the main camera's background colour,
// every enabled render component of an active object in (sorting layer, order in layer,
// creation) order through the main camera (culled by its view), then the overlays (the UI
// canvases) in their order.

#include <vector>

#include "engine/core/World.h"
#include "engine/render/WorldLink.h"
#include "engine/render/RenderTypes.h"

namespace vengine {

class Renderer;
class RenderComponent;

/// Screen-space drawing after the world (UI). Lower `overlayOrder` draws first.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void DrawOverlay(Renderer& renderer) = 0;
  virtual int overlayOrder() const { return 0; }
};

class RenderSystem : public WorldSystem {
 public:
  RenderSystem(World& world, Renderer& renderer);
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void Render() override;

  void AddOverlay(RenderOverlay* overlay);
  void RemoveOverlay(RenderOverlay* overlay);
  /// Used when there is no camera.
  Color clearColor = Color::Black();

  /// Components drawn and culled in the last frame.
  int drawnLastFrame() const { return _drawn; }
  int culledLastFrame() const { return _culled; }
  /// The sorted draw list of the last frame (tests, debugging).
  const std::vector<RenderComponent*>& lastDrawList() const { return _list; }

 private:
  World& _world;
  WorldLink _link;  // safe destruction after the world
  Renderer& _renderer;
  std::vector<RenderOverlay*> _overlays;
  std::vector<RenderComponent*> _list;
  int _drawn = 0;
  int _culled = 0;
};

}  // namespace vengine
