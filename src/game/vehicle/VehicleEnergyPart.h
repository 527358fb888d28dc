#pragma once
// Base of the vehicle's energy stores: keeps the vehicle and its data; filling and consuming do
// nothing here.

#include <memory>

#include "engine/core/Component.h"
#include "game/vehicle/IVehiclePart.h"

namespace Velmora {

class VehicleEnergyPart : public vengine::Component, public IVehiclePart {
 public:
  void Setup(IVehicle* vehicle, std::shared_ptr<VehicleData> partData) override {
    _vehicle = vehicle;
    _partData = std::move(partData);
  }
  virtual void Fill(float energy) {}
  /// One frame of use.
  virtual void Consume() {}

 protected:
  IVehicle* _vehicle = nullptr;
  std::shared_ptr<VehicleData> _partData;
};

}  // namespace Velmora
