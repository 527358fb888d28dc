#pragma once
// The chain of loose pieces on a vehicle: pieces come off one at a time in hierarchy order.
// Only the armed piece counts strain; when it breaks it is disarmed at once (so it stays in the
// world as a loose body) and the next one is armed. Set up once per vehicle instance.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/VehicleBreakPartInfo.h"

namespace Velmora {

class BreakablePart;

class BreakablePartController : public vengine::Component {
 public:
  /// Arms the first piece and applies the selected vehicle's break-part records (from the
  /// vehicle catalogue).
  void Init();
  /// The same with explicit records.
  void Init(const std::vector<VehicleBreakPartInfo>& records);

  const std::vector<vengine::Ref<BreakablePart>>& Parts() const { return _parts; }
  int Index() const { return _index; }
  /// The armed piece, or null when the chain is done or empty.
  BreakablePart* Armed() const;

 private:
  void OnPartBroken(BreakablePart& part);

  std::vector<vengine::Ref<BreakablePart>> _parts;
  int _index = 0;
  bool _collected = false;
};

}  // namespace Velmora
