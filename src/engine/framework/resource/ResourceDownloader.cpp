/*
 * Runs queued downloads one after another on a background thread that the first Add starts.
 * WorkerLoop takes a job and Run fetches, checks and renames its file, pushing reports that Poll
 * later passes to the caller's callback. The mutex guards the queue, the reports and the running
 * flag; settings and the byte counter are atomics, and the speed samples belong to the thread that
 * calls Poll. A job that runs ends in a success or failure report, while one dropped from the
 * queue gets none.
 */
#include "engine/framework/resource/ResourceDownloader.h"

#include <fmt/format.h>
#include <httplib.h>

#include <cstdio>
#include <system_error>

#include "engine/framework/HttpWatch.h"
#include "engine/framework/resource/Sha256.h"

namespace vengine {
namespace {

/// "bytes 100-199/200" starts at 100.
std::optional<std::uint64_t> RangeStart(const std::string& contentRange) {
  if (!contentRange.starts_with("bytes ")) return std::nullopt;
  std::uint64_t v = 0;
  std::size_t i = 6;
  if (i >= contentRange.size() || !std::isdigit(static_cast<unsigned char>(contentRange[i]))) return std::nullopt;
  for (; i < contentRange.size() && std::isdigit(static_cast<unsigned char>(contentRange[i])); ++i) {
    v = v * 10 + static_cast<std::uint64_t>(contentRange[i] - '0');
  }
  return v;
}

}  // namespace

ResourceDownloader::ResourceDownloader() : _cancelCurrent(std::make_shared<HttpCancellation>()) {}

ResourceDownloader::~ResourceDownloader() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    _cancelCurrent->Cancel();
    _jobs.clear();
  }
  // Notifying and joining happen after the lock is released, because a worker still inside Run
  // needs the mutex to push its last report and clear the running flag.
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

int ResourceDownloader::Add(Task task) {
  std::lock_guard lock(_mutex);
  const int serial = ++_serial;
  _jobs.push_back({serial, std::move(task)});
  // The job is queued before the thread exists, so the new worker finds it as soon as it gets the
  // lock, even if the notification comes too early.
  if (!_worker.joinable()) _worker = std::thread([this] { WorkerLoop(); });
  _wake.notify_one();
  return serial;
}

void ResourceDownloader::StopAll() {
  std::lock_guard lock(_mutex);
  _jobs.clear();
  _cancelCurrent->Cancel();
}

bool ResourceDownloader::Busy() const {
  std::lock_guard lock(_mutex);
  // Undelivered reports count as busy, so a caller that polls until this is false has been given
  // the last result.
  return _running || !_jobs.empty() || !_reports.empty();
}

void ResourceDownloader::Push(Report report) {
  std::lock_guard lock(_mutex);
  _reports.push_back(std::move(report));
}

void ResourceDownloader::Poll(const std::function<void(const Report&)>& onReport) {
  std::vector<Report> reports;
  {
    std::lock_guard lock(_mutex);
    // Swapped out so that the callbacks run without the lock; onReport may therefore call Add or
    // StopAll, which take the same mutex.
    reports.swap(_reports);
  }
  const auto now = std::chrono::steady_clock::now();
  _samples.emplace_back(now, _received.load());
  while (_samples.size() > 1 && now - _samples.front().first > std::chrono::seconds(1)) _samples.pop_front();
  const double span = std::chrono::duration<double>(now - _samples.front().first).count();
  const std::uint64_t bytes = _samples.back().second - _samples.front().second;
  // Spans up to 0.05 s count as speed 0, which also covers the first call, where a single sample
  // gives a span of 0. Otherwise 400000 bytes over 0.8 s give 500000 bytes per second.
  _speed = span > 0.05 ? static_cast<float>(static_cast<double>(bytes) / span) : 0.0f;
  for (const auto& r : reports) onReport(r);
}

void ResourceDownloader::WorkerLoop() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      _running = true;
      // Reset under the same lock that takes the job: an earlier stop does not carry over to this
      // one, and a StopAll either finds the job still queued or cancels it after the reset.
      _cancelCurrent->Reset();
    }
    Run(job);
    std::lock_guard lock(_mutex);
    _running = false;
  }
}

void ResourceDownloader::Run(const Job& job) {
  const Task& t = job.task;
  // Returns void, so `return fail(...)` reports the error and leaves Run in one statement.
  auto fail = [&](std::string message) { Push({Report::Kind::Failure, job.serialId, 0, std::move(message)}); };
  std::string base, path;
  if (!SplitHttpUri(t.uri, base, path)) return fail(fmt::format("'{}' is not an http or https address", t.uri));
  if (t.expectedLength == 0 || t.expectedLength > MaxLength) {
    return fail(fmt::format("'{}' was promised with a length of {} bytes; a download must be 1 to {} bytes", t.uri,
                            t.expectedLength, MaxLength));
  }

  std::error_code ec;
  std::filesystem::create_directories(t.target.parent_path(), ec);
  const auto partial = PartialPath(t.target);
  // The size of the partial file picks the path. With 1000 bytes expected, 400 on disk resume from
  // byte 400, 1000 skip the network and go straight to the check, and 1200 are deleted.
  std::uint64_t have = std::filesystem::exists(partial, ec) ? std::filesystem::file_size(partial, ec) : 0;
  if (ec || have > t.expectedLength) {
    std::filesystem::remove(partial, ec);
    have = 0;
  }
  Push({Report::Kind::Start, job.serialId, have, {}});

  if (have < t.expectedLength) {
    std::FILE* file = std::fopen(partial.c_str(), have > 0 ? "ab" : "wb");
    if (!file) return fail(fmt::format("'{}' could not be opened for writing", partial.string()));
    int status = 0;
    bool writeFailed = false, tooLong = false;
    auto lastReport = std::chrono::steady_clock::now();
    std::uint64_t current = have;
    std::string givenRange;  // the Content-Range of a 206 that starts elsewhere than asked

    httplib::Client client(base);
    const auto timeout = _timeoutSeconds.load();
    const auto sec = static_cast<time_t>(timeout);
    // Splits the timeout into whole seconds and microseconds: 2.5 becomes 2 and 500000.
    const auto usec = static_cast<time_t>((timeout - static_cast<float>(sec)) * 1e6f);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    // Counts only the bytes still missing. With the default settings, 1638400 missing bytes allow
    // 30 + 100 = 130 seconds. SetDeadline keeps the divisor at 1 or more.
    const double allowed = static_cast<double>(_deadlineBaseSeconds.load()) +
                           static_cast<double>(t.expectedLength - have) / static_cast<double>(_minBytesPerSecond.load());
    // Declared after the client, and so destroyed before it, because the callback holds a
    // reference to the client.
    HttpWatch watch([&client] { client.stop(); },
                    HttpWatch::Clock::now() +
                        std::chrono::duration_cast<HttpWatch::Clock::duration>(std::chrono::duration<double>(allowed)),
                    _cancelCurrent);
    httplib::Headers headers;
    if (have > 0) headers.emplace("Range", fmt::format("bytes={}-", have));
    // The first callback judges the response header and the second receives the body; returning
    // false from either one ends the request.
    auto result = client.Get(
        path, headers,
        [&](const httplib::Response& response) {
          if (watch.ShouldStop()) return false;
          status = response.status;
          if (response.status == 206) {
            const std::string range = response.get_header_value("Content-Range");
            const auto start = RangeStart(range);
            // Appending is right only if the range begins where the partial ends. With 400 bytes
            // on disk, "bytes 400-999/1000" is accepted and "bytes 0-999/1000" is refused.
            if (start && *start == have) return true;
            status = -206;  // a range we did not ask for: start over next time
            givenRange = range.empty() ? "no Content-Range" : "'" + range + "'";
            return false;
          }
          if (response.status == 200) {
            if (have > 0) {  // the server sent the whole file: start the partial over
              // Reopening closes the old stream and truncates the file; on failure `file` is null,
              // which the close below allows for.
              file = std::freopen(partial.c_str(), "wb", file);
              current = 0;
              if (!file) {
                writeFailed = true;
                return false;
              }
            }
            return true;
          }
          // Any other status stops before the body, so an error page never lands in the partial
          // file.
          return false;
        },
        [&](const char* data, std::size_t length) {
          if (watch.ShouldStop()) return false;
          // Tested before writing: at 990 of 1000 bytes, a chunk of 20 is refused whole.
          if (current + length > t.expectedLength) {
            tooLong = true;
            return false;
          }
          if (std::fwrite(data, 1, length, file) != length) {
            writeFailed = true;
            return false;
          }
          current += length;
          // Counts network traffic over all downloads for the speed, so resumed bytes are left out
          // and a restart does not take anything back.
          _received += length;
          const auto now = std::chrono::steady_clock::now();
          if (now - lastReport > std::chrono::milliseconds(50)) {
            lastReport = now;
            Push({Report::Kind::Progress, job.serialId, current, {}});
          }
          return true;
        });
    // Closed before any of the returns below, and before the file is read back for its hash. The
    // result matters because buffered data may fail to be written only at this point.
    const bool closed = file && std::fclose(file) == 0;
    // The specific causes come before the general `result` test, since a request ended by a
    // callback also shows up there as an error. A stopped or expired download keeps its partial
    // file for the next attempt.
    if (watch.Cancelled() || _cancelCurrent->Cancelled()) return fail(fmt::format("download of '{}' was stopped", t.uri));
    if (watch.Expired()) {
      return fail(fmt::format("download of '{}' did not finish within {:.0f} s ({} of {} bytes)", t.uri, allowed, current,
                              t.expectedLength));
    }
    if (writeFailed || !closed) return fail(fmt::format("'{}' could not be written", partial.string()));
    if (tooLong) {
      std::filesystem::remove(partial, ec);
      return fail(fmt::format("'{}' sent more than the {} bytes expected", t.uri, t.expectedLength));
    }
    if (status == -206) {
      std::filesystem::remove(partial, ec);
      return fail(fmt::format("'{}' answered a request for bytes={}- with {}; nothing was appended and the {} bytes "
                              "already downloaded were discarded",
                              t.uri, have, givenRange, have));
    }
    if (status == 416) {  // the partial no longer fits the file on the server
      // Deleted so that the next attempt asks for the whole file instead of repeating the refused
      // range.
      std::filesystem::remove(partial, ec);
      return fail(fmt::format("'{}' refused to continue the partial download (status 416)", t.uri));
    }
    // Status 0 means that no response header was handled; the next test then reports the transport
    // error.
    if (status != 0 && status != 200 && status != 206) {
      return fail(fmt::format("'{}' answered with status {}", t.uri, status));
    }
    if (!result) {
      return fail(fmt::format("download of '{}' failed after {} bytes: {}", t.uri, current, httplib::to_string(result.error())));
    }
    Push({Report::Kind::Progress, job.serialId, current, {}});
  }

  // Verify before the file takes its real name.
  std::uint64_t length = 0;
  // Hashes the whole file from disk, because a resumed download includes bytes that this run never
  // saw.
  const auto hex = Sha256::HexOfFile(partial, &length);
  if (!hex) return fail(fmt::format("'{}' could not be read back", partial.string()));
  bool ok = length == t.expectedLength;
  if (ok && !t.expectedSha256.empty()) ok = *hex == t.expectedSha256;
  if (ok && t.expectedHashCode) {
    Sha256::Digest d{};
    // Rebuilds only the first four digest bytes from the hex text, two digits each: "0a1b" gives
    // 10 and 27. The rest stay zero.
    for (std::size_t i = 0; i < 4; ++i) d[i] = static_cast<std::uint8_t>(std::stoi(hex->substr(i * 2, 2), nullptr, 16));
    ok = Sha256::HashCode(d) == *t.expectedHashCode;
  }
  if (!ok) {
    std::filesystem::remove(partial, ec);
    return fail(fmt::format("'{}' does not match its expected length {} and hash (got {} bytes); discarded", t.uri,
                            t.expectedLength, length));
  }
  std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  std::filesystem::rename(partial, t.target, ec);
  // The partial file stays at full length here, so a new attempt skips the transfer and only
  // repeats the check and the move.
  if (ec) return fail(fmt::format("'{}' could not be moved into place: {}", t.target.string(), ec.message()));
  Push({Report::Kind::Success, job.serialId, length, {}});
}

}  // namespace vengine
