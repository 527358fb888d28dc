/*
 * Turns a vehicle's time in the air, its spin and its completed levels into gold, run totals and
 * on-screen tips. Frames feed the air-time ticks and physics steps feed the rotation, while level
 * bonuses run as a coroutine that pays in slices. Earned gold goes out through Pay at the moment
 * of earning, so the totals are records and must not be paid again. Delayed work remembers the
 * generation it started in and gives up once Reset has raised it.
 */
#include "game/run/GameScore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "game/app/GameEntry.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/MapComponent.h"
#include "game/run/GameTips.h"
#include "game/ui/GamePlayTipsPopup.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora {

GameScore::GameScore(vengine::Component& host) : _host(host) {
  // The currency component is looked up at each payment; without one the gold is dropped, though
  // the score totals still rise.
  AddGold = [](int gold) {
    if (GameEntry::Currency) GameEntry::Currency->Add(CurrencyType::Gold, gold, true, 1, false, 0);
  };
}

// Both readers hold a Ref instead of the raw pointer, so an empty one reads as grounded and not
// turning.
void GameScore::SetVehicle(VehicleEntity* vehicle) {
  vengine::Ref<VehicleEntity> ref(vehicle);
  IsAirborne = [ref] { return ref && ref->IsNotOnGround(); };
  AngularVelocity = [ref] { return ref ? ref->GetAngularVelocity() : 0.0f; };
}

void GameScore::Pay(int gold) {
  if (AddGold && gold > 0) AddGold(gold);
}

// --- Air time ------------------------------------------------------------------------------------

void GameScore::UpdateFrame(GameState state, float deltaTime) {
  if (state == GameState::Initialized) return;
  const bool airborne = IsAirborne && IsAirborne();
  if (state == GameState::Started && airborne) {
    if (!_isInAirTime) {
      _airTimeScorePerRound = 0;
      _airTimeScoreAddTimes = 0;
      _airTime = 0.0f;
      _isInAirTime = true;
      _changeAirTimeFlag = false;
    } else if (_airTimeScorePerRound >= MaxAirTimeScorePerRound) {
      return;
    }
    _airTime += deltaTime;
    int tick = -1;
    if (_airTimeScoreAddTimes == 0) {
      if (_airTime > FirstAirTime) {
        _airTime -= FirstAirTime;
        tick = AirTimeScores[0];
        _airTimeScoreAddTimes = 1;
      }
    } else if (_airTime >= AirTimeInterval) {
      _airTime -= AirTimeInterval;
      tick = AirTimeScores[static_cast<std::size_t>(_airTimeScoreAddTimes)];
      // The index stops at the last entry, so long jumps keep earning 20 per tick; one jump
      // therefore adds at most 8 to AirTimeCount.
      _airTimeScoreAddTimes = std::min(_airTimeScoreAddTimes + 1, static_cast<int>(AirTimeScores.size()) - 1);
    }
    if (tick > 0) {
      _airTimeScorePerRound += tick;
      Pay(tick);
      UpdateAirTimeTip();
    }
  } else if (_isInAirTime) {
    EndAirTimePhase();
  }
}

void GameScore::EndAirTimePhase() {
  _isInAirTime = false;
  AirTimeScore += _airTimeScorePerRound;
  AirTimeCount += _airTimeScoreAddTimes;
  // The jump's tips stay 2 s of real time, also while the game is paused (those of a run that
  // was restarted meanwhile are gone already, and the new run's stay).
  _host.StartRoutine([](GameScore& self, std::uint64_t run) -> vengine::Routine {
    co_await vengine::WaitRealtime(2.0f);
    if (self._generation == run) self.CloseJumpTips();
  }(*this, _generation));
}

// The flag makes the second argument true just once per band: on the first update from 200 up, and
// again on reaching 1000.
void GameScore::UpdateAirTimeTip() {
  if (!_airTimePopupId) {
    GamePlayTipsPopupVo vo;
    vo.Content = GameTips::Text("UI/Game/AirTime", _airTimeScorePerRound);
    vo.TipsPosition = GamePlayTipsPosition::Top;
    vo.FontSize = 90;
    vo.Angle = 5;
    vo.IsAutoClosed = false;
    _airTimePopupId = GameTips::Open(vo);
    return;
  }
  GamePlayTipsPopup* tip = GameTips::Find(*_airTimePopupId);
  if (!tip) return;
  const int total = _airTimeScorePerRound;
  if (total < 200) {
    tip->UpdateText(GameTips::Text("UI/Game/AirTime", total), false, 0.0f);
  } else if (total < 1000) {
    tip->UpdateText(GameTips::Text("UI/Game/BigAirTime", total), !_changeAirTimeFlag, 0.1f);
    _changeAirTimeFlag = true;
  } else {
    tip->UpdateText(GameTips::Text("UI/Game/InsaneAirTime", total), _changeAirTimeFlag, 0.1f);
    _changeAirTimeFlag = false;
  }
}

// --- Flips -----------------------------------------------------------------------------------------

void GameScore::UpdateStep(GameState state, float stepSeconds) {
  if (state == GameState::Initialized) return;
  // Turning accumulates on the ground too, and opposite turns cancel out; landing does not clear
  // it.
  _flipRotation += (AngularVelocity ? AngularVelocity() : 0.0f) * stepSeconds;
  if (state == GameState::GameOver) {
    if (_flipRotation < -360.0f) {
      // fmod keeps the sign and the surplus, so -370 becomes -10 and counts towards the next turn.
      _flipRotation = std::fmod(_flipRotation, -360.0f);
      Pay(NeckFlipAddScore);
      ++NeckFlipTimes;
      ShowFlipTip(_neckFlipPopupId, "UI/Game/NeckFlip", NeckFlipScore(), GamePlayTipsPosition::BottomRight, 5);
    }
    if (_flipRotation > 360.0f) {
      _flipRotation = std::fmod(_flipRotation, 360.0f);
      Pay(NeckFlipAddScore);
      ++NeckFlipTimes;
      ShowFlipTip(_neckFlipPopupId, "UI/Game/NeckFlip", NeckFlipScore(), GamePlayTipsPosition::BottomLeft, -5);
    }
    return;
  }
  if (_flipRotation < -360.0f) {
    _flipRotation = std::fmod(_flipRotation, -360.0f);
    Pay(FlipAddScore);
    ++FlipTimes;
    ShowFlipTip(_flipPopupId, "UI/Game/Flip", FlipScore(), GamePlayTipsPosition::TopRight, 5);
  }
  if (_flipRotation > 360.0f) {
    _flipRotation = std::fmod(_flipRotation, 360.0f);
    Pay(BackFlipAddScore);
    ++BackFlipTimes;
    ShowFlipTip(_backFlipPopupId, "UI/Game/BackFlip", BackFlipScore(), GamePlayTipsPosition::TopLeft, -5);
  }
}

// The amount is the run's total for that stunt, so a second flip shows 600. An id whose tip has
// closed, or a 0 from a failed opening, leads to a new tip.
void GameScore::ShowFlipTip(std::optional<int>& id, const char* key, int amount, GamePlayTipsPosition position,
                            float tilt) {
  const std::string text = GameTips::Text(key, amount);
  if (id) {
    if (GamePlayTipsPopup* tip = GameTips::Find(*id)) {
      tip->SetText(text);
      return;
    }
  }
  GamePlayTipsPopupVo vo;
  vo.Content = text;
  vo.TipsPosition = position;
  vo.FontSize = 90;
  vo.Angle = tilt;
  vo.IsAutoClosed = false;
  id = GameTips::Open(vo);
}

void GameScore::CloseTip(std::optional<int>& id) {
  if (id) {
    if (GamePlayTipsPopup* tip = GameTips::Find(*id)) tip->FadeScaleClose();
  }
  id.reset();
}

void GameScore::CloseJumpTips() {
  CloseTip(_airTimePopupId);
  CloseTip(_flipPopupId);
  CloseTip(_backFlipPopupId);
  CloseTip(_neckFlipPopupId);
}

// --- Level bonus --------------------------------------------------------------------------------

vengine::Routine GameScore::UpdateDistanceScore(int mapId, int level) {
  // The bonus is owed from the moment the level is passed; the count-up only shows it arriving.
  const int bonus = level * LevelBonus - DistanceScore + FirstLevelExtra;
  DistanceScore += bonus;
  _pendingBonus += bonus;
  const std::uint64_t run = _generation;
  // Must be checked after every wait, since Reset may have run in between.
  auto current = [this, run] { return _generation == run; };

  GamePlayTipsPopupVo vo;
  vo.Content = GameTips::Text("UI/Game/LevelCompleteTips", level);
  vo.TipsPosition = GamePlayTipsPosition::Center;
  vo.FontSize = 100;
  vo.Angle = 0;
  vo.IsAutoClosed = false;
  const int tipId = GameTips::Open(vo);
  _distancePopupId = tipId;
  co_await vengine::Wait(1.0f);
  if (!current()) co_return;  // a restart paid it already
  // Follows its own id, because a later level may have replaced _distancePopupId.
  auto tip = [tipId] { return tipId > 0 ? GameTips::Find(tipId) : nullptr; };
  // Without a tip on screen (it was closed, or there is no HUD) the bonus is still counted up in
  // full, only nothing shows it.
  int shown = 0;
  if (auto* t = tip()) t->RotateUpdateText(GameTips::Text("UI/Game/LevelBonusTips", 0), 0.0f, 0.1f);
  co_await vengine::Wait(0.1f);
  if (!current()) co_return;
  int diff = bonus;
  // A bonus of 500 gives steps of 50: nine in the loop, and the last 50 after it.
  const int step = static_cast<int>(std::ceil(static_cast<float>(diff) / (LevelBonusSlices * 50.0f))) * 50;
  while (step > 0 && step < diff) {
    PayBonus(step);
    shown += step;
    diff -= step;
    if (auto* t = tip()) t->SetText(GameTips::Text("UI/Game/LevelBonusTips", shown));
    co_await vengine::Wait(0.1f);
    if (!current()) co_return;
  }
  PayBonus(diff);
  if (auto* t = tip()) t->SetText(GameTips::Text("UI/Game/LevelBonusTips", shown + diff));
  co_await vengine::Wait(1.0f);
  if (!current()) co_return;
  const int next = GameEntry::Map ? GameEntry::Map->GetMapNextLevelDistance(mapId) : 0;
  if (auto* t = tip()) t->RotateUpdateText(GameTips::Text("UI/Game/LevelReachTips", level + 1, next), 0.0f, 0.1f);
  co_await vengine::Wait(1.0f);
  if (!current()) co_return;
  if (auto* t = tip()) t->FadeScaleClose();
}

void GameScore::PayBonus(int gold) {
  // Capped by what is still owed, so slices that come after FinishLevelBonus pay nothing twice.
  const int paid = std::min(gold, _pendingBonus);
  _pendingBonus -= paid;
  Pay(paid);
}

void GameScore::FinishLevelBonus() { PayBonus(_pendingBonus); }

// Leaves _pendingBonus alone: the old count-up stops here, so gold still owed is paid only through
// FinishLevelBonus.
void GameScore::Reset() {
  ++_generation;
  AirTimeScore = 0;
  AirTimeCount = 0;
  FlipTimes = 0;
  BackFlipTimes = 0;
  NeckFlipTimes = 0;
  _flipRotation = 0.0f;
  _isInAirTime = false;
  CloseJumpTips();
  CloseTip(_distancePopupId);
}

}  // namespace Velmora
