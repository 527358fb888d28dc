#pragma once
// A collider made of convex pieces. A piece with more than eight vertices is split into a fan;
// a concave piece is rejected with an error (decompose it first, e.g. with SetSimplePolygon).

#include <vector>

#include "engine/physics/Collider2D.h"

namespace vengine {

class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<std::vector<Vector2>>& pieces() const { return _pieces; }
  /// One convex piece.
  void SetPoints(std::vector<Vector2> points);
  void SetPieces(std::vector<std::vector<Vector2>> pieces);
  /// A simple (possibly concave) polygon, split into triangles by ear clipping.
  void SetSimplePolygon(const std::vector<Vector2>& outline);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<std::vector<Vector2>> _pieces;
};

}  // namespace vengine
