/*
 * Works out whether an object is active through its ancestors, finds its scene through its root
 * and takes ownership of components. Activity is cached against a global version number, which
 * SetActive raises to make every object recompute on its next query.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace vengine {

SceneObject::SceneObject(World& world, Scene* scene, std::string name)
    : _world(world), _scene(scene), _name(std::move(name)), _alive(std::make_shared<const bool>(true)), _transform(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  if (_activeVersion != s_hierarchyVersion) {
    const Transform* parent = _transform.parent();
    _activeInHierarchy = _activeSelf && (!parent || parent->sceneObject().activeInHierarchy());
    _activeVersion = s_hierarchyVersion;
  }
  return _activeInHierarchy;
}

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Read before the flag changes, so the world hears only of real transitions: under an inactive
  // parent both answers are false and neither tree call is made.
  const bool wasActive = activeInHierarchy();
  _activeSelf = active;
  // Must precede PropagateActive, which would otherwise read the cached old answer.
  HierarchyChanged();
  PropagateActive(wasActive);
}

void SceneObject::PropagateActive(bool wasActive) {
  const bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) _world.DisableTree(*this);
  if (!wasActive && nowActive) _world.EnableTree(*this);
}

void SceneObject::DontDestroyOnLoad() {
  Transform* root = &_transform;
  while (root->parent()) root = root->parent();
  // Setting the root is enough to move the whole tree, since scene() asks the root.
  root->sceneObject()._scene = _world.PersistentScene();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_owner = this;
  raw->_alive = std::make_shared<const bool>(true);
  // An earlier lookup may have cached null for this type and would hide the new component.
  ForgetLookups();
  _components.push_back(std::move(component));
  // Comes last, when the component has its owner and life token and GetComponent can find it.
  _world.RegisterComponent(raw);
}

}  // namespace vengine

namespace vengine {
Scene* SceneObject::scene() const {
  const Transform* root = &_transform;
  while (root->parent()) root = root->parent();
  return root->sceneObject()._scene;
}
}  // namespace vengine
