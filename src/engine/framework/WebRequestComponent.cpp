/*
 * Runs HTTP requests one at a time on a worker thread and delivers their results from Update.
 * AddWebRequest queues a request and starts the worker on first use; WorkerLoop takes the oldest
 * request, calls Perform without holding the lock and stores the response in _done. Update then
 * takes over that list, runs the callbacks and fires the events. The queues and the in-flight
 * count are shared under _mutex, and StopWorker has to join the thread before the members it uses
 * are destroyed.
 */
#include "engine/framework/WebRequestComponent.h"

#include <httplib.h>

#include <charconv>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/HttpWatch.h"
#include "engine/framework/ReferencePool.h"

namespace vengine {

WebRequestComponent::WebRequestComponent() = default;

// Repeats the stop for a component whose OnDestroy never ran, because destroying a joinable
// std::thread terminates the program. A second call finds nothing to join.
WebRequestComponent::~WebRequestComponent() { StopWorker(); }

int WebRequestComponent::AddWebRequest(std::string uri, std::any userData, Callback onDone, std::string postData,
                                       bool post, std::size_t maxBodyBytes) {
  std::lock_guard lock(_mutex);
  const int serial = ++_serial;
  // The limits are fixed when the request is queued, so later calls to the setters leave waiting
  // requests as they are.
  const WebRequestLimits limits{_timeoutSeconds.load(), _deadlineSeconds.load(), maxBodyBytes};
  _requests.push_back({serial, std::move(uri), std::move(postData), post, std::move(userData), std::move(onDone), limits});
  if (!_cancellation) _cancellation = std::make_shared<HttpCancellation>();
  if (!_worker.joinable()) _worker = std::thread([this, cancellation = _cancellation] { WorkerLoop(cancellation); });
  _wake.notify_one();
  return serial;
}

// Counts waiting, running and finished but undelivered requests. Once Update has taken the
// finished ones they no longer count, even while their callbacks run.
int WebRequestComponent::PendingCount() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_requests.size() + _done.size()) + _inFlight;
}

// Failures come back in the response and not as exceptions. A null postData means GET; a pointer
// to an empty string is still a POST with an empty body.
WebResponse WebRequestComponent::Perform(const std::string& uri, const std::string* postData,
                                         const WebRequestLimits& limits,
                                         std::shared_ptr<const HttpCancellation> cancellation) {
  WebResponse r;
  r.uri = uri;
  std::string base, path;
  if (!SplitHttpUri(uri, base, path)) {
    r.errorMessage = fmt::format("'{}' is not an http or https address", uri);
    return r;
  }
  try {
    httplib::Client client(base);
    // The client takes whole seconds and microseconds separately: 2.5 s becomes 2 and 500000.
    const auto seconds = static_cast<time_t>(limits.timeoutSeconds);
    const auto micros = static_cast<time_t>((limits.timeoutSeconds - static_cast<float>(seconds)) * 1e6f);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);

    const auto deadline = HttpWatch::Clock::now() + std::chrono::duration_cast<HttpWatch::Clock::duration>(
                                                        std::chrono::duration<double>(limits.deadlineSeconds));
    // Declared after client and so destroyed before it, which matters because its stop callback
    // refers to client.
    HttpWatch watch([&client] { client.stop(); }, deadline, std::move(cancellation));
    bool tooLarge = false;
    httplib::Request request;
    request.method = postData ? "POST" : "GET";
    request.path = path;
    if (postData) {
      request.body = *postData;
      request.set_header("Content-Type", "application/octet-stream");
    }
    request.response_handler = [&](const httplib::Response& response) {
      // A promised length over the cap is refused before a byte of it is read.
      if (response.has_header("Content-Length")) {
        const std::string length = response.get_header_value("Content-Length");
        std::uint64_t promised = 0;
        const auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), promised);
        // A number too big for 64 bits is over every cap. A value that does not parse is let
        // through here, and the running count in content_receiver enforces the cap.
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && promised > limits.maxBodyBytes)) tooLarge = true;
      }
      return !tooLarge && !watch.ShouldStop();
    };
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
      if (watch.ShouldStop()) return false;
      // Checked before appending, so the body never grows past the cap: with a cap of 10 and 8
      // bytes stored, a chunk of 2 fits and a chunk of 3 ends the request.
      if (r.body.size() + length > limits.maxBodyBytes) {
        tooLarge = true;
        return false;
      }
      r.body.append(data, length);
      return true;
    };
    auto result = client.send(request);
    // The specific causes are tested before the general error, because a handler that returns
    // false also makes send fail and its own error would hide the reason. Each failure clears the
    // body, so a partial reply is not passed on.
    if (tooLarge) {
      r.body.clear();
      r.errorMessage = fmt::format("the reply of '{}' is larger than {} bytes", uri, limits.maxBodyBytes);
      return r;
    }
    if (watch.Cancelled()) {
      r.body.clear();
      r.errorMessage = fmt::format("request to '{}' was cancelled", uri);
      return r;
    }
    // A reply that arrived after the deadline counts as failed even if send succeeded.
    if (watch.Expired() || (!result && watch.ShouldStop())) {
      r.body.clear();
      r.errorMessage = fmt::format("'{}' did not answer in full within {} s", uri, limits.deadlineSeconds);
      return r;
    }
    if (!result) {
      r.body.clear();
      r.errorMessage = fmt::format("request to '{}' failed: {}", uri, httplib::to_string(result.error()));
      return r;
    }
    r.status = result->status;
    // Any other status is a failure that keeps its number: a 404 gives success false, status 404
    // and an empty body.
    r.success = result->status >= 200 && result->status < 300;
    if (!r.success) {
      r.body.clear();
      r.errorMessage = fmt::format("'{}' answered with status {}", uri, result->status);
    }
  } catch (const std::exception& e) {
    r.body.clear();
    r.errorMessage = fmt::format("request to '{}' failed: {}", uri, e.what());
  }
  return r;
}

void WebRequestComponent::WorkerLoop(std::shared_ptr<HttpCancellation> cancellation) {
  while (true) {
    Request req;
    {
      std::unique_lock lock(_mutex);
      // The predicate covers spurious wake-ups and requests queued before the wait began. Stopping
      // wins over requests still queued.
      _wake.wait(lock, [&] { return _stopping || !_requests.empty(); });
      if (_stopping) return;
      req = std::move(_requests.front());
      _requests.pop_front();
      // Raised under the same lock as the pop, and lowered together with the push to _done, so
      // PendingCount never misses a request between the two.
      ++_inFlight;
    }
    // The post flag decides the method, so an empty postData can still be sent as a POST.
    WebResponse r = Perform(req.uri, req.post ? &req.postData : nullptr, req.limits, cancellation);
    r.serialId = req.serialId;
    r.userData = std::move(req.userData);
    std::lock_guard lock(_mutex);
    --_inFlight;
    _done.emplace_back(std::move(r), std::move(req.onDone));
  }
}

void WebRequestComponent::Update() {
  std::vector<std::pair<WebResponse, Callback>> done;
  {
    std::lock_guard lock(_mutex);
    // Swapping keeps the lock short and lets callbacks call AddWebRequest, which would deadlock on
    // _mutex if it were still held.
    done.swap(_done);
  }
  auto* events = FrameworkComponent::Get<EventComponent>();
  for (auto& [r, cb] : done) {
    // The callback runs before the event and also when there is no event component.
    if (cb) cb(r);
    if (!events) continue;
    if (r.success) {
      auto* e = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
      e->SerialId = r.serialId;
      e->WebRequestUri = r.uri;
      e->Body = r.body;
      e->Status = r.status;
      e->UserData = r.userData;
      events->Fire(this, e);
    } else {
      auto* e = ReferencePool::Acquire<WebRequestFailureEventArgs>();
      e->SerialId = r.serialId;
      e->WebRequestUri = r.uri;
      e->ErrorMessage = r.errorMessage;
      e->UserData = r.userData;
      events->Fire(this, e);
    }
  }
}

void WebRequestComponent::StopWorker() {
  {
    std::lock_guard lock(_mutex);
    // Set under the mutex so the worker cannot miss the change between testing its predicate and
    // going to sleep. Requests still queued are dropped without a callback or event.
    _stopping = true;
    _requests.clear();
    if (_cancellation) _cancellation->Cancel();  // the request in flight gives up at once
  }
  _wake.notify_all();
  // Joined with the mutex released, because the worker needs it to store its last result before it
  // can leave the loop.
  if (_worker.joinable()) _worker.join();
}

void WebRequestComponent::OnDestroy() {
  StopWorker();
  FrameworkComponent::OnDestroy();
}

}  // namespace vengine
