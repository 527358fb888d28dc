#pragma once
// The runtime that owns scenes, scene objects and the frame loop.
//
// One frame (Tick):
//   1. time advances (real dt capped at maximumDeltaTime, scaled by timeScale)
//   2. systems: PreUpdate (input)
//   3. Start for new components, then Update of every active, enabled component
//   4. systems: Update (services driven per frame), then routines waiting on time or predicates,
//      then tweens
//   5. fixed steps from the accumulator (none at timeScale 0, at most maxFixedSteps):
//      FixedUpdate of components, systems FixedStep (physics), routines waiting on the step
//   6. LateUpdate, then systems LateUpdate
//   7. systems Render, then end-of-frame routines
//   8. objects and components destroyed during the frame are removed

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TweenManager.h"

namespace vengine {

/// A frame-loop participant that is not a component (input, physics, rendering, services).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void PreUpdate() {}
  virtual void Update() {}
  virtual void FixedStep(float dt) {}
  virtual void LateUpdate() {}
  virtual void Render() {}
};

/// A loaded scene: a name and the objects created while it was the active scene.
class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }
  bool isPersistent() const { return _name == "DontDestroyOnLoad"; }

 private:
  std::string _name;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the frame loop is running (the most recently created one that is still alive).
  static World* Current();

  // --- Objects -------------------------------------------------------------------------------
  SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Destroys the object and its children at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(Component* component);
  /// Destroys immediately (tests and shutdown); never call from inside a component callback.
  void DestroyImmediate(SceneObject* object);

  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  SceneObject* Find(std::string_view name) const;
  template <typename T>
  T* FindObjectOfType() const {
    for (const auto& o : _objects) {
      if (o->isDestroyed() || !o->activeInHierarchy()) continue;
      if (auto* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : _objects) {
      if (o->isDestroyed() || !o->activeInHierarchy()) continue;
      for (auto* c : o->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }
  std::size_t ObjectCount() const { return _objects.size(); }

  // --- Scenes --------------------------------------------------------------------------------
  /// Creates (or returns) a scene and makes it the one new objects go into.
  Scene* CreateScene(std::string name);
  Scene* GetScene(std::string_view name) const;
  Scene* ActiveScene() const { return _activeScene; }
  void SetActiveScene(Scene* scene) { _activeScene = scene; }
  Scene* PersistentScene() const { return _persistent; }
  /// Destroys every root object of the scene (at the end of the frame) and forgets the scene.
  void UnloadScene(Scene* scene);
  std::vector<Scene*> LoadedScenes() const;

  // --- Frame loop ----------------------------------------------------------------------------
  void AddSystem(WorldSystem* system);
  void RemoveSystem(WorldSystem* system);
  /// Runs one frame of `realDeltaSeconds` of real time.
  void Tick(float realDeltaSeconds);
  void SetMaxFixedStepsPerFrame(int steps) { _maxFixedSteps = steps > 0 ? steps : 1; }
  void SetMaximumDeltaTime(float seconds) { _maximumDeltaTime = seconds; }
  int FixedStepsLastFrame() const { return _fixedStepsLastFrame; }

  RoutineRunner& routines() { return _routines; }
  /// The tween service, advanced once per frame after the routines.
  TweenManager& tweens() { return _tweens; }

  /// Called on the main thread when the application asks to quit.
  void RequestQuit() { _quitRequested = true; }
  bool quitRequested() const { return _quitRequested; }

 private:
  friend class SceneObject;
  friend class Component;

  void RegisterComponent(Component* component);
  void AwakeAndEnable(SceneObject& object);
  void DisableTree(SceneObject& object);
  void EnableTree(SceneObject& object);
  void RunStarts();
  void FlushDestroyed();
  void CollectTree(SceneObject* object, std::vector<SceneObject*>& out);
  /// Frame phases with a list of their own.
  enum Phase { kUpdatePhase = 0, kLatePhase = 1, kFixedPhase = 2 };
  template <typename Fn>
  void ForEachComponent(Phase phase, Fn&& fn);
  /// A component whose OnEnable ran joins the phase lists before the next phase walks them.
  void Listen(Component* component);
  void JoinPhases();
  /// Drops components that are disabled, destroyed or lack a phase's hook from the phase lists.
  void CompactPhases();

  std::vector<std::unique_ptr<SceneObject>> _objects;
  // Per phase: the enabled components that (as far as we know yet) have that hook, in creation
  // order. They stay bounded by what is live however many objects a pool keeps switched off.
  std::array<std::vector<Component*>, 3> _phases;
  std::vector<Component*> _joining;
  std::vector<Component*> _pendingStart;
  std::vector<SceneObject*> _destroyQueue;
  std::vector<Component*> _componentDestroyQueue;
  std::vector<std::unique_ptr<Scene>> _scenes;
  std::vector<std::unique_ptr<Scene>> _retiredScenes;
  std::vector<WorldSystem*> _systems;
  Scene* _activeScene = nullptr;
  Scene* _persistent = nullptr;
  RoutineRunner _routines;
  TweenManager _tweens;
  float _accumulator = 0.0f;
  float _maximumDeltaTime = 0.3333333f;
  int _maxFixedSteps = 5;
  int _fixedStepsLastFrame = 0;
  std::uint64_t _nextOrder = 1;
  bool _quitRequested = false;
  World* _previousCurrent = nullptr;
};

}  // namespace vengine
