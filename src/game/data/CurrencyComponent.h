#pragma once
// Gold and gem balances. Each balance is one signed 32-bit int in the settings store under
// "currency_<type number>" ("currency_1" gold, "currency_2" gems), absent meaning 0. Every change
// is stored first and then announced with the queued CurrencyChangedEventArgs (when asked) and
// CurrencyChangedNowEventArgs, so a listener always reads the new balance.
//
// The area id selects no separate balance; it is only passed on in the events. Callers pass 1.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/framework/FrameworkComponent.h"
#include "game/app/GameEnums.h"

namespace Velmora {

class CurrencyComponent : public vengine::FrameworkComponent {
 public:
  /// Highest balance; `Add` stops there instead of overflowing.
  static constexpr std::int32_t MaxBalance = 2147483647;

  /// The settings key of a balance: "currency_{0}{1}", {1} being the (always empty) area suffix.
  static std::string KeyOf(CurrencyType type, int areaId = 1);
  /// The area suffix of a balance key: always empty.
  static std::string GetAreaCurrencyStr(int areaId);

  /// Seeds every balance that is not stored yet from InitedCurrency of row 1 of the global
  /// table (element type − 1). Stored balances are never touched.
  void Init();

  /// The stored balance, 0 when absent.
  int Get(CurrencyType type, int areaId = 1) const;

  /// Adds a positive amount. value ≤ 0 does nothing. The sum is capped at MaxBalance (with a
  /// warning); the events carry the amount actually added as Offset. A balance already at the
  /// cap, or one the store refuses to write, changes nothing and fires nothing.
  void Add(CurrencyType type, int value, bool isNoticed = true, int areaId = 1, bool manualAdd = false,
           int batch = 0);

  /// Spends `value` when the balance covers it. value ≤ 0: true, nothing changes, no event. Too
  /// small a balance, or a balance the store refuses to write: false, nothing changes, no event.
  bool Sub(CurrencyType type, int value, int areaId = 1);
  /// A purchase: spends `value` and runs `storeWhatItBuys` (settings writes, true when all were
  /// stored) as one write, so that the price is never kept without what it bought, nor the
  /// reverse. False, with nothing stored and no event, when the balance is too small or any of
  /// it is refused; the caller changes its own state only on true. value ≤ 0 stores only what
  /// it buys.
  bool Sub(CurrencyType type, int value, int areaId, const std::function<bool()>& storeWhatItBuys);

  /// Re-announces the current balance (Offset 0) without changing it.
  void SendNotice(CurrencyType type, int areaId = 1);

 private:
  bool Store(CurrencyType type, int areaId, std::int32_t balance);
};

}  // namespace Velmora
