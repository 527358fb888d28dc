#pragma once
// Web requests on a worker thread. Results come back on the main thread: the component's
// Update fires WebRequestSuccess (status 2xx) or WebRequestFailure with the caller's user data,
// and calls the optional per-request callback.

#include <any>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/FrameworkComponent.h"

namespace vengine {

struct WebResponse {
  int serialId = 0;
  std::string uri;
  bool success = false;
  int status = 0;
  std::string body;
  std::string errorMessage;
  std::any userData;
};

class WebRequestComponent : public FrameworkComponent {
 public:
  using Callback = std::function<void(const WebResponse&)>;

  WebRequestComponent();
  ~WebRequestComponent() override;

  /// GET (or POST when `postData` is given) `uri`, e.g. "http://127.0.0.1:8080/version".
  /// Returns the serial id. Only http:// and https:// addresses are accepted.
  int AddWebRequest(std::string uri, std::any userData = {}, Callback onDone = {}, std::string postData = {},
                    bool post = false);
  void SetTimeoutSeconds(float seconds) { _timeoutSeconds = seconds; }
  int PendingCount() const;

  /// Blocking request used by the worker (public for tools and tests).
  static WebResponse Perform(const std::string& uri, const std::string* postData, float timeoutSeconds);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Request {
    int serialId = 0;
    std::string uri;
    std::string postData;
    bool post = false;
    std::any userData;
    Callback onDone;
  };
  void WorkerLoop();
  void StopWorker();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Request> _requests;
  std::vector<std::pair<WebResponse, Callback>> _done;
  std::thread _worker;
  std::atomic<bool> _stopping{false};
  std::atomic<float> _timeoutSeconds{10.0f};
  int _serial = 0;
  int _inFlight = 0;
};

}  // namespace vengine
