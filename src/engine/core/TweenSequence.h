#pragma once
// A sequence: tweens and callbacks placed on one timeline and played as one tween (with its own
// delay, loops, callbacks and kill). Tweens added to a sequence are played only by it.
//
// Timeline rules: `Append` places a tween at the current end; `Join` at the start of the tween
// placed last; `Insert` at a given time; `AppendInterval` adds empty time; callbacks run when the
// play head passes their time (in either direction, for yoyo loops). A callback at time 0 runs on
// the sequence's first update. `Complete()` plays the rest at once, so the remaining callbacks
// still run. Restart loops rewind every tween to its start value; yoyo loops play backwards.
// Build the sequence before it starts playing: additions afterwards are refused and logged.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Tween.h"

namespace vengine {

class Sequence final : public Tween {
 public:
  Sequence() = default;

  Sequence& Append(std::shared_ptr<Tween> tween);
  Sequence& Join(std::shared_ptr<Tween> tween);
  Sequence& Insert(float atSeconds, std::shared_ptr<Tween> tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

 protected:
  double LoopDuration() const override { return _duration; }
  void OnStart() override;
  void Render(double localTime, bool forward) override;
  void OnLoopRestart() override;
  void OnKilled(bool runCallbacks) override;
  void DropReferences() override;

 private:
  struct Item {
    double start = 0.0;
    std::shared_ptr<Tween> tween;      // or
    std::function<void()> callback;
  };
  bool CanAdd(const Tween* tween) const;
  void Place(double start, std::shared_ptr<Tween> tween);

  std::vector<Item> _items;
  double _duration = 0.0;
  double _lastStart = 0.0;
  double _previousLocal = -1.0;  // before the start: callbacks at 0 run on the first render
};

}  // namespace vengine
