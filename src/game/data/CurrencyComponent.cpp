/*
 * Keeps gold and gem balances in the settings store, with no copy in memory, so each Get reads the
 * stored value. Add and Sub work out the new balance in 64 bits, store it, and only then queue the
 * events; a refused write returns before any event. Init fills in missing balances and needs the
 * global table loaded by then, otherwise they stay absent and read as 0.
 */
#include "game/data/CurrencyComponent.h"

#include <fmt/format.h>

#include "engine/framework/DataTableComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/SettingComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"
#include "game/app/events/GameEvents.h"
#include "game/data/DRGlobalConfig.h"

namespace Velmora {

namespace {
constexpr std::string_view LogTag = "Currency";
constexpr CurrencyType AllTypes[] = {CurrencyType::Gold, CurrencyType::Gem};

// Listeners get the event id as sender, never the component.
template <typename Args>
void FireQueued(Args* args) {
  if (GameEntry::Event) {
    GameEntry::Event->Fire(Args::EventId(), args);
  } else {
    // With no event service nobody takes over the pooled arguments, so they go back to the pool
    // here.
    vengine::ReferencePool::Release(args);
  }
}
}  // namespace

std::string CurrencyComponent::GetAreaCurrencyStr(int /*areaId*/) { return {}; }

std::string CurrencyComponent::KeyOf(CurrencyType type, int areaId) {
  return fmt::format("currency_{}{}", static_cast<int>(type), GetAreaCurrencyStr(areaId));
}

void CurrencyComponent::Init() {
  auto* settings = GameEntry::Setting;
  if (!settings) {
    VelmoraLogger::LogWarning(LogTag, "Init without a settings store: nothing seeded.");
    return;
  }
  const DRGlobalConfig* global = nullptr;
  if (GameEntry::DataTable) {
    if (auto* table = GameEntry::DataTable->GetDataTable<DRGlobalConfig>()) global = table->GetDataRow(1);
  }
  for (CurrencyType type : AllTypes) {
    const std::string key = KeyOf(type);
    // Tests for the key, not for a value of 0, so a player who has spent everything is not given
    // the starting balance again.
    if (settings->HasSetting(key)) continue;
    // Type numbers start at 1 and elements at 0: gold (1) reads element 0, gems (2) element 1.
    const auto index = static_cast<std::size_t>(static_cast<int>(type) - 1);
    if (!global || index >= global->InitedCurrency().size()) {
      VelmoraLogger::LogWarning(LogTag, fmt::format("GlobalConfig row 1 has no InitedCurrency element {} for {}: "
                                                    "the balance starts at 0.",
                                                    index, ToString(type)));
      // Nothing is written, so the key stays absent and a later Init can still seed it.
      continue;
    }
    // A negative starting balance would make every purchase fail; such data starts at 0.
    const std::int32_t seed = global->InitedCurrency()[index];
    if (seed < 0) {
      VelmoraLogger::LogWarning(LogTag, fmt::format("GlobalConfig row 1 InitedCurrency element {} is negative ({}): "
                                                    "the balance starts at 0.",
                                                    index, seed));
      continue;
    }
    settings->SetInt(key, seed);
  }
}

int CurrencyComponent::Get(CurrencyType type, int areaId) const {
  // Without a settings store every balance reads as 0, so no positive price can be paid.
  return GameEntry::Setting ? GameEntry::Setting->GetInt(KeyOf(type, areaId), 0) : 0;
}

bool CurrencyComponent::Store(CurrencyType type, int areaId, std::int32_t balance) {
  return GameEntry::Setting && GameEntry::Setting->SetInt(KeyOf(type, areaId), balance);
}

void CurrencyComponent::Add(CurrencyType type, int value, bool isNoticed, int areaId, bool manualAdd, int batch) {
  if (value <= 0) return;
  const std::int64_t before = Get(type, areaId);
  // The sum is 64-bit so that the cap can be tested before narrowing. With 2147483000 stored,
  // adding 1000 gives 2147484000, which is capped at 2147483647, and the offset becomes 647.
  std::int64_t result = before + value;
  if (result > MaxBalance) {
    VelmoraLogger::LogWarning(LogTag, fmt::format("{} balance {} + {} passes the limit {}: capped.", ToString(type),
                                                  before, value, MaxBalance));
    result = MaxBalance;
  }
  const auto offset = static_cast<int>(result - before);
  if (offset <= 0) return;
  // Gold that was not stored is not the player's: no event shows it.
  if (!Store(type, areaId, static_cast<std::int32_t>(result))) return;
  const auto balance = static_cast<int>(result);
  // isNoticed governs only this event; the one after it goes out for every stored addition.
  if (isNoticed) {
    FireQueued(Event::CurrencyChangedEventArgs::Create(type, balance, areaId, offset, manualAdd, batch));
  }
  FireQueued(Event::CurrencyChangedNowEventArgs::Create(type, balance, areaId, offset));
}

// The empty function selects the path that stores the balance alone, without WriteTogether.
bool CurrencyComponent::Sub(CurrencyType type, int value, int areaId) { return Sub(type, value, areaId, {}); }

bool CurrencyComponent::Sub(CurrencyType type, int value, int areaId, const std::function<bool()>& storeWhatItBuys) {
  if (value <= 0) {
    if (!storeWhatItBuys) return true;
    // Something free is still stored as one write, but the balance does not change, so no event
    // follows.
    return GameEntry::Setting && GameEntry::Setting->WriteTogether(storeWhatItBuys);
  }
  const std::int64_t result = static_cast<std::int64_t>(Get(type, areaId)) - value;
  // A balance of 50 and a price of 80 give -30: refused before anything is written.
  if (result < 0) return false;
  const auto balanceStored = [&] { return Store(type, areaId, static_cast<std::int32_t>(result)); };
  const bool stored = storeWhatItBuys ? GameEntry::Setting && GameEntry::Setting->WriteTogether([&] {
    // A refused balance skips storeWhatItBuys, and a refusal of either makes the whole write
    // report false.
    return balanceStored() && storeWhatItBuys();
  })
                                      : balanceStored();
  if (!stored) return false;
  const auto balance = static_cast<int>(result);
  // Offset is 0 for spending: listeners learn the new balance but not the amount spent.
  FireQueued(Event::CurrencyChangedEventArgs::Create(type, balance, areaId, 0, false, 0));
  FireQueued(Event::CurrencyChangedNowEventArgs::Create(type, balance, areaId, 0));
  return true;
}

void CurrencyComponent::SendNotice(CurrencyType type, int areaId) {
  // Sends only this event; CurrencyChangedNowEventArgs is kept for real changes.
  FireQueued(Event::CurrencyChangedEventArgs::Create(type, Get(type, areaId), areaId, 0, false, 0));
}

}  // namespace Velmora
