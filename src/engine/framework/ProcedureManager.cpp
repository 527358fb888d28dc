/*
 * Turns the list of procedures into the list of states that _fsm takes over, keeping order and
 * moving ownership.
 */
#include "engine/framework/ProcedureManager.h"

namespace vengine {

bool ProcedureManager::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures) {
  std::vector<std::unique_ptr<FsmState>> states;
  states.reserve(procedures.size());
  for (auto& procedure : procedures) states.push_back(std::move(procedure));
  return _fsm.Initialize(std::move(states));
}

}  // namespace vengine
