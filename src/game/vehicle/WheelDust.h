#pragma once
// The dust a driven wheel throws up: soft puffs born behind the wheel's contact point while
// playing, `rateOverTime` × `maxRate` per second (none while the wheel's probe finds no road),
// drifting up and fading out. Devices on a low quality level get no dust.

#include <vector>

#include "engine/render/RenderComponent.h"

namespace Velmora {

class WheelDust : public vengine::RenderComponent {
 public:
  WheelDust();

  /// Puffs per second at full emission; the tire part sets the emission share.
  float maxRate = 30.0f;
  float rateOverTime = 0.0f;
  /// Where puffs are born relative to the wheel centre, world units.
  float radius = 0.5f;
  vengine::Color color = vengine::Hex(0xC8B48C, 0.8f);

  void Play() { _playing = true; }
  void Stop() { _playing = false; }
  bool isPlaying() const { return _playing; }
  int liveCount() const { return static_cast<int>(_puffs.size()); }

  void Draw(vengine::RenderContext& context) override;

 protected:
  void Update() override;

 private:
  struct Puff {
    vengine::Vector2 position;
    vengine::Vector2 velocity;
    float age = 0.0f;
    float life = 0.6f;
    float size = 0.15f;
  };
  std::vector<Puff> _puffs;
  float _carry = 0.0f;
  unsigned _seed = 12345u;
  bool _playing = false;
};

}  // namespace Velmora
