#pragma once
// Base of the collider components. A collider's shapes become fixtures of the Rigidbody2D on its
// object or nearest parent; without one it gets a static body of its own that follows the
// object when code moves it. A trigger without a rigidbody (a pick-up, a gate) instead puts its
// fixtures on one static body the whole world's loose triggers share, so a road strewn with
// hundreds of coins holds one body for them; moving such a trigger rebuilds its fixtures there.
// Tag and layer are the scene object's.
//
// Activity: fixtures exist only while the collider is enabled on an active object; disabling
// removes them (touching contacts end and exit records are delivered after the next step).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorldRef.h"

namespace vengine {

class PhysicsWorld;
class Rigidbody2D;
class ShapeSink;
struct NativeBody;
struct NativeFixture;

class Collider2D : public Component {
 public:
  Collider2D() = default;
  ~Collider2D() override;

  bool isTrigger() const { return _isTrigger; }
  void SetTrigger(bool trigger);
  /// Shape offset in the object's local space.
  Vector2 offset() const { return _offset; }
  void SetOffset(Vector2 offset);
  /// kg/m², used by auto mass.
  float density() const { return _density; }
  void SetDensity(float density);
  const std::shared_ptr<const PhysicsMaterial2D>& sharedMaterial() const { return _material; }
  void SetSharedMaterial(std::shared_ptr<const PhysicsMaterial2D> material);
  /// Re-reads friction and bounciness from the shared material.
  void ApplyMaterial();
  float friction() const;
  float bounciness() const;

  const std::string& tag() const;
  int layer() const;
  Rigidbody2D* attachedRigidbody() const;

  /// True while fixtures exist.
  bool hasShape() const { return !_fixtures.empty(); }
  int fixtureCount() const { return static_cast<int>(_fixtures.size()); }
  /// World-space bounding box of the fixtures (both zero when there are none).
  void GetBounds(Vector2& min, Vector2& max) const;
  bool OverlapPoint(Vector2 world) const;
  /// Touching (non-sensor contact or sensor overlap) any collider in the layer mask right now.
  bool IsTouchingLayers(std::uint32_t layerMask = 0xFFFFFFFFu) const;

  /// Rebuilds the fixtures from the current settings (shape setters call it).
  void Rebuild();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Adds the shapes in object-local space (the sink applies offset and body frame).
  virtual void BuildShapes(ShapeSink& sink) const = 0;

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;

  void CreateFixtures();
  void BuildFixtures(NativeBody* carrier);
  /// Rebuilds a shared-body trigger's fixtures where its transform now is.
  void MoveSharedFixtures();
  void DestroyFixtures(bool updateMass = true);
  void ReleaseOwnBody();
  void Forget();

  PhysicsWorldRef _physics;
  Rigidbody2D* _body = nullptr;  // the body whose fixtures these are, or null for an own static body
  NativeBody* _ownBody = nullptr;
  bool _onSharedBody = false;  // fixtures sit on the world's shared trigger body
  std::vector<NativeFixture*> _fixtures;
  std::shared_ptr<const PhysicsMaterial2D> _material;
  Vector2 _offset;
  float _density = 1.0f;
  bool _isTrigger = false;
  // Own (or shared) static body sync bookkeeping.
  Vector2 _syncedPosition;
  float _syncedRotation = 0.0f;
  std::uint64_t _syncedStamp = 0;  // Transform::CurrentStamp() when the own body last matched the pose
};

}  // namespace vengine
