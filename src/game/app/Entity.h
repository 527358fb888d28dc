#pragma once
// Base logic of the game's entities: keeps the entity record; when shown it names its object
// "[Entity <id>]" and takes its pose from the record.

#include <memory>

#include "engine/framework/EntityComponent.h"
#include "game/app/EntityData.h"

namespace Velmora {

class Entity : public vengine::EntityLogic {
 public:
  const std::shared_ptr<EntityData>& Data() const { return _data; }

  void OnShow(const std::any& userData) override;

 private:
  std::shared_ptr<EntityData> _data;
};

}  // namespace Velmora
