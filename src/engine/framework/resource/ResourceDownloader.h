#pragma once
// Downloads resource files on one worker thread, straight to disk.
//
// A file is written to "<target>.download" and moved onto `target` only after its length and
// hash have been checked, so the real name only ever holds a verified file. A ".download"
// left behind by an interrupted run (a dropped connection, a killed process) is continued
// with an HTTP Range request; a server that ignores the range simply sends the whole file
// again. A file that fails its check is deleted, so the next attempt starts clean.
//
// Reports (start, progress, success, failure) are queued by the worker and handed out on the
// main thread by Poll, which also keeps the download speed.
//
// A download is bounded by what it was promised: never more bytes than the expected length
// (a promise of 0 or above MaxLength is refused outright), and never longer than its deadline,
// a base time plus the expected length at a minimum rate, so a trickling server cannot hold it.
// Destroying the downloader stops the running download at once.

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/framework/resource/VersionList.h"

namespace vengine {

class HttpCancellation;

class ResourceDownloader {
 public:
  struct Task {
    std::string uri;                 // http:// or https:// address
    std::filesystem::path target;    // where the verified file ends up
    std::uint64_t expectedLength = 0;
    std::string expectedSha256;      // hex; empty when only the hash code is known
    std::optional<std::int32_t> expectedHashCode;
  };
  struct Report {
    enum class Kind { Start = 0, Progress = 1, Success = 2, Failure = 3 };
    Kind kind = Kind::Start;
    int serialId = 0;
    std::uint64_t currentLength = 0;  // bytes on disk for this file (resumed bytes included)
    std::string errorMessage;
  };

  ResourceDownloader();
  ~ResourceDownloader();
  ResourceDownloader(const ResourceDownloader&) = delete;
  ResourceDownloader& operator=(const ResourceDownloader&) = delete;

  /// Queues a download; returns its serial id (ids start at 1).
  int Add(Task task);
  /// Drops every queued task and stops the current one (its ".download" stays for resuming).
  void StopAll();
  /// Hands every report since the last call to `onReport`, in order (main thread).
  void Poll(const std::function<void(const Report&)>& onReport);
  /// Bytes per second received over the last second (main thread, updated by Poll).
  float Speed() const { return _speed; }
  bool Busy() const;

  /// Largest file a download may promise: the largest a version list may name.
  static constexpr std::uint64_t MaxLength = VersionList::MaxResourceLength;

  /// Connection and per-read timeout.
  void SetTimeoutSeconds(float seconds) { _timeoutSeconds = seconds; }
  /// A download's deadline: `baseSeconds` plus its expected length at `minBytesPerSecond`.
  void SetDeadline(float baseSeconds, float minBytesPerSecond) {
    _deadlineBaseSeconds = baseSeconds;
    _minBytesPerSecond = minBytesPerSecond > 1.0f ? minBytesPerSecond : 1.0f;
  }

  /// The temporary file a download of `target` is written to.
  static std::filesystem::path PartialPath(const std::filesystem::path& target) {
    return target.string() + ".download";
  }

 private:
  struct Job {
    int serialId = 0;
    Task task;
  };
  void WorkerLoop();
  void Run(const Job& job);
  void Push(Report report);

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<Job> _jobs;
  std::vector<Report> _reports;
  std::thread _worker;
  std::atomic<bool> _stopping{false};
  std::shared_ptr<HttpCancellation> _cancelCurrent;
  std::atomic<float> _timeoutSeconds{15.0f};
  std::atomic<float> _deadlineBaseSeconds{30.0f};
  std::atomic<float> _minBytesPerSecond{16.0f * 1024.0f};
  std::atomic<std::uint64_t> _received{0};
  int _serial = 0;
  bool _running = false;

  // Speed window, main thread only.
  std::deque<std::pair<std::chrono::steady_clock::time_point, std::uint64_t>> _samples;
  float _speed = 0.0f;
};

}  // namespace vengine
