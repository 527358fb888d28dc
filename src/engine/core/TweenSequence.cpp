/*
 * Lays tweens and callbacks out on one timeline and plays them by moving a play head along it.
 * While the sequence is built, _duration tracks its end and _lastStart the place for Join. OnStart
 * then sorts the items by time, and each Render compares the previous and current play head times
 * to choose the items it touches. Nothing may be added after the start, as the sorted order would
 * no longer hold.
 */
#include "engine/core/TweenSequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vengine {

bool Sequence::CanAdd(const Tween* tween) const {
  if (_started || !IsActive()) {
    Log::Error("Tween sequence: cannot add to a sequence that has started or was killed.");
    return false;
  }
  if (tween == nullptr) return true;  // callbacks and intervals
  if (tween == this) {
    Log::Error("Tween sequence: a sequence cannot contain itself.");
    return false;
  }
  if (tween->_inSequence || !tween->IsActive() || tween->_started) {
    Log::Error("Tween sequence: the tween is in another sequence, has started or was killed.");
    return false;
  }
  return true;
}

void Sequence::Place(double start, std::shared_ptr<Tween> tween) {
  // An endless tween would leave the timeline without an end, so it is cut to one loop.
  if (tween->_loops < 0) {
    Log::Warning("Tween sequence: a tween looping for ever plays one loop inside a sequence.");
    tween->_loops = 1;
  }
  tween->_inSequence = true;
  _lastStart = start;
  // Spans of 1 s and 2 s appended in turn start at 0 and 1 and move the end to 3; a span of 0.5 s
  // joined next also starts at 1 and leaves the end at 3.
  _duration = std::max(_duration, start + tween->SpanInSequence());
  Item item;
  item.start = start;
  item.tween = std::move(tween);
  _items.push_back(std::move(item));
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
  if (tween && CanAdd(tween.get())) Place(_duration, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
  if (tween && CanAdd(tween.get())) Place(_lastStart, std::move(tween));
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, std::shared_ptr<Tween> tween) {
  if (tween && CanAdd(tween.get())) Place(std::max(0.0f, atSeconds), std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (CanAdd(nullptr)) _duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  return InsertCallback(static_cast<float>(_duration), std::move(callback));
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (!callback || !CanAdd(nullptr)) return *this;
  Item item;
  item.start = std::max(0.0f, atSeconds);
  item.callback = std::move(callback);
  _duration = std::max(_duration, item.start);
  _items.push_back(std::move(item));
  return *this;
}

void Sequence::OnStart() {
  std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
}

void Sequence::Render(double localTime, bool forward) {
  const double previous = _previousLocal;
  const double current = localTime;
  _previousLocal = current;
  // Items are visited in timeline order when playing forwards and in reverse when backwards, so
  // that of two tweens on the same property the one later in time wins.
  const int n = static_cast<int>(_items.size());
  for (int k = 0; k < n; ++k) {
    if (!IsActive()) return;
    const Item& item = _items[forward ? k : n - 1 - k];
    if (item.callback) {
      // The range is open at the previous time: a callback at 2 runs on the step from 1.5 to 2,
      // but not again from 2 to 2.5, nor when a yoyo turns back at 2.
      const bool passed = forward ? (previous < item.start && item.start <= current)
                                  : (current <= item.start && item.start < previous);
      if (passed) {
        auto callback = item.callback;  // the sequence may be killed inside
        callback();
      }
      continue;
    }
    const double end = item.start + item.tween->SpanInSequence();
    const double lo = std::min(previous, current);
    const double hi = std::max(previous, current);
    // The whole step counts, so a long frame skips no short tween: a step from 0.9 to 1.5 sends a
    // tween lying between 1 and 1.2 to its local time 0.5, past its end.
    if (item.start <= hi && end >= lo) item.tween->GotoInSequence(current - item.start);
  }
}

void Sequence::OnLoopRestart() {
  // Rewinds in reverse order, so that of two tweens on one property the earlier is rewound last
  // and its start value stays.
  for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
    if (it->tween) it->tween->GotoInSequence(-1.0 - it->tween->_delay);
  }
  _previousLocal = -1.0;
}

void Sequence::OnKilled(bool runCallbacks) {
  for (Item& item : _items) {
    if (!item.tween) continue;
    if (runCallbacks) {
      item.tween->Kill();
    } else {
      item.tween->Abandon();
    }
  }
}

void Sequence::DropReferences() {
  Tween::DropReferences();
  for (Item& item : _items) {
    if (item.tween) item.tween->DropReferences();
  }
  // Clearing the items also breaks the cycle of a callback that holds a pointer to its own
  // sequence.
  _items.clear();
}

}  // namespace vengine
