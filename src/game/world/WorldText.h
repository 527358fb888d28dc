#pragma once
// A line of text standing in the world (the milestone signs' distance label): `height` world
// units tall, centred on its object.

#include <string>

#include "engine/render/RenderComponent.h"
#include "engine/render/TextCache.h"

namespace Velmora {

class WorldText : public vengine::RenderComponent {
 public:
  std::string text;
  float height = 0.6f;
  vengine::TextStyle style;

  void Draw(vengine::RenderContext& context) override;
  bool GetWorldBounds(vengine::RectF& bounds) const override;
};

}  // namespace Velmora
