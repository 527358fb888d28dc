#pragma once
// The vehicles' pictures, drawn in code once per sprite into the renderer's sprite cache: the
// chassis of each vehicle (its body outline plus the style's details: roll bar, cage, flames,
// cabin, cargo box, solar panel ...), wheels with tyre, tread and rim, the helmeted driver and the
// loose pieces. Everything is placed in vehicle units so the art follows the physics shapes and
// the vehicle's scale.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteRenderer.h"

namespace vengine {
class SceneObject;
class CircleCollider2D;
}  // namespace vengine

namespace Velmora {

/// A sprite renderer that defines its sprite the first time it draws (the art is made where the
/// renderer is), and optionally sizes itself from a circle collider (wheels follow their radius).
class VehicleSpriteRenderer : public vengine::SpriteRenderer {
 public:
  std::function<vengine::SpriteDefinition()> define;
  vengine::Ref<vengine::CircleCollider2D> followRadius;

  void Draw(vengine::RenderContext& context) override;
};

/// What a vehicle looks like, read from its template: the run builds its parts from the same
/// numbers, so the garage's picture and the driven vehicle cannot drift apart.
struct VehicleLook {
  struct Wheel {
    vengine::Vector2 position;
    float radius = 0.5f;
  };
  struct Piece {
    vengine::Vector2 position;
    vengine::Vector2 size;
    std::string art;
  };
  std::string art;  // the style
  std::vector<std::vector<vengine::Vector2>> body;
  std::vector<Wheel> wheels;
  bool hasDriverBody = false;
  vengine::Vector2 driverPosition, driverSize;
  vengine::Vector2 headPosition;
  float headRadius = 0.2f;
  std::vector<Piece> pieces;
};

namespace VehicleArt {

inline constexpr float PixelsPerUnit = 128.0f;

/// The style names the templates use: Jeep, Buggy, MonsterTruck, Tractor, Truck, Rover.
bool IsKnownStyle(const std::string& style);

void AddBodyArt(vengine::SceneObject& root, const std::string& style,
                const std::vector<std::vector<vengine::Vector2>>& shape);
void AddWheelArt(vengine::SceneObject& wheel, const std::string& style);
void AddDriverBodyArt(vengine::SceneObject& torso, const std::string& style, vengine::Vector2 size);
void AddHeadArt(vengine::SceneObject& head, const std::string& style, float radius);
/// `art`: "spare" (a tyre), "jerrycan", "crate", "light", "panel", or "box".
void AddPieceArt(vengine::SceneObject& piece, const std::string& style, const std::string& art, vengine::Vector2 size);

/// The whole vehicle standing level, every part drawn by the same painters as in the run, the
/// pivot in the middle (the garage, the vehicle offers).
vengine::SpriteDefinition Portrait(const VehicleLook& look, float pixelsPerUnit = PixelsPerUnit);

}  // namespace VehicleArt
}  // namespace Velmora
