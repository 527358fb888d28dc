#pragma once
// A real HTTP server on 127.0.0.1 (a free port) serving files from memory, for the resource
// loader's tests. Per path it can serve wrong bytes the first N times, cut the connection after
// half the file on the first request, or answer the next range request with another part of
// the file than asked; every request is recorded with its Range header.

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vengine::test {

class ResourceTestServer {
 public:
  struct Request {
    std::string path;
    std::string range;
  };

  ResourceTestServer() {
    _server.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~ResourceTestServer() {
    _server.stop();
    if (_thread.joinable()) _thread.join();
  }

  int port() const { return _port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

  void Serve(const std::string& path, std::string body) {
    std::lock_guard lock(_mutex);
    _files[path] = std::move(body);
  }
  void Remove(const std::string& path) {
    std::lock_guard lock(_mutex);
    _files.erase(path);
  }
  /// The next `times` requests of `path` get the file with its bytes flipped.
  void CorruptNext(const std::string& path, int times) {
    std::lock_guard lock(_mutex);
    _corrupt[path] = times;
  }
  /// The next request of `path` sends half the file and then drops the connection.
  void CutNext(const std::string& path) {
    std::lock_guard lock(_mutex);
    _cut[path] = true;
  }
  /// The next request of `path` that asks for a range gets 206 with `length` bytes from `start`
  /// instead, labelled honestly in its Content-Range (a cache that lost track of the offset).
  void MisplaceNextRange(const std::string& path, std::size_t start, std::size_t length) {
    std::lock_guard lock(_mutex);
    _misplaced[path] = {start, length};
  }
  /// The next `times` requests of `path` answer 503.
  void FailNext(const std::string& path, int times) {
    std::lock_guard lock(_mutex);
    _fail[path] = times;
  }
  std::vector<Request> Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
  }
  int CountOf(const std::string& path) const {
    int n = 0;
    for (const auto& r : Requests()) n += r.path == path;
    return n;
  }

 private:
  void Handle(const httplib::Request& req, httplib::Response& res) {
    std::string body;
    bool corrupt = false, cut = false;
    std::optional<std::pair<std::size_t, std::size_t>> misplaced;
    {
      std::lock_guard lock(_mutex);
      _requests.push_back({req.path, req.get_header_value("Range")});
      if (auto f = _fail.find(req.path); f != _fail.end() && f->second > 0) {
        --f->second;
        res.status = 503;
        return;
      }
      auto it = _files.find(req.path);
      if (it == _files.end()) {
        res.status = 404;
        return;
      }
      body = it->second;
      if (auto c = _corrupt.find(req.path); c != _corrupt.end() && c->second > 0) {
        --c->second;
        corrupt = true;
      }
      if (auto m = _misplaced.find(req.path); m != _misplaced.end() && !req.ranges.empty()) {
        misplaced = m->second;
        _misplaced.erase(m);
      }
      if (auto c = _cut.find(req.path); c != _cut.end() && c->second) {
        c->second = false;
        cut = true;
      }
    }
    if (corrupt) {
      for (char& ch : body) ch = static_cast<char>(ch ^ 0x5a);
    }
    if (misplaced) {
      const auto [start, length] = *misplaced;
      // The reply is built here in full; the server must not cut it down to the asked range.
      const_cast<httplib::Request&>(req).ranges.clear();
      res.status = 206;
      res.set_header("Content-Range", "bytes " + std::to_string(start) + "-" + std::to_string(start + length - 1) + "/" +
                                          std::to_string(body.size()));
      res.set_content(body.substr(start, length), "application/octet-stream");
      return;
    }
    if (cut) {
      const std::size_t half = body.size() / 2;
      res.set_content_provider(body.size(), "application/octet-stream",
                               [body, half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset >= half) return false;  // drop the connection mid-file
                                 sink.write(body.data() + offset, half - offset);
                                 return true;
                               });
      return;
    }
    res.set_content(body, "application/octet-stream");
  }

  httplib::Server _server;
  std::thread _thread;
  int _port = 0;
  mutable std::mutex _mutex;
  std::map<std::string, std::string> _files;
  std::map<std::string, int> _corrupt;
  std::map<std::string, bool> _cut;
  std::map<std::string, int> _fail;
  std::map<std::string, std::pair<std::size_t, std::size_t>> _misplaced;
  std::vector<Request> _requests;
};

}  // namespace vengine::test
