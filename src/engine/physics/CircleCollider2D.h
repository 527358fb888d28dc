#pragma once
#include "engine/physics/Collider2D.h"

namespace vengine {

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return _radius; }
  /// Metres; values below 0.005 are raised to it.
  void SetRadius(float radius);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace vengine
