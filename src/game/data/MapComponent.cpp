#include "game/data/MapComponent.h"

#include <vector>

#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"

namespace Velmora {

void MapComponent::Init() {
  auto* s = GameEntry::Setting;
  if (!s) return;
  if (!s->HasSetting("map_unlock_list")) s->SetObject("map_unlock_list", std::vector<int>{1});
}

}  // namespace Velmora
