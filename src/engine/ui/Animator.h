#pragma once
// A small animation state machine for UI objects: named states, each playing a clip, and
// transitions taken on triggers, bool parameters or the end of the current clip. A clip is a
// set of tracks of keyed values (scale, anchored position, rotation, alpha, active, or any
// custom setter) on the animator's object or a child found by path. Runs on scaled or
// unscaled time (popups animate while the game is paused).
//
//   auto hide = std::make_shared<AnimationClip>("Hide");
//   hide->Add("", AnimProperty::ScaleUniform, {{0, 1}, {0.3f, 0, AnimEase::InBack}});
//   animator->AddState("Idle", nullptr);
//   animator->AddState("Hide", hide);
//   animator->AddTransition("Any", "Hide", {{"Hide", ConditionKind::Trigger}});
//   animator->SetTrigger("Hide");

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace vengine {

class SceneObject;

enum class AnimProperty {
  ScaleUniform = 0, ScaleX = 1, ScaleY = 2, PositionX = 3, PositionY = 4, Rotation = 5, Alpha = 6, Active = 7, Custom = 8,
};
enum class AnimEase { Linear = 0, InQuad = 1, OutQuad = 2, InOutQuad = 3, OutBack = 4, InBack = 5, Step = 6 };

float Evaluate(AnimEase ease, float t);

struct AnimKey {
  float time = 0.0f;
  float value = 0.0f;
  AnimEase ease = AnimEase::Linear;  // curve from the previous key to this one
};

class AnimationClip {
 public:
  struct Track {
    std::string path;  // child path from the animator's object; empty = the object itself
    AnimProperty property = AnimProperty::ScaleUniform;
    std::vector<AnimKey> keys;
    std::function<void(SceneObject&, float)> setter;  // Custom tracks
  };

  explicit AnimationClip(std::string name, bool loop = false) : _name(std::move(name)), _loop(loop) {}
  AnimationClip& Add(std::string path, AnimProperty property, std::vector<AnimKey> keys);
  AnimationClip& AddCustom(std::string path, std::function<void(SceneObject&, float)> setter, std::vector<AnimKey> keys);

  const std::string& name() const { return _name; }
  bool loop() const { return _loop; }
  float length() const { return _length; }
  /// Applies every track at time t (seconds; wrapped when looping, clamped otherwise).
  void Sample(SceneObject& root, float t) const;
  static float ValueAt(const std::vector<AnimKey>& keys, float t);

 private:
  std::string _name;
  bool _loop;
  float _length = 0.0f;
  std::vector<Track> _tracks;
};

enum class ConditionKind { Trigger = 0, IfTrue = 1, IfFalse = 2 };
struct AnimCondition {
  std::string parameter;
  ConditionKind kind = ConditionKind::Trigger;
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

class Animator : public Component {
 public:
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;

  /// The first state added is the default; a null clip is a state that holds still.
  void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip);
  /// `from` "Any" = from every state (never into itself). With `hasExitTime` the transition
  /// waits for the current clip to finish.
  void AddTransition(const std::string& from, const std::string& to, std::vector<AnimCondition> conditions,
                     bool hasExitTime = false);
  bool HasState(const std::string& name) const { return _states.count(name) != 0; }

  void SetTrigger(const std::string& name) { _triggers.insert(name); }
  void ResetTrigger(const std::string& name) { _triggers.erase(name); }
  bool IsTriggerSet(const std::string& name) const { return _triggers.count(name) != 0; }
  void SetBool(const std::string& name, bool value) { _bools[name] = value; }
  bool GetBool(const std::string& name) const;

  /// Jumps to a state and plays it from the start.
  void Play(const std::string& state);
  const std::string& currentState() const { return _current; }
  /// Seconds into the current state, and that as a fraction of its clip.
  float stateTime() const { return _time; }
  float normalizedTime() const;
  /// Advances by dt seconds (Update calls it with the frame's time).
  void Step(float dt);

 protected:
  void Update() override;

 private:
  struct Transition {
    std::string from, to;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
  };
  bool Ready(const Transition& t) const;
  void Enter(const std::string& state);

  std::map<std::string, std::shared_ptr<AnimationClip>> _states;
  std::vector<Transition> _transitions;
  std::set<std::string> _triggers;
  std::map<std::string, bool> _bools;
  std::string _current;
  float _time = 0.0f;
};

}  // namespace vengine
