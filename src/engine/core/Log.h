#pragma once
// The platform log: one process-wide sink with info, warning and error levels and a
// global enabled switch (off means nothing reaches the sink). Thread-safe.

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vengine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// Writes one line at the given level when logging is enabled.
  static void Write(LogLevel level, std::string_view message);

  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }

  template <typename... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  /// The global log switch. Errors still reach the sink when it is off only if
  /// `SetErrorsAlwaysShown(true)` (the program does this so failures are never silent).
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  static void SetErrorsAlwaysShown(bool shown);

  /// Replaces the sink (default: stderr). Returns the previous one. Pass nullptr to restore stderr.
  static Sink SetSink(Sink sink);
};

/// Captures log lines for the lifetime of the object (tests).
class ScopedLogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  ScopedLogCapture();
  ~ScopedLogCapture();
  ScopedLogCapture(const ScopedLogCapture&) = delete;
  ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

  std::vector<Line> Lines() const;
  int Count(LogLevel level) const;
  bool Contains(std::string_view fragment) const;

 private:
  Log::Sink _previous;
  bool _wasEnabled;
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace vengine
