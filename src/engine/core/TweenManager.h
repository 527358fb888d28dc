#pragma once
// Creates tweens and advances every live one once per frame. Main thread only.
//
//   tweens.To(&alpha, 1.0f, 0.3f)->SetEase(Ease::OutBack);
//   auto seq = tweens.CreateSequence();
//   seq->Append(tweens.To(&x, 10.0f, 1.0f)).AppendInterval(0.5f).AppendCallback([] { ... });
//
// A tween created during `Update` starts moving on the next `Update`. Tweens placed in a sequence
// are played by the sequence, not by the manager.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Tween.h"
#include "engine/core/TweenSequence.h"

namespace vengine {

class TweenManager {
 public:
  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Tweens the value behind `getter`/`setter` to `endValue` in `duration` seconds.
  template <typename T, typename G, typename S>
  std::shared_ptr<Tweener<T>> To(G&& getter, S&& setter, T endValue, float duration) {
    auto tween = std::make_shared<Tweener<T>>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
    Add(tween);
    return tween;
  }
  /// Tweens `*target` (which must outlive the tween, or bind the tween with `SetLink`).
  template <typename T>
  std::shared_ptr<Tweener<T>> To(T* target, T endValue, float duration) {
    return To([target] { return *target; }, [target](const T& v) { *target = v; }, endValue, duration);
  }
  /// Tweens a float from `from` to `to`, handing each value to `onValue`.
  template <typename F>
  std::shared_ptr<Tweener<float>> Virtual(float from, float to, float duration, F&& onValue) {
    auto tween = To([from] { return from; }, [f = std::forward<F>(onValue)](const float& v) { f(v); }, to, duration);
    tween->SetStartValue(from);
    return tween;
  }
  /// Punches the value: swings around its start value by up to `amount` and settles back.
  template <typename T, typename G, typename S>
  std::shared_ptr<PunchTweener<T>> Punch(G&& getter, S&& setter, T amount, float duration, int vibrato = 10,
                                         float elasticity = 1.0f) {
    auto tween = std::make_shared<PunchTweener<T>>(std::forward<G>(getter), std::forward<S>(setter), amount, duration,
                                                   vibrato, elasticity);
    tween->SetEase(Ease::Linear);
    Add(tween);
    return tween;
  }
  template <typename T>
  std::shared_ptr<PunchTweener<T>> Punch(T* target, T amount, float duration, int vibrato = 10,
                                         float elasticity = 1.0f) {
    return Punch([target] { return *target; }, [target](const T& v) { *target = v; }, amount, duration, vibrato,
                 elasticity);
  }

  std::shared_ptr<Sequence> CreateSequence();
  /// Runs `callback` after `delay` seconds (a sequence of one interval and one callback).
  std::shared_ptr<Sequence> DelayedCall(float delay, std::function<void()> callback, bool unscaled = false);

  /// Advances every live tween by the frame time (`deltaTime`, or `unscaledDeltaTime` for
  /// tweens set to unscaled update) and drops the ones that finished or were killed.
  void Update(float deltaTime, float unscaledDeltaTime);

  /// Kills every live tween with this id. Returns how many.
  int KillById(std::string_view id, bool complete = false);
  int KillById(const char* id, bool complete = false) { return KillById(std::string_view(id), complete); }
  int KillById(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(std::string_view id) const;
  bool IsTweening(const char* id) const { return IsTweening(std::string_view(id)); }
  bool IsTweening(const void* target) const;

  /// Live top-level tweens (sequences count once).
  int Count() const;

 private:
  void Add(std::shared_ptr<Tween> tween);
  template <typename Pred>
  int KillWhere(Pred pred, bool complete);

  std::vector<std::shared_ptr<Tween>> _tweens;
};

}  // namespace vengine
