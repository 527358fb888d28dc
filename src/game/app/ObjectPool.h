#pragma once
// Scene object pools for road items and signs. Each pool drives a single-spawn pool of the
// framework's object-pool service named after its scene object; items are `PoolObject`s
// wrapping one scene object, and every object the pool makes carries a `PooledObject`.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/framework/ObjectPoolManager.h"
#include "engine/framework/ReferencePool.h"

namespace vengine {
class SceneObject;
}

namespace Kettleby {

class ObjectPool;

/// Item type of the scene pools: wraps one scene object; releasing the item destroys it.
class PoolObject : public vengine::ObjectBase {
 public:
  static PoolObject* Create(vengine::SceneObject* target);
  vengine::SceneObject* SceneObject() const { return _target.get(); }

  void Clear() override;
  void Release(bool isShutdown) override;

 private:
  vengine::Ref<vengine::SceneObject> _target;
};

/// Marker on every object a pool made.
class PooledObject : public vengine::Component {
 public:
  ObjectPool* Pool = nullptr;
};

class ObjectPool : public vengine::Component {
 public:
  /// Builds a fresh object of the pooled kind under `parent` (the template).
  using Template = std::function<vengine::SceneObject*(vengine::Transform& parent)>;

  Template TemplateFactory;
  int InitialSize = 16;
  float expireTime = 60.0f;

  vengine::SceneObject* GetObject();
  vengine::SceneObject* CreateInstance();
  void ReturnObject(vengine::SceneObject* object);
  /// Returns every active child that carries a PooledObject.
  void Reset();

 protected:
  void Awake() override;

 private:
  vengine::ObjectPool<PoolObject>* Pool() const;
};

}  // namespace Kettleby
