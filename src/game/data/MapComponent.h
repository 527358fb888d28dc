#pragma once
// The map catalogue: maps built from the map table, ownership, selection and best distances.

#include "engine/framework/FrameworkComponent.h"

namespace Velmora {

class MapComponent : public velmora::FrameworkComponent {
 public:
  /// Builds the map records from the map table and makes sure the owned list is stored.
  void Init();
};

}  // namespace Velmora
