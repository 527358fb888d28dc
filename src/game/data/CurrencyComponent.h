#pragma once
// Gold and gem balances, stored as "currency_<type number>".

#include "engine/framework/FrameworkComponent.h"
#include "game/app/GameEnums.h"

namespace Velmora {

class CurrencyComponent : public velmora::FrameworkComponent {
 public:
  /// Seeds a new player's balances from the global table's starting currency.
  void Init();
  int Get(CurrencyType type) const;
};

}  // namespace Velmora
