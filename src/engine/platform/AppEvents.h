#pragma once
// Application-level events from the platform, delivered on the main thread during the event
// pump through plain callbacks. A subscription is a scoped connection: it unsubscribes when
// it goes out of scope.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vengine {

enum class AppEvent {
  QuitRequested = 0,       // window closed, SIGINT, the OS terminating the app
  FocusLost = 1,           // held keys and touches are released before this fires
  FocusGained = 2,
  WillEnterBackground = 3,  // pause and save here
  DidEnterForeground = 4,
  Resized = 5,             // drawable size changed (window resize, fullscreen toggle)
  RenderReset = 6,         // render targets or device reset: cached textures are rebuilt
  LowMemory = 7,
};

class AppEventHub;

/// Keeps a subscription alive; disconnects on destruction or Disconnect().
class AppEventConnection {
 public:
  AppEventConnection() = default;
  AppEventConnection(std::weak_ptr<AppEventHub*> hub, std::uint64_t id) : _hub(std::move(hub)), _id(id) {}
  ~AppEventConnection() { Disconnect(); }
  AppEventConnection(AppEventConnection&& o) noexcept : _hub(std::move(o._hub)), _id(o._id) { o._id = 0; }
  AppEventConnection& operator=(AppEventConnection&& o) noexcept;
  AppEventConnection(const AppEventConnection&) = delete;
  AppEventConnection& operator=(const AppEventConnection&) = delete;
  void Disconnect();
  bool connected() const { return _id != 0 && !_hub.expired(); }

 private:
  std::weak_ptr<AppEventHub*> _hub;
  std::uint64_t _id = 0;
};

class AppEventHub {
 public:
  AppEventHub() : _self(std::make_shared<AppEventHub*>(this)) {}
  AppEventHub(const AppEventHub&) = delete;
  AppEventHub& operator=(const AppEventHub&) = delete;

  [[nodiscard]] AppEventConnection Subscribe(AppEvent event, std::function<void()> callback);
  void Unsubscribe(std::uint64_t id);
  /// Calls the subscribers of `event` in subscription order; callbacks may (un)subscribe.
  void Fire(AppEvent event);
  int SubscriberCount(AppEvent event) const;

 private:
  struct Entry {
    std::uint64_t id;
    AppEvent event;
    std::function<void()> callback;
  };
  std::shared_ptr<AppEventHub*> _self;
  std::vector<Entry> _entries;
  std::uint64_t _nextId = 1;
};

}  // namespace vengine
