/*
 * Owns the scenes and objects and drives components through their lifecycle and the frame.
 * RegisterComponent and EnableTree wake components and queue them twice: in _pendingStart for
 * Start, and through Listen in _joining for the phase lists that ForEachComponent walks. Destroy
 * only marks and queues; FlushDestroyed, at the end of Tick, runs the last callbacks, clears the
 * lists and frees the memory. In between, the pointers stay valid, and code that meets an object
 * or component must check its destroyed flag.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace vengine {
namespace {
// Worlds nest: each one saves the previous current world and puts it back when it ends, so they
// must be destroyed in the reverse order of their creation.
World* g_current = nullptr;
}

World::World() {
  _previousCurrent = g_current;
  g_current = this;
  Time::Reset();
  // CreateScene also makes its scene the active one, so "Start" has to come second for new objects
  // to land there.
  _persistent = CreateScene("DontDestroyOnLoad");
  _activeScene = CreateScene("Start");
}

World::~World() {
  // Destroy every object as if the frame ended: OnDisable/OnDestroy run, routines stop. Every
  // OnDisable runs first, while every object still exists, so that one scene's components may
  // still reach the services of another (the UI, the sound) on their way out, whatever the order
  // of the roots.
  std::vector<SceneObject*> roots;
  for (auto& o : _objects) {
    if (!o->_transform.parent()) roots.push_back(o.get());
  }
  for (SceneObject* root : roots) {
    // DisableTree clears the enabled flags, so the flush below does not run OnDisable a second
    // time.
    if (root->activeInHierarchy()) DisableTree(*root);
  }
  for (SceneObject* root : roots) Destroy(root);
  FlushDestroyed();
  g_current = _previousCurrent;
}

World* World::Current() { return g_current; }

// --- Objects ---------------------------------------------------------------------------------

SceneObject* World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(*this, _activeScene, std::move(name));
  SceneObject* raw = object.get();
  _objects.push_back(std::move(object));
  if (parent) raw->transform().SetParent(parent, false);
  return raw;
}

void World::Destroy(SceneObject* object) {
  if (!object || object->_destroyed) return;
  std::vector<SceneObject*> tree;
  CollectTree(object, tree);
  // The whole tree is marked at once, so searches and phases skip the children too; the root alone
  // is queued, because the flush collects its tree again.
  for (auto* o : tree) o->_destroyed = true;
  _destroyQueue.push_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->_destroyed) return;
  component->_destroyed = true;
  if (component->_owner) component->_owner->ForgetLookups();
  _componentDestroyQueue.push_back(component);
}

void World::DestroyImmediate(SceneObject* object) {
  // The flush empties the whole queue: anything else destroyed earlier in the frame goes now as
  // well.
  Destroy(object);
  FlushDestroyed();
}

// Lists a parent before its children; FlushDestroyed relies on this when it frees the list from
// the back.
void World::CollectTree(SceneObject* object, std::vector<SceneObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform().children()) CollectTree(&child->sceneObject(), out);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : _objects) {
    if (!o->_destroyed && o->activeInHierarchy() && o->tag() == tag) return o.get();
  }
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : _objects) {
    if (!o->_destroyed && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  }
  return out;
}

SceneObject* World::Find(std::string_view name) const {
  for (const auto& o : _objects) {
    if (!o->_destroyed && o->activeInHierarchy() && o->name() == name) return o.get();
  }
  return nullptr;
}

// --- Scenes ----------------------------------------------------------------------------------

Scene* World::CreateScene(std::string name) {
  if (Scene* existing = GetScene(name)) {
    _activeScene = existing;
    return existing;
  }
  _scenes.push_back(std::make_unique<Scene>(std::move(name)));
  _activeScene = _scenes.back().get();
  return _activeScene;
}

Scene* World::GetScene(std::string_view name) const {
  for (const auto& s : _scenes) {
    if (s->name() == name) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : _scenes) {
    if (!s->isPersistent()) out.push_back(s.get());
  }
  return out;
}

void World::UnloadScene(Scene* scene) {
  if (!scene || scene->isPersistent()) return;
  // Destroy only marks and queues, so _objects does not change under this loop. Children go with
  // their root, whichever scene they belong to.
  for (const auto& o : _objects) {
    if (!o->_transform.parent() && o->_scene == scene) Destroy(o.get());
  }
  // Objects keep pointing at their scene until they are flushed; the record goes then.
  auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == scene; });
  if (it != _scenes.end()) {
    _retiredScenes.push_back(std::move(*it));
    _scenes.erase(it);
  }
  // The scene has already left _scenes, so unloading "Start" itself finds no "Start" and falls
  // back to the persistent scene.
  if (_activeScene == scene) _activeScene = GetScene("Start") ? GetScene("Start") : _persistent;
}

// --- Lifecycle -------------------------------------------------------------------------------

void World::RegisterComponent(Component* c) {
  // The number is given even on an inactive object, where Awake waits for EnableTree, so the phase
  // lists follow creation order however late a component wakes.
  c->_order = _nextOrder++;
  SceneObject& o = c->sceneObject();
  if (!o.activeInHierarchy()) return;
  c->_awoken = true;
  c->Awake();
  // Awake may have destroyed or disabled the component or switched its object off, in which case
  // OnEnable must not follow.
  if (c->_destroyed || !c->_enabled || !o.activeInHierarchy()) return;
  c->_enabledCalled = true;
  Listen(c);
  c->OnEnable();
  _pendingStart.push_back(c);
}

void World::EnableTree(SceneObject& object) {
  if (!object.activeInHierarchy()) return;
  // Copy: Awake/OnEnable may add components.
  std::vector<Component*> comps;
  for (auto& c : object._components) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->_destroyed) continue;
    if (!c->_awoken) {
      c->_awoken = true;
      c->Awake();
    }
    if (c->_enabled && !c->_enabledCalled && object.activeInHierarchy()) {
      c->_enabledCalled = true;
      Listen(c);
      c->OnEnable();
      if (!c->_started) _pendingStart.push_back(c);
    }
  }
  std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) {
    if (child->sceneObject()._activeSelf) EnableTree(child->sceneObject());
  }
}

void World::DisableTree(SceneObject& object) {
  std::vector<Component*> comps;
  for (auto& c : object._components) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->_enabledCalled) {
      c->_enabledCalled = false;
      c->OnDisable();
    }
    _routines.StopAll(c);
  }
  std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) {
    if (child->sceneObject()._activeSelf) DisableTree(child->sceneObject());
  }
}

void World::RunStarts() {
  // Start may add components; they land in the emptied queue and start in the next turn of the
  // loop. One that is disabled now is dropped, and EnableTree queues it again later.
  while (!_pendingStart.empty()) {
    std::vector<Component*> batch;
    batch.swap(_pendingStart);
    for (Component* c : batch) {
      // A component switched off and on before its Start can be in the queue twice; the _started
      // flag stops the second run.
      if (c->_started || c->_destroyed || !c->isActiveAndEnabled()) continue;
      c->_started = true;
      c->Start();
    }
  }
}

void World::Listen(Component* c) {
  // Disabling leaves a component in the lists until they are compacted, so one enabled again
  // before that is still there and must not join twice.
  if (c->_listed) return;
  c->_listed = true;
  _joining.push_back(c);
}

void World::JoinPhases() {
  if (_joining.empty()) return;
  std::vector<Component*> joining;
  joining.swap(_joining);
  // Indexed by Phase, so the order must match the enum: update, late, fixed.
  constexpr std::uint8_t kBits[3] = {Component::kNoUpdate, Component::kNoLateUpdate, Component::kNoFixedUpdate};
  const auto byOrder = [](const Component* a, const Component* b) { return a->_order < b->_order; };
  for (Component* c : joining) {
    if (c->_destroyed || !c->_enabledCalled) {
      c->_listed = false;
      continue;
    }
    for (std::size_t k = 0; k < _phases.size(); ++k) {
      if (c->_missingHooks & kBits[k]) continue;
      auto& list = _phases[k];
      // New components have the largest order: almost always an append.
      if (list.empty() || list.back()->_order < c->_order) {
        list.push_back(c);
      } else {
        // An older component enabled again goes back to its place by creation: order 5 goes
        // between 3 and 8.
        list.insert(std::upper_bound(list.begin(), list.end(), c, byOrder), c);
      }
    }
  }
}

void World::CompactPhases() {
  constexpr std::uint8_t kBits[3] = {Component::kNoUpdate, Component::kNoLateUpdate, Component::kNoFixedUpdate};
  for (std::size_t k = 0; k < _phases.size(); ++k) {
    std::erase_if(_phases[k], [&](Component* c) {
      if (c->_destroyed || !c->_enabledCalled) {
        c->_listed = false;
        return true;
      }
      // A missing hook takes the component out of this list alone; it stays listed for the others.
      return (c->_missingHooks & kBits[k]) != 0;
    });
  }
  std::erase_if(_joining, [](Component* c) { return c->_destroyed; });
  std::erase_if(_pendingStart, [](Component* c) { return c->_destroyed; });
}

template <typename Fn>
void World::ForEachComponent(Phase phase, Fn&& fn) {
  JoinPhases();
  // Nothing joins or leaves the list while it is walked: joiners wait for the next phase,
  // leavers are dropped when the frame ends.
  const std::vector<Component*>& list = _phases[phase];
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // Destroying an object marks the object and not its components, hence the check on the owner
    // as well.
    if (c->_destroyed || !c->_started || !c->_enabled || c->_owner->_destroyed) continue;
    if (!c->_owner->activeInHierarchy()) continue;
    fn(c);
  }
}

void World::FlushDestroyed() {
  // OnDisable and OnDestroy may destroy more, so this repeats until both queues are empty.
  while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
    std::vector<Component*> comps;
    comps.swap(_componentDestroyQueue);
    // The callbacks of the batch run before its first component is freed, so components destroyed
    // together can still reach one another.
    for (Component* c : comps) {
      if (c->_enabledCalled) {
        c->_enabledCalled = false;
        c->OnDisable();
      }
      _routines.StopAll(c);
      if (c->_awoken) c->OnDestroy();
    }
    // Nothing freed below may stay in a list the frame loop walks.
    if (!comps.empty()) CompactPhases();
    for (Component* c : comps) {
      c->_owner->ForgetLookups();
      auto& owned = c->_owner->_components;
      owned.erase(std::remove_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == c; }), owned.end());
    }

    std::vector<SceneObject*> roots;
    roots.swap(_destroyQueue);
    for (SceneObject* root : roots) {
      std::vector<SceneObject*> tree;
      CollectTree(root, tree);
      if (root->activeInHierarchy()) DisableTree(*root);
      for (SceneObject* o : tree) {
        for (auto& c : o->_components) {
          _routines.StopAll(c.get());
          // Marked even when it never woke: a component added and gone within one frame may still
          // wait in the start or join lists, which must drop it before it is freed.
          c->_destroyed = true;
          o->ForgetLookups();
          if (c->_awoken) c->OnDestroy();
        }
      }
      root->transform().DetachForDestroy();
      CompactPhases();
      // Free children before parents so no transform points at a freed parent.
      for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SceneObject* o = *it;
        auto pos = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == o; });
        if (pos != _objects.end()) {
          std::unique_ptr<SceneObject> owned = std::move(*pos);
          _objects.erase(pos);
          owned->transform().DetachForDestroy();
        }
      }
    }
  }
  // Also runs when nothing was destroyed, to drop components disabled during the frame.
  CompactPhases();
  _retiredScenes.clear();
}

// --- Frame loop ------------------------------------------------------------------------------

void World::AddSystem(WorldSystem* system) {
  if (std::find(_systems.begin(), _systems.end(), system) == _systems.end()) _systems.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
  _systems.erase(std::remove(_systems.begin(), _systems.end(), system), _systems.end());
}

void World::Tick(float realDeltaSeconds) {
  // With the default cap, a stall of 2 s counts as a third of a second, in unscaled time too.
  const float unscaled = std::clamp(realDeltaSeconds, 0.0f, _maximumDeltaTime);
  Time::s_frameCount += 1;
  Time::s_unscaledDeltaTime = unscaled;
  Time::s_deltaTime = unscaled * Time::s_timeScale;
  Time::s_unscaledTime += unscaled;
  Time::s_time += Time::s_deltaTime;

  // A copy, so systems added or removed during the frame take effect on the next one; a removed
  // system is still called until this frame ends and must live that long.
  std::vector<WorldSystem*> systems = _systems;
  for (auto* s : systems) s->PreUpdate();

  RunStarts();
  ForEachComponent(kUpdatePhase, [](Component* c) { c->Update(); });
  for (auto* s : systems) s->Update();
  _routines.ResumeFramePhase();
  _tweens.Update(Time::s_deltaTime, Time::s_unscaledDeltaTime);

  // Fixed steps: game time only, so nothing steps while the game is frozen.
  _accumulator += Time::s_deltaTime;
  _fixedStepsLastFrame = 0;
  const float frameDelta = Time::s_deltaTime;
  const float fixedDt = Time::s_fixedDeltaTime;
  // With steps of 0.02, a frame of 0.05 runs two and carries about 0.01 over. The time scale is
  // tested before each step, so a step that freezes the game stops the ones after it.
  while (_accumulator >= fixedDt && Time::s_timeScale > 0.0f) {
    if (_fixedStepsLastFrame >= _maxFixedSteps) {
      _accumulator = 0.0f;  // drop what cannot be caught up rather than spiral
      break;
    }
    Time::s_inFixedStep = true;
    // FixedUpdate reads the step length as its delta time; the frame's own value returns after the
    // loop for LateUpdate.
    Time::s_deltaTime = fixedDt;
    RunStarts();
    ForEachComponent(kFixedPhase, [](Component* c) { c->FixedUpdate(); });
    for (auto* s : systems) s->FixedStep(fixedDt);
    Time::s_fixedTime += fixedDt;
    Time::s_inFixedStep = false;
    _routines.ResumeAfterFixedStep();
    _accumulator -= fixedDt;
    ++_fixedStepsLastFrame;
  }
  Time::s_deltaTime = frameDelta;

  ForEachComponent(kLatePhase, [](Component* c) { c->LateUpdate(); });
  for (auto* s : systems) s->LateUpdate();
  for (auto* s : systems) s->Render();
  _routines.ResumeEndOfFrame();

  FlushDestroyed();
}

}  // namespace vengine
