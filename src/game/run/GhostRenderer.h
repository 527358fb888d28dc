#pragma once
// Draws the ghost: the vehicle's own sprites in their grey (desaturated) variant, translucent,
// at the poses of the raced recording interpolated at the run's time, behind the player's vehicle;
// and a chequered flag planted where the ghost's run ended. Once the ghost's run is over the
// vehicle fades out and the flag stays.
//
// The look (which sprite each recorded part wears, its size and draw order) is copied from the
// player's vehicle when its recording begins, so the ghost wears exactly the art of the vehicle
// it was recorded with.
//
// On the software renderer each part is painted once into a picture of its own with the ghost's
// grey, tint and translucency in its pixels, and blended turned and scaled straight onto the
// screen (vengine::BlendedPicture): no tinted or stretched SDL blit, no kept turned copies.
// Elsewhere the grey sprites are drawn tinted.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/BlendedPicture.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteCache.h"
#include "game/run/GhostRecording.h"

namespace vengine {
class SpriteCache;
}

namespace Velmora {

class GhostController;

/// The art of one recorded part.
struct GhostPartLook {
  std::string sprite;
  std::function<vengine::SpriteDefinition()> define;  // makes the sprite when the cache lacks it
  vengine::Vector2 size{};                           // world size before scale; (0, 0) = the sprite's own
  vengine::Vector2 scale{1.0f, 1.0f};
  int order = 0;  // parts draw in this order (lowest first)
  bool wheel = false;
};

class GhostRenderer : public vengine::RenderComponent {
 public:
  static constexpr const char* FlagSprite = "ghost/flag";
  static constexpr float Alpha = 0.5f;
  static constexpr float FadeSeconds = 1.5f;
  static constexpr float FlagHeight = 1.6f;  // world units
  static inline const vengine::Color Tint{0.86f, 0.93f, 1.0f, Alpha};
  /// The ghost's parts turn in steps of this many degrees (drawn from kept turned copies): a
  /// translucent body off by a degree, or a spinning wheel off by three, does not show.
  static constexpr float BodyAngleStep = 2.0f;
  static constexpr float WheelAngleStep = 6.0f;

  GhostRenderer();

  void Link(GhostController* controller) { _controller = controller; }
  /// One look per recorded part, in the recording's part order.
  void SetLooks(std::vector<GhostPartLook> looks);
  const std::vector<GhostPartLook>& Looks() const { return _looks; }

  /// Where the ghost's parts are at run time `t` (what Draw uses).
  void PosesAt(float t, std::vector<GhostPose>& out) const;
  /// The foot of the flag: under the ghost's last chassis pose, at its lowest wheel's bottom.
  vengine::Vector2 FlagFoot() const;
  /// The ghost vehicle's opacity at run time `t` (Alpha, fading to 0 after its run ended).
  float VehicleAlpha(float t) const;

  /// Defines the flag sprite in `cache` (the HUD shows it too).
  static void DefineArt(vengine::SpriteCache& cache);
  /// Bytes held by the ghost's own painted pictures (software renderer).
  std::size_t PictureBytes() const;

  void Draw(vengine::RenderContext& context) override;

 private:
  GhostController* _controller = nullptr;
  std::vector<GhostPartLook> _looks;
  /// A part's (or the flag's) picture in the ghost's look, and its pivot and pixels per unit.
  struct Picture {
    vengine::BlendedPicture pixels;
    vengine::Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    bool painted = false;  // tried; empty pixels when the part has no art of its own to paint
  };
  /// The picture of look `i` (or the flag for `i` == the number of looks), painted on first use.
  const Picture& PictureOf(std::size_t i);

  std::vector<std::size_t> _drawOrder;
  std::vector<Picture> _pictures;  // one a look, then the flag
  mutable std::vector<GhostPose> _poses;
};

}  // namespace Velmora
