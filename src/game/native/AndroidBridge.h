#pragma once
// The one door to Android classes: static method calls in the shape JNI gives them.
//
//   auto& bridge = AndroidBridge::Current();
//   JavaValue activity = bridge.GetStatic("com.unity3d.player.UnityPlayer", "currentActivity");
//   bridge.CallStatic("com.velmora.util.NativeUtil", "vibrate", {JavaValue(pattern), JavaValue(-1)});
//
// On Android an implementation over JNI is installed at start-up; everywhere else the desktop
// recorder (DesktopAndroidBridge) stands in: it logs every call, keeps it for inspection, and
// answers with scripted results. A failure on the Android side (a missing class or method, an
// exception thrown there) surfaces as an AndroidBridgeError thrown from the call; the callers
// catch nothing, so a wrong class name is loud.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Velmora {

/// An Android object handed back by a call: its class and its text form ("toString").
struct JavaObject {
  std::string className;
  std::string text;
  bool operator==(const JavaObject&) const = default;
};

/// One argument or result: null, a boolean, a whole number (int and long), a double, a string,
/// a long[] (vibration patterns) or an object.
class JavaValue {
 public:
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<std::int64_t>, JavaObject>;

  JavaValue() = default;
  JavaValue(bool v) : _v(v) {}
  JavaValue(int v) : _v(static_cast<std::int64_t>(v)) {}
  JavaValue(std::int64_t v) : _v(v) {}
  JavaValue(double v) : _v(v) {}
  JavaValue(std::string v) : _v(std::move(v)) {}
  JavaValue(const char* v) : _v(std::string(v)) {}
  JavaValue(std::vector<std::int64_t> v) : _v(std::move(v)) {}
  JavaValue(JavaObject v) : _v(std::move(v)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(_v); }
  const Storage& storage() const { return _v; }
  template <typename T>
  const T* Get() const { return std::get_if<T>(&_v); }

  /// The text form Java's toString would give; nothing for null.
  std::optional<std::string> ToText() const;
  bool operator==(const JavaValue&) const = default;

 private:
  Storage _v;
};

class AndroidBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  /// Calls the static method `methodName` of the Android class `className` (dotted name).
  /// @throws AndroidBridgeError when the class or method is missing or the call threw.
  virtual JavaValue CallStatic(std::string_view className, std::string_view methodName,
                               const std::vector<JavaValue>& args) = 0;
  /// Reads a static field (the host activity lives in one).
  virtual JavaValue GetStatic(std::string_view className, std::string_view fieldName) = 0;

  /// The bridge in use: the installed one, or a process-wide desktop recorder.
  static AndroidBridge& Current();
  /// Installs `bridge` (null: back to the default desktop recorder). Returns the previous one.
  static std::shared_ptr<AndroidBridge> SetCurrent(std::shared_ptr<AndroidBridge> bridge);
};

}  // namespace Velmora
