#pragma once
// Showing and hiding the game's entities through the entity manager.

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "engine/framework/EntityComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Entity.h"

namespace Velmora {

struct EntityExtension {
  /// Shows the vehicle described by `data` (an EntityData carrying `TemplateName()`): logic
  /// TLogic, asset "Vehicle/<template name>", group "Vehicle", priority 80, the data as user data.
  template <typename TLogic, typename TData>
  static void ShowVehicle(vengine::EntityComponent& entity, const std::shared_ptr<TData>& data) {
    entity.ShowEntity<TLogic>(data->Id(), AssetUtil::GetTemplateAsset("Vehicle/" + std::string(data->TemplateName())),
                              "Vehicle", AssetPriority::VehicleAsset,
                              std::any(std::static_pointer_cast<EntityData>(data)));
  }

  static void HideEntity(vengine::EntityComponent& entity, Entity* target) {
    if (target) entity.HideEntity(target->Id());
  }

  /// The entity's logic, or null when no such entity is shown.
  static Entity* GetGameEntity(vengine::EntityComponent& entity, int entityId) {
    return dynamic_cast<Entity*>(entity.GetEntity(entityId));
  }

  static void AttachEntity(vengine::EntityComponent& entity, Entity* child, int ownerId,
                           std::string_view parentTransformPath, std::any userData = {}) {
    if (child) entity.AttachEntity(child->Id(), ownerId, parentTransformPath, std::move(userData));
  }
};

}  // namespace Velmora
