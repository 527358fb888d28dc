/*
 * Keeps the live top-level tweens in one list and moves them on by the frame time. A tween enters
 * the list when it is created; a kill leaves it there until the sweep at the end of Update, which
 * takes it out and releases what it holds. Queries and kills therefore skip entries that are
 * inactive or have passed to a sequence.
 */
#include "engine/core/TweenManager.h"

#include <algorithm>

namespace vengine {

TweenManager::~TweenManager() {
  // The owners of the callbacks may be gone already: stop every tween without running any.
  auto tweens = std::move(_tweens);
  for (auto& tween : tweens) {
    tween->Abandon();
    tween->DropReferences();
  }
}

void TweenManager::Add(std::shared_ptr<Tween> tween) { _tweens.push_back(std::move(tween)); }

std::shared_ptr<Sequence> TweenManager::CreateSequence() {
  auto sequence = std::make_shared<Sequence>();
  Add(sequence);
  return sequence;
}

// A delay of 2 puts the callback at second 2 of the timeline; a negative delay counts as 0, so the
// callback then runs on the first update.
std::shared_ptr<Sequence> TweenManager::DelayedCall(float delay, std::function<void()> callback, bool unscaled) {
  auto sequence = CreateSequence();
  sequence->AppendInterval(delay).AppendCallback(std::move(callback));
  sequence->SetUpdate(unscaled);
  return sequence;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // Iterate over a snapshot: callbacks may create and kill tweens.
  const std::vector<std::shared_ptr<Tween>> snapshot = _tweens;
  for (const auto& tween : snapshot) {
    // A callback earlier in this pass may have killed this tween or put it in a sequence, so both
    // are tested here and not when the snapshot is taken.
    if (!tween->IsActive() || tween->_inSequence) continue;
    if (tween->IsLinkExpired()) {
      tween->Kill();
      continue;
    }
    tween->Advance(tween->IsUnscaled() ? unscaledDeltaTime : deltaTime);
  }
  // No callback is running now, so dead tweens can let go of what their callbacks hold.
  std::erase_if(_tweens, [](const std::shared_ptr<Tween>& t) {
    if (t->_inSequence) return true;  // owned and played by its sequence from now on
    if (t->IsActive()) return false;
    t->DropReferences();
    return true;
  });
}

template <typename Pred>
int TweenManager::KillWhere(Pred pred, bool complete) {
  // Walks a copy, since a kill may run callbacks that add tweens. A tween that one of those
  // callbacks has already killed is skipped and not counted.
  const std::vector<std::shared_ptr<Tween>> snapshot = _tweens;
  int killed = 0;
  for (const auto& tween : snapshot) {
    if (tween->IsActive() && !tween->_inSequence && pred(*tween)) {
      tween->Kill(complete);
      ++killed;
    }
  }
  return killed;
}

int TweenManager::KillById(std::string_view id, bool complete) {
  return KillWhere([id](const Tween& t) { return t.HasId(id); }, complete);
}

int TweenManager::KillById(const void* target, bool complete) {
  if (target == nullptr) return 0;
  return KillWhere([target](const Tween& t) { return t.HasId(target); }, complete);
}

int TweenManager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

bool TweenManager::IsTweening(std::string_view id) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [id](const auto& t) {
    return t->IsActive() && !t->_inSequence && t->HasId(id);
  });
}

bool TweenManager::IsTweening(const void* target) const {
  return std::any_of(_tweens.begin(), _tweens.end(), [target](const auto& t) {
    return target != nullptr && t->IsActive() && !t->_inSequence && t->HasId(target);
  });
}

int TweenManager::Count() const {
  return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& t) {
    return t->IsActive() && !t->_inSequence;
  }));
}

}  // namespace vengine
