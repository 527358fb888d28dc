#pragma once
// Triangles in the object's local space (world units, y up), coloured per vertex and
// optionally textured with a sprite. For small shapes: on the software renderer large
// triangle areas are slow, so big fills belong in cached textures.

#include <string>
#include <vector>

#include "engine/render/RenderComponent.h"

namespace vengine {

class MeshRenderer2D : public RenderComponent {
 public:
  /// Local positions in world units; uv in 0..1 of the sprite's region.
  std::vector<Vertex> vertices;
  /// Triangle list; empty = consecutive triples of `vertices`.
  std::vector<int> indices;
  /// Sprite whose texture is applied; empty = colours only.
  std::string sprite;
  Color color = Color::White();

  /// Recomputes the local bounds used for culling (call after changing the vertices).
  void RecalculateBounds();

  void Draw(RenderContext& context) override;
  bool GetWorldBounds(RectF& bounds) const override;

 private:
  RectF _localBounds;
  bool _boundsValid = false;
  std::vector<Vertex> _scratch;
};

}  // namespace vengine
