#include "game/ui/main/MenuArt.h"

#include <array>
#include <functional>

#include "engine/render/PixelCanvas.h"
#include "game/app/GameArt.h"

namespace Velmora {

std::string MenuArt::VehicleSprite(const std::string& templateName) {
  using namespace vengine;
  const std::string name = "menu/vehicle/" + templateName;
  static const std::array<Color, 6> kBodies = {Color::FromBytes(236, 72, 60),  Color::FromBytes(255, 170, 40),
                                               Color::FromBytes(70, 150, 240), Color::FromBytes(60, 180, 90),
                                               Color::FromBytes(150, 90, 220), Color::FromBytes(230, 90, 160)};
  const std::size_t tint = std::hash<std::string>{}(templateName) % kBodies.size();
  const bool big = templateName.find("Monster") != std::string::npos || templateName.find("Tractor") != std::string::npos;
  const bool three = templateName.find("Truck") != std::string::npos && !big;
  GameArt::Ensure(name, {400, 240, [tint, big, three](PixelCanvas& c) {
                    const Color body = kBodies[tint];
                    const Color dark{body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1.0f};
                    const float wheel = big ? 58.0f : 42.0f;
                    const float base = 240.0f - wheel - 6.0f;
                    c.FillRoundedRect({40, base - 70, 320, 74}, 22, Paint::Vertical(body, dark));
                    c.StrokeRoundedRect({40, base - 70, 320, 74}, 22, 6, Paint::Solid(Color::FromBytes(34, 48, 74)));
                    c.FillRoundedRect({120, base - 128, 150, 66}, 18, Paint::Vertical(Color::FromBytes(170, 225, 255), Color::FromBytes(90, 160, 220)));
                    c.StrokeRoundedRect({120, base - 128, 150, 66}, 18, 6, Paint::Solid(Color::FromBytes(34, 48, 74)));
                    std::array<float, 3> xs = {100, 300, 0};
                    const int count = three ? 3 : 2;
                    if (three) xs = {90, 230, 320};
                    for (int i = 0; i < count; ++i) {
                      const Vector2 at{xs[static_cast<std::size_t>(i)], base};
                      c.FillCircle(at, wheel, Paint::Solid(Color::FromBytes(40, 40, 46)));
                      c.FillCircle(at, wheel * 0.5f, Paint::Solid(Color::FromBytes(200, 205, 215)));
                      c.FillCircle(at, wheel * 0.18f, Paint::Solid(Color::FromBytes(90, 95, 105)));
                    }
                  }, {}, {0.5f, 0.5f}, 100.0f});
  return name;
}

}  // namespace Velmora
