#pragma once

#include <cstdint>
// A named object in a scene: a transform, a tag, a layer, an active flag and components found
// by type. Created and owned by the World; destroyed at the end of the frame.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace vengine {

class World;
class Scene;

class SceneObject {
 public:
  SceneObject(World& world, Scene* scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  World& world() const { return _world; }
  /// The scene of this object's root (children belong to the scene of their root).
  Scene* scene() const;

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool isDestroyed() const { return _destroyed; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    // Asked every frame for the same few types: each answer (found or not) is kept until a
    // component of this object is added or destroyed, so a repeat costs no dynamic_cast.
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : _lookups) {
      if (l.type == type) return static_cast<T*>(l.found);
    }
    T* found = nullptr;
    for (const auto& c : _components) {
      if (c->_destroyed) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) {
        found = t;
        break;
      }
    }
    _lookups.push_back({type, const_cast<void*>(static_cast<const void*>(found))});
    return found;
  }

  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
      if (c->_destroyed) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }

  /// Depth-first, this object first; inactive objects only with includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.children()) {
      if (auto* t = child->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->parent()) {
      if (auto* c = t->sceneObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  const LifeToken& lifeToken() const { return _alive; }
  /// Kept across scene unloads (moved to the persistent scene).
  void DontDestroyOnLoad();

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  void PropagateActive(bool wasActive);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform.children()) child->sceneObject().CollectInChildren<T>(out, includeInactive);
  }

  World& _world;
  Scene* _scene;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  // activeInHierarchy is asked for every component in every phase of every frame: it is kept
  // until any object anywhere is activated, deactivated or moved to another parent.
  mutable std::uint64_t _activeVersion = 0;
  mutable bool _activeInHierarchy = true;
  static inline std::uint64_t s_hierarchyVersion = 1;

 public:
  /// Forgets every object's cached activeInHierarchy (an activation or a parent changed).
  static void HierarchyChanged() { ++s_hierarchyVersion; }

 private:
  bool _destroyed = false;
  LifeToken _alive;
  Transform _transform;
  std::vector<std::unique_ptr<Component>> _components;

  // GetComponent's answers by the asked type (null when none); forgotten whenever a component of
  // this object is added, marked destroyed or removed.
  struct Lookup {
    const std::type_info* type;
    void* found;
  };
  mutable std::vector<Lookup> _lookups;
  void ForgetLookups() { _lookups.clear(); }
};

template <typename T>
T* Component::GetComponent() const {
  return _owner ? _owner->GetComponent<T>() : nullptr;
}

}  // namespace vengine
