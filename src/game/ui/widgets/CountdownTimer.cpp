/*
 * Counts whole seconds down in Update and writes the formatted value to a text. A start stores the
 * remaining time, the call-back and the prefix, shows the first value at once and begins counting.
 * Update then takes off one second at a time on unscaled time and, at zero, stops and calls back.
 * Platform events feed OnApplicationPause, which corrects the remaining time by the time stamps.
 */
#include "game/ui/widgets/CountdownTimer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/app/DateUtil.h"
#include "game/app/GameApp.h"

namespace Velmora {

void CountdownTimer::Awake() {
  if (!timeText) timeText = GetComponent<vengine::Text>();
  if (GameApp* app = GameApp::Current()) {
    _background = app->platform().Subscribe(vengine::AppEvent::WillEnterBackground, [this] { OnApplicationPause(true); });
    _foreground = app->platform().Subscribe(vengine::AppEvent::DidEnterForeground, [this] { OnApplicationPause(false); });
  }
}

void CountdownTimer::StartOn(std::int64_t endTime, std::function<void()> complete, std::string prefix) {
  StartOnRemainTime(endTime - DateUtil::GetTimeStamp(true), std::move(complete), std::move(prefix));
}

void CountdownTimer::StartOnRemainTime(std::int64_t remainSeconds, std::function<void()> complete, std::string prefix) {
  remainTime = remainSeconds;
  onComplete = std::move(complete);
  preDesc = std::move(prefix);
  ShowTime();
  startTime = vengine::Time::unscaledTime();
  currentState = CountdownTimerState::Counting;
}

void CountdownTimer::Update() {
  if (currentState != CountdownTimerState::Counting) return;
  if (remainTime > 0) {
    const float now = vengine::Time::unscaledTime();
    if (now - startTime >= 1.0f) {
      startTime = now;
      --remainTime;
      ShowTime();
    }
    return;
  }
  // Moved out first because Stop clears onComplete. Running it after Stop also lets the call-back
  // start this timer again without that start being wiped.
  std::function<void()> complete = std::move(onComplete);
  Stop();
  if (complete) complete();
}

void CountdownTimer::Stop() {
  currentState = CountdownTimerState::Stop;
  onComplete = nullptr;
  onShowTime = nullptr;
  remainTime = 0;
}

void CountdownTimer::ShowTime() {
  stringBuilder = preDesc;
  if (auto formatted = TimerUtil::Format(FormatType, remainTime)) stringBuilder += *formatted;
  if (vengine::Text* text = timeText.get()) text->text = stringBuilder;
  if (onShowTime) onShowTime(remainTime);
}

void CountdownTimer::OnApplicationPause(bool paused) {
  if (paused) {
    applicationPauseTime = DateUtil::GetTimeStamp(true);
    return;
  }
  // Zero means that no pause was recorded, so a foreground event alone changes nothing.
  if (applicationPauseTime == 0) return;
  // The difference is negative: paused at 1000 and back at 1030 gives -30, so 100 seconds left
  // become 70. At zero or below, a counting timer completes on its next Update.
  remainTime += applicationPauseTime - DateUtil::GetTimeStamp(true);
  applicationPauseTime = 0;
}

}  // namespace Velmora
