/*
 * Hands the strain count from piece to piece. The first Init collects the pieces, enables only the
 * first and hooks their break callbacks; each break then disables the current piece and enables
 * the one after it. Records only tune count and force, matched by id.
 */
#include "game/vehicle/BreakablePartController.h"

#include "engine/core/SceneObject.h"
#include "game/app/GameEntry.h"
#include "game/data/VehicleComponent.h"
#include "game/vehicle/BreakablePart.h"

namespace Velmora {

void BreakablePartController::Init() {
  static const std::vector<VehicleBreakPartInfo> none;
  Init(GameEntry::Vehicle ? GameEntry::Vehicle->BreakableParts() : none);
}

void BreakablePartController::Init(const std::vector<VehicleBreakPartInfo>& records) {
  _index = 0;
  if (!_collected) {
    _collected = true;
    for (BreakablePart* part : sceneObject().GetComponentsInChildren<BreakablePart>(true)) _parts.emplace_back(part);
    if (_parts.empty()) return;
    // The callbacks hold a Ref, not a bare this, so a piece that breaks after the controller is
    // gone does nothing.
    vengine::Ref<BreakablePartController> self(this);
    for (std::size_t i = 0; i < _parts.size(); ++i) {
      BreakablePart* part = _parts[i].get();
      part->sceneObject().SetActive(true);
      part->SetEnabled(i == 0);
      part->OnBroken = [self](BreakablePart& broken) {
        if (BreakablePartController* c = self.get()) c->OnPartBroken(broken);
      };
    }
  }
  for (const VehicleBreakPartInfo& record : records) {
    for (const auto& ref : _parts) {
      BreakablePart* part = ref.get();
      if (part && part->PartId == record.Id) {
        // Also refills the steps left, so the piece armed above starts with the record's count.
        part->SetBreakCount(record.BreakCount);
        part->SetBreakForce(record.BreakForce);
        // With duplicate ids only the first piece in the list takes the record.
        break;
      }
    }
  }
}

BreakablePart* BreakablePartController::Armed() const {
  if (_index < 0 || _index >= static_cast<int>(_parts.size())) return nullptr;
  return _parts[static_cast<std::size_t>(_index)].get();
}

void BreakablePartController::OnPartBroken(BreakablePart&) {
  if (_index < 0 || _index >= static_cast<int>(_parts.size())) return;
  if (BreakablePart* current = _parts[static_cast<std::size_t>(_index)].get()) current->SetEnabled(false);
  // With three pieces the index runs 0, 1, 2, 3; at 3 Armed gives null and the chain is done.
  ++_index;
  if (BreakablePart* next = Armed()) next->SetEnabled(true);
}

}  // namespace Velmora
