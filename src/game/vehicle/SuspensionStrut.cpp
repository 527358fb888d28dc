#include "game/vehicle/SuspensionStrut.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/GameArt.h"

namespace Velmora {
namespace {

using vengine::Color;
using vengine::Paint;
using vengine::PixelCanvas;
using vengine::Vector2;

// 48 x 192 px, the top end at the mount: an eye, the damper's body and rod, the coil round them.
constexpr int kW = 48;
constexpr int kH = 192;

void PaintStrut(PixelCanvas& c, Color coil) {
  const Color ink = vengine::Hex(0x1F2329);
  c.FillRoundedRect({16, 10, 16, 176}, 6, Paint::Solid(ink));
  c.FillRoundedRect({19, 12, 10, 172}, 4, Paint::Vertical(vengine::Hex(0xE5E9EF), vengine::Hex(0x9AA3AF)));
  c.FillRoundedRect({12, 12, 24, 84}, 7, Paint::Solid(ink));
  c.FillRoundedRect({15, 15, 18, 78}, 5, Paint::Vertical(vengine::Hex(0x6B7785), vengine::Hex(0x374151)));
  std::vector<Vector2> turns{{24, 14}};
  for (int i = 0; i < 7; ++i) turns.push_back({i % 2 == 0 ? 42.0f : 6.0f, 26.0f + 22.0f * static_cast<float>(i)});
  turns.push_back({24, 178});
  c.StrokePolyline(turns, 11, Paint::Solid(ink));
  c.StrokePolyline(turns, 6, Paint::Solid(coil));
  c.FillCircle({24, 10}, 9, Paint::Solid(ink));
  c.FillCircle({24, 10}, 5, Paint::Solid(vengine::Hex(0xC9D1DA)));
}

std::string StrutSprite(const std::string& style) {
  // A coil colour that stands out on each chassis.
  const bool yellowBody = style == "Truck" || style == "Tractor";
  const std::string name = std::string("vehicle/strut-") + (yellowBody ? "red" : "yellow");
  const Color coil = yellowBody ? vengine::Hex(0xE53935) : vengine::Hex(0xFFC83D);
  GameArt::Ensure(name, {kW, kH, [coil](PixelCanvas& c) {
                    c.Clear();
                    PaintStrut(c, coil);
                  }, {}, {0.5f, 0.0f}, 128.0f});
  return name;
}

}  // namespace

SuspensionStrut* SuspensionStrut::Create(vengine::SceneObject& chassis, vengine::WheelJoint2D& joint,
                                         vengine::SceneObject& wheel, Vector2 rest, float radius,
                                         const std::string& style) {
  vengine::SceneObject* o = chassis.world().CreateObject("strut-" + wheel.name(), &chassis.transform());
  auto* strut = o->AddComponent<SuspensionStrut>();
  strut->_joint = &joint;
  strut->_wheel = &wheel;
  // Leaning in towards the middle of the chassis, as struts on an off-roader do.
  strut->_mount = rest + Vector2{rest.x > 0.0f ? -0.3f : 0.3f, radius + 0.6f};
  strut->_width = std::clamp(radius * 0.55f, 0.16f, 0.36f);
  o->transform().SetLocalPosition(strut->_mount);
  auto* r = o->AddComponent<vengine::SpriteRenderer>(StrutSprite(style));
  r->SetSortingLayer(vengine::SortingLayer::Vehicle);
  r->SetOrderInLayer(4);  // over the chassis, under the wheel that hides its lower end
  r->size = {strut->_width, radius + 0.6f};
  strut->_renderer = r;
  return strut;
}

float SuspensionStrut::Length() const {
  if (!_renderer || !_renderer->enabled()) return 0.0f;
  return _renderer->size.y;
}

void SuspensionStrut::LateUpdate() {
  vengine::SceneObject* wheel = _wheel.get();
  const bool attached = _joint && wheel && !wheel->isDestroyed() && _joint->enabled();
  if (_renderer->enabled() != attached) _renderer->SetEnabled(attached);
  if (!attached) return;
  vengine::Transform* chassis = transform().parent();
  if (!chassis) return;
  // From the mount to the hub, in the chassis' own frame (its scale and tilt undone).
  const Vector2 hub = chassis->InverseTransformPoint(wheel->transform().position().XY());
  const Vector2 d = hub - _mount;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length < 1e-4f) return;
  transform().SetLocalPosition(_mount);
  transform().SetLocalRotation(std::atan2(d.y, d.x) * vengine::Mathf::Rad2Deg + 90.0f);
  _renderer->size = {_width, length};
}

}  // namespace Velmora
