/*
 * Answers Java calls from tables keyed by class and member name. A method call is logged,
 * recorded, checked against the scripted failures, then given its scripted result, and only a call
 * that did not fail goes on to the rumble. One mutex guards the record, both tables and the hook.
 */
#include "game/native/DesktopAndroidBridge.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"

namespace Velmora {
namespace {

std::string DescribeArgs(const std::vector<JavaValue>& args) {
  std::vector<std::string> parts;
  // An argument without a text form still takes its place in the log line, as "null".
  for (const auto& a : args) parts.push_back(a.ToText().value_or("null"));
  return fmt::format("{}", fmt::join(parts, ", "));
}

}  // namespace

JavaValue DesktopAndroidBridge::CallStatic(std::string_view className, std::string_view methodName,
                                           const std::vector<JavaValue>& args) {
  velmora::Log::Infof("[AndroidBridge] {}.{}({})", className, methodName, DescribeArgs(args));
  JavaValue result;
  {
    std::lock_guard lock(_mutex);
    // Recorded before the failure check, so a call that throws is still found in `Calls`.
    _calls.push_back({std::string(className), std::string(methodName), args, false});
    const Key key{std::string(className), std::string(methodName)};
    // A failure wins over a result scripted for the same key, and a later `SetResult` does not
    // lift it.
    if (auto f = _failures.find(key); f != _failures.end()) {
      throw AndroidBridgeError(fmt::format("{}.{}: {}", className, methodName, f->second));
    }
    if (auto r = _results.find(key); r != _results.end()) result = r->second;
  }
  // Has to stay outside the locked block, because `Rumble` takes the same non-recursive mutex.
  // Only the method name is passed on, so "vibrate" rumbles whichever class it belongs to.
  Rumble(methodName, args);
  return result;
}

JavaValue DesktopAndroidBridge::GetStatic(std::string_view className, std::string_view fieldName) {
  std::lock_guard lock(_mutex);
  _calls.push_back({std::string(className), std::string(fieldName), {}, true});
  // Fields and methods share the tables: a script for a name applies to both kinds of access in
  // that class.
  const Key key{std::string(className), std::string(fieldName)};
  if (auto f = _failures.find(key); f != _failures.end()) {
    throw AndroidBridgeError(fmt::format("{}.{}: {}", className, fieldName, f->second));
  }
  if (auto r = _results.find(key); r != _results.end()) return r->second;
  // Comes after the lookup, so a scripted result replaces this default.
  if (fieldName == "currentActivity") return JavaObject{"android.app.Activity", "DesktopActivity"};
  return {};
}

void DesktopAndroidBridge::SetResult(std::string className, std::string methodName, JavaValue result) {
  std::lock_guard lock(_mutex);
  _results[{std::move(className), std::move(methodName)}] = std::move(result);
}

void DesktopAndroidBridge::SetFailure(std::string className, std::string methodName, std::string message) {
  std::lock_guard lock(_mutex);
  _failures[{std::move(className), std::move(methodName)}] = std::move(message);
}

void DesktopAndroidBridge::SetRumbleHook(RumbleHook hook) {
  std::lock_guard lock(_mutex);
  _rumble = std::move(hook);
}

DesktopAndroidBridge::RumbleHook DesktopAndroidBridge::GamepadRumble(const velmora::InputState& input) {
  return [&input](float low, float high, int ms) {
    for (int i = 0; i < input.gamepadCount(); ++i) {
      const velmora::Gamepad* pad = input.GetGamepad(i);
      // A pad that is disconnected or refuses the rumble is passed over and the next index is
      // tried.
      if (pad && pad->connected() && pad->Rumble(low, high, ms)) return true;
    }
    return false;
  };
}

std::vector<DesktopAndroidBridge::Call> DesktopAndroidBridge::Calls() const {
  std::lock_guard lock(_mutex);
  return _calls;
}

std::vector<DesktopAndroidBridge::Call> DesktopAndroidBridge::MethodCalls() const {
  std::lock_guard lock(_mutex);
  std::vector<Call> out;
  std::copy_if(_calls.begin(), _calls.end(), std::back_inserter(out), [](const Call& c) { return !c.fieldRead; });
  return out;
}

void DesktopAndroidBridge::ClearCalls() {
  std::lock_guard lock(_mutex);
  _calls.clear();
}

// A phone's vibration felt on the desktop: a pattern's on-times become one rumble as long as
// their sum; the toolbox's three fixed strengths become short rumbles of falling strength.
void DesktopAndroidBridge::Rumble(std::string_view methodName, const std::vector<JavaValue>& args) {
  RumbleHook hook;
  {
    std::lock_guard lock(_mutex);
    // Working on a copy lets the hook call back into the bridge, or be replaced, while it runs.
    hook = _rumble;
  }
  if (!hook) return;
  if (methodName == "vibrate" && !args.empty()) {
    if (const auto* pattern = args[0].Get<std::vector<std::int64_t>>()) {
      std::int64_t on = 0;
      // Patterns alternate off and on, starting with off, so the on-times sit at odd indices:
      // [100, 50, 100, 30] gives 80 ms. Negative entries count as 0.
      for (std::size_t i = 1; i < pattern->size(); i += 2) on += std::max<std::int64_t>((*pattern)[i], 0);
      // The cap of 10000 ms is applied before the cast, which keeps the value within int; a
      // pattern with no on-time causes no rumble.
      if (on > 0) hook(0.8f, 0.8f, static_cast<int>(std::min<std::int64_t>(on, 10000)));
    }
  } else if (methodName == "vibrateHeavy") {
    hook(1.0f, 1.0f, 80);
  } else if (methodName == "vibrateMedium") {
    hook(0.6f, 0.6f, 50);
  } else if (methodName == "vibrateLight") {
    hook(0.3f, 0.3f, 30);
  }
}

}  // namespace Velmora
