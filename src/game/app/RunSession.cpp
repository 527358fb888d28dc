#include "game/app/RunSession.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/app/GameEntry.h"
#include "game/app/GameEnums.h"
#include "game/data/CurrencyComponent.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/main/MainView.h"
#include "game/ui/main/VehiclePartItem.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/GameComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/run/GameController.h"
#include "game/run/GameScore.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/VehicleEntity.h"
#include "engine/ui/Button.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/game/GameView.h"
#include "game/ui/settle/SettleMultipleRewardPopup.h"
#include "game/ui/settle/SettlePopup.h"

namespace Velmora {

namespace {

// The settlement's buttons, pressed the way a player would.
void PressSettlement() {
  if (!GameEntry::UI) return;
  // Decline the bonus offer with its close button, then tap continue once it is free.
  if (BasePopup* bonus = UIExtension::GetPopup(*GameEntry::UI, SettleMultipleRewardPopup::FormName)) {
    if (!bonus->IsClosing()) bonus->OnCloseButtonClick(bonus->closeBtn ? &bonus->closeBtn->sceneObject() : nullptr);
    return;
  }
  auto* settle = dynamic_cast<SettlePopup*>(UIExtension::GetPopup(*GameEntry::UI, SettlePopup::FormName));
  if (!settle || settle->IsClosingSettlement()) return;
  velmora::Button* next = settle->ContinueButton();
  if (next && next->IsInteractable()) next->onClick.Invoke();
}

}  // namespace

RunSession::RunSession(const LaunchOptions& options)
    : _options(options), _autopilot(std::make_unique<Autopilot>(options.seed)) {}

RunSession::~RunSession() = default;

void RunSession::OnProcedureEntered(std::string_view name) {
  _trace.emplace_back(name);
  if (name != "ProcedureMain") return;
  Print();
  if (_options.runs > 0 && _runsCompleted >= _options.runs) _finished = true;
}

void RunSession::AfterFrame(const std::string& procedure, std::int64_t framesInProcedure, std::int64_t frame) {
  auto* procedures = GameEntry::Procedure;
  if (!procedures) return;
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;

  if (procedure == "ProcedureGame" && run) {
    if (framesInProcedure == 1) _runStartFrame = frame;
    if (_options.maxRunSeconds > 0.0f && run->State() == GameState::Started && run->GameTime() >= _options.maxRunSeconds) {
      run->EndRun();
    }
    if (_options.autopilot) Drive(*run);
  }
  if (procedure == "ProcedureSettle" && framesInProcedure == 1 && run) Record(*run, frame);

  if (!_options.autopilot) return;
  // The menu's start button and the settlement's close, pressed the way a player would after a
  // moment's look.
  if (procedure == "ProcedureMain" && framesInProcedure == 30 && !_finished) {
    if (auto* main = dynamic_cast<ProcedureMain*>(procedures->CurrentProcedure())) {
      auto* view = dynamic_cast<MainView*>(main->MainView());
      ++_menuVisits;
      if (view && _menuVisits % 5 == 0) SpendGold(*view);
      if (view && view->StartButton()) {
        // The start button's own click handler, as a tap on it would run it.
        velmora::SceneObject* button = &view->StartButton()->sceneObject();
        if (auto* listener = EventTriggerListener::Get(button); listener && listener->onClick) listener->onClick(button);
      } else {
        main->StartGame();
      }
    }
  }
  if (procedure == "ProcedureSettle" && framesInProcedure >= 120 && framesInProcedure % 30 == 0) PressSettlement();
}

void RunSession::SpendGold(MainView& view) {
  const int gold = GameEntry::Currency ? GameEntry::Currency->Get(CurrencyType::Gold) : 0;
  // The cheapest affordable upgrade of the vehicle on show, pressed on its slot.
  VehiclePartItem* cheapest = nullptr;
  for (VehiclePartItem* slot : view.PartItems()) {
    if (!slot || !slot->sceneObject().activeSelf()) continue;
    const VehiclePartInfo& part = slot->PartInfo();
    if (part.Level >= part.MaxLevel || part.UsedLevel < part.Level || part.UpgradeGold > gold) continue;
    if (!cheapest || part.UpgradeGold < cheapest->PartInfo().UpgradeGold) cheapest = slot;
  }
  if (cheapest) {
    cheapest->Upgrade();
    return;
  }
  // Otherwise the cheapest map or vehicle still for sale.
  MapInfo* map = nullptr;
  if (GameEntry::Map) {
    for (MapInfo* m : GameEntry::Map->GetAllMaps()) {
      if (!m->IsUnlock && m->UnlockGold <= gold && (!map || m->UnlockGold < map->UnlockGold)) map = m;
    }
  }
  VehicleInfo* vehicle = nullptr;
  if (GameEntry::Vehicle) {
    for (VehicleInfo* v : GameEntry::Vehicle->GetAllVehicles()) {
      if (!v->IsUnlock && v->UnlockType == 1 && v->UnlockGold <= gold && (!vehicle || v->UnlockGold < vehicle->UnlockGold)) {
        vehicle = v;
      }
    }
  }
  if (map && (!vehicle || map->UnlockGold <= vehicle->UnlockGold)) {
    GameEntry::Map->UnlockMap(map->Id);
  } else if (vehicle) {
    GameEntry::Vehicle->UnlockVehicle(vehicle->Id);
  }
}

void RunSession::Drive(GameController& run) {
  VehicleEntity* vehicle = run.Vehicle();
  if (!vehicle) return;
  const AutopilotPedals pedals = _autopilot->Drive(*vehicle, velmora::Time::deltaTime());
  // With the in-game view open its pedals are pressed, and the view hands them on each frame.
  if (GameEntry::UI) {
    velmora::UIForm* form = UIExtension::GetUIForm(*GameEntry::UI, GameView::FormName);
    if (auto* view = form ? dynamic_cast<GameView*>(form->Logic()) : nullptr) {
      view->Gas(pedals.gas);
      view->Brake(pedals.brake);
      return;
    }
  }
  // The same calls the in-game pedals make every frame.
  if (pedals.gas) {
    run.VehicleGas();
  } else {
    run.VehicleReleaseGas();
  }
  if (pedals.brake) {
    run.VehicleBrake();
  } else {
    run.VehicleReleaseBrake();
  }
}

void RunSession::Record(GameController& run, std::int64_t frame) {
  ++_runsCompleted;
  const GameScore* score = run.Score();
  const MapInfo* map = GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr;
  const VehicleInfo* info = GameEntry::Vehicle ? GameEntry::Vehicle->GetSelectedVehicle() : nullptr;
  nlohmann::json& line = _pending;
  line = nlohmann::json::object();
  line["run"] = _runsCompleted;
  line["map"] = map ? map->Id : 0;
  line["vehicle"] = info ? info->Id : 0;
  line["distance"] = std::round(run.DrivenDistance() * 10.0f) / 10.0f;
  line["gold"] = run.GoldCollected();
  line["reason"] = run.EndReason();
  line["airTimeCount"] = score ? score->AirTimeCount : 0;
  line["airTimeGold"] = score ? score->AirTimeScore : 0;
  line["flips"] = score ? score->FlipTimes : 0;
  line["backFlips"] = score ? score->BackFlipTimes : 0;
  line["neckFlips"] = score ? score->NeckFlipTimes : 0;
  line["duration"] = std::round(run.GameTime() * 100.0f) / 100.0f;
  line["frames"] = frame - _runStartFrame;
  line["playCount"] = GameEntry::Game ? GameEntry::Game->PlayCount() : 0;
  line["bestDistance"] = map ? std::round(map->MaxDistance * 10.0f) / 10.0f : 0.0f;
}

void RunSession::Print() {
  if (_pending.is_null() || _pending.empty()) return;
  if (_options.summary) {
    _pending["procedures"] = _trace;
    std::printf("%s\n", _pending.dump().c_str());
    std::fflush(stdout);
  }
  _pending = nlohmann::json();
  _trace.clear();
}

}  // namespace Velmora
