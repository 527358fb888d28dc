/*
 * Answers ray and overlap queries against the current World's physics and holds the layer names
 * and collision masks. The layer state is one table shared by the whole process, while the queries
 * look up the current PhysicsWorld on each call and return an empty result when there is none.
 * Rays and shape overlaps walk Box2D's broad phase directly and test the exact shapes of what it
 * reports; point queries go through b2World. Fixtures pass through Accepts, which applies the
 * layer mask and the trigger switch. Changes to the collision masks refilter the current world.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace vengine {
namespace {

// Bit b of masks[a] says whether layers a and b collide, and all pairs do at first. Slots without
// a name here hold empty strings.
struct LayerTable {
  std::array<std::string, 32> names;
  std::array<std::uint32_t, 32> masks;
  bool hitTriggers = true;
  LayerTable() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "Ground";
    names[9] = "Player";
    names[10] = "Collectable";
    names[11] = "Bridge";
    masks.fill(0xFFFFFFFFu);
  }
};

LayerTable& Layers() {
  static LayerTable t;
  return t;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// The filter shared by all queries. A fixture without a collider is rejected, and so is a sensor
// while hitTriggers is off. The layer is clamped because a shift by 32 or more is undefined: layer
// 40 is tested as 31. A mask of 256 has only bit 8 set and so accepts layer 8 alone.
bool Accepts(const b2Fixture* f, std::uint32_t mask) {
  const Collider2D* c = ColliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !Layers().hitTriggers) return false;
  const int layer = std::clamp(c->layer(), 0, 31);
  return (mask & (1u << layer)) != 0;
}

/// Distance between a query shape and one child of a fixture; circles count their radius,
/// polygons and edges their exact outline (Box2D's skin is ignored), so touching reads as 0.
float Gap(const b2Shape& query, const b2Transform& qx, const b2Fixture* f, int child) {
  b2DistanceInput in;
  in.proxyA.Set(&query, 0);
  in.proxyB.Set(f->GetShape(), child);
  in.transformA = qx;
  in.transformB = f->GetBody()->GetTransform();
  in.useRadii = false;
  b2SimplexCache cache;
  // A count of 0 tells b2Distance that there is no earlier simplex to start from; the cache is
  // otherwise uninitialised.
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  float d = out.distance;
  // With useRadii off a circle is measured as its centre point, so its radius is taken off here.
  // Circles of radius 1 and 0.5 whose centres are 2 apart give 0.5; at 1.2 apart they give -0.3,
  // an overlap.
  if (query.GetType() == b2Shape::e_circle) d -= query.m_radius;
  if (f->GetShape()->GetType() == b2Shape::e_circle) d -= f->GetShape()->m_radius;
  return d;
}

/// Whether the query shape touches child `child` of the fixture (a chain reports each of its
/// edges to the broad phase as its own child, so only the reported one is tested).
bool Contains(const b2Shape& query, const b2Transform& qx, const b2Fixture* f, int child) {
  // A convex query shape inside a polygon has distance 0 to nothing on its boundary but
  // still overlaps: b2Distance reports 0 for overlapping convex shapes, so Gap covers it.
  b2AABB qa, fa;
  // The broad phase stores enlarged boxes and so also reports near misses. These tight boxes
  // discard most of that work before the costlier distance test.
  query.ComputeAABB(&qa, qx, 0);
  f->GetShape()->ComputeAABB(&fa, f->GetBody()->GetTransform(), child);
  // Expand by a hair so exactly touching boxes pass the coarse test.
  qa.lowerBound -= b2Vec2(1e-4f, 1e-4f);
  qa.upperBound += b2Vec2(1e-4f, 1e-4f);
  if (!b2TestOverlap(qa, fa)) return false;
  // The small tolerance absorbs rounding, so shapes that just touch count as overlapping.
  return Gap(query, qx, f, child) <= 1e-5f;
}

/// Walks the broad phase directly: its proxies carry the child index that
/// b2World::QueryAABB drops.
class OverlapQuery final {
 public:
  OverlapQuery(const b2BroadPhase& broadPhase, const b2Shape& shape, const b2Transform& xf, std::uint32_t mask, bool all)
      : _broadPhase(broadPhase), _shape(shape), _xf(xf), _mask(mask), _all(all) {}
  // Called by the broad phase for each candidate proxy; true continues the walk and false ends it.
  // Rejected candidates return true so that the search goes on.
  bool QueryCallback(int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(_broadPhase.GetUserData(proxyId));
    const b2Fixture* f = proxy->fixture;
    if (!Accepts(f, _mask)) return true;
    if (!f->GetBody()->IsEnabled()) return true;
    Collider2D* c = ColliderOf(f);
    // A collider may own several fixtures or chain edges but is listed once. Looking here first
    // also spares the shape test for its remaining parts.
    if (std::find(found.begin(), found.end(), c) != found.end()) return true;
    if (!Contains(_shape, _xf, f, proxy->childIndex)) return true;
    found.push_back(c);
    // When one result is enough, the first hit ends the walk.
    return _all;
  }
  std::vector<Collider2D*> found;

 private:
  const b2BroadPhase& _broadPhase;
  const b2Shape& _shape;
  b2Transform _xf;
  std::uint32_t _mask;
  bool _all;
};

// Finds the colliders touching the shape, each once, in the order the broad phase reports them.
// With `all` false the result holds at most one, which need not be the nearest.
std::vector<Collider2D*> Overlap(PhysicsWorld* pw, const b2Shape& shape, const b2Transform& xf, std::uint32_t mask,
                                 bool all) {
  if (!pw) return {};
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  box.lowerBound -= b2Vec2(1e-4f, 1e-4f);
  box.upperBound += b2Vec2(1e-4f, 1e-4f);
  const b2BroadPhase& broadPhase = pw->impl().world.GetContactManager().m_broadPhase;
  OverlapQuery q(broadPhase, shape, xf, mask, all);
  broadPhase.Query(&q, box);
  return std::move(q.found);
}

class ClosestRay final : public b2RayCastCallback {
 public:
  explicit ClosestRay(std::uint32_t mask) : _mask(mask) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (!Accepts(f, _mask)) return -1.0f;
    fixture = f;
    hitPoint = point;
    hitNormal = normal;
    hitFraction = fraction;
    return fraction;
  }
  b2Fixture* fixture = nullptr;
  b2Vec2 hitPoint{0, 0};
  b2Vec2 hitNormal{0, 0};
  float hitFraction = 0.0f;

 private:
  std::uint32_t _mask;
};

/// The broad-phase walk of b2World::RayCast with the layer test first: a fixture outside the mask
/// (the vehicle's own parts under a probe of the road) costs no ray test of its shape. The hits,
/// their order and the clipping of the ray are Box2D's own.
struct MaskedRayCast {
  // The return value steers the tree walk: a negative one ignores the proxy, input.maxFraction
  // leaves the ray's length as it is, and a smaller positive fraction shortens it.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
    b2Fixture* fixture = proxy->fixture;
    if (!Accepts(fixture, mask)) return -1.0f;
    b2RayCastOutput output;
    if (!fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
    const float fraction = output.fraction;
    // The fraction runs from p1 to p2: from x = 0 to x = 10, a fraction of 0.3 gives x = 3.
    const b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
    return callback->ReportFixture(fixture, point, output.normal, fraction);
  }
  const b2BroadPhase* broadPhase;
  b2RayCastCallback* callback;
  std::uint32_t mask;
};

void MaskedWorldRayCast(const b2World& world, b2RayCastCallback& callback, std::uint32_t mask, b2Vec2 p1, b2Vec2 p2) {
  MaskedRayCast wrapper{&world.GetContactManager().m_broadPhase, &callback, mask};
  b2RayCastInput input;
  // A fraction of 1 covers the whole segment from p1 to p2, and hits beyond p2 are not reported.
  input.maxFraction = 1.0f;
  input.p1 = p1;
  input.p2 = p2;
  wrapper.broadPhase->RayCast(&wrapper, input);
}

// Only the current World is refiltered, although the masks are shared by all of them.
void RefilterWorlds() {
  if (PhysicsWorld* pw = PhysicsWorld::Find(World::Current())) pw->RefilterAll();
}

}  // namespace

// --- Layers -----------------------------------------------------------------------------------

int Physics2D::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first unnamed slot, such as 3.
  if (name.empty()) return -1;
  const auto& names = Layers().names;
  for (int i = 0; i < 32; ++i) {
    // If two layers share a name, the lower index wins.
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string Physics2D::LayerToName(int layer) {
  return ValidLayer(layer) ? Layers().names[static_cast<std::size_t>(layer)] : std::string();
}

void Physics2D::SetLayerName(int layer, std::string name) {
  if (!ValidLayer(layer)) {
    Log::Errorf("Physics2D::SetLayerName: layer {} is outside 0..31", layer);
    return;
  }
  Layers().names[static_cast<std::size_t>(layer)] = std::move(name);
}

// Combines the named layers into one mask: with the default names, "Ground" and "Player" give 256
// + 512 = 768. An unknown name is logged and adds no bit, so a mask may come out as 0, which
// matches nothing.
std::uint32_t Physics2D::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view n : names) {
    const int l = NameToLayer(n);
    if (l < 0) {
      Log::Warningf("Physics2D::GetMask: no layer named '{}'", n);
      continue;
    }
    mask |= 1u << l;
  }
  return mask;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Errorf("Physics2D::IgnoreLayerCollision: layers {} and {} must lie in 0..31", a, b);
    return;
  }
  auto& m = Layers().masks;
  if (ignore) {
    // Both directions are written to keep the matrix symmetric: ignoring 9 and 10 clears bit 10 in
    // mask 9 and bit 9 in mask 10. For a equal to b, both lines change the same bit.
    m[static_cast<std::size_t>(a)] &= ~(1u << b);
    m[static_cast<std::size_t>(b)] &= ~(1u << a);
  } else {
    m[static_cast<std::size_t>(a)] |= 1u << b;
    m[static_cast<std::size_t>(b)] |= 1u << a;
  }
  RefilterWorlds();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer reads as not ignored, in line with the full mask GetLayerCollisionMask
  // returns for it.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (Layers().masks[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? Layers().masks[static_cast<std::size_t>(layer)] : 0xFFFFFFFFu;
}

void Physics2D::ResetCollisionMatrix() {
  Layers().masks.fill(0xFFFFFFFFu);
  RefilterWorlds();
}

bool Physics2D::queriesHitTriggers() { return Layers().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { Layers().hitTriggers = hit; }

// --- Queries ----------------------------------------------------------------------------------

PhysicsWorld* Physics2D::CurrentWorld() {
  PhysicsWorld* pw = PhysicsWorld::Find(World::Current());
  if (!pw) Log::Warning("Physics2D: the running World has no PhysicsWorld");
  return pw;
}

Vector2 Physics2D::gravity() {
  PhysicsWorld* pw = CurrentWorld();
  return pw ? pw->gravity() : Vector2{};
}

void Physics2D::SetGravity(Vector2 g) {
  if (PhysicsWorld* pw = CurrentWorld()) pw->SetGravity(g);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t layerMask) {
  RaycastHit2D hit;
  PhysicsWorld* pw = CurrentWorld();
  const Vector2 dir = direction.Normalized();
  // Written as a negation so that a NaN distance is rejected along with zero and negative ones.
  if (!pw || dir.SqrLength() == 0.0f || !(distance > 0.0f)) return hit;
  ClosestRay cb(layerMask);
  const b2Vec2 p1 = ToB2(origin);
  const b2Vec2 p2 = ToB2(origin + dir * distance);
  MaskedWorldRayCast(pw->impl().world, cb, layerMask, p1, p2);
  if (!cb.fixture) return hit;
  hit.collider = ColliderOf(cb.fixture);
  hit.rigidbody = hit.collider->attachedRigidbody();
  hit.point = FromB2(cb.hitPoint);
  hit.normal = FromB2(cb.hitNormal);
  hit.fraction = cb.hitFraction;
  // dir has unit length, so the fraction scales directly to world units: 0.25 of a distance of 8
  // is 2.
  hit.distance = cb.hitFraction * distance;
  hit.tag = hit.collider->tag();
  return hit;
}

namespace {

b2PolygonShape QueryBox(Vector2 size) {
  b2PolygonShape box;
  // SetAsBox takes half extents. Negative sizes count as positive, and the minimum keeps a flat
  // box a valid polygon: size (0, 2) gives half extents 0.0001 and 1.
  box.SetAsBox(std::max(1e-4f, std::fabs(size.x) * 0.5f), std::max(1e-4f, std::fabs(size.y) * 0.5f));
  // Removes Box2D's polygon skin, which ComputeAABB would otherwise add to the query's bounds.
  box.m_radius = 0.0f;
  return box;
}

}  // namespace

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, std::uint32_t layerMask) {
  auto all = Overlap(CurrentWorld(), QueryBox(size), b2Transform(ToB2(point), b2Rot(angle * Deg2Rad)), layerMask, false);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, std::uint32_t layerMask) {
  return Overlap(CurrentWorld(), QueryBox(size), b2Transform(ToB2(point), b2Rot(angle * Deg2Rad)), layerMask, true);
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, std::uint32_t layerMask) {
  b2CircleShape c;
  // A zero or negative radius becomes a tiny circle, so the query acts almost like a point.
  c.m_radius = std::max(1e-4f, radius);
  auto all = Overlap(CurrentWorld(), c, b2Transform(ToB2(point), b2Rot(0.0f)), layerMask, false);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, std::uint32_t layerMask) {
  b2CircleShape c;
  c.m_radius = std::max(1e-4f, radius);
  return Overlap(CurrentWorld(), c, b2Transform(ToB2(point), b2Rot(0.0f)), layerMask, true);
}

// Returns the first accepted collider whose shape contains the point. TestPoint is false for Box2D
// edges and chains, which have no interior, so those are not found here; OverlapCircle can find
// them.
Collider2D* Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) {
  PhysicsWorld* pw = CurrentWorld();
  if (!pw) return nullptr;
  class PointQuery final : public b2QueryCallback {
   public:
    PointQuery(b2Vec2 p, std::uint32_t m) : _p(p), _m(m) {}
    bool ReportFixture(b2Fixture* f) override {
      if (!Accepts(f, _m) || !f->TestPoint(_p)) return true;
      found = ColliderOf(f);
      return false;
    }
    Collider2D* found = nullptr;

   private:
    b2Vec2 _p;
    std::uint32_t _m;
  } q(ToB2(point), layerMask);
  b2AABB box;
  // QueryAABB needs an area, so the point gets a tiny box; TestPoint then decides with the exact
  // point.
  box.lowerBound = ToB2(point) - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = ToB2(point) + b2Vec2(1e-4f, 1e-4f);
  pw->impl().world.QueryAABB(&q, box);
  return q.found;
}

}  // namespace vengine
