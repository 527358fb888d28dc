#pragma once
// Tweens: values animated over time through a getter/setter pair (or a pointer), with eases,
// delays, loops (restart, yoyo, infinite) and callbacks. Tweens are created and advanced by a
// `TweenManager` (TweenManager.h); `Sequence` (TweenSequence.h) chains them.
//
// [SECTION] Ease         the easing curves
// [SECTION] Tween        the common base: settings, state, kill/complete, the loop clock
// [SECTION] Tweener<T>   a value tween from the start value (read when it starts) to an end value
// [SECTION] PunchTweener a value that swings around its start value and settles back on it
// [SECTION] ScopedTween  a handle whose destruction kills the tween
//
// T needs `T + T`, `T - T` and `T * float` (floats, vectors, colours).
//
// Callbacks (OnUpdate, OnComplete, OnKill) run inside `TweenManager::Update` on the main thread.
// Killing or completing any tween from inside any callback is safe: the tween stops at once and
// the manager drops it at the end of its pass.

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vengine {

// =============================================================================================
// [SECTION] Ease
// =============================================================================================

enum class Ease {
  Linear = 0,
  InQuad = 1,
  OutQuad = 2,
  InOutQuad = 3,
  OutCubic = 4,
  OutQuint = 5,
  InBack = 6,
  OutBack = 7,
};

/// The eased progress for a linear progress `t` in [0, 1]. Every curve gives 0 at 0 and 1 at 1;
/// the back curves overshoot in between.
float EaseValue(Ease ease, float t);

/// Offset curve of a punch, as a fraction of the punch amount, for `t` in [0, 1]: `vibrato`
/// swings whose size shrinks linearly to 0 at t = 1; swings to the opposite side of the amount are
/// scaled by `elasticity` (0 = never past the start value, 1 = as far as forward).
float PunchValue(float t, int vibrato, float elasticity);

enum class LoopType {
  Restart = 0,  ///< each loop starts again from the start value
  Yoyo = 1,     ///< every other loop runs backwards
};

// =============================================================================================
// [SECTION] Tween
// =============================================================================================

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- settings (fluent; meant to be set before the tween starts) -----------------------------
  /// Default `Ease::OutQuad`. Sequences ignore their own ease (their tweens have theirs).
  Tween& SetEase(Ease ease);
  /// Seconds to wait before the tween starts (and reads its start value).
  Tween& SetDelay(float seconds);
  /// `loops` runs of the tween; -1 loops for ever; 0 is treated as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// True: advanced by unscaled (real) time, so it runs while the game is paused.
  Tween& SetUpdate(bool unscaled);
  Tween& SetId(std::string_view id);
  Tween& SetId(const char* id) { return SetId(std::string_view(id)); }
  /// Tag with an owner object's address (e.g. a view's `this`), for `TweenManager::KillById`.
  Tween& SetId(const void* target);
  /// Ties the tween to an owner: once `owner` has expired the tween is killed (not completed).
  Tween& SetLink(std::weak_ptr<void> owner);
  Tween& OnComplete(std::function<void()> callback);
  /// Called after every change of the value.
  Tween& OnUpdate(std::function<void()> callback);
  /// Called once when the tween is killed, including after it completed.
  Tween& OnKill(std::function<void()> callback);

  // --- control ---------------------------------------------------------------------------------
  /// Stops the tween for good. With `complete`, first jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  /// Jumps to the end (for infinite loops: the end of the current loop), runs OnComplete, kills.
  void Complete();
  void Pause();
  void Play();

  // --- state -----------------------------------------------------------------------------------
  /// False once killed or completed.
  bool IsActive() const { return _active; }
  bool IsPlaying() const { return _active && _playing; }
  bool IsComplete() const { return _complete; }
  /// One loop's duration in seconds; with `includeLoops` the whole tween (infinity when looping
  /// for ever). Delays are not included.
  float Duration(bool includeLoops = false) const;
  float Delay() const { return _delay; }
  int Loops() const { return _loops; }
  LoopType GetLoopType() const { return _loopType; }
  Ease GetEase() const { return _ease; }
  bool IsUnscaled() const { return _unscaled; }
  /// Seconds played, delay excluded, loops included.
  double Elapsed() const { return _position; }
  int CompletedLoops() const { return _completedLoops; }
  bool HasId(std::string_view id) const { return _hasStringId && _stringId == id; }
  bool HasId(const char* id) const { return HasId(std::string_view(id)); }
  bool HasId(const void* target) const { return _pointerId != nullptr && _pointerId == target; }
  bool IsLinkExpired() const { return _hasLink && _link.expired(); }

 protected:
  Tween() = default;

  /// One loop's length in seconds (0 renders the end at once).
  virtual double LoopDuration() const = 0;
  /// Called once, when the tween first moves past its delay: read start values here.
  virtual void OnStart() {}
  /// Shows the state at `localTime` in [0, LoopDuration()], loop-local and already mirrored for
  /// backwards yoyo loops. `forward` tells the direction of play.
  virtual void Render(double localTime, bool forward) = 0;
  /// A restart loop begins (sequences rewind their tweens).
  virtual void OnLoopRestart() {}
  /// The tween was killed; `runCallbacks` is false when it is abandoned silently.
  virtual void OnKilled(bool runCallbacks) {}
  /// Drops callbacks and owned tweens once the tween is dead and out of every update pass, so
  /// that callbacks holding the tween do not keep it alive.
  virtual void DropReferences();

  Ease _ease = Ease::OutQuad;

 private:
  friend class Sequence;
  friend class TweenManager;

  /// Stops the tween (and a sequence's tweens) without running any callback.
  void Abandon();
  /// Plays `deltaTime` seconds: delay first, then the loops. Top-level tweens only.
  void Advance(float deltaTime);
  /// Moves to `position` seconds into the loops, running callbacks on the way.
  void GotoPosition(double position, bool finish);
  void DoGoto(double position, bool finish);
  void RenderLoop(int loop, double local);
  void EnsureStarted();
  void Finish();
  double TotalDuration() const;
  int LoopOf(double position) const;
  /// Seconds a sequence reserves for this tween: delay plus every loop (one for infinite).
  double SpanInSequence() const;
  /// Shows the state at `time` seconds after this tween's place in its sequence.
  void GotoInSequence(double time);

  float _delay = 0.0f;
  int _loops = 1;
  LoopType _loopType = LoopType::Restart;
  bool _unscaled = false;
  bool _hasStringId = false;
  std::string _stringId;
  const void* _pointerId = nullptr;
  bool _hasLink = false;
  std::weak_ptr<void> _link;
  std::function<void()> _onComplete;
  std::function<void()> _onUpdate;
  std::function<void()> _onKill;

  bool _active = true;
  bool _playing = true;
  bool _started = false;
  bool _complete = false;
  bool _inSequence = false;
  bool _completeFired = false;  // in a sequence: OnComplete ran for the current pass
  bool _busy = false;           // inside GotoPosition (re-entrant requests are deferred)
  bool _pendingComplete = false;
  float _delayElapsed = 0.0f;
  double _position = 0.0;
  int _completedLoops = 0;
};

// =============================================================================================
// [SECTION] Tweener<T>
// =============================================================================================

template <typename T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  Tweener(Getter getter, Setter setter, T endValue, float duration)
      : _getter(std::move(getter)), _setter(std::move(setter)), _start(endValue), _end(endValue),
        _duration(duration > 0.0f ? duration : 0.0f) {}

  /// Starts from `value` instead of reading the getter when the tween starts.
  Tweener& SetStartValue(T value) {
    _start = value;
    _fixedStart = true;
    return *this;
  }
  const T& StartValue() const { return _start; }
  const T& EndValue() const { return _end; }

 protected:
  double LoopDuration() const override { return _duration; }
  void OnStart() override {
    if (!_fixedStart && _getter) _start = _getter();
  }
  void Render(double localTime, bool) override {
    const float t = _duration > 0.0f ? static_cast<float>(localTime / _duration) : 1.0f;
    const float e = EaseValue(_ease, t);
    if (_setter) _setter(_start + (_end - _start) * e);
  }

 private:
  Getter _getter;
  Setter _setter;
  T _start;
  T _end;
  float _duration;
  bool _fixedStart = false;
};

// =============================================================================================
// [SECTION] PunchTweener
// =============================================================================================

template <typename T>
class PunchTweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  /// `amount` is the largest offset from the start value; `vibrato` the number of swings;
  /// `elasticity` in [0, 1] how far swings go past the start value to the other side.
  PunchTweener(Getter getter, Setter setter, T amount, float duration, int vibrato, float elasticity)
      : _getter(std::move(getter)), _setter(std::move(setter)), _start(amount), _amount(amount),
        _duration(duration > 0.0f ? duration : 0.0f), _vibrato(vibrato < 1 ? 1 : vibrato),
        _elasticity(elasticity < 0.0f ? 0.0f : (elasticity > 1.0f ? 1.0f : elasticity)) {}

  const T& StartValue() const { return _start; }

 protected:
  double LoopDuration() const override { return _duration; }
  void OnStart() override {
    if (_getter) _start = _getter();
  }
  void Render(double localTime, bool) override {
    const float t = _duration > 0.0f ? static_cast<float>(localTime / _duration) : 1.0f;
    if (_setter) _setter(_start + _amount * PunchValue(t, _vibrato, _elasticity));
  }

 private:
  Getter _getter;
  Setter _setter;
  T _start;
  T _amount;
  float _duration;
  int _vibrato;
  float _elasticity;
};

// =============================================================================================
// [SECTION] ScopedTween
// =============================================================================================

/// Owns a reference to a tween and kills it (without completing) when destroyed or reassigned:
/// a member of the object the tween animates binds the tween to that object's lifetime.
class ScopedTween {
 public:
  ScopedTween() = default;
  explicit ScopedTween(std::shared_ptr<Tween> tween) : _tween(std::move(tween)) {}
  ~ScopedTween() { Reset(); }
  ScopedTween(ScopedTween&&) noexcept = default;
  ScopedTween& operator=(ScopedTween&& other) noexcept {
    if (this != &other) {
      Reset();
      _tween = std::move(other._tween);
    }
    return *this;
  }
  ScopedTween(const ScopedTween&) = delete;
  ScopedTween& operator=(const ScopedTween&) = delete;

  void Reset(std::shared_ptr<Tween> tween = nullptr) {
    if (_tween) _tween->Kill();
    _tween = std::move(tween);
  }
  Tween* Get() const { return _tween.get(); }
  Tween* operator->() const { return _tween.get(); }
  explicit operator bool() const { return _tween && _tween->IsActive(); }

 private:
  std::shared_ptr<Tween> _tween;
};

}  // namespace vengine
