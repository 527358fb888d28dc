#pragma once
// Web requests on a worker thread. Results come back on the main thread: the component's
// Update fires WebRequestSuccess (status 2xx) or WebRequestFailure with the caller's user data,
// and calls the optional per-request callback.
//
// Every request is bounded: a reply body larger than the request's cap, a request still running
// at its total deadline (a server trickling bytes or header lines) and a request running when
// the component goes all end as failures, and the component's destruction never waits on a
// server.

#include <any>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/FrameworkComponent.h"

namespace vengine {

class HttpCancellation;

/// The bounds of one request.
struct WebRequestLimits {
  float timeoutSeconds = 10.0f;   ///< connecting, and each wait for the next bytes
  float deadlineSeconds = 30.0f;  ///< the whole request, from connecting to the last byte
  std::size_t maxBodyBytes = 1u << 20;
};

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

  static constexpr std::size_t DefaultMaxBodyBytes = 1u << 20;

  /// GET (or POST when `post`) `uri`, e.g. "http://127.0.0.1:8080/version". A reply body
  /// longer than `maxBodyBytes` fails the request; pick a cap that fits what the reply is.
  /// Returns the serial id. Only http:// and https:// addresses are accepted.
  int AddWebRequest(std::string uri, std::any userData = {}, Callback onDone = {}, std::string postData = {},
                    bool post = false, std::size_t maxBodyBytes = DefaultMaxBodyBytes);
  /// Connection and per-read timeout of later requests.
  void SetTimeoutSeconds(float seconds) { _timeoutSeconds = seconds; }
  /// Total time a later request may take.
  void SetDeadlineSeconds(float seconds) { _deadlineSeconds = seconds; }
  int PendingCount() const;

  /// Blocking request used by the worker (public for tools and tests). `cancellation`, when
  /// given, stops the request from another thread.
  static WebResponse Perform(const std::string& uri, const std::string* postData, const WebRequestLimits& limits,
                             std::shared_ptr<const HttpCancellation> cancellation = {});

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
    WebRequestLimits limits;
  };
  void WorkerLoop(std::shared_ptr<HttpCancellation> cancellation);
  void StopWorker();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Request> _requests;
  std::vector<std::pair<WebResponse, Callback>> _done;
  std::thread _worker;
  std::atomic<bool> _stopping{false};
  std::atomic<float> _timeoutSeconds{10.0f};
  std::atomic<float> _deadlineSeconds{30.0f};
  std::shared_ptr<HttpCancellation> _cancellation;
  int _serial = 0;
  int _inFlight = 0;
};

}  // namespace vengine
