#pragma once
// Bounds one blocking HTTP request from the outside.
//
// A server can hold a request longer than any read timeout by trickling a byte at a time, or by
// sending header lines slowly, and the thread blocked in the request sees nothing of it. While
// a request runs an HttpWatch waits beside it and stops the client (its socket is shut, so the
// blocked read returns) once the total deadline has passed or the request was cancelled; a
// cancellation lets whoever owns the worker join it at once.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vengine {

/// Splits "http[s]://host[:port]/path" into "http[s]://host[:port]" and "/path" ("/" when the
/// address has none). False for any other scheme.
bool SplitHttpUri(const std::string& uri, std::string& base, std::string& path);

/// Shared between a worker and whoever may stop its requests; thread-safe.
class HttpCancellation {
 public:
  void Cancel() { _cancelled = true; }
  void Reset() { _cancelled = false; }
  bool Cancelled() const { return _cancelled; }

 private:
  std::atomic<bool> _cancelled{false};
};

class HttpWatch {
 public:
  using Clock = std::chrono::steady_clock;

  /// `stop` is called (from the watch's own thread, possibly more than once) when the deadline
  /// passes or `cancellation` is cancelled, until the watch is destroyed.
  HttpWatch(std::function<void()> stop, Clock::time_point deadline, std::shared_ptr<const HttpCancellation> cancellation);
  ~HttpWatch();
  HttpWatch(const HttpWatch&) = delete;
  HttpWatch& operator=(const HttpWatch&) = delete;

  /// The request ran past its deadline and was stopped.
  bool Expired() const { return _expired; }
  /// The request was cancelled and stopped.
  bool Cancelled() const { return _cancelled; }
  /// Also for the request's own callbacks: true once it should give up.
  bool ShouldStop() const;

 private:
  void Watch();

  std::function<void()> _stop;
  Clock::time_point _deadline;
  std::shared_ptr<const HttpCancellation> _cancellation;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _done = false;
  std::atomic<bool> _expired{false};
  std::atomic<bool> _cancelled{false};
  std::thread _thread;
};

}  // namespace vengine
