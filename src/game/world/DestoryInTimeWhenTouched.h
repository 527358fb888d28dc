#pragma once
// A surface that goes away some time after the vehicle touched it: counts down on physics
// steps, then fades (ever faster) and destroys its object.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace vengine {
class MeshRenderer2D;
class SpriteRenderer;
}  // namespace vengine

namespace Velmora {

class DestoryInTimeWhenTouched : public vengine::Component {
 public:
  float _destoryTime = 5.0f;
  vengine::SpriteRenderer* _sprite = nullptr;
  /// A surface drawn as a mesh (a bridge plank) fades the same way.
  vengine::MeshRenderer2D* _mesh = nullptr;
  std::vector<std::function<void()>> _beginDestory;

  bool Touched() const { return _touched; }
  bool Fading() const { return _fading; }
  void OnCollisionEnter2D(const vengine::Collision2D& collision) override;

 protected:
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  bool _touched = false;
  bool _fading = false;
  float _timeInterval = 0.0f;
  float _fadeTime = 0.0f;
};

}  // namespace Velmora
