#pragma once
// A ring of gold: one instance of each template on a circle of `_radius` around this object.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace vengine {
class SceneObject;
class Transform;
}  // namespace vengine

namespace Velmora {

class RotatingGoldStacks : public vengine::Component {
 public:
  using Template = std::function<vengine::SceneObject*(vengine::Transform& parent)>;
  std::vector<Template> _goldTemplates;
  float _radius = 2.0f;

 protected:
  void Start() override;
};

}  // namespace Velmora
