/*
 * Shows, hides and attaches entities identified by an integer id. ShowEntity files a Loading
 * record and requests the asset; OnTemplateLoaded then picks a template factory, builds the
 * object, places it under its group, creates the logic, runs its hooks and fires the success
 * event. Failures after the id has been accepted go through FireFailure. Hiding during a load
 * marks the shared record as cancelled, because the asset request itself keeps running and its
 * callback has to find out.
 */
#include "engine/framework/EntityComponent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ReferencePool.h"

namespace vengine {

// A function-local static is built on first use, so factories can be registered from other static
// initialisers in whatever order those run. The table is shared by all EntityComponent instances.
std::map<std::string, EntityComponent::TemplateFactory, std::less<>>& EntityComponent::Factories() {
  static std::map<std::string, TemplateFactory, std::less<>> factories;
  return factories;
}

// A key ending in a slash stands for everything below that folder; any other key must equal the
// whole asset name. Registering the same key again replaces the earlier factory.
void EntityComponent::RegisterTemplateFactory(std::string assetNameOrFolder, TemplateFactory factory) {
  Factories()[std::move(assetNameOrFolder)] = std::move(factory);
}

void EntityComponent::Awake() { FrameworkComponent::Awake(); }

void EntityComponent::OnDestroy() {
  // The loader's callbacks hold these same records, so the flag still reaches them after the map
  // is cleared.
  for (auto& [id, loading] : _loading) loading->cancelled = true;
  _loading.clear();
  for (auto& [id, ref] : _entities) {
    // The first argument is true here and false in HideEntity, which lets the logic tell the end
    // of the component from an ordinary hide. No hide event is fired on this path.
    if (EntityLogic* e = ref.get()) e->OnHide(true, {});
  }
  _entities.clear();
  FrameworkComponent::OnDestroy();
}

bool EntityComponent::AddEntityGroup(std::string groupName) {
  if (HasEntityGroup(groupName)) return false;
  // Group roots are created under this component's own transform.
  SceneObject* root = world().CreateObject("Entity Group - " + groupName, &transform());
  _groups.emplace(std::move(groupName), root);
  return true;
}

bool EntityComponent::HasEntityGroup(std::string_view groupName) const { return _groups.find(groupName) != _groups.end(); }

// Creates a group that was never added, so ShowEntity can name one without a call to
// AddEntityGroup first.
SceneObject* EntityComponent::GroupRoot(std::string_view groupName) {
  auto it = _groups.find(groupName);
  if (it == _groups.end() || !it->second) {
    AddEntityGroup(std::string(groupName));
    it = _groups.find(groupName);
  }
  return it->second.get();
}

void EntityComponent::ShowEntity(int entityId, std::string assetName, std::string groupName, int priority,
                                 LogicFactory logic, std::any userData) {
  // HasEntity counts only live entities, so an id whose object was destroyed elsewhere can be
  // shown again.
  if (HasEntity(entityId) || IsLoadingEntity(entityId)) {
    Log::Errorf("Entity id '{}' is already shown or being loaded", entityId);
    return;
  }
  auto loading = std::make_shared<Loading>();
  loading->id = entityId;
  // Copied, not moved, because the name is still needed for the LoadAsset call below.
  loading->assetName = assetName;
  loading->groupName = std::move(groupName);
  loading->logic = std::move(logic);
  loading->userData = std::move(userData);
  loading->startTime = Time::unscaledTime();
  // Filed before the load is requested, so the id counts as loading from here on and
  // OnTemplateLoaded has an entry to remove.
  _loading[entityId] = loading;
  auto* resource = FrameworkComponent::Get<ResourceComponent>();
  if (!resource) {
    // Removed before the report, so the id is already free when the failure event is raised. The
    // local pointer keeps the record alive for it.
    _loading.erase(entityId);
    FireFailure(*loading, "no resource loader");
    return;
  }
  Ref<EntityComponent> self(this);
  resource->LoadAsset(std::move(assetName), priority, [self, loading](const AssetLoadResult& asset) {
    if (EntityComponent* c = self.get()) c->OnTemplateLoaded(loading, asset);
  });
}

void EntityComponent::OnTemplateLoaded(const std::shared_ptr<Loading>& loading, const AssetLoadResult& asset) {
  // This test must come before the erase. After a hide, the same id may have been shown again with
  // a new record, and erasing by id would drop that newer load.
  if (loading->cancelled) return;
  _loading.erase(loading->id);
  if (!asset.success) {
    FireFailure(*loading, asset.errorMessage);
    return;
  }
  // Longest registered name or folder that prefixes the asset name.
  const TemplateFactory* factory = nullptr;
  std::size_t best = 0;
  for (const auto& [key, f] : Factories()) {
    const bool folder = !key.empty() && key.back() == '/';
    // For the asset "A/B/c" both "A/" and "A/B/" match, and the second wins with 4 characters
    // against 2. An exact name is longer than its folders, so it beats them.
    const bool match = folder ? loading->assetName.starts_with(key) : loading->assetName == key;
    if (match && key.size() >= best) {
      factory = &f;
      best = key.size();
    }
  }
  if (!factory) {
    FireFailure(*loading, fmt::format("no template factory for '{}'", loading->assetName));
    return;
  }
  std::string error;
  SceneObject* object = (*factory)(world(), loading->assetName, asset, error);
  if (!object) {
    FireFailure(*loading, error.empty() ? "the template could not be built" : error);
    return;
  }
  // Done before the logic is created, so the logic factory already finds the object in its group.
  object->transform().SetParent(&GroupRoot(loading->groupName)->transform(), false);
  EntityLogic* logic = loading->logic ? loading->logic(*object) : nullptr;
  if (!logic) {
    // The object is already in the scene by now, so it is destroyed to leave nothing behind after
    // the failure.
    world().Destroy(object);
    FireFailure(*loading, "the entity logic could not be created");
    return;
  }
  // Identity and registration come before the hooks, so OnInit can already read the id and
  // GetEntity finds the entity.
  logic->_id = loading->id;
  logic->_assetName = loading->assetName;
  logic->_groupName = loading->groupName;
  _entities[loading->id] = logic;
  logic->OnInit(loading->userData);
  // Set between the two hooks, so the entity is already marked visible when OnShow runs.
  logic->_visible = true;
  logic->OnShow(loading->userData);
  if (auto* events = FrameworkComponent::Get<EventComponent>()) {
    auto* e = ReferencePool::Acquire<ShowEntitySuccessEventArgs>();
    e->Entity = logic;
    e->Duration = Time::unscaledTime() - loading->startTime;
    e->UserData = loading->userData;
    events->Fire(this, e);
  }
}

// The event carries the id and names from the loading record, since a failed show has no entity to
// point to.
void EntityComponent::FireFailure(const Loading& loading, const std::string& error) {
  Log::Warningf("Show entity '{}' from '{}' failed: {}", loading.id, loading.assetName, error);
  if (auto* events = FrameworkComponent::Get<EventComponent>()) {
    auto* e = ReferencePool::Acquire<ShowEntityFailureEventArgs>();
    e->EntityId = loading.id;
    e->EntityAssetName = loading.assetName;
    e->EntityGroupName = loading.groupName;
    e->ErrorMessage = error;
    e->UserData = loading.userData;
    events->Fire(this, e);
  }
}

void EntityComponent::HideEntity(int entityId, std::any userData) {
  // Hiding an entity that is still loading ends quietly: there is no logic to call OnHide on, and
  // no completion event is fired.
  if (auto it = _loading.find(entityId); it != _loading.end()) {
    it->second->cancelled = true;
    _loading.erase(it);
    return;
  }
  auto it = _entities.find(entityId);
  if (it == _entities.end()) {
    Log::Warningf("Can not find entity '{}'", entityId);
    return;
  }
  EntityLogic* logic = it->second.get();
  // Copied now because the event below needs the name after the object has been handed to Destroy.
  // It is empty when the entity was already gone, and the event still fires.
  const std::string assetName = logic ? logic->_assetName : std::string();
  // Erased before OnHide, so a hook that hides the same id again finds no entry and only gets the
  // warning instead of recursing.
  _entities.erase(it);
  if (logic) {
    logic->_visible = false;
    // Passed without a move, as the completion event needs the same data afterwards.
    logic->OnHide(false, userData);
    world().Destroy(&logic->sceneObject());
  }
  if (auto* events = FrameworkComponent::Get<EventComponent>()) {
    auto* e = ReferencePool::Acquire<HideEntityCompleteEventArgs>();
    e->EntityId = entityId;
    e->EntityAssetName = assetName;
    e->UserData = std::move(userData);
    events->Fire(this, e);
  }
}

void EntityComponent::HideEntity(EntityLogic* entity, std::any userData) {
  if (entity) HideEntity(entity->Id(), std::move(userData));
}

void EntityComponent::HideAllLoadingEntities() {
  for (auto& [id, loading] : _loading) loading->cancelled = true;
  _loading.clear();
}

void EntityComponent::HideAllLoadedEntities() {
  // The ids are collected first because HideEntity erases from _entities, which would invalidate
  // the iterator of a loop over the map.
  std::vector<int> ids;
  for (const auto& [id, ref] : _entities) ids.push_back(id);
  for (int id : ids) HideEntity(id);
}

bool EntityComponent::HasEntity(int entityId) const {
  auto it = _entities.find(entityId);
  // An entry can remain after its object was destroyed elsewhere; the empty reference then counts
  // as no entity.
  return it != _entities.end() && it->second;
}

bool EntityComponent::IsLoadingEntity(int entityId) const { return _loading.count(entityId) > 0; }

EntityLogic* EntityComponent::GetEntity(int entityId) const {
  auto it = _entities.find(entityId);
  return it == _entities.end() ? nullptr : it->second.get();
}

std::vector<EntityLogic*> EntityComponent::GetAllLoadedEntities() const {
  std::vector<EntityLogic*> out;
  for (const auto& [id, ref] : _entities) {
    if (ref) out.push_back(ref.get());
  }
  return out;
}

void EntityComponent::AttachEntity(int childId, int parentId, std::string_view parentTransformPath, std::any userData) {
  EntityLogic* child = GetEntity(childId);
  EntityLogic* parent = GetEntity(parentId);
  if (!child || !parent || child == parent) {
    Log::Warningf("Can not attach entity '{}' to '{}'", childId, parentId);
    return;
  }
  Transform* target = &parent->transform();
  if (!parentTransformPath.empty()) {
    // A path that is not found falls back to the parent's own transform without a warning.
    if (Transform* t = parent->transform().Find(parentTransformPath)) target = t;
  }
  child->transform().SetParent(target, false);
  // Both hooks run after the transform has moved, the parent's first, and both receive the
  // transform actually used.
  parent->OnAttached(*child, target, userData);
  child->OnAttachTo(*parent, target, userData);
}

}  // namespace vengine
