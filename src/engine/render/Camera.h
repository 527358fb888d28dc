#pragma once
// An orthographic 2D camera. Its scene object's position is the centre of the view; the
// orthographic size is half the visible height in world units, so the visible width follows
// the screen's aspect ratio. World y is up, screen y is down.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace vengine {

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor = Hex(0x7EC8F0);

  /// The camera world drawing goes through: the first enabled camera tagged "MainCamera" on an
  /// active object of the current world, else the first enabled camera there; nullptr if none.
  static Camera* Main();
  static const std::vector<Camera*>& All() { return s_cameras; }

  /// Pixel size of the view, set by the render system each frame (and by tests).
  void SetViewportSize(Vector2 pixels) { _viewport = pixels; }
  Vector2 viewportSize() const { return _viewport; }
  float aspect() const { return _viewport.y > 0 ? _viewport.x / _viewport.y : 1.0f; }
  /// Screen pixels per world unit.
  float pixelsPerUnit() const { return orthographicSize > 0 ? _viewport.y / (2.0f * orthographicSize) : 1.0f; }
  Vector2 center() const;

  Vector2 WorldToScreen(Vector2 world) const;
  Vector2 ScreenToWorld(Vector2 screen) const;
  /// The visible world rectangle (x, y = bottom-left corner, y up), for culling.
  RectF ViewRect() const;
  bool IsVisible(const RectF& worldBounds) const { return ViewRect().Overlaps(worldBounds); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static inline std::vector<Camera*> s_cameras;
  Vector2 _viewport{1920.0f, 1080.0f};
};

}  // namespace vengine
