/*
 * Builds a hinged plank bridge and the water beneath it from a template, a gap length and a
 * direction. Init places the bridge object, creates the planks from one end to the other while
 * they are kinematic, hinges each to the one before, lays the water and only then hands the planks
 * to the physics as dynamic bodies. Physics and the crumbling plank's own component take over from
 * there.
 */
#include "game/world/Bridge.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshRenderer2D.h"
#include "game/app/VelmoraLogger.h"
#include "game/world/DestoryInTimeWhenTouched.h"
#include "game/world/Water.h"

namespace Velmora {

using vengine::Vector2;
using vengine::Vector3;

void Bridge::Init(float length, Vector3 pos) { Init(length, pos, {1, 0, 0}); }

void Bridge::Init(float length, Vector3 pos, Vector3 dir) {
  const float dl = dir.Length();
  _dir = dl > 1e-6f ? dir / dl : Vector3{1, 0, 0};
  const float w = BlockWidth();
  // Written as negated comparisons so that NaN is refused as well as zero and negative values.
  if (!(length > 0.0f) || !(w > 0.0f)) {
    VelmoraLogger::LogWarning("Bridge", fmt::format("no planks for a gap of {} with plank spacing {}", length, w));
    _blockCount = 0;
    return;
  }
  // Rounded up so the planks cover the gap: length 10 at spacing 1.48 is 6.76, hence 7 planks,
  // with index 3 the rotten one.
  _blockCount = static_cast<int>(std::ceil(length / w));
  const int rotten = _blockCount >= 3 ? _blockCount / 2 : -1;
  // Placed before the planks are hinged, so the world pins land where the planks are.
  transform().SetPosition({pos.x + w * _template.headBlockAnchorCoef, pos.y, pos.z});

  vengine::World& wld = world();
  _blocks.clear();
  std::vector<vengine::Rigidbody2D*> bodies;
  for (int i = 0; i < _blockCount; ++i) {
    vengine::SceneObject* plank = wld.CreateObject(fmt::format("Plank_{}", i), &transform());
    plank->transform().SetLocalPosition(_dir * (w * static_cast<float>(i)));
    plank->SetLayer(vengine::Physics2D::kGroundLayer);
    plank->SetTag("Bridge");
    auto* rb = plank->AddComponent<vengine::Rigidbody2D>();
    // Kinematic while building, so no plank can fall before its hinges exist; the loop after
    // LayWater releases them together.
    rb->SetBodyType(vengine::RigidbodyType2D::Kinematic);
    plank->AddComponent<vengine::BoxCollider2D>()->SetSize({_template.pictureWidth, _template.pictureHeight});
    rb->SetMass(_template.bridgeMass);
    auto* mesh = plank->AddComponent<vengine::MeshRenderer2D>();
    const float hx = _template.pictureWidth * 0.5f, hy = _template.pictureHeight * 0.5f;
    // The rotten plank is greyer than the sound ones, so a careful driver can see it coming.
    const vengine::Color c = i == rotten ? vengine::Color::Lerp(_template.color, kRotten, 0.55f) : _template.color;
    mesh->vertices = {{{-hx, -hy}, c, {0, 1}}, {{hx, -hy}, c, {1, 1}}, {{hx, hy}, c, {1, 0}}, {{-hx, hy}, c, {0, 0}}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->SetSortingLayer(vengine::SortingLayer::Ground);
    mesh->SetOrderInLayer(5);
    mesh->RecalculateBounds();

    auto* hinge = plank->AddComponent<vengine::HingeJoint2D>();
    if (i == 0) {
      hinge->SetAnchor({-w * _template.headBlockAnchorCoef, 0});  // pinned to the world
    } else {
      // With default values the link lies 1.04 left of this plank's centre, which is 0.44 right of
      // the previous plank's centre and so inside that plank.
      hinge->SetAnchor({-w * _template.tailBlockAnchorCoef, 0});
      hinge->SetConnectedBody(bodies.back());
    }
    // A second hinge without a connected body pins the far end to the world. A single plank has
    // just its first pin.
    if (i == _blockCount - 1 && i >= 1) {
      plank->AddComponent<vengine::HingeJoint2D>()->SetAnchor({w * _template.headBlockAnchorCoef, 0});
    }
    if (i == rotten) {
      auto* crumble = plank->AddComponent<DestoryInTimeWhenTouched>();
      crumble->_mesh = mesh;
      _crumbling = vengine::Ref<DestoryInTimeWhenTouched>(crumble);
    }
    bodies.push_back(rb);
    _blocks.emplace_back(rb);
  }
  LayWater(length, pos);
  for (vengine::Rigidbody2D* rb : bodies) rb->SetBodyType(vengine::RigidbodyType2D::Dynamic);
}

void Bridge::LayWater(float length, Vector3 pos) {
  // From a little before the gap to a little past it, the surface kWaterBelowDeck under the
  // lower end of the deck and deep enough to meet the ground's foot; behind the ground's faces.
  constexpr float kTile = 2.0f;
  constexpr int kRows = 14;
  const Vector3 end = pos + _dir * length;
  const float left = std::min(pos.x, end.x) - 0.5f;
  const float surface = std::min(pos.y, end.y) - kWaterBelowDeck;
  vengine::SceneObject* o = world().CreateObject("Water", &transform());
  // The position is the foot of the grid: 14 rows of 2 units put it 28 below the surface. It is
  // set in world space, so the bridge's own offset does not shift the water.
  o->transform().SetPosition({left, surface - kTile * static_cast<float>(kRows), pos.z});
  auto* water = o->AddComponent<Water>();
  // The extra unit covers half a unit before the gap and at least as much after it. A level gap of
  // 10 gives 11 / 2, rounded up to 6 tiles or 12 units, ending 1.5 past the gap.
  water->SetGrid(static_cast<int>(std::ceil((std::fabs(end.x - pos.x) + 1.0f) / kTile)), kRows, kTile);
  water->SetWave(0.15f, 10.0f, 2.0f);
  water->SetSortingOrder(-1);
  _water = vengine::Ref<Water>(water);
}

}  // namespace Velmora
