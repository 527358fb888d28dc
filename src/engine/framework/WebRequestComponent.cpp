#include "engine/framework/WebRequestComponent.h"

#include <httplib.h>

#include "engine/core/Log.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/ReferencePool.h"

namespace vengine {

WebRequestComponent::WebRequestComponent() = default;

WebRequestComponent::~WebRequestComponent() { StopWorker(); }

int WebRequestComponent::AddWebRequest(std::string uri, std::any userData, Callback onDone, std::string postData,
                                       bool post) {
  std::lock_guard lock(_mutex);
  const int serial = ++_serial;
  _requests.push_back({serial, std::move(uri), std::move(postData), post, std::move(userData), std::move(onDone)});
  if (!_worker.joinable()) _worker = std::thread([this] { WorkerLoop(); });
  _wake.notify_one();
  return serial;
}

int WebRequestComponent::PendingCount() const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(_requests.size() + _done.size()) + _inFlight;
}

WebResponse WebRequestComponent::Perform(const std::string& uri, const std::string* postData, float timeoutSeconds) {
  WebResponse r;
  r.uri = uri;
  // Split "scheme://host[:port]" from the path.
  const auto schemeEnd = uri.find("://");
  if (schemeEnd == std::string::npos || (uri.compare(0, schemeEnd, "http") != 0 && uri.compare(0, schemeEnd, "https") != 0)) {
    r.errorMessage = fmt::format("'{}' is not an http or https address", uri);
    return r;
  }
  const auto pathStart = uri.find('/', schemeEnd + 3);
  const std::string base = pathStart == std::string::npos ? uri : uri.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : uri.substr(pathStart);
  try {
    httplib::Client client(base);
    const auto seconds = static_cast<time_t>(timeoutSeconds);
    const auto micros = static_cast<time_t>((timeoutSeconds - static_cast<float>(seconds)) * 1e6f);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    auto result = postData ? client.Post(path, *postData, "application/octet-stream") : client.Get(path);
    if (!result) {
      r.errorMessage = fmt::format("request to '{}' failed: {}", uri, httplib::to_string(result.error()));
      return r;
    }
    r.status = result->status;
    r.body = result->body;
    r.success = result->status >= 200 && result->status < 300;
    if (!r.success) r.errorMessage = fmt::format("'{}' answered with status {}", uri, result->status);
  } catch (const std::exception& e) {
    r.errorMessage = fmt::format("request to '{}' failed: {}", uri, e.what());
  }
  return r;
}

void WebRequestComponent::WorkerLoop() {
  while (true) {
    Request req;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _stopping || !_requests.empty(); });
      if (_stopping) return;
      req = std::move(_requests.front());
      _requests.pop_front();
      ++_inFlight;
    }
    WebResponse r = Perform(req.uri, req.post ? &req.postData : nullptr, _timeoutSeconds.load());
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
    done.swap(_done);
  }
  auto* events = FrameworkComponent::Get<EventComponent>();
  for (auto& [r, cb] : done) {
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
    _stopping = true;
    _requests.clear();
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

void WebRequestComponent::OnDestroy() {
  StopWorker();
  FrameworkComponent::OnDestroy();
}

}  // namespace vengine
