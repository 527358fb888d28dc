/*
 * Turns second counts into countdown texts and finds epoch seconds for local dates. The six
 * formatters share one path: OutCountDownTime splits the count, the largest non-zero unit picks
 * the layout, and the text is mostly rendered by Colon or Letters. Format selects a formatter by
 * enum value, while GetCountDownTimeStr does its own split and layout. The date functions work in
 * the local time zone.
 */
#include "game/ui/widgets/TimerUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "game/app/DateUtil.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {

namespace {

using Parts = TimerUtil::Parts;

std::string Colon(std::int64_t a, std::int64_t b) { return fmt::format("{:02d}:{:02d}", a, b); }
std::string Colon(std::int64_t a, std::int64_t b, std::int64_t c) { return fmt::format("{:02d}:{:02d}:{:02d}", a, b, c); }

// Two letter units; the second is left out when zero.
std::string Letters(std::int64_t a, const char* ua, std::int64_t b, const char* ub) {
  return b == 0 ? fmt::format("{}{}", a, ua) : fmt::format("{}{}{}{}", a, ua, b, ub);
}
// Three letter units; the third is left out when zero.
std::string Letters(std::int64_t a, const char* ua, std::int64_t b, const char* ub, std::int64_t c, const char* uc) {
  // Only the third value is tested, so a zero in the middle stays: one day and three minutes give
  // "1d0h3m", one day exactly "1d0h".
  return c == 0 ? fmt::format("{}{}{}{}", a, ua, b, ub) : fmt::format("{}{}{}{}{}{}", a, ua, b, ub, c, uc);
}

}  // namespace

Parts TimerUtil::OutCountDownTime(std::int64_t seconds) {
  const std::int64_t t = std::max<std::int64_t>(seconds, 0);
  // Each remainder drops the larger units before dividing: 93784 gives 1 day, 2 hours, 3 minutes
  // and 4 seconds.
  return {t / 86400, t % 86400 / 3600, t % 3600 / 60, t % 60};
}

std::string TimerUtil::GetCountDownTime_Colon_Two(std::int64_t seconds) {
  const Parts p = OutCountDownTime(seconds);
  // The text alone does not tell its units: 93784 gives "01:02" as days and hours, 3720 gives the
  // same as hours and minutes.
  if (p.days > 0) return Colon(p.days, p.hours);
  if (p.hours > 0) return Colon(p.hours, p.minutes);
  return Colon(p.minutes, p.seconds);
}

std::string TimerUtil::GetCountDownTime_Colon_Three(std::int64_t seconds) {
  const Parts p = OutCountDownTime(seconds);
  if (p.days > 0) return Colon(p.days, p.hours, p.minutes);
  return Colon(p.hours, p.minutes, p.seconds);
}

std::string TimerUtil::GetCountDownTime_Letter_Two(std::int64_t seconds) {
  const Parts p = OutCountDownTime(seconds);
  if (p.days > 0) return Letters(p.days, DT, p.hours, HT);
  if (p.hours > 0) return Letters(p.hours, HT, p.minutes, MT);
  if (p.minutes > 0) return Letters(p.minutes, MT, p.seconds, ST);
  return fmt::format("{}{}", p.seconds, ST);
}

std::string TimerUtil::GetCountDownTime_Letter_Three(std::int64_t seconds) {
  const Parts p = OutCountDownTime(seconds);
  if (p.days > 0) return Letters(p.days, DT, p.hours, HT, p.minutes, MT);
  if (p.hours > 0) return Letters(p.hours, HT, p.minutes, MT, p.seconds, ST);
  // Bypasses Letters, so zero seconds stay: 120 gives "2m0s" here but "2m" in Letter_Two.
  if (p.minutes > 0) return fmt::format("{}{}{}{}", p.minutes, MT, p.seconds, ST);
  return fmt::format("{}{}", p.seconds, ST);
}

std::string TimerUtil::GetCountDownTime_GuestFormat_1(std::int64_t seconds) {
  const Parts p = OutCountDownTime(seconds);
  if (p.days > 0) return Letters(p.days, DT, p.hours, HT);
  if (p.hours > 0) return Letters(p.hours, HT, p.minutes, MT);
  return Colon(p.minutes, p.seconds);
}

std::string TimerUtil::GetCountDownTime_GuestFormat_2(std::int64_t seconds) {
  const Parts p = OutCountDownTime(seconds);
  if (p.days > 0) return Letters(p.days, DT, p.hours, HT, p.minutes, MT);
  return Colon(p.hours, p.minutes, p.seconds);
}

std::optional<std::string> TimerUtil::Format(CountdownFormatType type, std::int64_t seconds) {
  switch (type) {
    case CountdownFormatType::Colon_Two: return GetCountDownTime_Colon_Two(seconds);
    case CountdownFormatType::Colon_Three: return GetCountDownTime_Colon_Three(seconds);
    case CountdownFormatType::Letter_Two: return GetCountDownTime_Letter_Two(seconds);
    case CountdownFormatType::Letter_Three: return GetCountDownTime_Letter_Three(seconds);
    case CountdownFormatType::GuestFormat_1: return GetCountDownTime_GuestFormat_1(seconds);
    case CountdownFormatType::GuestFormat_2: return GetCountDownTime_GuestFormat_2(seconds);
  }
  return std::nullopt;
}

std::string TimerUtil::GetCountDownTimeStr(std::int64_t t, bool showTip) {
  const std::int64_t days = t / 86400;
  const std::int64_t hours = t / 3600 - 24 * days;
  // t / 3600 counts the hours of whole days too, so for 93784 the minutes are 1563 - 60 * 26 = 3.
  const std::int64_t minutes = t / 60 - 60 * (t / 3600);
  auto two = [showTip](std::int64_t a, const char* ua, std::int64_t b, const char* ub) {
    if (b == 0) return showTip ? fmt::format("{}{}", a, ua) : fmt::format("{}", a);
    return showTip ? fmt::format("{}{}{}{}", a, ua, b, ub) : fmt::format("{}:{}", a, b);
  };
  if (t > 86399) return two(days, DT, hours, HT);
  if (t >= 3600) return two(hours, HT, minutes, MT);
  // Under an hour the minutes lead even at zero: 45 gives "0m45s" or "0:45", and 0 gives "0m" or
  // "0".
  return two(t / 60, MT, t % 60, ST);
}

std::optional<std::int64_t> TimerUtil::GetTimeStampSeconds(std::string_view dateText) {
  static const char* const kFormats[] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d",
                                         "%Y/%m/%d %H:%M:%S", "%Y/%m/%d %H:%M", "%Y/%m/%d"};
  const std::string text(dateText);
  for (const char* format : kFormats) {
    // A zeroed tm and a new stream for each format keep a failed try from affecting the next; a
    // date without a time therefore means midnight.
    std::tm tm{};
    std::istringstream in(text);
    in >> std::get_time(&tm, format);
    if (in.fail()) continue;
    in >> std::ws;
    // Leftover text rejects the format, so "2026-12-23 8pm" is not taken as the bare date.
    if (!in.eof()) continue;
    // -1 makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const std::time_t local = std::mktime(&tm);
    if (local == static_cast<std::time_t>(-1)) break;
    return static_cast<std::int64_t>(local);
  }
  VelmoraLogger::LogError("TimerUtil", fmt::format("'{}' is not a date (expected e.g. 2026-12-23 08:30:00)", text));
  return std::nullopt;
}

std::int64_t TimerUtil::GetCurrentDateStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(DateUtil::Now());
  std::tm local{};
  localtime_r(&now, &local);
  local.tm_hour = 0;
  local.tm_min = 0;
  local.tm_sec = 0;
  // Midnight can lie across a daylight-saving change from now, so the flag set by localtime_r is
  // dropped and mktime decides again.
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local));
}

}  // namespace Velmora
