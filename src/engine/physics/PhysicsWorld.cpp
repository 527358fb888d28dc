/*
 * Runs one Box2D step per fixed step and carries state both ways between it and the scene.
 * FixedStep pushes changed transforms into bodies, steps, writes the poses of moving bodies back,
 * tests joints for breaking and then calls the component handlers. Contact callbacks fire while
 * Box2D is locked, so they just append to an event queue that Deliver drains once stepping is
 * over. The synced pose kept on bodies and colliders tells a move by scene code from one the
 * simulation made. A global registry maps a World to its physics world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <limits>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsNative.h"
#include "engine/physics/Rigidbody2D.h"

// [SECTION] Registry of physics worlds
// [SECTION] Contact recording (Box2D callbacks: record only)
// [SECTION] Transform sync
// [SECTION] Joint breaks
// [SECTION] Delivery

namespace vengine {
namespace {

struct Registration {
  const World* world;
  PhysicsWorld* physics;
};
std::vector<Registration>& Registry() {
  static std::vector<Registration> r;
  return r;
}

// Metres and degrees: a body moved by 0.00005 m counts as unmoved, so rounding from the trip
// through the transform and radians does not trigger a teleport.
constexpr float kPositionTolerance = 1e-4f;
constexpr float kRotationTolerance = 1e-3f;

bool PoseChanged(Vector2 a, float ra, Vector2 b, float rb) {
  return std::fabs(a.x - b.x) > kPositionTolerance || std::fabs(a.y - b.y) > kPositionTolerance ||
         std::fabs(ra - rb) > kRotationTolerance;
}

// Box2D may report the same two colliders in either order; sorting by address makes both orders
// share one map entry.
PairKey Canonical(const Collider2D* a, const Collider2D* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// --- Registry of physics worlds ---------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, Vector2 gravity)
    : _world(world), _impl(std::make_unique<PhysicsWorldImpl>(*this, ToB2(gravity))) {
  for (const auto& r : Registry()) {
    if (r.world == &world) Log::Error("PhysicsWorld: a second physics world was created for one World");
  }
  Registry().push_back({&world, this});
  world.AddSystem(this);
}

PhysicsWorldRef::PhysicsWorldRef(PhysicsWorld* world)
    : _world(world), _alive(world ? std::weak_ptr<const bool>(world->aliveToken()) : std::weak_ptr<const bool>{}) {}

PhysicsWorld::~PhysicsWorld() {
  // Dropping the token first makes PhysicsWorldRef links read null during the rest of the
  // teardown.
  _alive.reset();
  _world.RemoveSystem(this);
  auto& reg = Registry();
  reg.erase(std::remove_if(reg.begin(), reg.end(), [&](const Registration& r) { return r.physics == this; }),
            reg.end());
  // Everything still registered turns inert before the Box2D world frees its memory.
  for (Joint2D* j : std::vector<Joint2D*>(_impl->joints)) j->Forget();
  for (Collider2D* c : std::vector<Collider2D*>(_impl->colliders)) c->Forget();
  for (Rigidbody2D* b : std::vector<Rigidbody2D*>(_impl->bodies)) b->Forget();
}

PhysicsWorld* PhysicsWorld::Find(const World* world) {
  for (const auto& r : Registry()) {
    if (r.world == world) return r.physics;
  }
  return nullptr;
}

Vector2 PhysicsWorld::gravity() const { return FromB2(_impl->world.GetGravity()); }

void PhysicsWorld::SetGravity(Vector2 gravity) {
  _impl->world.SetGravity(ToB2(gravity));
  for (Rigidbody2D* b : _impl->bodies) {
    // A sleeping body ignores gravity until something wakes it, so a change would otherwise leave
    // resting bodies hanging.
    if (b->_body) B(b->_body)->SetAwake(true);
  }
}

void PhysicsWorld::SetIterations(int velocity, int position) {
  _velocityIterations = std::max(1, velocity);
  _positionIterations = std::max(1, position);
}

int PhysicsWorld::BodyCount() const {
  // The anchor is internal; the shared trigger body counts while it carries something.
  const b2Body* shared = _impl->sharedTriggerBody;
  // With 12 native bodies, among them the anchor and an empty shared trigger body, the result is
  // 10.
  return _impl->world.GetBodyCount() - 1 - (shared && !shared->GetFixtureList() ? 1 : 0);
}
int PhysicsWorld::JointCount() const { return _impl->world.GetJointCount(); }
namespace {

bool IsSensorBody(const b2Body& body) {
  const b2Fixture* f = body.GetFixtureList();
  if (!f) return false;
  for (; f; f = f->GetNext()) {
    if (!f->IsSensor()) return false;
  }
  return true;
}

}  // namespace

int PhysicsWorld::SensorBodyCount() const {
  int n = 0;
  for (const b2Body* b = _impl->world.GetBodyList(); b; b = b->GetNext()) n += IsSensorBody(*b) ? 1 : 0;
  return n;
}

int PhysicsWorld::StaticTriggerCount() const { return StaticTriggerCountLeftOf(std::numeric_limits<float>::infinity()); }

int PhysicsWorld::StaticTriggerCountLeftOf(float x) const {
  int n = 0;
  for (const Collider2D* c : _impl->colliders) {
    if (c->_body || !c->_isTrigger || c->_fixtures.empty()) continue;
    n += c->_syncedPosition.x < x ? 1 : 0;
  }
  return n;
}

int PhysicsWorld::ContactCount() const { return _impl->world.GetContactCount(); }

void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : _impl->colliders) {
    for (NativeFixture* f : c->_fixtures) _impl->ApplyFilter(F(f), c->layer());
  }
}

void PhysicsWorld::FixedStep(float dt) {
  // The step length is a divisor in the move velocities and joint forces, so zero must not get
  // past here.
  if (dt <= 0.0f) return;
  PhysicsWorldImpl& im = *_impl;
  im.SyncBeforeStep(dt);
  // The map holds indices into events, which are valid just for this step: Deliver empties that
  // queue afterwards.
  im.beganThisStep.clear();
  im.stepping = true;
  im.world.Step(dt, _velocityIterations, _positionIterations);
  im.stepping = false;
  im.beganThisStep.clear();
  im.lastInvDt = 1.0f / dt;
  ++_stepCount;
  im.SyncAfterStep();
  im.CheckJointBreaks(dt);
  im.Deliver();
}

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, b2Vec2 gravity) : owner(o), world(gravity) {
  world.SetContactListener(this);
  world.SetAllowSleeping(true);  // per body; bodies default to not sleeping
  b2BodyDef def;
  def.type = b2_staticBody;
  anchorBody = world.CreateBody(&def);
}

// The queues and maps are declared after world and so are destroyed before it; without a listener
// nothing can reach them.
PhysicsWorldImpl::~PhysicsWorldImpl() { world.SetContactListener(nullptr); }

b2Body* PhysicsWorldImpl::SharedTriggerBody() {
  if (!sharedTriggerBody) {
    b2BodyDef def;
    def.type = b2_staticBody;
    sharedTriggerBody = world.CreateBody(&def);
  }
  return sharedTriggerBody;
}

void PhysicsWorldImpl::ApplyFilter(b2Fixture* fixture, int layer) const {
  b2Filter filter;
  const int l = std::clamp(layer, 0, 31);
  filter.categoryBits = static_cast<uint16>(0);  // replaced below; Box2D 2.4 filters are 16-bit
  // Box2D 2.4 carries 16 category bits; layers 0..15 map one-to-one, higher layers share bit 15.
  const int bit = std::min(l, 15);
  filter.categoryBits = static_cast<uint16>(1u << bit);
  const std::uint32_t row = Physics2D::GetLayerCollisionMask(l);
  uint16 mask = 0;
  for (int i = 0; i < 32; ++i) {
    // Layers 15 to 31 fold into the top bit: a row holding layers 3 and 20 gives the mask 0x8008.
    if (row & (1u << i)) mask |= static_cast<uint16>(1u << std::min(i, 15));
  }
  filter.maskBits = mask;
  filter.groupIndex = 0;
  fixture->SetFilterData(filter);
}

// --- Contact recording ------------------------------------------------------------------------

void PhysicsWorldImpl::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  const PairKey key = Canonical(a, b);
  // One pair can have several contacts, as a collider may own several fixtures. A missing entry
  // starts at 0, so the first contact queues the enter record, while a second one raises the count
  // to 2 and returns.
  if (++touching[key] != 1) return;
  ContactEvent e;
  e.a = a;
  e.b = b;
  e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  e.begin = true;
  // Sensor contacts have no manifold points and are never solved, so a trigger record carries no
  // geometry or impulse.
  if (!e.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    e.normal = wm.normal;
    for (int i = 0; i < n; ++i) {
      e.points.push_back(wm.points[i]);
      e.separations.push_back(wm.separations[i]);
      e.impulses.push_back(0.0f);
    }
    const b2Vec2 at = n > 0 ? wm.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
    e.relativeVelocity = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                         contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
    // An index survives the queue growing, where a pointer into it could dangle.
    if (stepping) beganThisStep[key] = events.size();
  }
  events.push_back(std::move(e));
}

// Box2D also calls this when a touching fixture or body is destroyed, even outside a step; the
// record then waits for the next delivery. With two contacts open, the first end leaves 1 and
// stays silent, and the second queues the exit.
void PhysicsWorldImpl::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  const PairKey key = Canonical(a, b);
  auto it = touching.find(key);
  if (it == touching.end()) return;
  if (--it->second > 0) return;
  touching.erase(it);
  ContactEvent e;
  e.a = a;
  e.b = b;
  e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  e.begin = false;
  const b2Vec2 at = contact->GetFixtureA()->GetBody()->GetWorldCenter();
  e.relativeVelocity = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                       contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
  events.push_back(std::move(e));
}

void PhysicsWorldImpl::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  if (beganThisStep.empty()) return;
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  auto it = beganThisStep.find(Canonical(a, b));
  if (it == beganThisStep.end()) return;
  ContactEvent& e = events[it->second];
  if (e.a.get() != a) return;  // another child contact of the pair in reverse order: keep the first
  for (int i = 0; i < impulse->count && i < static_cast<int>(e.impulses.size()); ++i) {
    // Impulses add up per slot: if a further contact of the pair in the same order gives 2 N·s
    // after a first 3, the slot reads 5.
    e.impulses[static_cast<std::size_t>(i)] += impulse->normalImpulses[i];
  }
}

// --- Transform sync ---------------------------------------------------------------------------

void PhysicsWorldImpl::SyncBeforeStep(float dt) {
  for (Rigidbody2D* rb : bodies) {
    if (!rb->_body) continue;
    b2Body* body = B(rb->_body);
    if (!body->IsEnabled()) continue;
    const Transform& t = rb->transform();
    const Vector2 p = t.position().XY();
    const float r = t.rotation();
    // The synced pose is the one physics last read or wrote, so a difference means scene code
    // moved the object. Teleporting just then leaves simulated bodies undisturbed.
    if (PoseChanged(p, r, rb->_syncedPosition, rb->_syncedRotation)) {
      body->SetTransform(ToB2(p), r * Deg2Rad);
      rb->_syncedPosition = p;
      rb->_syncedRotation = r;
    }
    // The old velocities are saved because the move overwrites them; SyncAfterStep puts them back.
    if (rb->_hasMove || rb->_hasMoveRotation) {
      rb->_velocityBeforeMove = FromB2(body->GetLinearVelocity());
      rb->_angularBeforeMove = body->GetAngularVelocity();
      // From x = 2 to a target of 2.5 with dt 0.02 this sets 25 m/s, which covers the gap in one
      // step. It comes after the teleport, so the distance is measured from the new position.
      if (rb->_hasMove) body->SetLinearVelocity(ToB2((rb->_movePosition - FromB2(body->GetPosition())) / dt));
      if (rb->_hasMoveRotation) body->SetAngularVelocity((rb->_moveRotation * Deg2Rad - body->GetAngle()) / dt);
    }
  }
  // Colliders without a rigidbody sit on static bodies of their own or, triggers, on the shared
  // one: most never move, so only those whose transform (or an ancestor's) changed since the
  // last look are read.
  const std::uint64_t stamp = Transform::CurrentStamp();
  for (Collider2D* c : colliders) {
    if (!c->_ownBody && !c->_onSharedBody) continue;
    const Transform& t = c->transform();
    if (t.poseStamp() <= c->_syncedStamp) continue;
    c->_syncedStamp = stamp;
    const Vector2 p = t.position().XY();
    const float r = t.rotation();
    if (PoseChanged(p, r, c->_syncedPosition, c->_syncedRotation)) {
      // The shared body may also carry other triggers, so it stays put and the collider's own
      // fixtures are moved instead.
      if (c->_ownBody) B(c->_ownBody)->SetTransform(ToB2(p), r * Deg2Rad);
      else c->MoveSharedFixtures();
      c->_syncedPosition = p;
      c->_syncedRotation = r;
    }
  }
}

void PhysicsWorldImpl::SyncAfterStep() {
  syncScratch.clear();
  for (Rigidbody2D* rb : bodies) {
    if (!rb->_body || rb->_type == RigidbodyType2D::Static) continue;
    b2Body* body = B(rb->_body);
    if (!body->IsEnabled()) continue;
    if (rb->_hasMove || rb->_hasMoveRotation) {
      // A kinematic move lasts one step: the body arrives and keeps its earlier velocity.
      if (rb->_hasMove) body->SetLinearVelocity(ToB2(rb->_velocityBeforeMove));
      if (rb->_hasMoveRotation) body->SetAngularVelocity(rb->_angularBeforeMove);
      rb->_hasMove = rb->_hasMoveRotation = false;
    }
    syncScratch.emplace_back(rb, Depth(rb->transform()));
  }
  // Moving a parent drags its children along. With a parent at depth 0 and a child at depth 1, the
  // child's own pose is written last and stands; the reverse order would shift it again.
  std::stable_sort(syncScratch.begin(), syncScratch.end(),
                   [](const auto& x, const auto& y) { return x.second < y.second; });
  for (auto& [rb, depth] : syncScratch) {
    b2Body* body = B(rb->_body);
    Transform& t = rb->transform();
    const Vector2 p = FromB2(body->GetPosition());
    const float r = body->GetAngle() * Rad2Deg;
    t.SetPosition({p.x, p.y, t.position().z});
    t.SetRotation(r);
    // Recorded so that the next SyncBeforeStep does not mistake this write for a move by scene
    // code.
    rb->_syncedPosition = p;
    rb->_syncedRotation = r;
  }
}

// --- Joint breaks -----------------------------------------------------------------------------

void PhysicsWorldImpl::CheckJointBreaks(float dt) {
  // Box2D stores joint impulses; multiplying by steps per second gives a force, so 4 N·s in a 0.02
  // s step is 200 N.
  const float invDt = 1.0f / dt;
  for (Joint2D* j : std::vector<Joint2D*>(joints)) {
    if (!j->_joint) continue;
    if (std::isinf(j->_breakForce) && std::isinf(j->_breakTorque)) continue;
    b2Joint* native = J(j->_joint);
    const float force = native->GetReactionForce(invDt).Length();
    const float torque = std::fabs(native->GetReactionTorque(invDt));
    if (force > j->_breakForce || torque > j->_breakTorque) {
      // The native joint goes now so that it holds nothing in the next step, while the component
      // lives on until Deliver has told its neighbours.
      j->DestroyJoint();
      j->_broken = true;
      broken.emplace_back(j);
    }
  }
}

// --- Delivery ---------------------------------------------------------------------------------

namespace {

// Calls fn on the enabled components of the collider's object and, if its rigidbody sits on
// another object, of that object too. Targets are gathered before the first call, as handlers may
// add or destroy components.
template <typename Fn>
void ForReceivers(Collider2D& c, Fn&& fn) {
  SceneObject& own = c.sceneObject();
  std::vector<Component*> targets;
  for (const auto& comp : own.components()) targets.push_back(comp.get());
  if (Rigidbody2D* rb = c.attachedRigidbody(); rb && &rb->sceneObject() != &own) {
    for (const auto& comp : rb->sceneObject().components()) targets.push_back(comp.get());
  }
  std::vector<Ref<Component>> refs(targets.begin(), targets.end());
  for (auto& r : refs) {
    Component* comp = r.get();
    if (!comp || comp->isDestroyed() || !comp->isActiveAndEnabled()) continue;
    fn(*comp);
  }
}

// Builds the record from one side's view. With A left of B the stored normal is (1, 0): A receives
// (-1, 0) and B receives (1, 0), while the relative velocity is negated for B. Exit records have
// no points, so contacts stay empty and the impulse is 0.
Collision2D MakeCollision(const ContactEvent& e, bool forA) {
  Collision2D c;
  c.collider = forA ? e.b.get() : e.a.get();
  c.otherCollider = forA ? e.a.get() : e.b.get();
  c.rigidbody = c.collider ? c.collider->attachedRigidbody() : nullptr;
  // Box2D's normal points from A to B; the receiver's normal points from the other towards it.
  const Vector2 normal = forA ? -FromB2(e.normal) : FromB2(e.normal);
  for (std::size_t i = 0; i < e.points.size(); ++i) {
    ContactPoint2D p;
    p.point = FromB2(e.points[i]);
    p.normal = normal;
    p.separation = e.separations[i];
    p.normalImpulse = e.impulses[i];
    c.normalImpulse += p.normalImpulse;
    c.contacts.push_back(p);
  }
  const Vector2 rel = FromB2(e.relativeVelocity);  // b relative to a
  c.relativeVelocity = forA ? rel : -rel;
  return c;
}

}  // namespace

void PhysicsWorldImpl::Deliver() {
  if (events.empty() && broken.empty()) return;
  std::vector<ContactEvent> batch;
  // Handlers may destroy bodies and so cause new records. Swapping the queue out keeps this loop's
  // list fixed and leaves those for the next step's delivery.
  batch.swap(events);
  for (const ContactEvent& e : batch) {
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) continue;
    if (e.trigger) {
      ForReceivers(*a, [&](Component& c) {
        if (Collider2D* other = e.b.get()) e.begin ? c.OnTriggerEnter2D(*other) : c.OnTriggerExit2D(*other);
      });
      ForReceivers(*b, [&](Component& c) {
        if (Collider2D* other = e.a.get()) e.begin ? c.OnTriggerEnter2D(*other) : c.OnTriggerExit2D(*other);
      });
    } else {
      // Both views are built before any handler of this event runs, so B's handlers get the same
      // data whatever A's handlers changed.
      const Collision2D forA = MakeCollision(e, true);
      const Collision2D forB = MakeCollision(e, false);
      ForReceivers(*a, [&](Component& c) {
        if (!e.b.get()) return;
        e.begin ? c.OnCollisionEnter2D(forA) : c.OnCollisionExit2D(forA);
      });
      ForReceivers(*b, [&](Component& c) {
        if (!e.a.get()) return;
        e.begin ? c.OnCollisionEnter2D(forB) : c.OnCollisionExit2D(forB);
      });
    }
  }
  std::vector<Ref<Joint2D>> breaks;
  breaks.swap(broken);
  for (auto& ref : breaks) {
    Joint2D* j = ref.get();
    if (!j) continue;
    std::vector<Ref<Component>> refs;
    for (const auto& comp : j->sceneObject().components()) refs.emplace_back(comp.get());
    for (auto& r : refs) {
      Component* comp = r.get();
      if (!comp || comp->isDestroyed() || !comp->isActiveAndEnabled()) continue;
      comp->OnJointBreak2D(*j);
    }
    // The joint component is destroyed last, so the handlers above could still read it.
    j->world().Destroy(j);
  }
}

// --- Collision2D helpers ----------------------------------------------------------------------

SceneObject& Collision2D::sceneObject() const { return collider->sceneObject(); }
const std::string& Collision2D::tag() const { return collider->tag(); }

}  // namespace vengine
