#pragma once
// Draws a road segment from its spline shape: dirt as vertical rectangle spans (cheap on the
// software renderer even when they cover half the screen), the strip between the spans' tops
// and the curved surface plus the grass band as one small batch of triangles. Spans and
// triangles outside the camera's view are skipped.

#include <vector>

#include "engine/render/RenderComponent.h"

namespace Velmora {

class SplineShape;

class GroundRenderer : public velmora::RenderComponent {
 public:
  GroundRenderer();

  velmora::Color dirtColor = velmora::Hex(0x8A5A35);
  velmora::Color deepDirtColor = velmora::Hex(0x6B4226);
  velmora::Color grassColor = velmora::Hex(0x5DB342);
  velmora::Color grassEdgeColor = velmora::Hex(0x3E8A2C);

  /// The ground's colours on a map: grass on the countryside and by the river, sand in the
  /// desert, grey dust on the moon, rock and scrub in the mountains.
  void UseMapPalette(int mapId);

  void Draw(velmora::RenderContext& context) override;
  bool GetWorldBounds(velmora::RectF& bounds) const override;

 private:
  SplineShape* Shape() const;
  std::vector<velmora::Vertex> _vertices;
  std::vector<int> _indices;
};

}  // namespace Velmora
