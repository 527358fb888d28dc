#pragma once
// Stunts and progress paid in gold while a run is under way: air time in growing ticks, a bonus
// per full turn (flips and back flips while driving, neck flips after the run ended), and the
// level bonus counted up on screen for every level distance passed. Every payment goes into the
// gold balance at once, so it also shows in the run's gold tally.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/app/GameEnums.h"
#include "game/ui/framework/GamePlayTipsPosition.h"

namespace vengine {
class Component;
}

namespace Velmora {

class VehicleEntity;

class GameScore {
 public:
  // Air time pays like the road: a long flight on the Moon is worth a stretch of coins, not a map.
  static constexpr int MaxAirTimeScorePerRound = 1000;
  static constexpr float FirstAirTime = 0.7f;
  static constexpr float AirTimeInterval = 0.2f;
  // A stunt pays about what a tenth of a first run's road does: worth trying, not a way to skip
  // the road.
  static constexpr int FlipAddScore = 300;
  static constexpr int BackFlipAddScore = 300;
  static constexpr int NeckFlipAddScore = 750;
  /// Level bonus: each level passed pays LevelBonus; the first one on a map also pays FirstLevelExtra.
  static constexpr int LevelBonus = 300;
  static constexpr int FirstLevelExtra = 200;
  /// The bonus is counted up on screen in slices of this share of it (rounded up to 50 gold).
  static constexpr int LevelBonusSlices = 10;
  static constexpr std::array<int, 9> AirTimeScores = {5, 5, 5, 5, 10, 10, 10, 10, 20};

  /// `host` runs the score's timed work (tip closing, the level bonus count-up).
  explicit GameScore(vengine::Component& host);

  int AirTimeScore = 0;
  int AirTimeCount = 0;
  int FlipTimes = 0;
  int BackFlipTimes = 0;
  int NeckFlipTimes = 0;
  int DistanceScore = 0;
  int FlipScore() const { return FlipTimes * FlipAddScore; }
  int BackFlipScore() const { return BackFlipTimes * BackFlipAddScore; }
  int NeckFlipScore() const { return NeckFlipTimes * NeckFlipAddScore; }
  /// Air-time count + flips + back flips + neck flips.
  int SkillCount() const { return AirTimeCount + FlipTimes + BackFlipTimes + NeckFlipTimes; }

  void SetVehicle(VehicleEntity* vehicle);
  /// What the score reads of the vehicle; SetVehicle fills both (tests may set their own).
  std::function<bool()> IsAirborne;
  std::function<float()> AngularVelocity;
  /// Where the gold goes (default: the currency component, gold, notified, area 1).
  std::function<void(int)> AddGold;

  /// Per frame (skipped by the controller in None and Paused): air time, unless Initialized.
  void UpdateFrame(GameState state, float deltaTime);
  /// Per physics step (skipped in None): flips, unless Initialized.
  void UpdateStep(GameState state, float stepSeconds);
  /// The level bonus sequence for level `level` just completed on map `mapId`: the bonus is owed
  /// at once and counted up on screen over about a second.
  vengine::Routine UpdateDistanceScore(int mapId, int level);
  /// Pays what is still owed of the level bonuses under way (a restart or leaving the run).
  void FinishLevelBonus();
  int PendingBonus() const { return _pendingBonus; }
  /// A new run: counts to 0, the old run's tips closed, its routines left with nothing to do.
  void Reset();

  bool InAirTime() const { return _isInAirTime; }
  int AirTimeScorePerRound() const { return _airTimeScorePerRound; }
  float FlipRotation() const { return _flipRotation; }

 private:
  void Pay(int gold);
  void PayBonus(int gold);
  void EndAirTimePhase();
  void UpdateAirTimeTip();
  void ShowFlipTip(std::optional<int>& id, const char* key, int amount, GamePlayTipsPosition position, float tilt);
  void CloseJumpTips();
  static void CloseTip(std::optional<int>& id);

  vengine::Component& _host;
  int _airTimeScoreAddTimes = 0;
  float _airTime = 0.0f;
  bool _isInAirTime = false;
  int _airTimeScorePerRound = 0;
  bool _changeAirTimeFlag = false;
  float _flipRotation = 0.0f;
  int _pendingBonus = 0;
  std::uint64_t _generation = 0;  // one per run; routines of an earlier run stop at their next step
  std::optional<int> _airTimePopupId, _flipPopupId, _backFlipPopupId, _neckFlipPopupId, _distancePopupId;
};

}  // namespace Velmora
