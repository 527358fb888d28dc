#pragma once
// Routines: frame-spread work written as C++20 coroutines.
//
//   Routine Blink(Component& self) {
//     for (int i = 0; i < 3; ++i) {
//       co_await Wait(0.5f);          // scaled game time: frozen while timeScale is 0
//       co_await WaitRealtime(0.1f);  // real time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return ready; });
//       co_await SubRoutine();        // nested: resumes here when the sub-routine ends
//     }
//     co_await WaitEndOfFrame();      // after LateUpdate and drawing of this frame
//   }
//
// A routine is started by a component (Component::StartRoutine) and owned by it: it runs
// until its first suspension inside StartRoutine, then is resumed by the World once per frame
// after Update. Stopping a routine (or destroying its owner) destroys its frame, so locals
// are released; a routine that stops itself is destroyed once it suspends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace vengine {

class RoutineRunner;

enum class RoutineWait : std::uint8_t {
  None = 0,       // ready at the next routine phase
  Scaled = 1,     // until Time::time() >= until
  Realtime = 2,   // until Time::unscaledTime() >= until
  Predicate = 3,  // until predicate() is true
  EndOfFrame = 4,
  FixedUpdate = 5,
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    // The outermost routine of a nest keeps the wait state of whichever routine is suspended.
    promise_type* root = this;
    Handle parent;
    Handle leaf;
    RoutineWait wait = RoutineWait::None;
    float until = 0.0f;
    std::function<bool()> predicate;
    std::int64_t suspendFrame = -1;
    bool finished = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : _handle(h) {}
  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _handle = std::exchange(o._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(_handle); }
  bool done() const { return !_handle || _handle.promise().finished; }

  // Awaiting a routine runs it as a nested routine of the awaiting one.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  friend class RoutineRunner;
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle release() { return std::exchange(_handle, {}); }
  Handle _handle;
};

/// The awaitable every wait is made of.
///
/// Written so that destroying it twice is harmless: g++ 12 may run the destructor of a temporary
/// awaited in a co_await expression a second time when the coroutine frame goes, and a plain
/// std::function member (holding, say, a shared_ptr) would then be released twice. The predicate
/// lives on the heap, behind a pointer that the destructor clears, until the wait begins and hands
/// it to the routine.
struct WaitInstruction {
  RoutineWait kind = RoutineWait::None;
  float seconds = 0.0f;
  mutable std::function<bool()>* predicate = nullptr;

  WaitInstruction() = default;
  WaitInstruction(RoutineWait k, float s, std::function<bool()> p = {})
      : kind(k), seconds(s), predicate(p ? new std::function<bool()>(std::move(p)) : nullptr) {}
  WaitInstruction(const WaitInstruction& o)
      : kind(o.kind), seconds(o.seconds), predicate(o.predicate ? new std::function<bool()>(*o.predicate) : nullptr) {}
  WaitInstruction& operator=(const WaitInstruction& o) {
    if (this != &o) {
      delete predicate;
      kind = o.kind;
      seconds = o.seconds;
      predicate = o.predicate ? new std::function<bool()>(*o.predicate) : nullptr;
    }
    return *this;
  }
  ~WaitInstruction() {
    delete predicate;
    predicate = nullptr;
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time.
inline WaitInstruction Wait(float seconds) { return {RoutineWait::Scaled, seconds}; }
/// Waits `seconds` of real time, also while the game is frozen.
inline WaitInstruction WaitRealtime(float seconds) { return {RoutineWait::Realtime, seconds}; }
/// Resumes in the next frame.
inline WaitInstruction NextFrame() { return {RoutineWait::None, 0.0f}; }
/// Resumes at the end of the current frame (after drawing).
inline WaitInstruction WaitEndOfFrame() { return {RoutineWait::EndOfFrame, 0.0f}; }
/// Resumes after the next physics step.
inline WaitInstruction WaitFixedUpdate() { return {RoutineWait::FixedUpdate, 0.0f}; }
namespace detail {
/// g++ 12 miscompiles a lambda written inside a co_await expression when its captures have
/// destructors (a shared_ptr, weak_ptr, string, ...): one copy of the closure is destroyed without
/// having been built, so a captured weak_ptr drops one weak reference too many and the control
/// block it points at is freed while shared_ptrs to it still exist. Closures that capture only
/// pointers, references and numbers are unaffected, as is a named lambda passed by name.
template <typename F>
inline constexpr bool kSafeAwaitedPredicate =
    std::is_lvalue_reference_v<F> || std::is_trivially_copyable_v<std::remove_cvref_t<F>> ||
    std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;
}  // namespace detail

/// Resumes in the first routine phase in which `predicate` is true (checked once per frame).
/// A lambda capturing objects with destructors must be named first and passed by name:
///   auto faded = [watch] { return watch.expired(); };
///   co_await WaitUntil(faded);
template <typename F>
WaitInstruction WaitUntil(F&& predicate) {
  static_assert(detail::kSafeAwaitedPredicate<F&&>,
                "name a lambda whose captures have destructors before awaiting it (see kSafeAwaitedPredicate)");
  return {RoutineWait::Predicate, 0.0f, std::function<bool()>(std::forward<F>(predicate))};
}
template <typename F>
WaitInstruction WaitWhile(F&& predicate) {
  static_assert(detail::kSafeAwaitedPredicate<F&&>,
                "name a lambda whose captures have destructors before awaiting it (see kSafeAwaitedPredicate)");
  return {RoutineWait::Predicate, 0.0f,
          [p = std::function<bool()>(std::forward<F>(predicate))] { return !p(); }};
}

/// Identifies a started routine; 0 is none.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace vengine
