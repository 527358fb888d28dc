#include "game/ui/widgets/Gradient.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Velmora {

void Gradient::ModifyMesh(std::span<vengine::Vertex> vertices) const {
  if (vertices.empty()) return;
  float lowest = vertices[0].position.y;
  float highest = lowest;
  for (const auto& v : vertices) {
    lowest = std::min(lowest, v.position.y);
    highest = std::max(highest, v.position.y);
  }
  const float height = highest - lowest;
  for (auto& v : vertices) {
    const float t = height > 0.0f ? (v.position.y - lowest) / height : 0.0f;
    v.color = vengine::Color::Lerp(bottomColor, topColor, t);
  }
}

void Gradient::Apply(bool on) {
  auto* text = GetComponent<vengine::Text>();
  if (!text) return;
  text->gradient = on;
  if (!on) return;
  text->gradientTop = topColor;
  text->gradientBottom = bottomColor;
}

}  // namespace Velmora
