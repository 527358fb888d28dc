#pragma once
// Behaviour attached to a scene object. The World calls the hooks:
//   Awake      once, when the component first exists on an active object
//   OnEnable   each time it becomes enabled on an active object
//   Start      once, before its first Update
//   Update / LateUpdate every frame, FixedUpdate every physics step
//   OnDisable  when it, or its object, stops being active
//   OnDestroy  once, at the end of the frame in which it (or its object) was destroyed
// Physics contacts and joint breaks are delivered after the physics step, never from inside it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vengine {

class SceneObject;
class Transform;
class World;
class Collider2D;
class Joint2D;
struct Collision2D;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& sceneObject() const { return *_owner; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return _destroyed; }

  // --- Routines, owned by this component: stopped when its object deactivates or it is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  const LifeToken& lifeToken() const { return _alive; }
  /// Expires with the component: link tweens and callbacks to it.
  std::weak_ptr<void> lifeLink() const { return std::const_pointer_cast<bool>(_alive); }

  template <typename T>
  T* GetComponent() const;

  /// Type classification bits a system keeps per component (a component's type never changes),
  /// so a walk over many components asks no dynamic_cast or typeid; kUnclassified until set.
  static constexpr std::uint8_t kUnclassified = 0xFF;
  std::uint8_t cachedKinds() const { return _cachedKinds; }
  void SetCachedKinds(std::uint8_t kinds) const { _cachedKinds = kinds; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // An override of Update, LateUpdate or FixedUpdate never calls these base versions: the base
  // marks the component as having no such hook, and the frame loop stops calling it.
  virtual void Update() { _missingHooks |= kNoUpdate; }
  virtual void LateUpdate() { _missingHooks |= kNoLateUpdate; }
  virtual void FixedUpdate() { _missingHooks |= kNoFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Physics callbacks (delivered by the physics bridge after each step).
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnCollisionEnter2D(const Collision2D& collision) {}
  virtual void OnCollisionExit2D(const Collision2D& collision) {}
  virtual void OnJointBreak2D(Joint2D& joint) {}

 private:
  friend class SceneObject;
  friend class World;

  SceneObject* _owner = nullptr;
  LifeToken _alive;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool _destroyed = false;
  bool _listed = false;  // in the World's per-phase lists (or about to join them)
  static constexpr std::uint8_t kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4;
  std::uint8_t _missingHooks = 0;
  mutable std::uint8_t _cachedKinds = kUnclassified;
  std::uint64_t _order = 0;  // creation order, the order of Update calls
};

}  // namespace vengine
