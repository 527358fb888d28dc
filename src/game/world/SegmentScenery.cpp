/*
 * Turns a segment's list of scenery pieces into objects parented to that segment.
 * BuildSegmentScenery picks one builder per piece by its kind and collects the root object each
 * returns. Rings leave their coins to a component that creates them when it starts, arcs create
 * theirs at once along a path, and signs are drawn as coloured meshes. The mesh helpers only
 * append geometry, so bounds are recalculated once a mesh is complete.
 */
#include "game/world/SegmentScenery.h"

#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer2D.h"
#include "game/world/BackgroundController.h"
#include "game/world/BezierPath.h"
#include "game/world/RoadItemArt.h"
#include "game/world/RotatingGoldStacks.h"

namespace Velmora {

using vengine::Color;
using vengine::Vector2;
using vengine::Vector3;

namespace {

vengine::MeshRenderer2D* AddMesh(vengine::SceneObject& o, int order) {
  auto* mesh = o.AddComponent<vengine::MeshRenderer2D>();
  mesh->SetSortingLayer(vengine::SortingLayer::Ground);
  mesh->SetOrderInLayer(order);
  return mesh;
}

// Indices are offset by the vertices already present, so one mesh can hold several shapes: a first
// quad uses 0, 1, 2 and 0, 2, 3, the next one 4, 5, 6 and 4, 6, 7.
void AddQuad(vengine::MeshRenderer2D& mesh, Vector2 min, Vector2 max, Color c) {
  const int base = static_cast<int>(mesh.vertices.size());
  mesh.vertices.push_back({{min.x, min.y}, c, {0, 1}});
  mesh.vertices.push_back({{max.x, min.y}, c, {1, 1}});
  mesh.vertices.push_back({{max.x, max.y}, c, {1, 0}});
  mesh.vertices.push_back({{min.x, max.y}, c, {0, 0}});
  mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

vengine::SceneObject* GoldRing(vengine::SceneObject& segment, const SceneryPiece& p) {
  vengine::SceneObject* o = segment.world().CreateObject("GoldRing", &segment.transform());
  o->transform().SetLocalPosition(p.position);
  auto* ring = o->AddComponent<RotatingGoldStacks>();
  ring->_radius = p.radius;
  // Copied out of the piece because the templates outlive this call: they run in the ring's Start,
  // when the reference `p` may no longer be valid.
  const int value = p.value;
  for (int i = 0; i < p.coins; ++i) {
    ring->_goldTemplates.push_back(
        [value](vengine::Transform& parent) { return CreateCollectable(parent, CollectableItemType::Gold, value); });
  }
  return o;
}

vengine::SceneObject* GoldArc(vengine::SceneObject& segment, const SceneryPiece& p) {
  vengine::World& world = segment.world();
  vengine::SceneObject* o = world.CreateObject("GoldArc", &segment.transform());
  auto* path = o->AddComponent<BezierPath>();
  // The arc's object gets no position of its own, so the piece's segment-local points serve
  // unchanged as local positions of the three marks.
  const Vector3 points[3] = {p.position, p.middle, p.end};
  const char* names[3] = {"Start", "Middle", "End"};
  vengine::SceneObject* marks[3] = {};
  for (int i = 0; i < 3; ++i) {
    marks[i] = world.CreateObject(names[i], &o->transform());
    marks[i]->transform().SetLocalPosition(points[i]);
  }
  path->startPoint = vengine::Ref<vengine::SceneObject>(marks[0]);
  path->middlePoint = vengine::Ref<vengine::SceneObject>(marks[1]);
  path->endPoint = vengine::Ref<vengine::SceneObject>(marks[2]);
  // A lone coin sits on the start mark. It can't take the general way below, where one coin would
  // give a point count of 0.
  if (p.coins == 1) {
    if (vengine::SceneObject* coin = CreateCollectable(o->transform(), CollectableItemType::Gold, p.value)) {
      coin->transform().SetPosition(marks[0]->transform().position());
    }
    return o;
  }
  // One less than the number of coins: 5 coins set 4.
  path->pointCount = p.coins - 1;
  for (const Vector3& at : path->GetPath()) {
    if (vengine::SceneObject* coin = CreateCollectable(o->transform(), CollectableItemType::Gold, p.value)) {
      coin->transform().SetPosition(at);
    }
  }
  return o;
}

/// A pinwheel on a post: the post stands behind the road's edge, the wheel turns clockwise
/// once every three seconds.
vengine::SceneObject* SpinningSign(vengine::SceneObject& segment, const SceneryPiece& p) {
  constexpr float kPostHeight = 3.2f;
  vengine::World& world = segment.world();
  vengine::SceneObject* o = world.CreateObject("SpinningSign", &segment.transform());
  o->transform().SetLocalPosition(p.position);
  // Order -3 for the post and -2 for the wheel keep the wheel in front. The wheel is a separate
  // child, so its rotation leaves the post still.
  auto* post = AddMesh(*o, -3);
  AddQuad(*post, {-0.09f, -1.0f}, {0.09f, kPostHeight}, vengine::Hex(0x6B4A2B));
  post->RecalculateBounds();

  vengine::SceneObject* wheel = world.CreateObject("Wheel", &o->transform());
  wheel->transform().SetLocalPosition({0, kPostHeight, 0});
  auto* blades = AddMesh(*wheel, -2);
  const Color colours[4] = {vengine::Hex(0xE8483B), vengine::Hex(0xF7C531), vengine::Hex(0x3FA7E0),
                            vengine::Hex(0x59C25A)};
  for (int i = 0; i < 4; ++i) {
    // Blades start a quarter turn apart. Each is a triangle from the hub to a tip 1.1 away and a
    // second corner 0.75 away, 0.9 radians (about 52 degrees) further round, which leaves a gap
    // before the next blade. Blade 1 has its tip at (0, 1.1).
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> * 0.5f;
    const Vector2 tip{std::cos(a) * 1.1f, std::sin(a) * 1.1f};
    const Vector2 side{std::cos(a + 0.9f) * 0.75f, std::sin(a + 0.9f) * 0.75f};
    const int base = static_cast<int>(blades->vertices.size());
    blades->vertices.push_back({{0, 0}, colours[i], {0.5f, 0.5f}});
    blades->vertices.push_back({tip, colours[i], {1, 0}});
    // The trailing corner is darkened to 80 %; the 0.2 added to alpha alone brings 0.8 back to 1,
    // so the blade stays opaque.
    blades->vertices.push_back({side, colours[i] * 0.8f + Color{0, 0, 0, 0.2f}, {1, 1}});
    blades->indices.insert(blades->indices.end(), {base, base + 1, base + 2});
  }
  // Appended after the blades so that the hub covers the point where they meet.
  AddQuad(*blades, {-0.12f, -0.12f}, {0.12f, 0.12f}, vengine::Hex(0xF2F2F2));
  blades->RecalculateBounds();
  wheel->AddComponent<AutoRotation>()->_rotateTime = 3.0f;
  return o;
}

}  // namespace

std::vector<vengine::SceneObject*> BuildSegmentScenery(vengine::SceneObject& segment,
                                                       const std::vector<SceneryPiece>& pieces) {
  // Holds one entry per piece of a handled kind, in the order of the list.
  std::vector<vengine::SceneObject*> built;
  for (const SceneryPiece& p : pieces) {
    switch (p.kind) {
      case SceneryPiece::Kind::GoldRing:
        built.push_back(GoldRing(segment, p));
        break;
      case SceneryPiece::Kind::GoldArc:
        built.push_back(GoldArc(segment, p));
        break;
      case SceneryPiece::Kind::SpinningSign:
        built.push_back(SpinningSign(segment, p));
        break;
    }
  }
  return built;
}

}  // namespace Velmora
