#pragma once
// A finite state machine of state objects, registered by type, with a small string-keyed data
// store shared by its states. The procedure machine is one of these (ProcedureManager.h).
//
// Rules:
//   - exactly one state is current while the machine runs;
//   - a state leaves only by calling `ChangeState<T>(fsm)` from its own `OnEnter` or `OnUpdate`
//     while it is the current state; a change asked for anywhere else (another state, `OnLeave`,
//     outside code, after it already changed) is logged as an error and does nothing;
//   - a change runs at once: the old state's `OnLeave(fsm, false)`, then the new state's
//     `OnEnter`; a state may change again from its `OnEnter`;
//   - `Shutdown` calls `OnLeave(fsm, true)` on the current state, then `OnDestroy` on all.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace vengine {

class Fsm;

/// One value of the machine's data store.
using FsmData = std::variant<std::string, int, float, bool, long long, double>;

class FsmState {
 public:
  FsmState() = default;
  virtual ~FsmState() = default;
  FsmState(const FsmState&) = delete;
  FsmState& operator=(const FsmState&) = delete;

  /// The class name without its namespace ("ProcedureMain"), unless a subclass says otherwise.
  virtual std::string Name() const;

 protected:
  friend class Fsm;
  /// Once, when the machine is initialised (every state is registered by then).
  virtual void OnInit(Fsm& fsm) {}
  virtual void OnEnter(Fsm& fsm) {}
  /// Every frame while current: frame time and unscaled frame time in seconds.
  virtual void OnUpdate(Fsm& fsm, float elapseSeconds, float realElapseSeconds) {}
  virtual void OnLeave(Fsm& fsm, bool isShutdown) {}
  virtual void OnDestroy(Fsm& fsm) {}

  /// Moves the machine to state T. Only from this state's own OnEnter/OnUpdate (see above).
  /// Returns whether the change happened.
  template <typename T>
  bool ChangeState(Fsm& fsm);
};

class Fsm {
 public:
  explicit Fsm(std::string name = "");
  ~Fsm();
  Fsm(const Fsm&) = delete;
  Fsm& operator=(const Fsm&) = delete;

  const std::string& Name() const { return _name; }

  /// Registers the states (one per type) and calls `OnInit` on each. Only once, before `Start`.
  /// Duplicates and null entries are logged and dropped.
  bool Initialize(std::vector<std::unique_ptr<FsmState>> states);

  /// Enters state T. Fails (logged) when running already or T is not registered.
  template <typename T>
  bool Start() {
    return Start(typeid(T));
  }
  bool Start(std::type_index state);

  void Update(float elapseSeconds, float realElapseSeconds);
  void Shutdown();

  bool IsRunning() const { return _current != nullptr; }
  bool IsDestroyed() const { return _destroyed; }
  FsmState* CurrentState() const { return _current; }
  /// Seconds of unscaled time spent in the current state.
  float CurrentStateTime() const { return _currentStateTime; }
  int StateCount() const { return static_cast<int>(_states.size()); }

  template <typename T>
  bool HasState() const {
    return FindState(typeid(T)) != nullptr;
  }
  template <typename T>
  T* GetState() const {
    return static_cast<T*>(FindState(typeid(T)));
  }
  FsmState* FindState(std::type_index type) const;

  // --- data store ------------------------------------------------------------------------------
  void SetData(std::string_view name, FsmData value);
  void SetData(std::string_view name, const char* value) { SetData(name, FsmData(std::string(value))); }
  /// The value of `name` when it exists and holds a T; otherwise none (a type mismatch is logged).
  template <typename T>
  std::optional<T> GetData(std::string_view name) const {
    const FsmData* value = FindData(name);
    if (value == nullptr) return std::nullopt;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    LogTypeMismatch(name);
    return std::nullopt;
  }
  template <typename T>
  T GetData(std::string_view name, T fallback) const {
    return GetData<T>(name).value_or(std::move(fallback));
  }
  bool HasData(std::string_view name) const { return FindData(name) != nullptr; }
  bool RemoveData(std::string_view name);

  /// Called with the state's name each time a state is entered (start included).
  void SetOnStateEntered(std::function<void(std::string_view name)> observer) { _onEntered = std::move(observer); }

 private:
  friend class FsmState;
  bool RequestChange(const FsmState& requester, std::type_index target);
  void Enter(FsmState* state);
  const FsmData* FindData(std::string_view name) const;
  void LogTypeMismatch(std::string_view name) const;

  std::string _name;
  std::vector<std::unique_ptr<FsmState>> _states;
  FsmState* _current = nullptr;
  const FsmState* _caller = nullptr;  // the state whose OnEnter/OnUpdate is running
  float _currentStateTime = 0.0f;
  bool _initialized = false;
  bool _destroyed = false;
  std::map<std::string, FsmData, std::less<>> _data;
  std::function<void(std::string_view)> _onEntered;
};

template <typename T>
bool FsmState::ChangeState(Fsm& fsm) {
  static_assert(std::is_base_of_v<FsmState, T>, "states derive from FsmState");
  return fsm.RequestChange(*this, typeid(T));
}

}  // namespace vengine
