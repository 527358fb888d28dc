/*
 * Grows the road as a chain of Ground segments, held oldest first in _spawnList, and removes them
 * behind the follower. Init resets the counters and asks the source for fixed segment 1 only to
 * learn the start position; the answer calls SpawnGround, which requests a fixed segment or
 * computes one from the height formula. After that UpdatePos, called from LateUpdate, adds a
 * successor or removes the oldest. _customIndex, _groundId and _pointCount carry progress from one
 * segment to the next, and _generation ties late answers to their chain.
 */
#include "game/world/GroundController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/VelmoraLogger.h"
#include "game/world/BridgeController.h"
#include "game/world/Ground.h"
#include "game/world/GroundRenderer.h"
#include "game/world/SegmentScenery.h"
#include "game/world/SplineShape.h"

namespace Velmora {

using vengine::SceneObject;
using vengine::Vector2;
using vengine::Vector3;

namespace {
constexpr const char* kTag = "GroundController";
}

float GroundController::Random(float lo, float hi) {
  if (_random) return _random(lo, hi);
  // Both ends included: a 32-bit draw scaled onto [lo, hi].
  const float t = static_cast<float>(_rng()) / static_cast<float>(std::mt19937::max());
  return lo + (hi - lo) * t;
}

float GroundController::GetYPos(float x, float a, float b, float c, float d, float e, float f) {
  const float u = Random(d, e);
  return a * std::sin(x * b + c) + u * x * f;
}

void GroundController::Init() {
  _isSpawned = false;
  _initialized = false;
  _customIndex = 1;
  _groundId = 1;
  _pointCount = 0;
  ++_generation;
  if (!_source) _source = DefaultGroundSegmentSource();
  // SpawnGround compares this count with _customIndex 1: a count of 0 would pick the generated
  // path, which needs a live segment and would find none.
  if (_settings.segmentCount < 1) {
    VelmoraLogger::LogError(kTag, fmt::format("map {} has {} fixed segments; the first segment of a run is always "
                                              "fixed, so 1 is used",
                                              _settings.mapId, _settings.segmentCount));
    _settings.segmentCount = 1;
  }
  if (_settings.pointCount < 2) {
    VelmoraLogger::LogError(kTag, fmt::format("map {} has PointCount {}; generated segments need at least 2, 2 is used",
                                              _settings.mapId, _settings.pointCount));
    _settings.pointCount = 2;
  }
  if (vengine::PhysicsWorld* physics = vengine::PhysicsWorld::Find(&world())) {
    physics->SetGravity({0.0f, _settings.gravity});
  } else {
    VelmoraLogger::LogWarning(kTag, "no physics world: gravity not set");
  }
  const int generation = _generation;
  vengine::Ref<GroundController> self(this);
  _source(GroundAssetName(_settings.mapId, 1), [self, generation](std::optional<GroundSegmentData> data) {
    // The answer may come after this component is gone or after a new Init; the Ref catches the
    // first case, the generation number the second.
    GroundController* c = self.get();
    if (!c || c->_generation != generation) return;
    if (!data) {
      VelmoraLogger::LogError(kTag, fmt::format("map {}: fixed segment 1 did not load; the road stays empty",
                                                c->_settings.mapId));
      return;
    }
    // Later segments are placed at this same point too; their own positions in the data are not
    // read, so their points carry the offset along the road.
    c->_startPoint = data->position;
    c->SpawnGround();
  });
}

void GroundController::SpawnGround() {
  // With segmentCount 3, indices 1 to 3 are loaded; once the third has raised _customIndex to 4,
  // the rest are generated.
  if (_settings.segmentCount < _customIndex) {
    SpawnAlgorithmGround();
  } else {
    SpawnCustomGround();
  }
}

// Returns a segment without an outline: the caller fills the spline before Place, whose Init bakes
// it, and adds the segment to _spawnList afterwards.
Ground* GroundController::CreateSegment(int groundId, bool fixed) {
  vengine::Transform* parent = _groundParent ? &_groundParent->transform() : nullptr;
  SceneObject* o = world().CreateObject(fmt::format("Ground_{}", groundId), parent);
  o->SetTag("Ground");
  o->SetLayer(vengine::Physics2D::kGroundLayer);
  auto* shape = o->AddComponent<SplineShape>();
  auto* collider = o->AddComponent<vengine::ChainCollider2D>();
  collider->SetEnabled(false);  // enabled when the segment starts
  o->AddComponent<GroundRenderer>()->UseMapPalette(_settings.mapId);
  auto* ground = o->AddComponent<Ground>();
  ground->Setup(shape, collider, this);
  (void)fixed;
  return ground;
}

void GroundController::PruneSpawnList() {
  std::erase_if(_spawnList, [](const vengine::Ref<Ground>& g) { return !g || g->sceneObject().isDestroyed(); });
}

// The new segment must not be in _spawnList yet, because the last entry is taken as its left
// neighbour.
void GroundController::Place(Ground& g, bool fixed) {
  PruneSpawnList();
  Ground* newest = _spawnList.empty() ? nullptr : _spawnList.back().get();
  if (newest && newest->shape()) {
    const auto& surface = newest->shape()->geometry().collider;
    // Without a gap the chains meet: the previous one's last-but-one point is the ghost.
    if (surface.size() >= 2 && !_settings.hasBridge) {
      g.SetLeftNeighbour(newest->transform().TransformPoint(surface[surface.size() - 2]));
    }
  }
  const bool bridge = _settings.hasBridge && newest && (!fixed || _groundId > 1);
  if (bridge) {
    g.Init(_groundId, _startPoint, newest->RightPos());
  } else {
    g.Init(_groundId, _startPoint);
  }
  // Comes after Init, which sets the position and bakes the surface that the join compares.
  if (newest) JoinBands(*newest, g);
}

void GroundController::JoinBands(Ground& left, Ground& right) {
  SplineShape* a = left.shape();
  SplineShape* b = right.shape();
  if (!a || !b) return;
  const std::vector<Vector2>& sa = a->geometry().surface;
  const std::vector<Vector2>& sb = b->geometry().surface;
  if (sa.size() < 2 || sb.size() < 2) return;
  const vengine::Transform& ta = left.transform();
  const vengine::Transform& tb = right.transform();
  // Only where the road goes on without a gap; a bridge's ends are free.
  if (Vector2::Distance(ta.TransformPoint(sa.back()), tb.TransformPoint(sb.front())) > 0.001f) return;
  // Each band bends at the shared point by both sides' surface, so the two end on one edge.
  a->SetBandNeighbours(a->bandBefore(), ta.InverseTransformPoint(tb.TransformPoint(sb[1])));
  // The right side stays open until a successor arrives; the next join then sets it and keeps this
  // left neighbour through bandBefore.
  b->SetBandNeighbours(tb.InverseTransformPoint(ta.TransformPoint(sa[sa.size() - 2])), std::nullopt);
  a->Bake();
  b->Bake();
}

void GroundController::SpawnCustomGround() {
  const int generation = _generation;
  const int number = _customIndex;
  vengine::Ref<GroundController> self(this);
  _source(GroundAssetName(_settings.mapId, number), [self, generation, number](std::optional<GroundSegmentData> data) {
    GroundController* c = self.get();
    if (!c || c->_generation != generation) return;
    if (!data) {
      // No retry: the chain ends here.
      VelmoraLogger::LogError(kTag, fmt::format("map {}: fixed segment {} did not load; no successor",
                                                c->_settings.mapId, number));
      return;
    }
    Ground* g = c->CreateSegment(c->_groundId, true);
    g->shape()->spline().SetPoints(data->points);
    c->Place(*g, true);
    BuildSegmentScenery(g->sceneObject(), data->scenery);
    c->_spawnList.emplace_back(g);
    c->_customIndex += 1;
    c->_groundId += 1;
    // Keeps the formula's index running through fixed segments, so the first generated one does
    // not start again at 1.
    c->_pointCount += g->SurfacePointCount();
    c->_initialized = true;
    c->Notify(GroundSegmentEvent::Kind::Created, *g, true);
  });
}

void GroundController::SpawnAlgorithmGround() {
  PruneSpawnList();
  if (_spawnList.empty()) {
    VelmoraLogger::LogError(kTag, "a generated segment needs a live segment to continue from; none is live");
    return;
  }
  Ground& live = *_spawnList.back();
  const int P = _settings.pointCount;
  pointList.clear();
  // The live segment's local coordinates can be reused as they are, because Place puts the new
  // segment at the same _startPoint.
  Vector3 p0 = live.RightLocalPos();
  if (_settings.hasBridge) {
    if (BridgeController* bridges = BridgeController::Instance()) {
      p0.x += static_cast<float>(bridges->GetBridgeLen());
    } else {
      VelmoraLogger::LogWarning(kTag, "map has bridges but there is no BridgeController; no gap is left");
    }
  }
  pointList.push_back(p0);
  const float a = _settings.coefA, b = _settings.coefB, c = _settings.coefC;
  const float d = _settings.coefD, e = _settings.coefE, f = _settings.coefF;
  // Point 0 is p0, so the formula starts at 1. It takes the running index n, not x: with
  // _pointCount 20 and P 5, n goes from 21 to 24 while x moves 1 to 4 spacings from p0. The rough
  // part grows with n: for u = 1 and f = 0.1 it adds 2.1 at n = 21 and 2.4 at n = 24.
  for (int i = 1; i < P; ++i) {
    const float n = static_cast<float>(_pointCount + i);
    const float u = Random(d, e);
    const float x = p0.x + _settings.xSpacing * static_cast<float>(i);
    const float y = a * std::sin(b * n + c) + f * (u * n);
    pointList.push_back({x, y, 0.0f});
  }
  Ground* g = CreateSegment(_groundId, false);
  g->SetPoints(pointList, _settings.curveSmoothness);
  Place(*g, false);
  _spawnList.emplace_back(g);
  _groundId += 1;
  _pointCount += g->SurfacePointCount();
  Notify(GroundSegmentEvent::Kind::Created, *g, false);
}

void GroundController::LateUpdate() {
  if (_advance && !_advance()) return;
  UpdatePos();
}

void GroundController::UpdatePos() {
  PruneSpawnList();
  if (!_follower || _spawnList.empty()) return;
  // Refers to the Ground itself, not to its list entry, so it stays valid when SpawnGround makes
  // the vector grow.
  Ground& oldest = *_spawnList.front();
  const float x = _follower->transform().position().x;
  if (!_isSpawned) {
    // For an oldest segment from x 0 to 100 the successor is requested past 50 and, with
    // _leftDistance 40, the removal follows past 140.
    if (x > (oldest.LeftPos().x + oldest.RightPos().x) * 0.5f) {
      SpawnGround();
      // Set without waiting for the load, so a slow fixed segment is not requested again on the
      // next frame.
      _isSpawned = true;
    } else {
      return;
    }
  }
  if (x > oldest.RightPos().x + _leftDistance) {
    Ground* g = _spawnList.front().get();
    // The event reads the segment's end positions, so it goes out before Depose destroys it.
    Notify(GroundSegmentEvent::Kind::Removed, *g, false);
    _spawnList.erase(_spawnList.begin());
    g->Depose();
    _isSpawned = false;
  }
}

void GroundController::ResetState() {
  PruneSpawnList();
  while (!_spawnList.empty()) {
    Ground* g = _spawnList.front().get();
    Notify(GroundSegmentEvent::Kind::Removed, *g, false);
    _spawnList.erase(_spawnList.begin());
    g->Depose();
  }
  ++_generation;  // a segment still loading belongs to the old chain
  _isSpawned = false;
  _initialized = false;
  // Runs on a copy, so a hook that adds another one cannot upset the loop; the added one first
  // runs at the next reset.
  for (auto& hook : std::vector<std::function<void()>>(_resetHooks)) hook();
}

void GroundController::OnDeposed(int groundId) {
  for (auto& hook : std::vector<std::function<void(int)>>(_deposeHooks)) hook(groundId);
}

void GroundController::Notify(GroundSegmentEvent::Kind kind, const Ground& g, bool fixed) {
  if (_observers.empty()) return;
  GroundSegmentEvent e;
  e.kind = kind;
  e.groundId = g.id();
  e.fixed = fixed;
  e.leftX = g.LeftPos().x;
  e.rightX = g.RightPos().x;
  e.rightY = g.RightPos().y;
  e.surfacePointCount = g.SurfacePointCount();
  // Removed is sent while the segment is still listed, Created once it has been added: with two
  // listed, a removal reports 1 and a creation 2.
  e.liveSegments = static_cast<int>(_spawnList.size()) - (kind == GroundSegmentEvent::Kind::Removed ? 1 : 0);
  e.runningPointIndex = _pointCount;
  for (auto& o : std::vector<std::function<void(const GroundSegmentEvent&)>>(_observers)) o(e);
}

}  // namespace Velmora
