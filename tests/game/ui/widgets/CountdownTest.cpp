// Countdown formats and the counting text.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/app/DateUtil.h"
#include "game/ui/widgets/CountdownTimer.h"
#include "game/ui/widgets/TimerUtil.h"

using namespace Velmora;
using F = CountdownFormatType;

// Checks countdown text at two levels: TimerUtil turns a number of seconds into a string, and
// CountdownTimer counts down, shows the result in the Text on its object and reports through
// callbacks. Counter builds that pair in a bare world and advances it in ticks of 0.02 s. The
// timer tests replace process-wide state, the time scale or the DateUtil clock, and put it back at
// the end so that later tests are not affected.
TEST(TimerUtilTest, TheSixFormats) {
  constexpr std::int64_t day = 86400;
  struct Case { F format; std::int64_t seconds; const char* text; };
  const Case cases[] = {
      {F::Colon_Two, 3725, "01:02"},      {F::Colon_Two, 59, "00:59"},     {F::Colon_Two, day + 3661, "01:01"},
      {F::Colon_Three, 3725, "01:02:05"}, {F::Colon_Three, 59, "00:00:59"}, {F::Colon_Three, day + 3661, "01:01:01"},
      {F::Letter_Two, 3600, "1h"},        {F::Letter_Two, 3725, "1h2m"},   {F::Letter_Two, 125, "2m5s"},
      {F::Letter_Two, 120, "2m"},         {F::Letter_Two, 7, "7s"},        {F::Letter_Two, 2 * day, "2d"},
      {F::Letter_Three, 3600, "1h0m"},    {F::Letter_Three, 3725, "1h2m5s"}, {F::Letter_Three, 120, "2m0s"},
      {F::Letter_Three, day + 7200, "1d2h"}, {F::Letter_Three, day + 60, "1d0h1m"}, {F::Letter_Three, 0, "0s"},
      {F::GuestFormat_1, day + 3600, "1d1h"}, {F::GuestFormat_1, 7200, "2h"}, {F::GuestFormat_1, 125, "02:05"},
      {F::GuestFormat_2, 3725, "01:02:05"}, {F::GuestFormat_2, day + 120, "1d0h2m"}, {F::GuestFormat_2, day, "1d0h"},
      // A negative time formats like 0.
      {F::Colon_Two, -5, "00:00"},        {F::Letter_Two, -5, "0s"},       {F::GuestFormat_2, -1, "00:00:00"},
  };
  // 3725 s is 1 h 2 min 5 s. The colon formats drop whole days, so a day plus 3661 s reads
  // "01:01". Letter_Two leaves out a second unit that is zero, giving "1h" for 3600, where
  // Letter_Three writes "1h0m".
  for (const Case& c : cases) {
    // An absent result becomes "?", which fails the comparison with a readable message instead of
    // reading an empty optional.
    EXPECT_EQ(TimerUtil::Format(c.format, c.seconds).value_or("?"), c.text)
        << "format " << static_cast<int>(c.format) << " of " << c.seconds << " s";
  }
  // A value outside the named formats yields an empty optional, not some fallback text.
  EXPECT_FALSE(TimerUtil::Format(static_cast<F>(9), 10));
}

TEST(TimerUtilTest, TwoUnitCountdownTextsAndDateStamps) {
  // 90061 is 86400 + 3600 + 60 + 1, one of each unit. Only the two largest are shown; the flag
  // chooses unit letters or a colon without zero padding.
  EXPECT_EQ(TimerUtil::GetCountDownTimeStr(90061, true), "1d1h");
  EXPECT_EQ(TimerUtil::GetCountDownTimeStr(90061, false), "1:1");
  EXPECT_EQ(TimerUtil::GetCountDownTimeStr(86400, true), "1d");
  EXPECT_EQ(TimerUtil::GetCountDownTimeStr(3725, true), "1h2m");
  EXPECT_EQ(TimerUtil::GetCountDownTimeStr(3600, false), "1");
  EXPECT_EQ(TimerUtil::GetCountDownTimeStr(125, true), "2m5s");
  EXPECT_EQ(TimerUtil::GetCountDownTimeStr(59, false), "0:59");
  const auto parts = TimerUtil::OutCountDownTime(86400 + 3725);
  EXPECT_EQ(parts.days, 1);
  EXPECT_EQ(parts.hours, 1);
  EXPECT_EQ(parts.minutes, 2);
  EXPECT_EQ(parts.seconds, 5);

  const auto a = TimerUtil::GetTimeStampSeconds("2026-12-23 08:30:00");
  const auto b = TimerUtil::GetTimeStampSeconds("2026/12/23");
  ASSERT_TRUE(a && b);
  // A date without a time means midnight, so the gap is 8.5 hours. Comparing a difference keeps
  // the time zone's offset out of the check.
  EXPECT_EQ(*a - *b, 8 * 3600 + 30 * 60);
  EXPECT_FALSE(TimerUtil::GetTimeStampSeconds("next tuesday"));
  const std::int64_t midnight = TimerUtil::GetCurrentDateStamp();
  const std::int64_t now = DateUtil::GetTimeStamp(true);
  EXPECT_LE(midnight, now);
  // The margin is 25 hours because a day on which the clocks go back is that long.
  EXPECT_GT(midnight, now - 25 * 3600);
}

namespace {

struct Counter {
  vengine::World world;
  CountdownTimer* timer = nullptr;
  vengine::Text* text = nullptr;
  Counter() {
    vengine::SceneObject* o = world.CreateObject("Countdown");
    text = o->AddComponent<vengine::Text>();
    timer = o->AddComponent<CountdownTimer>();
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 50 + 0.5f); ++i) world.Tick(0.02f);
  }
};

}  // namespace

TEST(CountdownTimerTest, CountsDownOnRealTimeAndCompletesOnce) {
  Counter c;
  c.timer->FormatType = F::Letter_Two;
  int completed = 0;
  std::vector<std::int64_t> shown;
  // Set before the start so that the first value, 3, is reported too.
  c.timer->SetShowTimeAction([&](std::int64_t s) { shown.push_back(s); });
  vengine::Time::SetTimeScale(0.0f);  // real time counts, game time does not matter
  c.timer->StartOnRemainTime(3, [&] { ++completed; }, "Ends in ");
  EXPECT_EQ(c.text->text, "Ends in 3s");
  c.Seconds(0.9f);
  EXPECT_EQ(c.text->text, "Ends in 3s");
  // 1.1 s have now passed, so one whole second is gone and 3 becomes 2.
  c.Seconds(0.2f);
  EXPECT_EQ(c.text->text, "Ends in 2s");
  c.Seconds(2.2f);
  EXPECT_EQ(c.text->text, "Ends in 0s");
  c.Seconds(0.2f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(c.timer->state(), CountdownTimerState::Stop);
  c.Seconds(2.0f);
  EXPECT_EQ(completed, 1);
  // One call per whole second, including the start and zero, although the world ticks 50 times a
  // second.
  EXPECT_EQ(shown, (std::vector<std::int64_t>{3, 2, 1, 0}));
  vengine::Time::SetTimeScale(1.0f);
}

TEST(CountdownTimerTest, TimeInTheBackgroundIsDeductedAndPauseStopsCounting) {
  auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
  // The lambda captures now by reference, so advancing the variable advances the clock. It must be
  // removed before the variable goes out of scope.
  DateUtil::SetClockForTests([&] { return now; });
  Counter c;
  c.timer->FormatType = F::Colon_Three;
  // StartOn takes the end as a time stamp; against the fake clock that leaves 3725 s.
  c.timer->StartOn(1'800'000'000 + 3725);
  EXPECT_EQ(c.text->text, "01:02:05");
  c.timer->OnApplicationPause(true);
  now += std::chrono::seconds(10);
  c.timer->OnApplicationPause(false);
  // No tick ran in the background, so the 10 s come from the clock alone: 3725 - 10 = 3715.
  EXPECT_EQ(c.timer->remaining(), 3715);
  c.Seconds(1.05f);
  EXPECT_EQ(c.text->text, "01:01:54");
  c.timer->Pause();
  c.Seconds(3.0f);
  // Unlike time in the background, time during Pause is not deducted: 3 s of ticks leave 3714
  // unchanged.
  EXPECT_EQ(c.timer->remaining(), 3714);
  c.timer->Stop();
  EXPECT_EQ(c.timer->remaining(), 0);
  DateUtil::SetClockForTests({});
}
