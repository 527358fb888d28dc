/*
 * Ties a scene collider to its Box2D fixtures. CreateFixtures picks the carrier: the body of a
 * Rigidbody2D on the object or above it, a static body of its own, or the shared trigger body.
 * BuildFixtures then has the subclass's BuildShapes describe local shapes to a NativeSink, which
 * maps them into the carrier's frame. Rebuild tears this down and starts over, while density and
 * material are set on the live fixtures. Fixtures must go before the body that holds them.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeSink.h"

namespace vengine {
namespace {

/// Maps object-local shapes into the carrying body's frame and creates one fixture per shape.
class NativeSink final : public ShapeSink {
 public:
  NativeSink(b2Body* body, const Transform& t, Vector2 offset, b2FixtureDef def, std::vector<NativeFixture*>& out,
             std::string_view owner)
      : _body(body), _t(t), _offset(offset), _def(def), _out(out), _owner(owner) {
    const Vector3 s = t.lossyScale();
    // A circle cannot become an ellipse, so the larger axis wins: scale (2, 3) turns radius 0.5
    // into 1.5.
    _radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
  }

  void AddCircle(Vector2 centre, float radius) override {
    b2CircleShape shape;
    shape.m_p = Map(centre);
    shape.m_radius = std::max(0.005f, radius * _radiusScale);
    Create(shape);
  }

  void AddPolygon(const std::vector<Vector2>& points, float radius) override {
    if (points.size() < 3 || points.size() > b2_maxPolygonVertices) {
      Log::Error(fmt::format("Collider on '{}': a polygon piece needs 3..{} points, got {}", _owner,
                             b2_maxPolygonVertices, points.size()));
      return;
    }
    std::vector<b2Vec2> v;
    for (Vector2 p : points) v.push_back(Map(p));
    float area = 0.0f;
    // Sums twice the signed area, so a 1 by 1 box gives 2 or -2 depending on its winding; the
    // check below halves it and ignores the sign.
    for (std::size_t i = 0; i < v.size(); ++i) area += b2Cross(v[i], v[(i + 1) % v.size()]);
    if (std::fabs(area) * 0.5f < 1e-5f) {
      Log::Error(fmt::format("Collider on '{}': a polygon piece has no area", _owner));
      return;
    }
    b2PolygonShape shape;
    shape.Set(v.data(), static_cast<int32>(v.size()));
    shape.m_radius = b2_polygonRadius + std::max(0.0f, radius);  // keep Box2D's skin
    Create(shape);
  }

  void AddEdge(Vector2 a, Vector2 b) override {
    const b2Vec2 v1 = Map(a), v2 = Map(b);
    // Points this close together count as one for Box2D, so no edge is made.
    if (b2DistanceSquared(v1, v2) <= b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape shape;
    shape.SetTwoSided(v1, v2);
    Create(shape);
  }

  void AddChain(const std::vector<Vector2>& points, Vector2 prevGhost, Vector2 nextGhost) override {
    if (points.size() < 2) return;
    std::vector<b2Vec2> v;
    for (Vector2 p : points) v.push_back(Map(p));
    b2ChainShape shape;
    shape.CreateChain(v.data(), static_cast<int32>(v.size()), Map(prevGhost), Map(nextGhost));
    Create(shape);
  }

  void AddLoop(const std::vector<Vector2>& points) override {
    if (points.size() < 3) return;
    std::vector<b2Vec2> v;
    for (Vector2 p : points) v.push_back(Map(p));
    b2ChainShape shape;
    shape.CreateLoop(v.data(), static_cast<int32>(v.size()));
    Create(shape);
  }

 private:
  // The offset is added before the transform, so it turns and scales with the object. The world
  // point is then expressed in the carrier's frame, which may sit on a parent.
  b2Vec2 Map(Vector2 local) const { return _body->GetLocalPoint(ToB2(_t.TransformPoint(local + _offset))); }
  void Create(const b2Shape& shape) {
    b2FixtureDef def = _def;
    // CreateFixture clones the shape, so a local one in the caller is enough.
    def.shape = &shape;
    _out.push_back(N(_body->CreateFixture(&def)));
  }

  b2Body* _body;
  const Transform& _t;
  Vector2 _offset;
  b2FixtureDef _def;
  std::vector<NativeFixture*>& _out;
  std::string_view _owner;
  float _radiusScale = 1.0f;
};

}  // namespace

// Covers a collider that goes without OnDisable or OnDestroy; after either of them, or after
// Forget, no handles are left to destroy twice.
Collider2D::~Collider2D() {
  DestroyFixtures();
  ReleaseOwnBody();
}

void Collider2D::Awake() {}

void Collider2D::OnEnable() { CreateFixtures(); }

void Collider2D::OnDisable() {
  DestroyFixtures();
  ReleaseOwnBody();
}

void Collider2D::OnDestroy() {
  DestroyFixtures();
  ReleaseOwnBody();
}

// The fixtures must go first, since CreateFixtures returns at once while any exist. On a disabled
// collider this only tears down.
void Collider2D::Rebuild() {
  DestroyFixtures();
  ReleaseOwnBody();
  CreateFixtures();
}

void Collider2D::CreateFixtures() {
  if (!_fixtures.empty() || isDestroyed() || !isActiveAndEnabled()) return;
  if (!_physics) _physics = PhysicsWorld::Find(&world());
  if (!_physics) {
    Log::Error("Collider on '" + sceneObject().name() + "': no PhysicsWorld for this World; it stays inert");
    return;
  }
  PhysicsWorldImpl& im = _physics->impl();
  // Box2D does not allow bodies or fixtures to be created during a step.
  if (im.world.IsLocked()) {
    Log::Error("Collider on '" + sceneObject().name() + "': built while the physics world is stepping");
    return;
  }
  Rigidbody2D* rb = sceneObject().GetComponentInParent<Rigidbody2D>();
  // A body that is being destroyed counts as none, so the collider becomes a loose one.
  if (rb && (rb->isDestroyed() || rb->sceneObject().isDestroyed())) rb = nullptr;
  NativeBody* carrier = nullptr;
  if (rb) {
    // The body is built when its component wakes; it adopts us then.
    if (!rb->_body) return;
    carrier = rb->_body;
  } else {
    const Vector2 p = transform().position().XY();
    if (_isTrigger) {
      carrier = N(im.SharedTriggerBody());
      _onSharedBody = true;
    } else {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = ToB2(p);
      def.angle = transform().rotation() * Deg2Rad;
      _ownBody = N(im.world.CreateBody(&def));
      carrier = _ownBody;
    }
    // Notes the pose and the transform stamp that the shapes were built with.
    _syncedPosition = p;
    _syncedRotation = transform().rotation();
    _syncedStamp = Transform::CurrentStamp();
  }
  BuildFixtures(carrier);
  // Keeps the collider listed once.
  if (std::find(im.colliders.begin(), im.colliders.end(), this) == im.colliders.end()) im.colliders.push_back(this);
  if (rb) {
    _body = rb;
    // The fixtures exist by now, so the mass can take them into account.
    rb->AttachCollider(this);
    rb->ApplyMass();
  }
}

void Collider2D::BuildFixtures(NativeBody* carrier) {
  PhysicsWorldImpl& im = _physics->impl();
  b2FixtureDef def;
  def.density = _density;
  def.friction = friction();
  def.restitution = bounciness();
  def.isSensor = _isTrigger;
  // Lets a Box2D fixture lead back to its collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  // The sink appends to _fixtures through a reference, which is how the filter loop below finds
  // the new ones.
  NativeSink sink(B(carrier), transform(), _offset, def, _fixtures, sceneObject().name());
  BuildShapes(sink);
  for (NativeFixture* f : _fixtures) im.ApplyFilter(F(f), layer());
}

// Other triggers hang on the shared body, so it cannot be moved for one of them. The fixtures are
// made anew at the current transform instead, while the collider stays listed.
void Collider2D::MoveSharedFixtures() {
  if (!_onSharedBody || !_physics) return;
  PhysicsWorldImpl& im = _physics->impl();
  for (NativeFixture* f : _fixtures) F(f)->GetBody()->DestroyFixture(F(f));
  _fixtures.clear();
  BuildFixtures(N(im.SharedTriggerBody()));
}

void Collider2D::DestroyFixtures(bool updateMass) {
  if (_physics) {
    PhysicsWorldImpl& im = _physics->impl();
    if (!_fixtures.empty()) {
      for (NativeFixture* f : _fixtures) F(f)->GetBody()->DestroyFixture(F(f));
    }
    // With a body of its own, ReleaseOwnBody takes the collider off the list.
    if (!_ownBody) EraseValue(im.colliders, this);
  }
  _fixtures.clear();
  _onSharedBody = false;
  if (_body) {
    Rigidbody2D* rb = _body;
    // Cleared before the calls below, so the collider already reads as detached while the body
    // lets go of it.
    _body = nullptr;
    rb->DetachCollider(this);
    if (updateMass) rb->ApplyMass();
  }
}

// Destroying a Box2D body frees its fixtures too, so DestroyFixtures has to run first, while the
// pointers in _fixtures are still valid.
void Collider2D::ReleaseOwnBody() {
  if (_ownBody && _physics) {
    _physics->impl().world.DestroyBody(B(_ownBody));
    EraseValue(_physics->impl().colliders, this);
  }
  _ownBody = nullptr;
}

// Drops the handles without touching Box2D, so it also works once the native objects are gone.
// With _physics null, a later teardown destroys nothing.
void Collider2D::Forget() {
  _fixtures.clear();
  _onSharedBody = false;
  _ownBody = nullptr;
  _body = nullptr;
  _physics = nullptr;
}

// --- Settings ---------------------------------------------------------------------------------

void Collider2D::SetTrigger(bool trigger) {
  _isTrigger = trigger;
  // A loose collider changes carrier with its kind: triggers share one body, solids own theirs.
  if (hasShape() && !_body && _onSharedBody != trigger) {
    Rebuild();
    return;
  }
  // Reached when the carrier stays the same, as on a Rigidbody2D, where flipping the sensor flag
  // is enough.
  for (NativeFixture* f : _fixtures) F(f)->SetSensor(trigger);
}

void Collider2D::SetOffset(Vector2 offset) {
  _offset = offset;
  // The offset is baked into the fixtures' points, so a change needs new ones.
  if (hasShape()) Rebuild();
}

void Collider2D::SetDensity(float density) {
  _density = std::max(0.0f, density);
  for (NativeFixture* f : _fixtures) F(f)->SetDensity(_density);
  // Box2D does not update a body's mass when a fixture's density changes.
  if (_body) _body->ApplyMass();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<const PhysicsMaterial2D> material) {
  _material = std::move(material);
  ApplyMaterial();
}

void Collider2D::ApplyMaterial() {
  for (NativeFixture* f : _fixtures) {
    F(f)->SetFriction(friction());
    F(f)->SetRestitution(bounciness());
  }
  // Existing contacts keep their mixed values until rebuilt by Box2D; reset them.
  for (NativeFixture* f : _fixtures) {
    // The list belongs to the whole body, so contacts of its other fixtures are reset as well;
    // they get their mixed values worked out again.
    for (b2ContactEdge* ce = F(f)->GetBody()->GetContactList(); ce; ce = ce->next) {
      ce->contact->ResetFriction();
      ce->contact->ResetRestitution();
    }
  }
}

// Without a material, the defaults of PhysicsMaterial2D apply.
float Collider2D::friction() const { return _material ? _material->friction : PhysicsMaterial2D{}.friction; }
float Collider2D::bounciness() const { return _material ? _material->bounciness : PhysicsMaterial2D{}.bounciness; }

const std::string& Collider2D::tag() const { return sceneObject().tag(); }
int Collider2D::layer() const { return sceneObject().layer(); }
Rigidbody2D* Collider2D::attachedRigidbody() const { return _body; }

void Collider2D::GetBounds(Vector2& min, Vector2& max) const {
  // Without fixtures both corners stay at zero.
  min = max = Vector2{};
  bool first = true;
  for (NativeFixture* nf : _fixtures) {
    b2Fixture* f = F(nf);
    // A chain has one child per segment, so an open one of 4 points adds 3 boxes.
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
      if (first) {
        min = FromB2(box.lowerBound);
        max = FromB2(box.upperBound);
        first = false;
      } else {
        min = {std::min(min.x, box.lowerBound.x), std::min(min.y, box.lowerBound.y)};
        max = {std::max(max.x, box.upperBound.x), std::max(max.y, box.upperBound.y)};
      }
    }
  }
}

// Edges and chains have no inside, so Box2D reports no point as within them.
bool Collider2D::OverlapPoint(Vector2 world) const {
  for (NativeFixture* f : _fixtures) {
    if (F(f)->TestPoint(ToB2(world))) return true;
  }
  return false;
}

bool Collider2D::IsTouchingLayers(std::uint32_t layerMask) const {
  for (NativeFixture* nf : _fixtures) {
    b2Fixture* mine = F(nf);
    for (b2ContactEdge* ce = mine->GetBody()->GetContactList(); ce; ce = ce->next) {
      b2Contact* c = ce->contact;
      // Box2D keeps a contact as soon as the bounding boxes overlap; this asks whether the shapes
      // really meet.
      if (!c->IsTouching()) continue;
      b2Fixture* other = nullptr;
      if (c->GetFixtureA() == mine) other = c->GetFixtureB();
      else if (c->GetFixtureB() == mine) other = c->GetFixtureA();
      // The body's list also holds contacts of its other fixtures, which do not count for this
      // one.
      if (!other) continue;
      Collider2D* oc = ColliderOf(other);
      // Layer 3 tests bit 8 of the mask; the clamp keeps the shift within 32 bits.
      if (oc && (layerMask & (1u << std::clamp(oc->layer(), 0, 31)))) return true;
    }
  }
  return false;
}

}  // namespace vengine
