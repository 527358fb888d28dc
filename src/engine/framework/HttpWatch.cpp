#include "engine/framework/HttpWatch.h"

namespace vengine {
namespace {

// How often the watch looks at the clock and the cancellation: the longest a quit waits.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

}  // namespace

bool SplitHttpUri(const std::string& uri, std::string& base, std::string& path) {
  const auto schemeEnd = uri.find("://");
  if (schemeEnd == std::string::npos) return false;
  const std::string scheme = uri.substr(0, schemeEnd);
  if (scheme != "http" && scheme != "https") return false;
  const auto pathStart = uri.find('/', schemeEnd + 3);
  base = pathStart == std::string::npos ? uri : uri.substr(0, pathStart);
  path = pathStart == std::string::npos ? "/" : uri.substr(pathStart);
  return true;
}

HttpWatch::HttpWatch(std::function<void()> stop, Clock::time_point deadline,
                     std::shared_ptr<const HttpCancellation> cancellation)
    : _stop(std::move(stop)), _deadline(deadline), _cancellation(std::move(cancellation)) {
  _thread = std::thread([this] { Watch(); });
}

HttpWatch::~HttpWatch() {
  {
    std::lock_guard lock(_mutex);
    _done = true;
  }
  _wake.notify_all();
  if (_thread.joinable()) _thread.join();
}

bool HttpWatch::ShouldStop() const {
  return _expired || _cancelled || (_cancellation && _cancellation->Cancelled()) || Clock::now() >= _deadline;
}

void HttpWatch::Watch() {
  std::unique_lock lock(_mutex);
  while (!_done) {
    _wake.wait_for(lock, kPollInterval);
    if (_done) break;
    if (_cancellation && _cancellation->Cancelled()) _cancelled = true;
    if (Clock::now() >= _deadline) _expired = true;
    // Stopped again on every round: a stop that came before the connection was open finds no
    // socket to shut, the next one does.
    if ((_cancelled || _expired) && _stop) _stop();
  }
}

}  // namespace vengine
