#pragma once
// The pictures of the in-game HUD drawn in code: the gas and brake pedals (released and
// pressed), the round gauge dial and its needle, and the fuel bar's frame.
//
//   hud/gas, hud/gas_on, hud/brake, hud/brake_on, hud/dial, hud/needle, hud/fuel_frame, hud/white

namespace vengine {
class SpriteCache;
}

namespace Velmora {

class HudArt {
 public:
  /// Defines the HUD sprites once per cache (cheap: nothing is drawn until first use).
  static void Register(vengine::SpriteCache& cache);
};

}  // namespace Velmora
