/*
 * Keeps the play count, install stamp and ad-reward times in the setting store and finds the run
 * controller on demand. Init() has to run before GameStart(), which increments the count in memory
 * and writes it back: with 7 stored, skipping Init() would save 1 instead of 8. Without a setting
 * store the queries give fixed answers and the writes are skipped.
 */
#include "game/data/GameComponent.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/UIComponent.h"
#include "game/app/DateUtil.h"
#include "game/app/GameEntry.h"
#include "game/ui/framework/BasePopupVo.h"
#include "game/ui/framework/UIExtension.h"
#include "game/app/VelmoraLogger.h"
#include "game/run/GameController.h"

namespace Velmora {

std::string GameComponent::AdRewardTimeKey(AdTimeScene scene) {
  return fmt::format("game_ad_reward_time_{}", ToString(scene));
}

// Reuses the cached controller until its scene object is destroyed, then searches the world again.
// A failed search leaves null, so the next call retries.
GameController* GameComponent::GamePlay() {
  if (!_gamePlay || _gamePlay->sceneObject().isDestroyed()) _gamePlay = world().FindObjectOfType<GameController>();
  return _gamePlay.get();
}

// Init() writes this key when it is missing, so ask before calling it. Without a store the answer
// is true.
bool GameComponent::IsFirstInstall() const { return !GameEntry::Setting || !GameEntry::Setting->HasSetting(InstalledTimeKey); }

void GameComponent::Init() {
  auto* s = GameEntry::Setting;
  if (!s) return;
  _playCount = s->GetInt(PlayCountKey, 0);
  const auto stored = s->GetString(InstalledTimeKey);
  const auto parsed = stored ? DateUtil::ParseTimeStamp(*stored) : std::nullopt;
  if (parsed) {
    _installedTime = *parsed;
  } else {
    // A damaged stamp is replaced so that install-day counts have a base.
    if (stored) VelmoraLogger::LogWarning("Game", fmt::format("{} holds '{}', not a time stamp: stamped anew.", InstalledTimeKey, *stored));
    _installedTime = DateUtil::GetTimeStamp(true);
    s->SetString(InstalledTimeKey, std::to_string(_installedTime));
  }
}

void GameComponent::GameStart() {
  ++_playCount;
  if (GameEntry::Setting) GameEntry::Setting->SetInt(PlayCountKey, _playCount);
}

bool GameComponent::CheckAdRewardTime(AdTimeScene scene) const {
  if (!GameEntry::Setting) return true;
  const auto stored = GameEntry::Setting->GetString(AdRewardTimeKey(scene));
  if (!stored || stored->empty()) return true;
  // An unreadable stamp counts as 0, the distant past, so damaged data does not hold back the
  // reward.
  const std::int64_t taken = DateUtil::ParseTimeStamp(*stored).value_or(0);
  const std::int64_t now = DateUtil::GetTimeStamp(true);
  // The limit is inclusive: taken at 1000, the reward is refused at 1059 and granted at 1060. If
  // the clock is set back, the difference turns negative and the wait grows.
  return now - taken >= AdTimeInterval;
}

bool GameComponent::UpdateAdRewardTime(AdTimeScene scene) {
  return GameEntry::Setting &&
         GameEntry::Setting->SetString(AdRewardTimeKey(scene), std::to_string(DateUtil::GetTimeStamp(true)));
}

bool GameComponent::HasFinishedQuestionnaires() const {
  return GameEntry::Setting && GameEntry::Setting->HasSetting(QuestionnaireKey);
}

void GameComponent::TryShowQuestionnaire(std::function<void()> onAccepted) {
  if (HasFinishedQuestionnaires() || !GameEntry::UI) return;
  // The popup calls back with acceptance; the answer time is stored before onAccepted runs.
  auto vo = std::make_shared<BasePopupVo>();
  // Captures the callback by copy, since the popup may answer after this method has returned.
  vo->OnAccepted = [onAccepted] {
    if (GameEntry::Setting) GameEntry::Setting->SetString(QuestionnaireKey, std::to_string(DateUtil::GetTimeStamp(true)));
    if (onAccepted) onAccepted();
  };
  UIExtension::OpenPopup(*GameEntry::UI, "QuestionnairePopup", UIExtension::PopupData(vo));
}

}  // namespace Velmora
