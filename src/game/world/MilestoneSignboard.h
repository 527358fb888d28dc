#pragma once
// A distance sign beside the road ("500M"). Passing it celebrates once: the "Passed" look,
// the effect and the fireworks sound.

#include "engine/core/Component.h"

namespace vengine {
class Animator;
class Collider2D;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class WorldText;

class MilestoneSignboard : public vengine::Component {
 public:
  void SetParts(WorldText* miles, vengine::SceneObject* effect, vengine::Animator* animator);
  /// Label "{0}M" with the whole number of metres.
  void SetMiles(int mile);
  bool Finished() const { return _finished; }
  void Depose();

  void OnTriggerEnter2D(vengine::Collider2D& other) override;

 private:
  WorldText* _miles = nullptr;
  vengine::SceneObject* _eff = nullptr;
  vengine::Animator* _anim = nullptr;
  bool _finished = false;
};

}  // namespace Velmora
