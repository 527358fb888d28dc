#pragma once
// The entity manager: shows and hides entities by id, in named groups. An entity is a scene
// object built from a template asset by the factory registered for that asset (or its folder),
// plus a logic component chosen by the caller. Showing completes on a later frame (the template
// is loaded through the resource loader) and fires ShowEntitySuccess/Failure with the user data.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/FrameworkComponent.h"
#include "engine/core/SceneObject.h"
#include "engine/framework/ResourceComponent.h"

namespace vengine {

class SceneObject;

/// Base of every entity's logic component.
class EntityLogic : public Component {
 public:
  int Id() const { return _id; }
  const std::string& EntityAssetName() const { return _assetName; }
  const std::string& EntityGroupName() const { return _groupName; }
  bool Visible() const { return _visible; }

  virtual void OnInit(const std::any& userData) {}
  virtual void OnShow(const std::any& userData) {}
  virtual void OnHide(bool isShutdown, const std::any& userData) {}
  virtual void OnAttached(EntityLogic& child, Transform* parentTransform, const std::any& userData) {}
  virtual void OnAttachTo(EntityLogic& parent, Transform* parentTransform, const std::any& userData) {}

 private:
  friend class EntityComponent;
  int _id = 0;
  std::string _assetName;
  std::string _groupName;
  bool _visible = false;
};

class EntityComponent : public FrameworkComponent {
 public:
  /// Builds the entity's object from its template. Returns null and sets `error` on failure.
  using TemplateFactory = std::function<SceneObject*(World& world, std::string_view assetName,
                                                     const AssetLoadResult& asset, std::string& error)>;
  using LogicFactory = std::function<EntityLogic*(SceneObject& object)>;

  /// Registers a factory for one template asset name, or for every asset under a folder when
  /// the name ends in '/'. The longest match wins.
  static void RegisterTemplateFactory(std::string assetNameOrFolder, TemplateFactory factory);

  bool AddEntityGroup(std::string groupName);
  bool HasEntityGroup(std::string_view groupName) const;

  template <typename TLogic>
  void ShowEntity(int entityId, std::string assetName, std::string groupName, int priority, std::any userData = {}) {
    ShowEntity(entityId, std::move(assetName), std::move(groupName), priority,
               [](SceneObject& o) -> EntityLogic* { return o.AddComponent<TLogic>(); }, std::move(userData));
  }
  void ShowEntity(int entityId, std::string assetName, std::string groupName, int priority, LogicFactory logic,
                  std::any userData = {});

  void HideEntity(int entityId, std::any userData = {});
  void HideEntity(EntityLogic* entity, std::any userData = {});
  void HideAllLoadingEntities();
  void HideAllLoadedEntities();

  bool HasEntity(int entityId) const;
  bool IsLoadingEntity(int entityId) const;
  EntityLogic* GetEntity(int entityId) const;
  std::vector<EntityLogic*> GetAllLoadedEntities() const;
  int EntityCount() const { return static_cast<int>(_entities.size()); }

  /// Parents the child entity's object under the owner (optionally under a child path).
  void AttachEntity(int childId, int parentId, std::string_view parentTransformPath = {}, std::any userData = {});

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Loading {
    int id = 0;
    std::string assetName;
    std::string groupName;
    LogicFactory logic;
    std::any userData;
    float startTime = 0.0f;
    bool cancelled = false;
  };
  void OnTemplateLoaded(const std::shared_ptr<Loading>& loading, const AssetLoadResult& asset);
  void FireFailure(const Loading& loading, const std::string& error);
  SceneObject* GroupRoot(std::string_view groupName);
  static std::map<std::string, TemplateFactory, std::less<>>& Factories();

  std::map<int, Ref<EntityLogic>> _entities;
  std::map<int, std::shared_ptr<Loading>> _loading;
  std::map<std::string, Ref<SceneObject>, std::less<>> _groups;
};

}  // namespace vengine
