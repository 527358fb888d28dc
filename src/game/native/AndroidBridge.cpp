/*
 * Keeps the process-wide bridge and implements the desktop one, which records calls and routes
 * them to a fake per Java class. Callers get shared ownership from `Current`, so a bridge in use
 * survives a `SetCurrent` on another thread. One mutex guards that slot, and each desktop bridge
 * has its own for its record, fakes and handle counter.
 */
#include "game/native/AndroidBridge.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Velmora {
namespace {

std::mutex& CurrentMutex() {
  // Built on first use, so the bridge can be asked for during static initialisation too.
  static std::mutex m;
  return m;
}

std::shared_ptr<AndroidBridge>& CurrentSlot() {
  static std::shared_ptr<AndroidBridge> bridge;
  return bridge;
}

}  // namespace

bool AndroidValueToBool(const AndroidValue& value) {
  const bool* b = std::get_if<bool>(&value);
  return b && *b;
}

std::string AndroidValueToString(const AndroidValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int32_t i) const { return std::to_string(i); }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const std::shared_ptr<AndroidJavaProxy>&) const { return {}; }
    // The values 0 and 50 read as "[0, 50]".
    std::string operator()(const std::vector<std::int64_t>& v) const { return fmt::format("[{}]", fmt::join(v, ", ")); }
  };
  return std::visit(Visitor{}, value);
}

std::shared_ptr<AndroidBridge> AndroidBridge::Current() {
  std::lock_guard lock(CurrentMutex());
  // Creating it under the lock makes two threads that ask first share one bridge.
  if (!CurrentSlot()) CurrentSlot() = std::make_shared<DesktopAndroidBridge>();
  return CurrentSlot();
}

void AndroidBridge::SetCurrent(std::shared_ptr<AndroidBridge> bridge) {
  std::lock_guard lock(CurrentMutex());
  CurrentSlot() = bridge ? std::move(bridge) : std::make_shared<DesktopAndroidBridge>();
}

AndroidValue DesktopAndroidBridge::CallStatic(const std::string& javaClass, const std::string& method,
                                              const AndroidArgs& args) {
  ClassFake fake;
  {
    std::lock_guard lock(_mutex);
    _calls.push_back({javaClass, method, args});
    // The fake is copied here and run after the lock is released: it may then call this bridge
    // again without deadlocking, and it stays valid if its class is unregistered meanwhile.
    if (auto it = _fakes.find(javaClass); it != _fakes.end()) fake = it->second;
  }
  if (!fake) {
    vengine::Log::Infof("Android call {}.{} recorded (no Java on this platform)", javaClass, method);
    return {};
  }
  return fake(method, args);
}

AndroidValue DesktopAndroidBridge::NewObject(const std::string& javaClass, const AndroidArgs& args) {
  std::lock_guard lock(_mutex);
  _calls.push_back({javaClass, "<init>", args});
  // Constructors are not passed to fakes. Handles count up from 1 and share the counter with
  // `GetStatic`; `ClearCalls` does not restart it.
  return _nextHandle++;
}

AndroidValue DesktopAndroidBridge::GetStatic(const std::string& javaClass, const std::string& field) {
  ClassFake fake;
  const std::string method = "<get>" + field;
  {
    std::lock_guard lock(_mutex);
    _calls.push_back({javaClass, method, {}});
    if (auto it = _fakes.find(javaClass); it != _fakes.end()) fake = it->second;
    // Returns while still locked because the counter is shared; reading the same field twice gives
    // two different handles.
    if (!fake) return _nextHandle++;
  }
  return fake(method, {});
}

void DesktopAndroidBridge::RegisterClass(const std::string& javaClass, ClassFake fake) {
  std::lock_guard lock(_mutex);
  // Replaces an earlier fake; an empty function counts as no fake at all.
  _fakes[javaClass] = std::move(fake);
}

void DesktopAndroidBridge::UnregisterClass(const std::string& javaClass) {
  std::lock_guard lock(_mutex);
  _fakes.erase(javaClass);
}

std::vector<DesktopAndroidBridge::Call> DesktopAndroidBridge::Calls() const {
  std::lock_guard lock(_mutex);
  return _calls;
}

int DesktopAndroidBridge::CallCount(const std::string& javaClass, const std::string& method) const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (const auto& c : _calls) n += (c.javaClass == javaClass && c.method == method) ? 1 : 0;
  return n;
}

void DesktopAndroidBridge::ClearCalls() {
  std::lock_guard lock(_mutex);
  _calls.clear();
}

}  // namespace Velmora
