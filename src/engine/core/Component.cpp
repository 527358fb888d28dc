/*
 * Forwards a component's queries to its owning object and world, pairs OnEnable with OnDisable,
 * and hands routines to the world's scheduler under this component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace vengine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return _owner->transform(); }
World& Component::world() const { return _owner->world(); }
const std::string& Component::name() const { return _owner->name(); }

bool Component::isActiveAndEnabled() const {
  return _enabled && !_destroyed && _owner && _owner->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // The flag is kept even when no hook can run yet, for instance on an inactive object.
  if (!_owner || !_awoken || _destroyed || !_owner->activeInHierarchy()) return;
  if (enabled && !_enabledCalled) {
    // Set before the hook, so a component that disables itself inside OnEnable still gets its
    // OnDisable.
    _enabledCalled = true;
    world().Listen(this);
    OnEnable();
    // Start is queued, not called here, and only if it has not run before.
    if (!_started) world()._pendingStart.push_back(this);
  } else if (!enabled && _enabledCalled) {
    _enabledCalled = false;
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!_owner || _destroyed || !_owner->activeInHierarchy()) {
    Log::Warningf("Routine not started: '{}' is inactive or destroyed", _owner ? _owner->name() : "?");
    return {};
  }
  return world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (_owner) world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (_owner) world().routines().StopAll(this);
}

}  // namespace vengine
