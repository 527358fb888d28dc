#pragma once
// Where the road's random draws (the roughness of generated segments, the bridge gaps) get their
// seeds: a sequence started from the launch's --seed, one seed drawn per road and per run, so the
// same seed plays the same runs and successive runs get different roads.

#include <cstdint>
#include <random>

namespace Velmora {

class RoadSeeds {
 public:
  explicit RoadSeeds(std::uint64_t seed = 1) : _sequence(seed) {}
  /// The next seed of the sequence.
  std::uint32_t Next() { return static_cast<std::uint32_t>(_sequence()); }
  /// The launch's sequence (restarted by main from --seed).
  static RoadSeeds& Launch() {
    static RoadSeeds launch;
    return launch;
  }

 private:
  std::mt19937_64 _sequence;
};

}  // namespace Velmora
