/*
 * Gives each event a typed payload that is recycled instead of allocated anew for every firing.
 * Create takes an item from the pool, fills its fields and returns a raw pointer for the event
 * bus, while Clear puts the fields back to their defaults so that nothing carries over to the next
 * use. Subscribers tell the events apart by an id derived from the concrete class, so classes with
 * the same fields still stand for different events.
 */
#pragma once
// The game's own event arguments. Every one is a reference-pool item created through its
// static Create and fired queued; the bus releases it (and so clears it) after delivery.

#include <any>

#include "engine/framework/EventBus.h"
#include "engine/framework/ReferencePool.h"
#include "game/app/GameEnums.h"

namespace Velmora {

/// Shared machinery: the per-class event id and the pooled Create.
template <typename Derived>
class PooledGameEvent : public vengine::GameEventArgs {
 public:
  // Static so that code can name the event without holding an instance; Id() returns the same
  // value through the virtual call when only the base type is known.
  static int EventId() { return vengine::EventIdOf<Derived>(); }
  int Id() const override { return EventId(); }

 protected:
  // The item may have been used before, so a field that Create does not set holds whatever Clear
  // left in it. A new field in a derived class therefore belongs in both methods.
  static Derived* Acquire() { return vengine::ReferencePool::Acquire<Derived>(); }
};

}  // namespace Velmora

namespace VLM {

using Velmora::GuidePart;

class LevelDistanceChangedEventArgs : public Velmora::PooledGameEvent<LevelDistanceChangedEventArgs> {
 public:
  std::any UserData;
  static LevelDistanceChangedEventArgs* Create(std::any userData = {}) {
    auto* e = Acquire();
    e->UserData = std::move(userData);
    return e;
  }
  // Resetting the any destroys the held value now, so an idle item in the pool does not keep a
  // caller's object alive.
  void Clear() override { UserData.reset(); }
};

class DrivenDistanceNewRecordEventArgs : public Velmora::PooledGameEvent<DrivenDistanceNewRecordEventArgs> {
 public:
  std::any UserData;
  static DrivenDistanceNewRecordEventArgs* Create(std::any userData = {}) {
    auto* e = Acquire();
    e->UserData = std::move(userData);
    return e;
  }
  void Clear() override { UserData.reset(); }
};

class GuideCompletedEventArgs : public Velmora::PooledGameEvent<GuideCompletedEventArgs> {
 public:
  GuidePart Part = GuidePart::None;
  static GuideCompletedEventArgs* Create(GuidePart part) {
    auto* e = Acquire();
    e->Part = part;
    return e;
  }
  // None marks an item that has not been filled, the same value a newly built one has.
  void Clear() override { Part = GuidePart::None; }
};

class VehiclePartStateUpdatedEventArgs : public Velmora::PooledGameEvent<VehiclePartStateUpdatedEventArgs> {
 public:
  int VehicleId = 0;
  int VehiclePartId = 0;
  static VehiclePartStateUpdatedEventArgs* Create(int vehicleId, int vehiclePartId) {
    auto* e = Acquire();
    e->VehicleId = vehicleId;
    e->VehiclePartId = vehiclePartId;
    return e;
  }
  void Clear() override { VehicleId = VehiclePartId = 0; }
};

// Carries the same two ids as VehiclePartStateUpdatedEventArgs; only the class, and so the event
// id, separates the two.
class VehicleUpgradedEventArgs : public Velmora::PooledGameEvent<VehicleUpgradedEventArgs> {
 public:
  int VehicleId = 0;
  int VehiclePartId = 0;
  static VehicleUpgradedEventArgs* Create(int vehicleId, int vehiclePartId) {
    auto* e = Acquire();
    e->VehicleId = vehicleId;
    e->VehiclePartId = vehiclePartId;
    return e;
  }
  void Clear() override { VehicleId = VehiclePartId = 0; }
};

class VehicleUnlockedEventArgs : public Velmora::PooledGameEvent<VehicleUnlockedEventArgs> {
 public:
  int VehicleId = 0;
  static VehicleUnlockedEventArgs* Create(int vehicleId) {
    auto* e = Acquire();
    e->VehicleId = vehicleId;
    return e;
  }
  void Clear() override { VehicleId = 0; }
};

class GameRestartedEventArgs : public Velmora::PooledGameEvent<GameRestartedEventArgs> {
 public:
  std::any UserData;
  static GameRestartedEventArgs* Create(std::any userData = {}) {
    auto* e = Acquire();
    e->UserData = std::move(userData);
    return e;
  }
  void Clear() override { UserData.reset(); }
};

}  // namespace VLM

namespace Velmora::Event {

class CurrencyChangedEventArgs : public PooledGameEvent<CurrencyChangedEventArgs> {
 public:
  // The field has the same name as its enum type, so the type has to be written with its namespace
  // throughout this class.
  Velmora::CurrencyType CurrencyType = Velmora::CurrencyType::Gold;
  int AreaId = 0;
  int Offset = 0;
  int Result = 0;
  int Batch = 0;
  bool ManualAdd = false;

  // The order of result, areaId and offset differs from the order of the fields. All three are
  // int, so swapped arguments compile without an error.
  static CurrencyChangedEventArgs* Create(Velmora::CurrencyType type, int result, int areaId, int offset,
                                          bool manualAdd, int batch) {
    auto* e = Acquire();
    e->CurrencyType = type;
    e->Result = result;
    e->AreaId = areaId;
    e->Offset = offset;
    e->ManualAdd = manualAdd;
    e->Batch = batch;
    return e;
  }
  void Clear() override {
    CurrencyType = Velmora::CurrencyType::Gold;
    AreaId = Offset = Result = Batch = 0;
    ManualAdd = false;
  }
};

// A separate event from CurrencyChangedEventArgs, without the batch and manual-add values. Create
// takes the four shared arguments in the same order.
class CurrencyChangedNowEventArgs : public PooledGameEvent<CurrencyChangedNowEventArgs> {
 public:
  Velmora::CurrencyType CurrencyType = Velmora::CurrencyType::Gold;
  int AreaId = 0;
  int Offset = 0;
  int Result = 0;

  static CurrencyChangedNowEventArgs* Create(Velmora::CurrencyType type, int result, int areaId, int offset) {
    auto* e = Acquire();
    e->CurrencyType = type;
    e->Result = result;
    e->AreaId = areaId;
    e->Offset = offset;
    return e;
  }
  void Clear() override {
    CurrencyType = Velmora::CurrencyType::Gold;
    AreaId = Offset = Result = 0;
  }
};

}  // namespace Velmora::Event
