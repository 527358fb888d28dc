#pragma once
// A one-sided chain with ghost vertices, the collider of road surfaces: bodies slide over the
// joints between its segments without catching on them.
//
// Open chains run left to right along a surface and block from above (the side on the left of
// the walking direction); a body below them passes through. Loops block from outside whatever
// their winding. Ghost vertices default to the first and last segment extended; give the
// neighbouring surface's points with SetAdjacent so two chains meet without a bump.

#include <optional>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace vengine {

class ChainCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return _points; }
  /// Local points; consecutive duplicates (closer than 5 mm) are dropped, at least two remain
  /// or nothing is built.
  void SetPoints(std::vector<Vector2> points, bool loop = false);
  bool isLoop() const { return _loop; }
  /// Ghost points (object-local) before the first and after the last point of an open chain.
  void SetAdjacent(std::optional<Vector2> before, std::optional<Vector2> after);
  /// An open chain and its ghosts in one rebuild.
  void SetSurface(std::vector<Vector2> points, std::optional<Vector2> before, std::optional<Vector2> after);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vector2> _points;
  std::optional<Vector2> _before;
  std::optional<Vector2> _after;
  bool _loop = false;
};

}  // namespace vengine
