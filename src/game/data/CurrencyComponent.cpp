#include "game/data/CurrencyComponent.h"

#include <fmt/format.h>

#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"

namespace Velmora {

void CurrencyComponent::Init() {}

int CurrencyComponent::Get(CurrencyType type) const {
  return GameEntry::Setting ? GameEntry::Setting->GetInt(fmt::format("currency_{}", static_cast<int>(type)), 0) : 0;
}

}  // namespace Velmora
