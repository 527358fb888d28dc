/*
 * Applies a record's pose to the shown object.
 */
#include "game/app/Entity.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"

namespace Velmora {

void Entity::OnShow(const std::any& userData) {
  // The cast needs this exact pointer type, so callers convert derived records first; otherwise
  // the earlier record stays.
  if (const auto* data = std::any_cast<std::shared_ptr<EntityData>>(&userData)) _data = *data;
  sceneObject().SetName(fmt::format("[Entity {}]", Id()));
  if (!_data) return;
  transform().SetLocalPosition(_data->Position());
  transform().SetLocalRotation(_data->Rotation().ZDegrees());
  transform().SetLocalScale(_data->Scale());
}

}  // namespace Velmora
