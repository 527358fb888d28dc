/*
 * Turns elapsed seconds into a loop number and a time within that loop, which the subclass then
 * renders. Advance (top level) and GotoInSequence (inside a sequence) take off the delay, start
 * the tween once and pass a position to GotoPosition. That sets _busy around DoGoto, which plays
 * through the loops it crosses and calls Finish at the end. Callbacks may kill the tween midway,
 * so _active is read again after they run.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <climits>

namespace vengine {
namespace {
constexpr double kEndTolerance = 1e-6;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Eases
// ---------------------------------------------------------------------------------------------

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  constexpr float c1 = 1.70158f;
  // Being c1 + 1 makes InBack end on exactly c3 - c1 = 1, and OutBack start at 1 - c3 + c1 = 0.
  constexpr float c3 = c1 + 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // The two halves meet at 0.5, where both formulas give 0.5.
      return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::OutQuint: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u * u * u;
    }
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

// A sine that fades out linearly. With vibrato 2, elasticity 0.5 and t = 0.375 the sine is -1,
// elasticity makes it -0.5, and the fade of 0.625 leaves -0.3125.
float PunchValue(float t, int vibrato, float elasticity) {
  t = std::clamp(t, 0.0f, 1.0f);
  if (t >= 1.0f) return 0.0f;
  constexpr float kTwoPi = 6.28318530718f;
  float swing = std::sin(kTwoPi * static_cast<float>(vibrato) * t);
  if (swing < 0.0f) swing *= elasticity;
  return swing * (1.0f - t);
}

// ---------------------------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  _ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  _delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count is stored as -1, so the rest of the code only tests for below zero.
  _loops = loops < 0 ? -1 : std::max(1, loops);
  _loopType = type;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
  _unscaled = unscaled;
  return *this;
}

Tween& Tween::SetId(std::string_view id) {
  _stringId = std::string(id);
  _hasStringId = true;
  return *this;
}

Tween& Tween::SetId(const void* target) {
  _pointerId = target;
  return *this;
}

Tween& Tween::SetLink(std::weak_ptr<void> owner) {
  _link = std::move(owner);
  // An empty weak_ptr also reports expired, so this flag tells "never linked" from "owner gone".
  _hasLink = true;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  _onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  _onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  _onKill = std::move(callback);
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Control
// ---------------------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  if (!_active) return;
  if (complete) {
    if (_busy) {
      _pendingComplete = true;  // finished by the running GotoPosition once the callback returns
      return;
    }
    Complete();
    // Outside a sequence, Complete has normally killed the tween already, and going on would
    // repeat the kill. Inside one the tween is still active and is killed below.
    if (!_active) return;
  }
  _active = false;
  _playing = false;
  OnKilled(true);
  if (_onKill) {
    // Moved to a local so that it runs once and stays alive while running, even if it replaces
    // OnKill.
    auto callback = std::move(_onKill);
    _onKill = nullptr;
    callback();
  }
}

// Callbacks are cleared first, and OnKilled gets false so that subclasses stay silent too.
void Tween::Abandon() {
  _onComplete = nullptr;
  _onUpdate = nullptr;
  _onKill = nullptr;
  _active = false;
  _playing = false;
  OnKilled(false);
}

void Tween::DropReferences() {
  _onComplete = nullptr;
  _onUpdate = nullptr;
  _onKill = nullptr;
  _link.reset();
}

void Tween::Complete() {
  if (!_active || _complete) return;
  if (_busy) {
    _pendingComplete = true;
    return;
  }
  // Skips any delay left, so a tween that was still waiting reads its start value now.
  _delayElapsed = _delay;
  EnsureStarted();
  if (!_active) return;
  const double d = LoopDuration();
  double target = TotalDuration();
  // An infinite tween goes to the end of its current loop: with 2 s loops at 5 s, that is 6 s.
  if (_loops < 0) target = d * (LoopOf(_position) + 1);
  GotoPosition(target, true);
}

void Tween::Pause() { _playing = false; }

void Tween::Play() {
  if (_active) _playing = true;
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(LoopDuration());
  if (_loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(LoopDuration() * _loops);
}

// ---------------------------------------------------------------------------------------------
// The loop clock
// ---------------------------------------------------------------------------------------------

double Tween::TotalDuration() const {
  if (_loops < 0) return std::numeric_limits<double>::infinity();
  return LoopDuration() * _loops;
}

int Tween::LoopOf(double position) const {
  const double d = LoopDuration();
  if (d <= 0.0) return 0;
  const double loop = std::floor(position / d);
  // The last loop owns its own end: in three 2 s loops, position 6 gives loop 2, not 3. The
  // infinite limit leaves room for callers to add 1 without overflow.
  const double limit = _loops < 0 ? static_cast<double>(INT_MAX - 1) : static_cast<double>(_loops - 1);
  return static_cast<int>(std::clamp(loop, 0.0, limit));
}

void Tween::EnsureStarted() {
  if (_started) return;
  // Set before OnStart, so a nested call cannot read the start values twice.
  _started = true;
  OnStart();
}

void Tween::Advance(float deltaTime) {
  if (!_active || !_playing) return;
  double step = std::max(0.0f, deltaTime);
  if (_delayElapsed < _delay) {
    _delayElapsed += static_cast<float>(step);
    if (_delayElapsed < _delay) return;
    // Time beyond the delay is played, not lost: with a 0.5 s delay, 0.4 s waited and a 0.25 s
    // step, 0.15 s goes into the loops.
    step = _delayElapsed - _delay;
    _delayElapsed = _delay;
  }
  EnsureStarted();
  if (!_active) return;
  GotoPosition(_position + step, false);
}

void Tween::GotoPosition(double position, bool finish) {
  if (_busy) return;  // re-entrant moves are ignored; completion requests are deferred instead
  _busy = true;
  DoGoto(position, finish);
  // Serves completion requests that callbacks made while _busy was set, once the move they
  // interrupted has ended.
  while (_active && _pendingComplete && !_complete) {
    _pendingComplete = false;
    double target = TotalDuration();
    if (_loops < 0) target = LoopDuration() * (LoopOf(_position) + 1);
    DoGoto(target, true);
  }
  _pendingComplete = false;
  _busy = false;
}

void Tween::RenderLoop(int loop, double local) {
  const double d = LoopDuration();
  // Odd yoyo loops are mirrored: in a 2 s loop, 0.5 s into loop 1 renders 1.5 s, so it begins
  // where loop 0 stopped.
  const bool backwards = _loopType == LoopType::Yoyo && (loop % 2) == 1;
  Render(backwards ? d - local : local, !backwards);
}

void Tween::DoGoto(double position, bool finish) {
  const double d = LoopDuration();
  const double total = TotalDuration();
  position = std::clamp(position, 0.0, total);
  // Frame times summed in float fall a hair short of the end; a tween that is within a
  // microsecond of its end has reached it.
  if (total - position < kEndTolerance) position = total;
  // A zero-length loop cannot be divided into, so the end is rendered at once and the tween
  // finishes, even when set to loop for ever.
  if (d <= 0.0) {
    _position = 0.0;
    Render(0.0, true);
    if (!_active) return;
    if (_onUpdate) _onUpdate();
    if (_active) Finish();
    return;
  }
  const bool reachesEnd = finish || position >= total;
  int newLoop = LoopOf(position);
  double local = position - newLoop * d;
  // When finishing, a loop boundary belongs to the loop that ends there. An infinite tween with 2
  // s loops finishing at 6 s shows loop 2 at 2 s, not loop 3 at 0.
  if (reachesEnd && local <= 0.0 && newLoop > 0) {
    --newLoop;
    local = d;
  }
  int loop = LoopOf(_position);
  // A long step shows the end of each loop it crosses. Going from 0.5 s to 2.3 s with 1 s loops
  // renders the ends of loops 0 and 1, then loop 2 at 0.3 s.
  while (loop < newLoop) {
    RenderLoop(loop, d);
    if (!_active) return;
    ++loop;
    _completedLoops = loop;
    if (_loopType == LoopType::Restart) {
      OnLoopRestart();
      if (!_active) return;
    }
  }
  while (loop > newLoop) {  // moving back (a sequence rewinding)
    RenderLoop(loop, 0.0);
    if (!_active) return;
    --loop;
    _completedLoops = loop;
  }
  // Stored before rendering, so setters and OnUpdate see the new Elapsed().
  _position = position;
  // Moving back from the end lets OnComplete fire again on the next pass.
  if (_completeFired && position < total) _completeFired = false;
  RenderLoop(newLoop, local);
  if (!_active) return;
  if (_onUpdate) _onUpdate();
  if (!_active) return;
  if (reachesEnd) Finish();
}

void Tween::Finish() {
  if (_inSequence) {
    // Inside a sequence a tween can be rewound and played again: it completes once per pass and
    // lives as long as its sequence.
    if (_completeFired) return;
    _completeFired = true;
    if (_onComplete) _onComplete();
    return;
  }
  _completedLoops = _loops < 0 ? LoopOf(_position) + 1 : _loops;
  // Set before the callback, so a Complete call from inside it does nothing. OnKill follows
  // OnComplete through the Kill below.
  _complete = true;
  if (_onComplete) {
    auto callback = _onComplete;
    callback();
  }
  Kill();
}

// A 0.5 s delay and three 2 s loops reserve 6.5 s.
double Tween::SpanInSequence() const {
  const double loops = _loops < 0 ? 1.0 : static_cast<double>(_loops);
  return _delay + LoopDuration() * loops;
}

void Tween::GotoInSequence(double time) {
  if (!_active) return;
  const double position = time - _delay;
  if (position < 0.0) {
    // Before its delay is over, a tween that has played goes back to its start. One that has not
    // started is left alone, so its start value is not read early.
    if (_started && _position > 0.0) GotoPosition(0.0, false);
    return;
  }
  EnsureStarted();
  if (!_active) return;
  // The cap matters for infinite tweens, which have no end of their own: with 2 s loops the
  // position stops at 2 s.
  GotoPosition(std::min(position, SpanInSequence() - _delay), false);
}

}  // namespace vengine
