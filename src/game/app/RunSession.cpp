#include "game/app/RunSession.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <SDL.h>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/BalanceSetup.h"
#include "game/app/GameApp.h"
#include "game/world/GroundController.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/input/SyntheticInput.h"
#include "engine/framework/UIComponent.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/app/GameEntry.h"
#include "game/app/GameEnums.h"
#include "game/data/CurrencyComponent.h"
#include "game/ui/framework/EventTriggerListener.h"
#include "game/ui/main/MainView.h"
#include "game/ui/main/VehicleItem.h"
#include "game/ui/main/VehiclePartItem.h"
#include "game/ui/popups/VehiclePartUpgradePopup.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/GameComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/run/GameController.h"
#include "game/run/GhostController.h"
#include "game/run/GameScore.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/VehicleEntity.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/game/GameView.h"
#include "game/ads/AdOverlayView.h"
#include "game/ui/settle/SettleMultipleRewardPopup.h"
#include "game/ui/settle/SettlePopup.h"

// The sanitizer runtimes' allocator statistics; absent (null) in ordinary builds.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace Velmora {

namespace {

// The number of kB on the status line that starts with `key` ("VmRSS:       123456 kB").
std::optional<std::int64_t> StatusValueKb(std::string_view status, std::string_view key) {
  std::size_t at = 0;
  while (at < status.size()) {
    std::size_t end = status.find('\n', at);
    if (end == std::string_view::npos) end = status.size();
    std::string_view line = status.substr(at, end - at);
    at = end + 1;
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':') continue;
    line.remove_prefix(key.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (ec != std::errc() || ptr == line.data() || value < 0) return std::nullopt;
    std::string_view unit(ptr, static_cast<std::size_t>(line.data() + line.size() - ptr));
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    if (unit != "kB") return std::nullopt;
    return value;
  }
  return std::nullopt;
}

void KeepMin(PhysicsCounts& min, PhysicsCounts c) {
  min.bodies = min.bodies < 0 ? c.bodies : std::min(min.bodies, c.bodies);
  min.joints = min.joints < 0 ? c.joints : std::min(min.joints, c.joints);
  min.sensors = min.sensors < 0 ? c.sensors : std::min(min.sensors, c.sensors);
  min.solid = min.solid < 0 ? c.solid : std::min(min.solid, c.solid);
  min.triggers = min.triggers < 0 ? c.triggers : std::min(min.triggers, c.triggers);
}

void KeepMax(PhysicsCounts& max, PhysicsCounts c) {
  max.bodies = std::max(max.bodies, c.bodies);
  max.joints = std::max(max.joints, c.joints);
  max.sensors = std::max(max.sensors, c.sensors);
  max.solid = std::max(max.solid, c.solid);
  max.triggers = std::max(max.triggers, c.triggers);
}

void Say(const std::string& message) { std::fprintf(stderr, "velmora: %s\n", message.c_str()); }

nlohmann::json CountsJson(PhysicsCounts c) {
  return {{"bodies", c.bodies}, {"joints", c.joints}, {"sensors", c.sensors}, {"solid", c.solid}, {"triggers", c.triggers}};
}

vengine::PhysicsWorld* GamePhysics() {
  GameApp* app = GameApp::Current();
  return app ? vengine::PhysicsWorld::Find(&app->world()) : nullptr;
}

// A finger on the screen: a press and a release at the middle of the object, through SDL's queue,
// so the tap takes the same way as a player's (hit test, press, click on release).
bool TapScreen(vengine::SceneObject& object) {
  auto* rect = object.GetComponent<vengine::RectTransform>();
  if (!rect || !object.activeInHierarchy()) return false;
  const vengine::Vector2 at = rect->ScreenRect().center();
  return vengine::SyntheticInput::PushClick(at);
}

// The Esc key, pressed and released: closes the popup on top in the menu.
void PressEscape() { vengine::SyntheticInput::PushKeyTap(SDLK_ESCAPE); }

// A popup is open over the menu (the questionnaire offered on the first visit, a tip).
bool PopupOnTop() {
  if (!GameEntry::UI) return false;
  vengine::UIGroup* group = GameEntry::UI->GetUIGroup(UIExtension::PopupGroup);
  return group && group->CurrentUIForm();
}

// The settlement's buttons, pressed the way a player would: the bonus video is watched when
// `watch` is set (a tap on its button; an offer that still stands after a few taps, with no
// video ready, is declined), else declined with the close button; then continue once it is free.
void PressSettlement(bool watch, int& bonusTaps) {
  if (!GameEntry::UI) return;
  if (auto* bonus = dynamic_cast<SettleMultipleRewardPopup*>(UIExtension::GetPopup(*GameEntry::UI, SettleMultipleRewardPopup::FormName))) {
    if (bonus->IsClosing()) return;
    if (watch && bonusTaps < 3 && bonus->WatchButton() && TapScreen(bonus->WatchButton()->sceneObject())) {
      ++bonusTaps;
      return;
    }
    bonus->OnCloseButtonClick(bonus->closeBtn ? &bonus->closeBtn->sceneObject() : nullptr);
    return;
  }
  auto* settle = dynamic_cast<SettlePopup*>(UIExtension::GetPopup(*GameEntry::UI, SettlePopup::FormName));
  if (!settle || settle->IsClosingSettlement()) return;
  vengine::Button* next = settle->ContinueButton();
  if (next && next->IsInteractable()) next->onClick.Invoke();
}

// A full-screen advertisement is up (it closes by itself for the autopilot once it may).
bool AdOnScreen() {
  GameApp* app = GameApp::Current();
  const AdOverlayView* overlay = app ? app->world().FindObjectOfType<AdOverlayView>() : nullptr;
  return overlay && overlay->IsAdShown();
}

int Gold() { return GameEntry::Currency ? GameEntry::Currency->Get(CurrencyType::Gold) : 0; }

}  // namespace

std::optional<ProcessMemory> ProcessMemory::Parse(std::string_view status) {
  const auto rss = StatusValueKb(status, "VmRSS");
  const auto peak = StatusValueKb(status, "VmHWM");
  if (!rss || !peak) return std::nullopt;
  return ProcessMemory{*rss, *peak};
}

std::optional<std::int64_t> ProcessMemory::LiveHeapKb() {
  if (!__sanitizer_get_current_allocated_bytes) return std::nullopt;
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
}

std::optional<ProcessMemory> ProcessMemory::Read() {
#ifdef __linux__
  std::ifstream in("/proc/self/status");
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
#else
  return std::nullopt;
#endif
}

PhysicsCounts PhysicsCounts::Sample() {
  vengine::PhysicsWorld* physics = GamePhysics();
  if (!physics) return {};
  PhysicsCounts c;
  c.bodies = physics->BodyCount();
  c.joints = physics->JointCount();
  c.sensors = physics->SensorBodyCount();
  c.solid = c.bodies - c.sensors;
  c.triggers = physics->StaticTriggerCount();
  return c;
}

RunSession::RunSession(const LaunchOptions& options)
    : _options(options), _autopilot(std::make_unique<Autopilot>(options.seed)) {}

RunSession::~RunSession() = default;

void RunSession::OnProcedureEntered(std::string_view name) {
  _trace.emplace_back(name);
  // Once the game's data is ready: the first menu, or the first run of a new player.
  if (!_options.partLevels.empty() && !_setupDone && (name == "ProcedureMain" || name == "ProcedureChangeScene")) {
    _setupDone = true;
    const BalanceSetupResult r = ApplyBalanceSetup(ParsePartLevelSetup(_options.partLevels), _options.mapId.value_or(0),
                                                   _options.vehicleId.value_or(0));
    if (!r.ok) Say(fmt::format("--part-levels {}: {}", _options.partLevels, r.error));
  }
  if (name != "ProcedureMain") return;
  Print();
  if (_options.runs > 0 && _runsCompleted >= _options.runs) _finished = true;
}

void RunSession::AfterFrame(const std::string& procedure, std::int64_t framesInProcedure, std::int64_t frame) {
  auto* procedures = GameEntry::Procedure;
  if (!procedures) return;
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;

  if (procedure == "ProcedureGame" && run) {
    if (framesInProcedure == 1) {
      _runStartFrame = frame;
      _startCounts = PhysicsCounts{};
      _startSampled = false;
      _swapMin = _swapMax = PhysicsCounts{};
      _swaps = 0;
      _staleSensors = 0;
      _swapProbe->pending = false;
    }
    // The start: the first frame of play, with the vehicle on the first road segment.
    if (!_startSampled && run->State() == GameState::Started) {
      _startCounts = PhysicsCounts::Sample();
      _startSampled = true;
    }
    WatchGround();
    // The removed segment and its items went at the end of this frame.
    if (_swapProbe->pending) {
      _swapProbe->pending = false;
      const PhysicsCounts now = PhysicsCounts::Sample();
      KeepMin(_swapMin, now);
      KeepMax(_swapMax, now);
      ++_swaps;
      // A pick-up a metre or more behind the road's new start was placed for the removed segment.
      if (vengine::PhysicsWorld* physics = GamePhysics()) {
        _staleSensors = std::max(_staleSensors, physics->StaticTriggerCountLeftOf(_swapProbe->removedRightX - 1.0f));
      }
    }
    if (_options.maxRunSeconds > 0.0f && run->State() == GameState::Started && run->GameTime() >= _options.maxRunSeconds) {
      run->EndRun();
    }
    if (_options.autopilot) Drive(*run);
  }
  if (procedure == "ProcedureSettle" && framesInProcedure == 1 && run) Record(*run, frame);

  // A player's launch with --map / --vehicle finds them picked in the menu (when owned).
  if (!_options.autopilot) {
    if (procedure == "ProcedureMain" && framesInProcedure == 30 && !_choseForPlayer) {
      _choseForPlayer = true;
      ChooseAsked();
    }
    return;
  }
  // In the menu: a moment's look, on every fifth visit some shopping (one tap every few frames),
  // then the start button.
  if (procedure == "ProcedureMain" && !_finished) {
    auto* main = dynamic_cast<ProcedureMain*>(procedures->CurrentProcedure());
    auto* view = main ? dynamic_cast<MainView*>(main->MainView()) : nullptr;
    if (framesInProcedure == 30) {
      ++_menuVisits;
      _shopping = view && _menuVisits % 5 == 0;
      _shoppingTaps = 0;
      _startTaps = 0;
      _escapes = 0;
      _goldBeforeShopping = Gold();
    }
    if (framesInProcedure >= 30 && framesInProcedure % 6 == 0 && main) {
      // An advertisement on screen is waited out.
      if (AdOnScreen()) return;
      // A part on a free-upgrade offer asks first: paid with gold, as the shopping is for.
      if (_shopping && GameEntry::UI && GameEntry::UI->IsLoadingUIForm(VehiclePartUpgradePopup::FormName)) return;
      if (auto* offer = _shopping && GameEntry::UI ? dynamic_cast<VehiclePartUpgradePopup*>(UIExtension::GetPopup(
                                                          *GameEntry::UI, VehiclePartUpgradePopup::FormName))
                                                    : nullptr;
          offer && _shoppingTaps < 400) {
        ++_shoppingTaps;
        if (!offer->IsClosing() && offer->UpgradeButton()) TapScreen(offer->UpgradeButton()->sceneObject());
        return;
      }
      // Whatever popped up over the menu is closed first, as a player would wave it away.
      if (PopupOnTop() && _escapes < 20) {
        ++_escapes;
        PressEscape();
        return;
      }
      if (_shopping && view && _shoppingTaps < 400 && SpendGold(*view)) {
        ++_shoppingTaps;
      } else {
        if (_shopping) _spentBeforeRun += std::max(0, _goldBeforeShopping - Gold());
        _shopping = false;
        // The asked map and vehicle last, so that no purchase changes them again.
        // What it buys counts as spent before the run like the shopping does.
        if (_startTaps == 0) {
          const int before = Gold();
          ChooseAsked();
          _spentBeforeRun += std::max(0, before - Gold());
        }
        // A tap can land on an animation in the way; after a few the button is called directly.
        if (view && view->StartButton() && _startTaps < 10 && TapScreen(view->StartButton()->sceneObject())) {
          ++_startTaps;
        } else {
          main->StartGame();
        }
      }
    }
  }
  if (procedure == "ProcedureSettle" && framesInProcedure == 1) _bonusTaps = 0;
  // Every second settlement the bonus video is watched, as a player saving up would.
  if (procedure == "ProcedureSettle" && framesInProcedure >= 120 && framesInProcedure % 30 == 0 && !AdOnScreen()) {
    PressSettlement(_runsCompleted % 2 == 0, _bonusTaps);
  }
}

void RunSession::WatchGround() {
  GroundController* ground = GroundController::Instance();
  if (!ground || _watchedGround.get() == ground) return;
  _watchedGround = ground;
  std::weak_ptr<SwapProbe> probe = _swapProbe;
  ground->AddSegmentObserver([probe](const GroundSegmentEvent& e) {
    if (e.kind != GroundSegmentEvent::Kind::Removed) return;
    if (auto p = probe.lock()) {
      p->pending = true;
      p->removedRightX = e.rightX;
    }
  });
}

void RunSession::ChooseAsked() {
  if (_options.mapId && GameEntry::Map) {
    const int id = *_options.mapId;
    MapInfo* map = GameEntry::Map->GetMapInfo(id);
    // The autopilot buys what it was sent to play; a player only gets what they own.
    if (map && !map->IsUnlock && _options.autopilot) GameEntry::Map->UnlockMap(id);
    if (map && map->IsUnlock) {
      GameEntry::Map->Select(id);
    } else if (!_toldMap) {
      _toldMap = true;
      // Said on stderr like the other command-line answers: the game's log may be switched off.
      Say(!map ? fmt::format("--map {}: there is no such map; playing the selected map", id)
               : _options.autopilot ? fmt::format("--map {}: not owned and its {} gold cannot be paid; playing the selected map",
                                                  id, map->UnlockGold)
                                    : fmt::format("--map {}: not owned yet (buy it in the map list); playing the selected map", id));
    }
  }
  if (_options.vehicleId && GameEntry::Vehicle) {
    const int id = *_options.vehicleId;
    VehicleInfo* vehicle = GameEntry::Vehicle->GetVehicle(id);
    // Only a vehicle sold for gold can be bought here; the others need an ad watched in the garage.
    if (vehicle && !GameEntry::Vehicle->IsUnlock(id) && vehicle->UnlockType == 1 && _options.autopilot) {
      GameEntry::Vehicle->UnlockVehicle(id);
    }
    if (vehicle && GameEntry::Vehicle->IsUnlock(id)) {
      GameEntry::Vehicle->Select(id);
      // The garage shows it too: the carousel turns to it (its centring selects it again).
      auto* main = GameEntry::Procedure ? dynamic_cast<ProcedureMain*>(GameEntry::Procedure->CurrentProcedure()) : nullptr;
      if (auto* view = main ? dynamic_cast<MainView*>(main->MainView()) : nullptr; view && view->Carousel()) {
        for (std::size_t i = 0; i < view->Items().size(); ++i) {
          const VehicleInfo* shown = view->Items()[i]->GetVehicleInfo();
          if (shown && shown->Id == id) view->Carousel()->GoToPanel(static_cast<int>(i), true);
        }
      }
    } else if (!_toldVehicle) {
      _toldVehicle = true;
      Say(!vehicle ? fmt::format("--vehicle {}: there is no such vehicle; driving the selected vehicle", id)
                   : fmt::format("--vehicle {}: not owned{}; driving the selected vehicle", id,
                                 _options.autopilot ? " and it cannot be bought with gold now" : " yet (buy it in the garage)"));
    }
  }
}

bool RunSession::SpendGold(MainView& view) {
  const int gold = Gold();
  // The cheapest affordable upgrade of the vehicle on show, tapped on its slot.
  VehiclePartItem* cheapest = nullptr;
  for (VehiclePartItem* slot : view.PartItems()) {
    if (!slot || !slot->sceneObject().activeInHierarchy() || !slot->SlotButton()) continue;
    const VehiclePartInfo& part = slot->PartInfo();
    if (part.Level >= part.MaxLevel || part.UsedLevel < part.Level || part.UpgradeGold > gold) continue;
    if (!cheapest || part.UpgradeGold < cheapest->PartInfo().UpgradeGold) cheapest = slot;
  }
  if (cheapest) {
    if (TapScreen(cheapest->SlotButton()->sceneObject())) return true;
    cheapest->Upgrade();
    return true;
  }
  // Otherwise the cheapest map or vehicle still for sale, and the shopping is over.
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
  return false;
}

void RunSession::Drive(GameController& run) {
  VehicleEntity* vehicle = run.Vehicle();
  if (!vehicle) return;
  const AutopilotPedals pedals =
      _options.gasOnly ? AutopilotPedals{.gas = true} : _autopilot->Drive(*vehicle, vengine::Time::deltaTime());
  // With the in-game view open its pedals are pressed, and the view hands them on each frame.
  if (GameEntry::UI) {
    vengine::UIForm* form = UIExtension::GetUIForm(*GameEntry::UI, GameView::FormName);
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
  // What the road paid, as the vehicle credited it (the rest of "gold" is stunts and bonuses).
  const VehicleEntity* vehicle = run.Vehicle();
  line["pickedGold"] = vehicle ? vehicle->PickedUp().gold : 0;
  line["fuelCans"] = vehicle ? vehicle->PickedUp().fuelCans : 0;
  line["gems"] = vehicle ? vehicle->PickedUp().gems : 0;
  line["reason"] = run.EndReason();
  line["airTimeCount"] = score ? score->AirTimeCount : 0;
  line["airTimeGold"] = score ? score->AirTimeScore : 0;
  line["flips"] = score ? score->FlipTimes : 0;
  line["backFlips"] = score ? score->BackFlipTimes : 0;
  line["neckFlips"] = score ? score->NeckFlipTimes : 0;
  line["duration"] = std::round(run.GameTime() * 100.0f) / 100.0f;
  line["frames"] = frame - _runStartFrame;
  line["playCount"] = GameEntry::Game ? GameEntry::Game->PlayCount() : 0;
  // What the garage looked like for this run: the gold spent in the menu before it, and the
  // vehicle's bought part levels.
  line["spentBefore"] = _spentBeforeRun;
  line["partLevels"] = info ? info->SumOfLevels() : 0;
  line["balance"] = Gold();
  _spentBeforeRun = 0;
  line["bestDistance"] = map ? std::round(map->MaxDistance * 10.0f) / 10.0f : 0.0f;
  // Metres ahead of (+) or behind (−) the ghost this run raced when it ended; null without one.
  const GhostController* ghost = GhostController::Instance();
  const std::optional<float> gap = ghost ? ghost->Gap() : std::nullopt;
  line["ghostGap"] = gap ? nlohmann::json(std::round(*gap * 10.0f) / 10.0f) : nlohmann::json();
  if (const auto memory = ProcessMemory::Read()) {
    line["rssKb"] = memory->rssKb;
    line["peakRssKb"] = memory->peakKb;
  }
  if (const auto heap = ProcessMemory::LiveHeapKb()) line["heapKb"] = *heap;
  nlohmann::json physics = nlohmann::json::object();
  physics["start"] = CountsJson(_startCounts);
  physics["swaps"] = _swaps;
  if (_swaps > 0) {
    physics["swapMin"] = CountsJson(_swapMin);
    physics["swapMax"] = CountsJson(_swapMax);
    physics["staleSensors"] = _staleSensors;
  }
  physics["end"] = CountsJson(PhysicsCounts::Sample());
  line["physics"] = std::move(physics);
}

void RunSession::Print() {
  if (_pending.is_null() || _pending.empty()) return;
  if (_options.summary) {
    // Back in the menu: the run's scene is gone.
    _pending["physics"]["menu"] = CountsJson(PhysicsCounts::Sample());
    _pending["procedures"] = _trace;
    std::printf("%s\n", _pending.dump().c_str());
    std::fflush(stdout);
  }
  _pending = nlohmann::json();
  _trace.clear();
}

}  // namespace Velmora
