/*
 * Runs a set of owned states, one of them current at a time. Initialize registers them once, Start
 * enters the first, and Update drives the current one. A state asks for a change through
 * RequestChange, which leaves the old state and enters the new one before it returns. `_caller`
 * records whose enter or update step is running, and requests from anywhere else are refused.
 * Shutdown is final: the machine cannot be initialised again.
 */
#include "engine/framework/Fsm.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace vengine {

std::string FsmState::Name() const { return ClassName(typeid(*this)); }

Fsm::Fsm(std::string name) : _name(std::move(name)) {}

Fsm::~Fsm() { Shutdown(); }

bool Fsm::Initialize(std::vector<std::unique_ptr<FsmState>> states) {
  if (_initialized || _destroyed) {
    Log::Errorf("Fsm '{}': already initialised.", _name);
    return false;
  }
  _initialized = true;
  for (auto& state : states) {
    if (!state) {
      Log::Errorf("Fsm '{}': null state ignored.", _name);
      continue;
    }
    if (FindState(typeid(*state)) != nullptr) {
      Log::Errorf("Fsm '{}': state '{}' registered twice; the second is ignored.", _name, state->Name());
      continue;
    }
    _states.push_back(std::move(state));
  }
  // Runs only after all states are stored, so the full set is registered whichever state is
  // initialised first.
  for (auto& state : _states) state->OnInit(*this);
  return true;
}

FsmState* Fsm::FindState(std::type_index type) const {
  for (const auto& state : _states) {
    if (std::type_index(typeid(*state)) == type) return state.get();
  }
  return nullptr;
}

bool Fsm::Start(std::type_index type) {
  if (_current != nullptr) {
    Log::Errorf("Fsm '{}': already running in '{}'.", _name, _current->Name());
    return false;
  }
  FsmState* state = FindState(type);
  if (state == nullptr) {
    Log::Errorf("Fsm '{}': cannot start in unregistered state '{}'.", _name, ClassName(type));
    return false;
  }
  Enter(state);
  return true;
}

void Fsm::Enter(FsmState* state) {
  // Current state, time and `_caller` are set before OnEnter, so the new state may itself request
  // a change from there. Such a change nests, and `_current` is then already the later state when
  // OnEnter returns.
  _current = state;
  _currentStateTime = 0.0f;
  if (_onEntered) _onEntered(state->Name());
  const FsmState* saved = _caller;
  _caller = state;
  state->OnEnter(*this);
  _caller = saved;
}

void Fsm::Update(float elapseSeconds, float realElapseSeconds) {
  // Kept in a local because OnUpdate may replace `_current`. A state entered that way gets its
  // first update on the next call.
  FsmState* state = _current;
  if (state == nullptr) return;
  _currentStateTime += realElapseSeconds;
  const FsmState* saved = _caller;
  _caller = state;
  state->OnUpdate(*this, elapseSeconds, realElapseSeconds);
  _caller = saved;
}

bool Fsm::RequestChange(const FsmState& requester, std::type_index target) {
  // Both tests matter. If A changes to B and then asks for C in the same update, `_caller` is A
  // again but `_current` is B, so the request is refused.
  if (_current != &requester || _caller != &requester) {
    Log::Errorf("Fsm '{}': '{}' asked to change to '{}' outside its own enter or update step; ignored.", _name,
                requester.Name(), ClassName(target));
    return false;
  }
  // Looked up before OnLeave, so an unknown target leaves the current state running.
  FsmState* next = FindState(target);
  if (next == nullptr) {
    Log::Errorf("Fsm '{}': cannot change to unregistered state '{}'.", _name, ClassName(target));
    return false;
  }
  FsmState* previous = _current;
  const FsmState* saved = _caller;
  _caller = nullptr;  // no change may be requested from OnLeave
  previous->OnLeave(*this, false);
  _caller = saved;
  Enter(next);
  return true;
}

void Fsm::Shutdown() {
  if (_destroyed) return;
  // Set first, so a Shutdown called again from OnLeave or OnDestroy, or later by the destructor,
  // returns at once.
  _destroyed = true;
  if (FsmState* state = _current) {
    _caller = nullptr;
    state->OnLeave(*this, true);
    _current = nullptr;
  }
  // States and data are cleared only after these calls, so OnLeave and OnDestroy can still read
  // the stored data.
  for (auto& state : _states) state->OnDestroy(*this);
  _states.clear();
  _data.clear();
}

void Fsm::SetData(std::string_view name, FsmData value) {
  auto it = _data.find(name);
  if (it == _data.end()) {
    _data.emplace(std::string(name), std::move(value));
  } else {
    // Replaces the old value, even one of another type.
    it->second = std::move(value);
  }
}

bool Fsm::RemoveData(std::string_view name) {
  auto it = _data.find(name);
  if (it == _data.end()) return false;
  _data.erase(it);
  return true;
}

const FsmData* Fsm::FindData(std::string_view name) const {
  auto it = _data.find(name);
  return it == _data.end() ? nullptr : &it->second;
}

void Fsm::LogTypeMismatch(std::string_view name) const {
  Log::Errorf("Fsm '{}': data '{}' holds a value of another type.", _name, name);
}

}  // namespace vengine
