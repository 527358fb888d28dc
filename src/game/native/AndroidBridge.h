#pragma once
// Calls into Android code through one JNI-shaped interface: static methods of a Java class by
// name, objects created by class name, and proxies of ours that implement Java interfaces (the
// Java side calls their methods by name, on a thread of its own). The desktop build has no Java
// VM: `DesktopAndroidBridge` records every call and hands it to a fake of the class when one is
// registered (tests and desktop runs register fakes of the SDK proxy classes they need).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace Velmora {

class AndroidJavaProxy;

/// One argument or result of a Java call: nothing (void / null), a primitive, a string, a proxy
/// or a long[] (vibration patterns).
using AndroidValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                                  std::shared_ptr<AndroidJavaProxy>, std::vector<std::int64_t>>;
using AndroidArgs = std::vector<AndroidValue>;

/// Reads a value as a bool (false for anything that is not a bool).
bool AndroidValueToBool(const AndroidValue& value);
/// Reads a value as text (numbers in decimal, nothing for null and proxies).
std::string AndroidValueToString(const AndroidValue& value);

/// An object of ours that implements a Java interface.
class AndroidJavaProxy {
 public:
  explicit AndroidJavaProxy(std::string javaInterface) : _javaInterface(std::move(javaInterface)) {}
  virtual ~AndroidJavaProxy() = default;
  AndroidJavaProxy(const AndroidJavaProxy&) = delete;
  AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

  /// The full Java name of the interface, e.g. "com.example.Listener".
  const std::string& JavaInterface() const { return _javaInterface; }

  /// Called by the Java side with the interface method's name and arguments, on the caller's
  /// thread. Unknown methods return nothing.
  virtual AndroidValue Invoke(const std::string& method, const AndroidArgs& args) = 0;

 private:
  std::string _javaInterface;
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  /// Calls the static method `method` of the Java class `javaClass` (full dotted name).
  virtual AndroidValue CallStatic(const std::string& javaClass, const std::string& method, const AndroidArgs& args) = 0;
  /// Creates an object of `javaClass`; the result is a handle (int64), or nothing on failure.
  virtual AndroidValue NewObject(const std::string& javaClass, const AndroidArgs& args) = 0;
  /// Reads the static field `field` of `javaClass` (objects come back as handles, int64).
  virtual AndroidValue GetStatic(const std::string& javaClass, const std::string& field) = 0;

  /// The bridge of this process: a DesktopAndroidBridge unless one was installed.
  static std::shared_ptr<AndroidBridge> Current();
  /// Installs a bridge (null restores a fresh desktop bridge).
  static void SetCurrent(std::shared_ptr<AndroidBridge> bridge);
};

/// The desktop bridge: logs and records every call; a registered fake answers for its class.
class DesktopAndroidBridge final : public AndroidBridge {
 public:
  struct Call {
    std::string javaClass;
    std::string method;  ///< "<init>" for NewObject, "<get>field" for GetStatic
    AndroidArgs args;
  };
  /// Answers the static calls of one class (method name, arguments -> result).
  using ClassFake = std::function<AndroidValue(const std::string& method, const AndroidArgs& args)>;

  AndroidValue CallStatic(const std::string& javaClass, const std::string& method, const AndroidArgs& args) override;
  AndroidValue NewObject(const std::string& javaClass, const AndroidArgs& args) override;
  /// A registered fake answers with method "<get>field"; otherwise a fresh object handle.
  AndroidValue GetStatic(const std::string& javaClass, const std::string& field) override;

  void RegisterClass(const std::string& javaClass, ClassFake fake);
  void UnregisterClass(const std::string& javaClass);

  std::vector<Call> Calls() const;
  /// Number of recorded calls of `javaClass.method`.
  int CallCount(const std::string& javaClass, const std::string& method) const;
  void ClearCalls();

 private:
  mutable std::mutex _mutex;
  std::vector<Call> _calls;
  std::map<std::string, ClassFake> _fakes;
  std::int64_t _nextHandle = 1;
};

}  // namespace Velmora
