#pragma once
// Countdown time formats and date stamps.
//
// The six formats (d, h, m, s = days, hours 0-23, minutes 0-59, seconds 0-59 of max(t, 0)):
//   Colon_Two      d>0 "dd:hh"      h>0 "hh:mm"      else "mm:ss"
//   Colon_Three    d>0 "dd:hh:mm"   else "hh:mm:ss"
//   Letter_Two     d>0 "1d2h"       h>0 "1h2m"       m>0 "1m2s"      else "2s"   (a zero last unit is left out)
//   Letter_Three   d>0 "1d2h3m"     h>0 "1h2m3s"     m>0 "1m2s"      else "2s"   (d, h: a zero last unit is left out)
//   GuestFormat_1  d>0 "1d2h"       h>0 "1h2m"       else "mm:ss"               (a zero last unit is left out)
//   GuestFormat_2  d>0 "1d2h3m"     else "hh:mm:ss"                              (a zero last unit is left out)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora {

enum class CountdownFormatType {
  Colon_Two = 0,
  Colon_Three = 1,
  Letter_Two = 2,
  Letter_Three = 3,
  GuestFormat_1 = 4,
  GuestFormat_2 = 5,
};

class TimerUtil {
 public:
  static constexpr const char* DT = "d";
  static constexpr const char* HT = "h";
  static constexpr const char* MT = "m";
  static constexpr const char* ST = "s";

  struct Parts {
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
  };
  /// Days, hours, minutes and seconds of max(seconds, 0).
  static Parts OutCountDownTime(std::int64_t seconds);

  /// The remaining time of a format; nothing for a value outside the enumeration.
  static std::optional<std::string> Format(CountdownFormatType type, std::int64_t seconds);
  static std::string GetCountDownTime_Colon_Two(std::int64_t seconds);
  static std::string GetCountDownTime_Colon_Three(std::int64_t seconds);
  static std::string GetCountDownTime_Letter_Two(std::int64_t seconds);
  static std::string GetCountDownTime_Letter_Three(std::int64_t seconds);
  static std::string GetCountDownTime_GuestFormat_1(std::int64_t seconds);
  static std::string GetCountDownTime_GuestFormat_2(std::int64_t seconds);

  /// Two units of t: "1d2h" / "1:2" above a day, "1h2m" / "1:2" above an hour, else "1m2s" /
  /// "1:2"; a zero second unit is left out ("1d" / "1").
  static std::string GetCountDownTimeStr(std::int64_t seconds, bool showTip);

  /// Seconds since 1970-01-01 00:00 UTC of a local date-time text ("2026-12-23 08:30:00",
  /// "2026-12-23", "2026/12/23 08:30"); nothing (with an error naming the text) when it does
  /// not parse.
  static std::optional<std::int64_t> GetTimeStampSeconds(std::string_view dateText);
  /// Seconds since 1970-01-01 00:00 UTC of today's local midnight.
  static std::int64_t GetCurrentDateStamp();
};

}  // namespace Velmora
