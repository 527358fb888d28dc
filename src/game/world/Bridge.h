#pragma once
// A plank bridge: a row of small dynamic bodies hinged to each other and pinned to the world at
// both ends, so it sags and swings under the vehicle. Planks are on the "Ground" layer (the
// wheels' ground probes count them) with the tag "Bridge" (not "Ground": a driver's head
// touching a plank does not end the run). The middle plank of a bridge of three or more is
// rotten: five seconds after the vehicle touched it, it fades and falls away. Water fills the
// gap below the deck.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vengine {
class Rigidbody2D;
}

namespace Velmora {
class DestoryInTimeWhenTouched;
class Water;
}

namespace Velmora {

/// The plank template: picture size and the hinge and mass settings of every plank.
struct BridgeTemplate {
  float pictureWidth = 1.5f;   ///< drawn width of the plank picture, world units
  float pictureHeight = 0.25f;
  float headBlockAnchorCoef = 0.43f;  ///< end-pin anchor from a plank's centre, × plank width
  float tailBlockAnchorCoef = 0.7f;   ///< link anchor from a plank's centre, × plank width
  float bridgeMass = 2.0f;            ///< kg per plank
  vengine::Color color = vengine::Color::FromBytes(150, 100, 55);
};

class Bridge : public vengine::Component {
 public:
  void SetTemplate(const BridgeTemplate& t) { _template = t; }
  const BridgeTemplate& bridgeTemplate() const { return _template; }
  /// Plank spacing: the picture's drawn width − 0.02.
  float BlockWidth() const { return _template.pictureWidth - 0.02f; }
  int blockCount() const { return _blockCount; }
  vengine::Vector3 dir() const { return _dir; }
  const std::vector<vengine::Ref<vengine::Rigidbody2D>>& blocks() const { return _blocks; }
  /// The rotten plank (null on a bridge of fewer than three planks, or once it fell away).
  DestoryInTimeWhenTouched* crumblingPlank() const { return _crumbling.get(); }
  Water* water() const { return _water.get(); }

  /// Lays ceil(length / BlockWidth()) planks from `pos` to the right.
  void Init(float length, vengine::Vector3 pos);
  /// Lays them along `dir` (normalised; a zero direction means right).
  void Init(float length, vengine::Vector3 pos, vengine::Vector3 dir);

 private:
  static constexpr float kWaterBelowDeck = 2.0f;
  static constexpr vengine::Color kRotten = vengine::Color{0.42f, 0.40f, 0.36f, 1.0f};
  void LayWater(float length, vengine::Vector3 pos);

  BridgeTemplate _template;
  std::vector<vengine::Ref<vengine::Rigidbody2D>> _blocks;
  vengine::Vector3 _dir{1, 0, 0};
  vengine::Ref<DestoryInTimeWhenTouched> _crumbling;
  vengine::Ref<Water> _water;
  int _blockCount = 8;
};

}  // namespace Velmora
