#pragma once
// The Android bridge of desktop builds and tests: every call is logged and recorded, results
// are scripted per method, and vibration becomes a gamepad rumble through a hook (the program
// points it at the first connected pad that can rumble).

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/native/AndroidBridge.h"

namespace velmora {
class InputState;
}

namespace Velmora {

class DesktopAndroidBridge : public AndroidBridge {
 public:
  struct Call {
    std::string className;
    std::string methodName;  // field name for a static field read
    std::vector<JavaValue> args;
    bool fieldRead = false;
  };
  /// Rumble at 0..1 strengths for `milliseconds`; returns whether a pad rumbled.
  using RumbleHook = std::function<bool(float lowFrequency, float highFrequency, int milliseconds)>;

  JavaValue CallStatic(std::string_view className, std::string_view methodName,
                       const std::vector<JavaValue>& args) override;
  /// Unscripted fields answer null, except an activity stand-in for "currentActivity".
  JavaValue GetStatic(std::string_view className, std::string_view fieldName) override;

  /// What a method (or static field) answers from now on. Unscripted methods answer null.
  void SetResult(std::string className, std::string methodName, JavaValue result);
  /// Makes a method throw, as a missing class or an Android-side exception would.
  void SetFailure(std::string className, std::string methodName, std::string message);
  void SetRumbleHook(RumbleHook hook);
  /// A hook that rumbles the first connected gamepad that can (the program installs it with
  /// its platform's input state, which must outlive the bridge's use of it).
  static RumbleHook GamepadRumble(const velmora::InputState& input);

  std::vector<Call> Calls() const;
  /// Method calls only (field reads left out).
  std::vector<Call> MethodCalls() const;
  void ClearCalls();

 private:
  using Key = std::pair<std::string, std::string>;
  void Rumble(std::string_view methodName, const std::vector<JavaValue>& args);

  mutable std::mutex _mutex;
  std::vector<Call> _calls;
  std::map<Key, JavaValue> _results;
  std::map<Key, std::string> _failures;
  RumbleHook _rumble;
};

}  // namespace Velmora
