/*
 * Plays keyed clips on an object and its children and switches between them by conditions. Step
 * advances the time, samples the current clip and then looks for a transition whose conditions
 * hold; Enter switches state and applies the new clip's first pose at once. Sample finds each
 * track's target by path, gets a number from ValueAt, which shapes it with Evaluate, and writes it
 * to the matching property. Transitions are tried in the order they were added, so an earlier one
 * wins.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace vengine {

// Input is clamped but output is not: at t = 0.5 OutBack gives about 1.088 and InBack about
// -0.088, so eased values can leave the range between two keys.
float Evaluate(AnimEase ease, float t) {
  t = Mathf::Clamp01(t);
  constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
  switch (ease) {
    case AnimEase::Linear: return t;
    case AnimEase::InQuad: return t * t;
    case AnimEase::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case AnimEase::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - std::pow(-2 * t + 2, 2.0f) / 2;
    case AnimEase::OutBack: return 1.0f + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case AnimEase::InBack: return c3 * t * t * t - c1 * t * t;
    case AnimEase::Step: return t < 1.0f ? 0.0f : 1.0f;
  }
  return t;
}

AnimationClip& AnimationClip::Add(std::string path, AnimProperty property, std::vector<AnimKey> keys) {
  // ValueAt walks the keys in time order and takes the last one as the end, so callers may pass
  // them unsorted.
  std::sort(keys.begin(), keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  if (!keys.empty()) _length = std::max(_length, keys.back().time);
  _tracks.push_back({std::move(path), property, std::move(keys), {}});
  return *this;
}

AnimationClip& AnimationClip::AddCustom(std::string path, std::function<void(SceneObject&, float)> setter,
                                        std::vector<AnimKey> keys) {
  Add(std::move(path), AnimProperty::Custom, std::move(keys));
  // Relies on Add having just appended the track, so the last one is the one to complete.
  _tracks.back().setter = std::move(setter);
  return *this;
}

// Before the first key and after the last the end values hold; no keys give 0. With keys 1 at 0 s
// and 0 at 0.3 s using InBack, t = 0.15 gives u = 0.5, an eased -0.088 and a value of about 1.088:
// it swells before it shrinks.
float AnimationClip::ValueAt(const std::vector<AnimKey>& keys, float t) {
  if (keys.empty()) return 0.0f;
  if (t <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const AnimKey& a = keys[i - 1];
      const AnimKey& b = keys[i];
      const float span = b.time - a.time;
      const float u = span > 0 ? (t - a.time) / span : 1.0f;
      return a.value + (b.value - a.value) * Evaluate(b.ease, u);
    }
  }
  return keys.back().value;
}

void AnimationClip::Sample(SceneObject& root, float t) const {
  // A looping clip of 2 s sampled at 5 s shows its pose at 1 s; exactly at 2 s it is back at the
  // start.
  if (_loop && _length > 0) t = std::fmod(t, _length);
  t = std::clamp(t, 0.0f, _length);
  for (const Track& tr : _tracks) {
    Transform* target = tr.path.empty() ? &root.transform() : root.transform().Find(tr.path);
    // A path that matches no child skips only that track; the others still apply.
    if (!target) continue;
    SceneObject& o = target->sceneObject();
    const float v = ValueAt(tr.keys, t);
    Transform& tf = o.transform();
    switch (tr.property) {
      case AnimProperty::ScaleUniform: tf.SetLocalScale({v, v, tf.localScale().z}); break;
      case AnimProperty::ScaleX: tf.SetLocalScale({v, tf.localScale().y, tf.localScale().z}); break;
      case AnimProperty::ScaleY: tf.SetLocalScale({tf.localScale().x, v, tf.localScale().z}); break;
      case AnimProperty::PositionX:
        if (auto* rt = o.GetComponent<RectTransform>()) rt->anchoredPosition.x = v;
        break;
      case AnimProperty::PositionY:
        if (auto* rt = o.GetComponent<RectTransform>()) rt->anchoredPosition.y = v;
        break;
      case AnimProperty::Rotation: tf.SetLocalRotation(v); break;
      case AnimProperty::Alpha:
        // A CanvasGroup takes precedence, and the graphic's own colour is then left alone.
        if (auto* g = o.GetComponent<CanvasGroup>()) {
          g->alpha = v;
        } else if (auto* gr = o.GetComponent<Graphic>()) {
          gr->color.a = v;
        }
        break;
      // Values between keys are interpolated, so a linear 0 to 1 over one second switches the
      // object on at the half second.
      case AnimProperty::Active: o.SetActive(v >= 0.5f); break;
      case AnimProperty::Custom:
        if (tr.setter) tr.setter(o, v);
        break;
    }
  }
}

void Animator::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip) {
  // Read before the insertion below, which would make the map non-empty.
  const bool first = _states.empty();
  _states[name] = std::move(clip);
  if (first) Enter(name);
}

void Animator::AddTransition(const std::string& from, const std::string& to, std::vector<AnimCondition> conditions,
                             bool hasExitTime) {
  // Only a warning: the transition is stored anyway, so its target state may be added later.
  if (!HasState(to)) Log::Warningf("Animator on '{}': transition to unknown state '{}'", sceneObject().name(), to);
  _transitions.push_back({from, to, std::move(conditions), hasExitTime});
}

bool Animator::GetBool(const std::string& name) const {
  auto it = _bools.find(name);
  return it != _bools.end() && it->second;
}

// Without a clip of positive length the state counts as finished and reports 1. Time is not
// wrapped here, so a looping clip goes past 1.
float Animator::normalizedTime() const {
  auto it = _states.find(_current);
  if (it == _states.end() || !it->second || it->second->length() <= 0) return 1.0f;
  return _time / it->second->length();
}

void Animator::Play(const std::string& state) {
  if (!HasState(state)) {
    Log::Warningf("Animator on '{}': no state '{}'", sceneObject().name(), state);
    return;
  }
  Enter(state);
}

void Animator::Enter(const std::string& state) {
  _current = state;
  _time = 0.0f;
  auto it = _states.find(state);
  if (it != _states.end() && it->second) it->second->Sample(sceneObject(), 0.0f);
}

// An "Any" transition may re-enter the current state only if one of its conditions is a trigger,
// which is used up when taken; a bool that stayed true would restart the state over and over.
bool Animator::Ready(const Transition& t) const {
  if (t.from == "Any") {
    if (t.to == _current && !std::any_of(t.conditions.begin(), t.conditions.end(),
                                         [](const AnimCondition& c) { return c.kind == ConditionKind::Trigger; })) {
      return false;
    }
  } else if (t.from != _current) {
    return false;
  }
  if (t.hasExitTime) {
    auto it = _states.find(_current);
    // A state without a clip has length 0, so its exit time is reached at once. A looping clip is
    // held for one full pass.
    const float len = it != _states.end() && it->second ? it->second->length() : 0.0f;
    if (_time < len) return false;
  }
  for (const AnimCondition& c : t.conditions) {
    switch (c.kind) {
      case ConditionKind::Trigger:
        if (!IsTriggerSet(c.parameter)) return false;
        break;
      case ConditionKind::IfTrue:
        if (!GetBool(c.parameter)) return false;
        break;
      case ConditionKind::IfFalse:
        if (GetBool(c.parameter)) return false;
        break;
    }
  }
  return true;
}

void Animator::Step(float dt) {
  if (_current.empty()) return;
  _time += dt * speed;
  // The state's pose at this time first, so a clip that ends now leaves its last key applied.
  auto it = _states.find(_current);
  if (it != _states.end() && it->second) it->second->Sample(sceneObject(), _time);
  // At most a few transitions per step, so a cycle of exit-time transitions cannot spin.
  for (int guard = 0; guard < 4; ++guard) {
    const Transition* taken = nullptr;
    for (const Transition& t : _transitions) {
      if (Ready(t)) {
        taken = &t;
        break;
      }
    }
    if (!taken) break;
    for (const AnimCondition& c : taken->conditions) {
      // Only the taken transition's triggers are cleared; others stay set until a transition uses
      // them or ResetTrigger is called.
      if (c.kind == ConditionKind::Trigger) _triggers.erase(c.parameter);
    }
    // Leaving at the end of a clip carries the time past its end into the next state.
    float carry = 0.0f;
    if (taken->hasExitTime) {
      auto from = _states.find(_current);
      const float len = from != _states.end() && from->second ? from->second->length() : 0.0f;
      // With a 0.3 s clip and a time of 0.34 s, the next state starts 0.04 s in, so chained clips
      // do not lose time to frame steps. Transitions without exit time start at 0.
      carry = std::max(0.0f, _time - len);
    }
    const std::string to = taken->to;
    Enter(to);
    // Enter has reset the time and posed the clip at 0, so the carried time is set afterwards and
    // the pose sampled again.
    _time = carry;
    auto next = _states.find(_current);
    if (next != _states.end() && next->second) next->second->Sample(sceneObject(), _time);
  }
}

void Animator::Update() { Step(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace vengine
