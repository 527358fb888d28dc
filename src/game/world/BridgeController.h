#pragma once
// Plank bridges over the gaps between road segments on maps with bridges: chooses the gap length
// of generated segments, builds each bridge and removes them oldest first with the segments.

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/ComponentSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/world/Bridge.h"

namespace Velmora {

class BridgeController : public vengine::ComponentSingleton<BridgeController> {
 public:
  void SetBridgeTemplate(const BridgeTemplate& t) { _bridgeTemplate = t; }
  const BridgeTemplate& bridgeTemplate() const { return _bridgeTemplate; }
  int minBridgeLen() const { return _minBridgeLen; }
  int maxBridgeLen() const { return _maxBridgeLen; }
  /// Gap lengths run from `min` up to `max` − 1; max ≤ min logs an error and keeps the old values.
  void SetBridgeLenRange(int min, int max);
  /// Uniform integer in [lo, hiExclusive).
  void SetRandomInt(std::function<int(int lo, int hiExclusive)> random) { _random = std::move(random); }
  void SetSeed(std::uint32_t seed) { _rng.seed(seed); }

  /// Chooses and remembers a new gap length.
  int GetBridgeLen();
  int bridgeLen() const { return _bridgeLen; }
  /// Builds a bridge from `startPos` to `endPos` as the newest; returns its length.
  float Generate(vengine::Vector3 startPos, vengine::Vector3 endPos);
  /// A bridge of the remembered length from `pos` to the right.
  float Generate(vengine::Vector3 pos);
  /// Destroys the oldest bridge, if any.
  void DeleteBridge();
  const std::vector<vengine::Ref<Bridge>>& bridges() const { return _bridges; }

 private:
  BridgeTemplate _bridgeTemplate;
  int _minBridgeLen = 8;
  int _maxBridgeLen = 16;
  std::vector<vengine::Ref<Bridge>> _bridges;
  int _bridgeLen = 0;
  std::mt19937 _rng{0xB81D6Eu};
  std::function<int(int, int)> _random;
};

}  // namespace Velmora
