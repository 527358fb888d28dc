#include "game/native/AndroidBridge.h"

#include <fmt/format.h>

#include <mutex>

#include "game/native/DesktopAndroidBridge.h"

namespace Velmora {
namespace {

std::mutex& SlotMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<AndroidBridge>& Slot() {
  static std::shared_ptr<AndroidBridge> bridge;
  return bridge;
}

}  // namespace

std::optional<std::string> JavaValue::ToText() const {
  struct Visitor {
    std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
    std::optional<std::string> operator()(bool v) const { return std::string(v ? "true" : "false"); }
    std::optional<std::string> operator()(std::int64_t v) const { return std::to_string(v); }
    std::optional<std::string> operator()(double v) const { return fmt::format("{}", v); }
    std::optional<std::string> operator()(const std::string& v) const { return v; }
    std::optional<std::string> operator()(const std::vector<std::int64_t>& v) const {
      return fmt::format("[{}]", fmt::join(v, ", "));
    }
    std::optional<std::string> operator()(const JavaObject& v) const { return v.text; }
  };
  return std::visit(Visitor{}, _v);
}

AndroidBridge& AndroidBridge::Current() {
  std::lock_guard lock(SlotMutex());
  auto& slot = Slot();
  if (!slot) slot = std::make_shared<DesktopAndroidBridge>();
  return *slot;
}

std::shared_ptr<AndroidBridge> AndroidBridge::SetCurrent(std::shared_ptr<AndroidBridge> bridge) {
  std::lock_guard lock(SlotMutex());
  auto previous = std::move(Slot());
  Slot() = std::move(bridge);
  return previous;
}

}  // namespace Velmora
