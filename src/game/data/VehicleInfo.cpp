/*
 * Finds a part by scanning the list for the first matching id, and adds up bought levels, which
 * gives 0 for an empty list.
 */
#include "game/data/VehicleInfo.h"

namespace Velmora {

VehiclePartInfo* VehicleInfo::FindPart(int partId) {
  for (auto& part : VehiclePartList) {
    if (part.Id == partId) return &part;
  }
  return nullptr;
}

const VehiclePartInfo* VehicleInfo::FindPart(int partId) const {
  return const_cast<VehicleInfo*>(this)->FindPart(partId);
}

int VehicleInfo::SumOfLevels() const {
  int sum = 0;
  for (const auto& part : VehiclePartList) sum += part.Level;
  return sum;
}

}  // namespace Velmora
