#pragma once
// A text that counts whole seconds down to zero in real time, shown in one of the six
// TimerUtil formats after an optional prefix. Time the application spends in the background
// is deducted when it comes back.
//
//   timer->FormatType = CountdownFormatType::Colon_Three;
//   timer->StartOnRemainTime(3600, [] { ... }, "Ends in ");

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/AppEvents.h"
#include "game/ui/widgets/TimerUtil.h"

namespace vengine {
class Text;
}

namespace Velmora {

enum class CountdownTimerState { Null = 0, Counting = 1, Pause = 2, Stop = 3 };

class CountdownTimer : public vengine::Component {
 public:
  CountdownFormatType FormatType = CountdownFormatType::Colon_Two;
  vengine::Ref<vengine::Text> timeText;

  /// Counts down to `endTime` (seconds since 1970).
  void StartOn(std::int64_t endTime, std::function<void()> onComplete = {}, std::string preDesc = {});
  void StartOnRemainTime(std::int64_t remainSeconds, std::function<void()> onComplete = {}, std::string preDesc = {});
  /// Called with the remaining seconds every time the text changes.
  void SetShowTimeAction(std::function<void(std::int64_t)> action) { onShowTime = std::move(action); }
  /// Stops counting; a new start is needed to count again.
  void Pause() { currentState = CountdownTimerState::Pause; }
  void Stop();

  /// The application went to (true) or came back from (false) the background.
  void OnApplicationPause(bool paused);

  CountdownTimerState state() const { return currentState; }
  std::int64_t remaining() const { return remainTime; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowTime();

  std::int64_t remainTime = 0;
  std::int64_t applicationPauseTime = 0;
  std::function<void()> onComplete;
  std::function<void(std::int64_t)> onShowTime;
  float startTime = 0.0f;
  std::string preDesc;
  CountdownTimerState currentState = CountdownTimerState::Null;
  std::string stringBuilder;
  vengine::AppEventConnection _background;
  vengine::AppEventConnection _foreground;
};

}  // namespace Velmora
