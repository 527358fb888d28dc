/*
 * Supplies the current time from a replaceable clock and converts it to and from stamps.
 */
#include "game/app/DateUtil.h"

#include <charconv>
#include <string_view>

namespace Velmora {

DateUtil::Clock& DateUtil::CurrentClock() {
  static Clock clock;
  return clock;
}

void DateUtil::SetClock(Clock clock) { CurrentClock() = std::move(clock); }

std::chrono::system_clock::time_point DateUtil::Now() {
  return CurrentClock() ? CurrentClock()() : std::chrono::system_clock::now();
}

// The denominator must be positive. A negative remainder is shifted up first, so -1500 over 1000
// becomes -2 with remainder 500. Ties go to the even quotient: 2500 over 1000 gives 2, 3500 gives
// 4.
std::int64_t DateUtil::RoundHalfEven(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t q = numerator / denominator;
  std::int64_t r = numerator % denominator;
  if (r < 0) {
    r += denominator;
    --q;
  }
  const std::int64_t twice = 2 * r;
  if (twice > denominator || (twice == denominator && (q % 2 != 0))) ++q;
  return q;
}

std::int64_t DateUtil::GetTimeStamp(bool onlySeconds) {
  // Counted in microseconds, hence the divisors for seconds and milliseconds.
  const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(Now().time_since_epoch()).count();
  return onlySeconds ? RoundHalfEven(ticks, 1'000'000) : RoundHalfEven(ticks, 1'000);
}

std::tm DateUtil::GetFromTimeStamp(std::int64_t milliseconds) {
  // Whole seconds only: 1999 ms becomes 1 s.
  const std::time_t t = static_cast<std::time_t>(milliseconds / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::tm DateUtil::GetFromTimeStampSeconds(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::optional<std::int64_t> DateUtil::ParseTimeStamp(std::string_view text) {
  std::int64_t value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Trailing characters, as in "12x", and values beyond 64 bits are refused; a minus sign is
  // accepted.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace Velmora
