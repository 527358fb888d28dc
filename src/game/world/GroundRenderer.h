#pragma once
// Draws a road segment from its spline shape: dirt as vertical rectangle spans (cheap on the
// software renderer even when they cover half the screen), the strip between the spans' tops
// and the curved surface plus the grass band as one small batch of triangles. Spans and
// triangles outside the camera's view are skipped.

#include <vector>

#include "engine/render/RenderComponent.h"

namespace Velmora {

class SplineShape;

class GroundRenderer : public vengine::RenderComponent {
 public:
  GroundRenderer();

  vengine::Color dirtColor = vengine::Hex(0x8A5A35);
  vengine::Color deepDirtColor = vengine::Hex(0x6B4226);
  vengine::Color grassColor = vengine::Hex(0x5DB342);
  vengine::Color grassEdgeColor = vengine::Hex(0x3E8A2C);

  /// The ground's colours on a map: grass on the countryside and by the river, sand in the
  /// desert, grey dust on the moon, rock and scrub in the mountains.
  void UseMapPalette(int mapId);

  void Draw(vengine::RenderContext& context) override;
  bool GetWorldBounds(vengine::RectF& bounds) const override;

 private:
  SplineShape* Shape() const;
  std::vector<vengine::Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<vengine::RectF> _dirt, _deep;  // this frame's column fills
  std::vector<vengine::Vector2> _deepSlants;  // triangles, drawn after the dirt
  std::vector<vengine::Vertex> _bands;        // quads of four, drawn over all
};

}  // namespace Velmora
