#pragma once
// The event bus as a service on the root object: queued events are delivered in its Update,
// once per frame.

#include "engine/core/Time.h"
#include "engine/framework/EventBus.h"
#include "engine/framework/FrameworkComponent.h"

namespace vengine {

class EventComponent : public FrameworkComponent {
 public:
  Subscription Subscribe(int id, EventHandler handler) { return _bus.Subscribe(id, std::move(handler)); }
  template <typename T, typename F>
  Subscription Subscribe(F&& handler) {
    return _bus.Subscribe<T>(std::forward<F>(handler));
  }
  bool Unsubscribe(int id, EventHandlerToken token) { return _bus.Unsubscribe(id, token); }
  int Count(int id) const { return _bus.Count(id); }
  void Fire(EventSender sender, GameEventArgs* args) { _bus.Fire(std::move(sender), args); }
  void FireNow(EventSender sender, GameEventArgs* args) { _bus.FireNow(std::move(sender), args); }
  EventBus& bus() { return _bus; }

 protected:
  void Update() override { _bus.Update(Time::deltaTime(), Time::unscaledDeltaTime()); }
  void OnDestroy() override {
    _bus.Shutdown();
    FrameworkComponent::OnDestroy();
  }

 private:
  EventBus _bus;
};

}  // namespace vengine
