#pragma once
// A vertical colour gradient over a text: its top row takes topColor, its bottom row
// bottomColor, the rows between are interpolated. The text on the same object draws with it
// (baked into the text's cached image) while this component is enabled.

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace Velmora {

class Gradient : public vengine::Component {
 public:
  vengine::Color topColor = vengine::Color::White();
  vengine::Color bottomColor = vengine::Color::Black();

 protected:
  void OnEnable() override { Apply(true); }
  void LateUpdate() override { Apply(true); }
  void OnDisable() override { Apply(false); }

 private:
  void Apply(bool on);
};

}  // namespace Velmora
