#pragma once
// One live instance per type in the running scenes. A second object of the type destroys its
// own scene object when it wakes; once the first is destroyed with its scene, the next one
// created takes its place. Subclasses that override Awake call ComponentSingleton<T>::Awake first
// and return early when `IsDuplicate()`.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace vengine {

template <typename T>
class ComponentSingleton : public Component {
 public:
  static T* Instance() {
    T* t = s_instance.get();
    return t && !t->sceneObject().isDestroyed() ? t : nullptr;
  }

 protected:
  void Awake() override {
    if (Instance() && Instance() != this) {
      _duplicate = true;
      world().Destroy(&sceneObject());
      return;
    }
    s_instance = static_cast<T*>(this);
  }
  bool IsDuplicate() const { return _duplicate; }

 private:
  static inline Ref<T> s_instance;
  bool _duplicate = false;
};

}  // namespace vengine
