#pragma once
// Run counter, install time, the two ad-reward cool-downs and the questionnaire; it also
// hands out the run controller of the game scene.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/framework/FrameworkComponent.h"
#include "game/app/GameEnums.h"

namespace Velmora {

class GameController;

class GameComponent : public vengine::FrameworkComponent {
 public:
  static constexpr int AdTimeInterval = 60;
  static constexpr const char* PlayCountKey = "user_play_count";
  static constexpr const char* InstalledTimeKey = "user_installed_time";
  static constexpr const char* QuestionnaireKey = "questionnaire_answer_time";
  static std::string AdRewardTimeKey(AdTimeScene scene);

  int PlayCount() const { return _playCount; }
  std::int64_t InstalledTime() const { return _installedTime; }
  /// The run controller of the game scene, or null outside a run.
  GameController* GamePlay();

  bool IsFirstInstall() const;
  void Init();
  void GameStart();
  bool CheckAdRewardTime(AdTimeScene scene) const;
  /// Stores now as the time the reward of `scene` was taken; false when the store refused it.
  bool UpdateAdRewardTime(AdTimeScene scene);
  bool HasFinishedQuestionnaires() const;
  void TryShowQuestionnaire(std::function<void()> onAccepted = {});

 private:
  int _playCount = 0;
  std::int64_t _installedTime = 0;
  vengine::Ref<GameController> _gamePlay;
};

}  // namespace Velmora
