#pragma once
#include "engine/physics/Collider2D.h"

namespace vengine {

class BoxCollider2D : public Collider2D {
 public:
  /// Full width and height, metres.
  Vector2 size() const { return _size; }
  void SetSize(Vector2 size);
  /// Rounds the corners; the box grows by it on every side.
  float edgeRadius() const { return _edgeRadius; }
  void SetEdgeRadius(float radius);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  Vector2 _size{1.0f, 1.0f};
  float _edgeRadius = 0.0f;
};

}  // namespace vengine
