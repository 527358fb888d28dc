/*
 * Hands out scene objects for reuse and takes them back, keeping them as children of this
 * component's transform. CreateInstance asks the framework pool for a free item first and builds
 * one through TemplateFactory only when that yields nothing. Awake and Pool both key on the scene
 * object's name, so components with equal names share one framework pool and its items.
 */
#include "game/app/ObjectPool.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/ObjectPoolComponent.h"
#include "game/app/GameEntry.h"

namespace Kettleby {

PoolObject* PoolObject::Create(vengine::SceneObject* target) {
  auto* item = vengine::ReferencePool::Acquire<PoolObject>();
  item->Initialize(std::string(), target);  // unnamed: the pool spawns any free item
  item->_target = target;
  return item;
}

void PoolObject::Clear() {
  ObjectBase::Clear();
  _target.reset();
}

void PoolObject::Release(bool) {
  // The object may already be gone, so both the reference and its destroyed flag are checked
  // before destroying.
  if (vengine::SceneObject* o = _target.get()) {
    if (!o->isDestroyed()) o->world().Destroy(o);
  }
}

void ObjectPool::Awake() {
  auto* pools = Velmora::GameEntry::ObjectPool;
  if (pools && !pools->HasObjectPool<PoolObject>(sceneObject().name())) {
    pools->CreateSingleSpawnObjectPool<PoolObject>(sceneObject().name(), InitialSize, expireTime);
  }
}

vengine::ObjectPool<PoolObject>* ObjectPool::Pool() const {
  // Looked up each time: the run's pools are destroyed between runs while scenes change.
  auto* pools = Velmora::GameEntry::ObjectPool;
  return pools ? pools->GetObjectPool<PoolObject>(sceneObject().name()) : nullptr;
}

vengine::SceneObject* ObjectPool::GetObject() {
  vengine::SceneObject* object = CreateInstance();
  if (object) object->SetActive(true);
  return object;
}

// Does not activate: a reused object comes back inactive, as ReturnObject left it, until GetObject
// switches it on.
vengine::SceneObject* ObjectPool::CreateInstance() {
  if (auto* pool = Pool()) {
    if (PoolObject* item = pool->Spawn()) {
      vengine::SceneObject* object = item->SceneObject();
      if (object) {
        object->transform().SetParent(&transform(), true);
        object->transform().SetPosition({0, 0, 0});
        return object;
      }
    }
  }
  if (!TemplateFactory) return nullptr;
  vengine::SceneObject* object = TemplateFactory(transform());
  if (!object) return nullptr;
  object->transform().SetParent(&transform(), true);
  object->AddComponent<PooledObject>()->Pool = this;
  // With no framework pool the new object is still handed out, just unregistered.
  if (auto* pool = Pool()) pool->Register(PoolObject::Create(object), true);
  return object;
}

void ObjectPool::ReturnObject(vengine::SceneObject* object) {
  if (!object) return;
  object->SetActive(false);
  object->transform().SetParent(&transform(), true);
  object->transform().SetPosition({0, 0, 0});
  if (auto* pool = Pool()) pool->Unspawn(object);
}

void ObjectPool::Reset() {
  // Copied first because ReturnObject calls SetParent on the child, which could disturb a walk
  // over the live list.
  std::vector<vengine::SceneObject*> children;
  for (vengine::Transform* child : transform().children()) children.push_back(&child->sceneObject());
  for (vengine::SceneObject* child : children) {
    if (child->activeSelf() && child->GetComponent<PooledObject>()) ReturnObject(child);
  }
}

}  // namespace Kettleby
