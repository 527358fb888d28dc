#pragma once
// Time stamps: seconds (or milliseconds) since 1970-01-01 00:00 UTC, stored as decimal strings.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

namespace Velmora {

class DateUtil {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  /// UTC now as seconds (onlySeconds) or milliseconds since the epoch; a fraction rounds to the
  /// nearest, a half to even.
  static std::int64_t GetTimeStamp(bool onlySeconds);
  /// The local date-time of a millisecond / second time stamp.
  static std::tm GetFromTimeStamp(std::int64_t milliseconds);
  static std::tm GetFromTimeStampSeconds(std::int64_t seconds);
  static std::chrono::system_clock::time_point Now();

  /// Replaces the clock (tests, and the simulated time of a headless autopilot launch); an empty
  /// function restores the system clock.
  static void SetClock(Clock clock);
  static void SetClockForTests(Clock clock) { SetClock(std::move(clock)); }
  /// Whether a clock other than the system's is in use.
  static bool HasClock() { return static_cast<bool>(CurrentClock()); }

  /// Parses a stored decimal time stamp; nothing for text that is not a whole number.
  static std::optional<std::int64_t> ParseTimeStamp(std::string_view text);
  /// Rounds ticks/unit to the nearest integer, a half to even.
  static std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator);

 private:
  static Clock& CurrentClock();
};

}  // namespace Velmora
