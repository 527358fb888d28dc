#pragma once
// A misbehaving HTTP server on 127.0.0.1 (a free port), for the tests that bound what a reply
// can cost: every request, whatever its path, gets the same bad answer until the client gives
// up or the server goes.
//
// - EndlessBody: a 200 without a length, then 64 KiB chunks for as long as the client reads.
// - Trickle: a 200 promising 1000 bytes, then one byte every 100 ms.
// - SlowHeaders: the status line, then one more header line every 100 ms, never the body.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vengine::test {

class HostileHttpServer {
 public:
  enum class Mode { EndlessBody = 0, Trickle = 1, SlowHeaders = 2 };

  explicit HostileHttpServer(Mode mode) : _mode(mode) {
    _listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(_listen, 8);
    socklen_t len = sizeof addr;
    ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    _acceptor = std::thread([this] { AcceptLoop(); });
  }
  ~HostileHttpServer() {
    _stop = true;
    if (_acceptor.joinable()) _acceptor.join();
    std::lock_guard lock(_mutex);
    for (auto& t : _connections) t.join();
    ::close(_listen);
  }
  HostileHttpServer(const HostileHttpServer&) = delete;
  HostileHttpServer& operator=(const HostileHttpServer&) = delete;

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
  int ConnectionCount() const { return _accepted; }
  /// Bytes sent to clients so far, headers included.
  std::uint64_t BytesSent() const { return _sent; }

 private:
  void AcceptLoop() {
    while (!_stop) {
      pollfd p{_listen, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(_listen, nullptr, nullptr);
      if (fd < 0) continue;
      ++_accepted;
      std::lock_guard lock(_mutex);
      _connections.emplace_back([this, fd] { Serve(fd); });
    }
  }

  /// Sends all of `data` unless the client goes or the server stops.
  bool Send(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      if (_stop) return false;
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      if (p.revents & (POLLERR | POLLHUP)) return false;
      const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
      _sent += static_cast<std::uint64_t>(n);
    }
    return true;
  }

  /// Sleeps up to `ms`, false once the server stops.
  bool Pause(int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      if (_stop) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !_stop;
  }

  void Serve(int fd) {
    // Read the request head (the clients here send no body).
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos && !_stop) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    switch (_mode) {
      case Mode::EndlessBody: {
        const std::string chunk(64 * 1024, '{');
        if (!Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n")) break;
        while (!_stop && Send(fd, chunk)) {
        }
        break;
      }
      case Mode::Trickle:
        if (!Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n")) break;
        while (Pause(100) && Send(fd, "{")) {
        }
        break;
      case Mode::SlowHeaders:
        if (!Send(fd, "HTTP/1.1 200 OK\r\n")) break;
        while (Pause(100) && Send(fd, "X-Wait: 1\r\n")) {
        }
        break;
    }
    ::close(fd);
  }

  Mode _mode;
  int _listen = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<int> _accepted{0};
  std::atomic<std::uint64_t> _sent{0};
  std::thread _acceptor;
  std::mutex _mutex;
  std::vector<std::thread> _connections;
};

}  // namespace vengine::test
