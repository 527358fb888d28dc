#pragma once
// A distance sign beside the road ("500M"). Passing it celebrates once: the "Passed" look,
// the effect and the fireworks sound.

#include "engine/core/Component.h"

namespace velmora {
class Animator;
class Collider2D;
class SceneObject;
}  // namespace velmora

namespace Velmora {

class WorldText;

class MilestoneSignboard : public velmora::Component {
 public:
  void SetParts(WorldText* miles, velmora::SceneObject* effect, velmora::Animator* animator);
  /// Label "{0}M" with the whole number of metres.
  void SetMiles(int mile);
  bool Finished() const { return _finished; }
  void Depose();

  void OnTriggerEnter2D(velmora::Collider2D& other) override;

 private:
  WorldText* _miles = nullptr;
  velmora::SceneObject* _eff = nullptr;
  velmora::Animator* _anim = nullptr;
  bool _finished = false;
};

}  // namespace Velmora
