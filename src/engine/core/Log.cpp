/*
 * Filters messages by two atomic switches, then passes them under one mutex to the installed sink,
 * or to stderr if there is none. ScopedLogCapture builds on this by swapping in a sink that
 * collects lines and putting the old one back when it ends.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace vengine {
namespace {

// Created on first use, so logging also works during static initialisation elsewhere.
std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
std::atomic<bool> g_enabled{true};
std::atomic<bool> g_errorsAlwaysShown{false};

void WriteToStderr(LogLevel level, std::string_view message) {
  static const char* const kPrefix[] = {"[info] ", "[warning] ", "[error] "};
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(message.size()),
               message.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  // With logging off, a warning is dropped, while an error still passes if errors are always
  // shown.
  if (!g_enabled.load(std::memory_order_relaxed) &&
      !(level == LogLevel::Error && g_errorsAlwaysShown.load(std::memory_order_relaxed))) {
    return;
  }
  // Held while the sink runs, so a sink must not log or replace the sink itself: the mutex is not
  // recursive.
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(level, message);
  } else {
    WriteToStderr(level, message);
  }
}

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled); }
bool Log::IsEnabled() { return g_enabled.load(); }
void Log::SetErrorsAlwaysShown(bool shown) { g_errorsAlwaysShown.store(shown); }

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

struct ScopedLogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

ScopedLogCapture::ScopedLogCapture() : _wasEnabled(Log::IsEnabled()), _state(std::make_shared<State>()) {
  Log::SetEnabled(true);
  // The sink holds its own share of the state and does not refer to the capture object.
  auto state = _state;
  _previous = Log::SetSink([state](LogLevel level, std::string_view text) {
    std::lock_guard lock(state->mutex);
    state->lines.push_back({level, std::string(text)});
  });
}

// Nested captures must end in reverse order, or an older sink is put back over a newer one.
ScopedLogCapture::~ScopedLogCapture() {
  Log::SetSink(std::move(_previous));
  Log::SetEnabled(_wasEnabled);
}

std::vector<ScopedLogCapture::Line> ScopedLogCapture::Lines() const {
  std::lock_guard lock(_state->mutex);
  return _state->lines;
}

int ScopedLogCapture::Count(LogLevel level) const {
  std::lock_guard lock(_state->mutex);
  int n = 0;
  for (const auto& l : _state->lines) n += l.level == level ? 1 : 0;
  return n;
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(_state->mutex);
  for (const auto& l : _state->lines) {
    if (l.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace vengine
