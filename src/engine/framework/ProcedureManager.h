#pragma once
// The procedure machine: the app's flow from launch to the menu, into a run and back, as one
// state machine of procedures (see Fsm.h for the change rules). It owns the procedure data, the
// string-keyed store procedures share (e.g. "NextSceneId").
//
//   procedures.Initialize(std::make_unique<ProcedureLaunch>(), std::make_unique<ProcedureMain>());
//   procedures.SetOnProcedureEntered([](std::string_view name) { fmt::print("procedure {}\n", name); });
//   procedures.StartProcedure<ProcedureLaunch>();
//   ... each frame: procedures.Update(deltaTime, unscaledDeltaTime);
//
// Main thread only.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/framework/Fsm.h"

namespace vengine {

/// The machine a procedure receives in its steps.
using ProcedureOwner = Fsm;

/// Base of every procedure. Override `OnEnter(ProcedureOwner&)`, `OnUpdate(ProcedureOwner&,
/// float elapseSeconds, float realElapseSeconds)`, `OnLeave(ProcedureOwner&, bool isShutdown)`,
/// `OnInit`, `OnDestroy`; leave with `ChangeState<ProcedureNext>(owner)`.
class ProcedureBase : public FsmState {};

class ProcedureManager {
 public:
  ProcedureManager() : _fsm("Procedure") {}
  ~ProcedureManager() = default;
  ProcedureManager(const ProcedureManager&) = delete;
  ProcedureManager& operator=(const ProcedureManager&) = delete;

  /// Registers every procedure (one instance per type) and runs their `OnInit`.
  bool Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures);
  template <typename... P>
  bool Initialize(std::unique_ptr<P>... procedures) {
    std::vector<std::unique_ptr<ProcedureBase>> list;
    (list.push_back(std::move(procedures)), ...);
    return Initialize(std::move(list));
  }

  /// Enters the entrance procedure.
  template <typename T>
  bool StartProcedure() {
    static_assert(std::is_base_of_v<ProcedureBase, T>, "procedures derive from ProcedureBase");
    return _fsm.Start<T>();
  }

  void Update(float elapseSeconds, float realElapseSeconds) { _fsm.Update(elapseSeconds, realElapseSeconds); }
  /// Leaves the current procedure with `isShutdown` true and destroys every procedure.
  void Shutdown() { _fsm.Shutdown(); }

  ProcedureBase* CurrentProcedure() const { return static_cast<ProcedureBase*>(_fsm.CurrentState()); }
  float CurrentProcedureTime() const { return _fsm.CurrentStateTime(); }
  template <typename T>
  bool HasProcedure() const {
    return _fsm.HasState<T>();
  }
  template <typename T>
  T* GetProcedure() const {
    return _fsm.GetState<T>();
  }

  /// The procedure data (the same store procedures reach through their owner).
  template <typename T>
  void SetData(std::string_view name, T value) {
    _fsm.SetData(name, std::move(value));
  }
  template <typename T>
  std::optional<T> GetData(std::string_view name) const {
    return _fsm.GetData<T>(name);
  }
  bool HasData(std::string_view name) const { return _fsm.HasData(name); }
  bool RemoveData(std::string_view name) { return _fsm.RemoveData(name); }

  /// Observer of every procedure entered (for "procedure <Name>" traces).
  void SetOnProcedureEntered(std::function<void(std::string_view name)> observer) {
    _fsm.SetOnStateEntered(std::move(observer));
  }

  ProcedureOwner& Owner() { return _fsm; }

 private:
  Fsm _fsm;
};

}  // namespace vengine
