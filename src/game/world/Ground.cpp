/*
 * Shapes one road segment, places it and later removes it. SetPoints writes the spline, Init
 * positions the object, bakes the shape and collider, and starts the Placement routine, which runs
 * the controller's hooks. So the points have to be set before Init. The longer Init first builds a
 * bridge from the previous segment, and Depose removes a bridge along with the segment.
 */
#include "game/world/Ground.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/ChainCollider2D.h"
#include "game/world/BridgeController.h"
#include "game/world/GroundController.h"
#include "game/world/SplineShape.h"

namespace Velmora {

using vengine::Vector2;
using vengine::Vector3;

void Ground::Setup(SplineShape* shape, vengine::ChainCollider2D* collider, GroundController* controller) {
  _shape = shape;
  _collider = collider;
  _controller = controller;
}

Vector3 Ground::LeftPos() const {
  if (!_shape || _shape->spline().GetPointCount() == 0) return transform().position();
  const Vector3 local = _shape->spline().GetPosition(0);
  const Vector2 w = transform().TransformPoint(local.XY());
  return {w.x, w.y, transform().position().z + local.z};
}

// The last two spline points only close the shape underneath, so the surface ends at count − 3:
// five points give index 2.
Vector3 Ground::RightLocalPos() const {
  if (!_shape || _shape->spline().GetPointCount() < 3) return {};
  return _shape->spline().GetPosition(_shape->spline().GetPointCount() - 3);
}

Vector3 Ground::RightPos() const {
  const Vector3 local = RightLocalPos();
  const Vector2 w = transform().TransformPoint(local.XY());
  return {w.x, w.y, transform().position().z + local.z};
}

int Ground::SurfacePointCount() const { return _shape ? _shape->spline().GetPointCount() - 2 : 0; }

// Includes the gap before the segment: a bridge of 10 and ground of 40 make 50.
float Ground::Len() const { return _bridgeLen + (RightPos().x - LeftPos().x); }

void Ground::SetPoints(const std::vector<Vector3>& points, float t) {
  if (!_shape) return;
  Spline& s = _shape->spline();
  s.Clear();
  const int k = static_cast<int>(points.size());
  for (int i = 0; i < k; ++i) {
    s.InsertPointAt(i, points[static_cast<std::size_t>(i)]);
    if (i == k - 1 && i > 0) continue;  // the last surface point stays linear
    s.SetTangentMode(i, TangentMode::Continuous);
    if (i > 0) s.SetLeftTangent(i, {-t, 0, 0});
    s.SetRightTangent(i, {t, 0, 0});
  }
  if (k == 0) return;
  const Vector3 last = points.back();
  const Vector3 first = points.front();
  // The lower right corner comes before the lower left, so the outline runs round without crossing
  // itself.
  s.InsertPointAt(k, {last.x, last.y - kClosingDepth, 0});
  s.InsertPointAt(k + 1, {first.x, first.y - kClosingDepth, 0});
  s.SetTangentMode(k + 1, TangentMode::Continuous);
  s.SetLeftTangent(k + 1, {-t, 0, 0});
}

void Ground::Init(int groundId, Vector3 position) {
  _id = groundId;
  transform().SetLocalPosition(position);
  if (_shape) {
    _shape->Bake();
    if (_collider) {
      std::optional<Vector2> ghost;
      // The ghost point is held in world space and the collider is baked in local space, so the
      // position must already be set.
      if (_leftGhost) ghost = transform().InverseTransformPoint(*_leftGhost);
      _shape->BakeCollider(*_collider, ghost);
    }
  }
  StartRoutine(Placement(groundId, RightPos()));
}

void Ground::Init(int groundId, Vector3 position, Vector3 lastGroundRightPos) {
  // Set before LeftPos is read, because that converts through the transform; otherwise the bridge
  // would end at the old place.
  transform().SetLocalPosition(position);
  if (BridgeController* bridges = BridgeController::Instance()) {
    _bridgeLen = bridges->Generate(lastGroundRightPos, LeftPos());
  }
  Init(groundId, position);
}

vengine::Routine Ground::Placement(int groundId, Vector3 rightPos) {
  GroundController* c = _controller.get();
  if (!c || c->_placementHooks.empty()) co_return;
  GroundPlacement p;
  p.groundId = groundId;
  p.rightPos = rightPos;
  p.ground = this;
  if (_shape) {
    for (Vector2 s : _shape->geometry().surface) p.surface.push_back(transform().TransformPoint(s));
  }
  // One hook after the other, each to completion (they may wait before placing).
  const std::vector<GroundController::PlacementHook> hooks = c->_placementHooks;
  for (const auto& hook : hooks) co_await hook(p);
}

void Ground::Depose() {
  const int id = _id;
  world().Destroy(&sceneObject());
  // Removes the oldest bridge, whichever segment built it, so segments need to be deposed in the
  // order they were made.
  if (BridgeController* bridges = BridgeController::Instance()) bridges->DeleteBridge();
  if (GroundController* c = _controller.get()) c->OnDeposed(id);
}

void Ground::Start() {
  if (_collider) _collider->SetEnabled(true);
}

}  // namespace Velmora
