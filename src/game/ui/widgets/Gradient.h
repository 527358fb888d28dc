#pragma once
// A vertical colour gradient over a text: the lowest vertex takes bottomColor, the highest
// topColor, everything between is interpolated by height. The text on the same object draws
// with it while this component is enabled.

#include <span>

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace Velmora {

class Gradient : public vengine::Component {
 public:
  vengine::Color topColor = vengine::Color::White();
  vengine::Color bottomColor = vengine::Color::Black();

  /// Colours a mesh by vertex height (y up). Meshes with one height take bottomColor.
  void ModifyMesh(std::span<vengine::Vertex> vertices) const;

 protected:
  void OnEnable() override { Apply(true); }
  void LateUpdate() override { Apply(true); }
  void OnDisable() override { Apply(false); }

 private:
  void Apply(bool on);
};

}  // namespace Velmora
