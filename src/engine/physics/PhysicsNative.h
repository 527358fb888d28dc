#pragma once
// Internal to the physics bridge: the only header that includes Box2D. Never include it from
// outside src/engine/physics.

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

namespace vengine {

class Collider2D;
class Rigidbody2D;
class Joint2D;
struct NativeBody;
struct NativeFixture;
struct NativeJoint;

inline b2Body* B(NativeBody* p) { return reinterpret_cast<b2Body*>(p); }
inline NativeBody* N(b2Body* p) { return reinterpret_cast<NativeBody*>(p); }
inline b2Fixture* F(NativeFixture* p) { return reinterpret_cast<b2Fixture*>(p); }
inline NativeFixture* N(b2Fixture* p) { return reinterpret_cast<NativeFixture*>(p); }
inline b2Joint* J(NativeJoint* p) { return reinterpret_cast<b2Joint*>(p); }
inline NativeJoint* N(b2Joint* p) { return reinterpret_cast<NativeJoint*>(p); }

inline constexpr float Deg2Rad = Mathf::Deg2Rad;
inline constexpr float Rad2Deg = Mathf::Rad2Deg;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// One queued contact record, delivered after the step.
struct ContactEvent {
  Ref<Collider2D> a;
  Ref<Collider2D> b;
  bool trigger = false;
  bool begin = false;
  std::vector<b2Vec2> points;
  b2Vec2 normal{0, 0};  // from a towards b
  std::vector<float> separations;
  std::vector<float> impulses;
  b2Vec2 relativeVelocity{0, 0};  // of b relative to a
};

struct PairKey {
  const Collider2D* a;
  const Collider2D* b;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
  }
};

struct PhysicsWorldImpl : public b2ContactListener {
  explicit PhysicsWorldImpl(PhysicsWorld& owner, b2Vec2 gravity);
  ~PhysicsWorldImpl() override;

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  void SyncBeforeStep(float dt);
  void SyncAfterStep();
  void CheckJointBreaks(float dt);
  void Deliver();
  void ApplyFilter(b2Fixture* fixture, int layer) const;

  PhysicsWorld& owner;
  b2World world;
  b2Body* anchorBody = nullptr;  // static body at the origin for joints pinned to the world
  /// The static body at the origin that carries every trigger without a rigidbody (built on
  /// first use; never jointed, so nothing is kept from touching it).
  b2Body* SharedTriggerBody();
  b2Body* sharedTriggerBody = nullptr;
  float lastInvDt = 50.0f;
  bool stepping = false;

  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;

  std::vector<ContactEvent> events;
  std::unordered_map<PairKey, int, PairKeyHash> touching;  // contact count per collider pair
  std::unordered_map<PairKey, std::size_t, PairKeyHash> beganThisStep;  // → events index
  std::vector<Ref<Joint2D>> broken;
  std::vector<std::pair<Rigidbody2D*, int>> syncScratch;
};

template <typename T>
void EraseValue(std::vector<T*>& v, T* value) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] == value) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

}  // namespace vengine
