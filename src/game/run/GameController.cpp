/*
 * Runs a drive from scene start to result as a state machine. Start reads the selected map and
 * vehicle and configures the road; Init, which relies on both, clears the counters and launches
 * the StartUp coroutine, which waits for the ground and then requests the vehicle. The vehicle
 * arrives through the entity-shown event, which moves the state from None to Initialized; ground
 * contact makes it Started, and an empty tank, a fallen driver or the time limit makes it
 * GameOver. A restart stores the distance, drops the vehicle and goes through Init again.
 */
#include "game/run/GameController.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/render/Camera.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisExtension.h"
#include "game/app/Constant.h"
#include "game/app/EntityExtension.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/audio/SoundExtension.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleData.h"
#include "game/data/VehicleInfo.h"
#include "game/run/GameScore.h"
#include "game/run/GameTips.h"
#include "game/vehicle/VehicleEntity.h"
#include "game/world/BackgroundController.h"
#include "game/world/CameraController.h"
#include "game/world/DistanceFollower.h"
#include "game/world/FollowCamera.h"
#include "game/world/FuelController.h"
#include "game/world/GoldController.h"
#include "game/world/GroundController.h"
#include "game/world/MilestoneController.h"
#include "game/ui/framework/UIExtension.h"
#include "engine/framework/UIComponent.h"

namespace Velmora {

namespace {

/// A tip that closes by itself; its serial id (0 when none could open).
int OpenPassingTip(std::string content, GamePlayTipsPosition position, int fontSize, float angle, bool singleInstance = false) {
  GamePlayTipsPopupVo vo;
  vo.Content = std::move(content);
  vo.TipsPosition = position;
  vo.FontSize = fontSize;
  vo.Angle = angle;
  vo.IsAutoClosed = true;
  return GameTips::Open(vo, singleInstance);
}

}  // namespace

GameController::GameController() = default;
GameController::~GameController() = default;

// Needed before Start, because FrameStart gives up without a camera controller. The other uses
// check for null as well, so a missing controller skips its part of the run.
void GameController::Link(CameraController* camera, GroundController* ground, BackgroundController* background,
                          DistanceFollower* distanceFollower) {
  _cameraController = camera;
  _groundController = ground;
  _backgroundController = background;
  _distanceFollower = distanceFollower;
}

// The thrown-in start needs both the vehicle's flag and map 1; while either info is null the start
// is the normal one.
bool GameController::IsThrowIn() const { return _vehicleInfo && _mapInfo && _vehicleInfo->IsThrowIn && _mapInfo->Id == 1; }

// The three decimals are fixed, so 12.5 seconds reads "12.500".
std::string GameController::DurationText(float seconds) { return fmt::format("{:.3f}", seconds); }

// --- Scene start -----------------------------------------------------------------------------------

void GameController::Start() {
  _sceneStarted = true;
  _mapInfo = GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr;
  _vehicleInfo = GameEntry::Vehicle ? GameEntry::Vehicle->GetSelectedVehicle() : nullptr;
  if (_mapInfo) {
    _startPoint = _mapInfo->VehicleInitPos;
    FrameStart();
  }
  if (IsThrowIn()) {
    if (vengine::Camera* camera = vengine::Camera::Main()) {
      const vengine::Vector2 vp = camera->viewportSize();
      const float unit = vp.y / 1080.0f;  // the offsets are in reference-layout pixels
      // At a viewport height of 2160 the unit is 2 and the point (-270, 150), so the start keeps
      // its place relative to the picture's height. The conversion depends on the camera, which is
      // why FrameStart runs first.
      const vengine::Vector2 p = camera->ScreenToWorld({-135.0f * unit, 75.0f * unit});
      _startPoint = {p.x, p.y, 0.0f};
    }
    // The horizontal part is the signed gap to the end point. The vertical part grows with the
    // root of the height gap: a gap of 5 gives sqrt(98.1), about 9.9. fabs keeps the root defined
    // whichever point is higher.
    _popForce = {_endPoint.x - _startPoint.x, std::sqrt(std::fabs(_endPoint.y - _startPoint.y) * 19.62f)};
  }
  // The road's items follow the map and this run's start.
  if (_mapInfo) {
    // This comes after the throw-in branch, which may have replaced the start point handed to all
    // three controllers.
    if (auto* fuel = FuelController::Instance()) fuel->Configure(_startPoint.x, _distanceMultiplier);
    if (auto* gold = GoldController::Instance()) {
      gold->Configure(_startPoint.x, _distanceMultiplier,
                      {_mapInfo->GoldCoefA, _mapInfo->GoldCoefB, _mapInfo->GoldCoefC, _mapInfo->GoldCoefD});
    }
    if (auto* signs = MilestoneController::Instance()) signs->Configure(_startPoint.x, _distanceMultiplier, _mapInfo->LevelDistance);
  }
}

void GameController::OnEnable() {
  if (!GameEntry::Event) return;
  _shownSubscription = GameEntry::Event->Subscribe<vengine::ShowEntitySuccessEventArgs>(
      [this](const vengine::EventSender&, const vengine::ShowEntitySuccessEventArgs& e) {
        // Other entities raise this event too, so the id, the payload and the entity's class are
        // each checked before the run takes the vehicle.
        if (!e.Entity || e.Entity->Id() != VehicleData::VehicleEntityId) return;
        // The pointer form of any_cast gives null for another payload type instead of throwing. It
        // matches only a payload stored as exactly shared_ptr<EntityData>; the next line checks
        // the object behind it.
        const auto* data = std::any_cast<std::shared_ptr<EntityData>>(&e.UserData);
        if (!data || !std::dynamic_pointer_cast<VehicleData>(*data)) return;
        OnVehicleShown(dynamic_cast<VehicleEntity*>(e.Entity));
      });
  _currencySubscription = GameEntry::Event->Subscribe<Event::CurrencyChangedEventArgs>(
      [this](const vengine::EventSender&, const Event::CurrencyChangedEventArgs& e) {
        // Offsets are added with their sign, so a negative one lowers the run's count.
        if (e.CurrencyType == CurrencyType::Gold) _goldCollected += e.Offset;
      });
}

void GameController::OnDisable() {
  if (_score) _score->FinishLevelBonus();
  _shownSubscription.Reset();
  _currencySubscription.Reset();
  if (_score) _score->Reset();
}

void GameController::FrameStart() {
  if (!_cameraController || !_mapInfo) return;
  _cameraController->SetPosition(_mapInfo->CameraInitPos);
  _cameraController->SetOrthographicSize(_mapInfo->CameraInitOrthographicSize);
}

// --- A run -----------------------------------------------------------------------------------------

void GameController::Init() {
  // None keeps the three per-frame methods idle until OnVehicleShown sets Initialized.
  _gameState = GameState::None;
  _hasNewRecord = false;
  // A negative time means no tilt tip is due; Update tests for zero or more.
  _tiltTipAt = -1.0f;
  _timeUp = false;
  _endReason.clear();
  _drivenDistance = 0.0f;
  _gameTime = 0.0f;
  _goldCollected = 0;
  if (_score) {
    _score->Reset();
  } else {
    _score = std::make_unique<GameScore>(*this);
  }
  // The handle is kept so that RestartGame can stop a start-up still waiting for the ground;
  // otherwise the old and the new one would both go on to request a vehicle.
  _startUp = StartRoutine(StartUp());
}

vengine::Routine GameController::StartUp() {
  if (_backgroundController && _mapInfo) _backgroundController->Init(_mapInfo->Id);
  if (_groundController) {
    _groundController->Init();
    GroundController* ground = _groundController;
    // The vehicle is requested only once the ground reports itself initialised; without a ground
    // controller there is no wait.
    co_await vengine::WaitUntil([ground] { return ground->Initialized(); });
  }
  if (GameEntry::Vehicle && _vehicleInfo && GameEntry::Entity) {
    std::shared_ptr<VehicleData> data = GameEntry::Vehicle->PrepareVehicle(*_vehicleInfo);
    if (data) {
      data->SetPosition(_startPoint);
      // This is only a request: OnVehicleShown takes over when the success event arrives, so the
      // steps below must not count on _vehicle being set.
      EntityExtension::ShowVehicle<VehicleEntity>(*GameEntry::Entity, data);
    }
  }
  if (GameEntry::Game) GameEntry::Game->GameStart();
  SendLevelEvent("LevelStart", false, true);
}

// In a normal start the camera follows the vehicle at once. In a throw-in it is only sized for the
// launch speed and shifted, and StartRun attaches it on ground contact. A null vehicle, from an
// entity of another class, leaves the state at None.
void GameController::OnVehicleShown(VehicleEntity* vehicle) {
  if (!vehicle) return;
  _vehicle = vehicle;
  if (_distanceFollower) _distanceFollower->SetFollower(&vehicle->sceneObject());
  if (_groundController) _groundController->SetFollower(&vehicle->sceneObject());
  if (IsThrowIn()) {
    if (_cameraController) {
      _cameraController->SetOrthographicSize(_popForce.Length(), vehicle->Height, vehicle->MaxSpeed());
      if (FollowCamera* rig = _cameraController->Rig()) {
        vengine::Vector3 p = rig->transform().position();
        const float width = rig->Lens() ? rig->Lens()->viewportSize().x : 1920.0f;
        // For a viewport 1920 wide the shift is 1920 / 100 * 0.15 = 2.88 world units.
        p.x += width / 100.0f * 0.15f;
        rig->transform().SetPosition(p);
      }
    }
    vehicle->ThrowIn(_popForce, -_popTorque);
  } else if (_cameraController) {
    _cameraController->SetFollower(&vehicle->sceneObject());
    _cameraController->SetYDamping();
  }
  _gameState = GameState::Initialized;
  if (_score) _score->SetVehicle(vehicle);
}

void GameController::Update() {
  if (_gameState == GameState::None || _gameState == GameState::Paused) return;
  const float dt = vengine::Time::deltaTime();
  // This sits before the GameOver return, so the score still gets its frames after the run has
  // ended, while the game clock stands.
  if (_score) _score->UpdateFrame(_gameState, dt);
  if (_gameState == GameState::GameOver) return;
  // The clock starts when the vehicle is shown, not at ground contact, so the flight of a throw-in
  // is part of the reported duration.
  _gameTime += dt;
  VehicleEntity* vehicle = _vehicle.get();
  if (!vehicle) return;
  if (_gameState == GameState::Initialized && vehicle->IsOnGround()) StartRun();
  if (_gameState == GameState::Started) {
    const float d = DistanceAt(vehicle->transform().position().x);
    // Only a new furthest point counts: after reaching 120 and rolling back to 110, nothing is
    // reported until the vehicle passes 120 again.
    if (d > _drivenDistance) {
      _drivenDistance = d;
      UpdateDistance(d);
    }
    // The tip comes at its set time or when the vehicle leaves the ground, whichever is first.
    if (_tiltTipAt >= 0.0f && (_gameTime >= _tiltTipAt || vehicle->IsNotOnGround())) ShowTiltTip();
  }
  CheckGameOver();
}

void GameController::StartRun() {
  _gameState = GameState::Started;
  if (IsThrowIn() && _cameraController && _vehicle) {
    _cameraController->SetFollower(&_vehicle->sceneObject());
    _cameraController->SetYDamping();
  }
  if (_mapInfo) {
    OpenPassingTip(GameTips::Text("UI/Game/LevelReachTips", _mapInfo->Level(), _mapInfo->NextLevelDistance),
                   GamePlayTipsPosition::Center, 100, 0, true);
  }
  // A new player learns the tilt in their first run, before the first jump that needs it.
  if (GameEntry::Setting && GameEntry::Setting->GetInt(TiltTipShownKey, 0) == 0) _tiltTipAt = _gameTime + TiltTipDelay;
}

void GameController::ShowTiltTip() {
  _tiltTipAt = -1.0f;
  // An id of 0 means no tip opened; the setting then stays unset, and the next run schedules the
  // tip again.
  if (OpenPassingTip(GameTips::Text("UI/Game/TiltTips"), GamePlayTipsPosition::Bottom, 60, 0) != 0 && GameEntry::Setting) {
    GameEntry::Setting->SetInt(TiltTipShownKey, 1);
  }
}

void GameController::UpdateDistance(float d) {
  if (!GameEntry::Map || !_mapInfo) return;
  // The record is announced once per run, and every further gain is then passed on directly. A
  // stored maximum of 0 leaves nothing to beat, so such a drive announces no record and its
  // distance is stored when the run ends.
  if (_hasNewRecord) {
    GameEntry::Map->UpdateSelectedMapMaxDistance(d);
  } else if (_mapInfo->MaxDistance > 0.0f && d > _mapInfo->MaxDistance) {
    OpenPassingTip(GameTips::Text("UI/Game/NewRecordTips"), GamePlayTipsPosition::Bottom, 50, 10);
    if (GameEntry::Event) GameEntry::Event->Fire(this, VLM::DrivenDistanceNewRecordEventArgs::Create());
    _hasNewRecord = true;
    GameEntry::Map->UpdateSelectedMapMaxDistance(d);
  }
  if (d > static_cast<float>(_mapInfo->NextLevelDistance)) {
    // Read before the update below, which may change the map's level: the score is meant to get
    // the level of the stretch just passed.
    const int level = _mapInfo->Level();
    GameEntry::Map->UpdateSelectedMapNextLevelDistance(d);
    if (_score) StartRoutine(_score->UpdateDistanceScore(_mapInfo->Id, level));
    if (GameEntry::Event) GameEntry::Event->Fire(this, VLM::LevelDistanceChangedEventArgs::Create());
  }
}

// Raises a flag and leaves the ending to CheckGameOver, so a driver already down still takes
// precedence as the reason. If no vehicle is there yet, the flag stays set and the run ends at the
// first check after one appears, unless Init clears it.
void GameController::EndRun() {
  if (_gameState == GameState::GameOver) return;
  _timeUp = true;
  CheckGameOver();
}

std::string GameController::EndReason() const { return _gameState == GameState::GameOver ? _endReason : ""; }

void GameController::CheckGameOver() {
  VehicleEntity* vehicle = _vehicle.get();
  if (!vehicle) return;
  const bool driverDown = vehicle->IsDriverDown();
  if (vehicle->FuelAmount() > 0.0f && !driverDown && !_timeUp) return;
  if (driverDown && _cameraController) _cameraController->ScaleOrthographicSize(2.5f);
  // The cause as it was when the run ended (the driver may still fall after the tank ran dry).
  _endReason = driverDown ? "driver_down" : (_timeUp ? "time_limit" : "out_of_fuel");
  // While this state stands, Update and LateUpdate no longer call this method, so LevelEnd is not
  // sent again each frame.
  _gameState = GameState::GameOver;
  StoreBestDistance();
  SendLevelEvent("LevelEnd", true, false);
}

void GameController::StoreBestDistance() {
  if (GameEntry::Map) GameEntry::Map->SetSelectedMapMaxDistance(_drivenDistance);
}

void GameController::LateUpdate() {
  // The tank drains in the vehicle's own frame work, which may come after ours: the run ends in
  // the frame the fuel reaches zero all the same.
  if (_gameState == GameState::Initialized || _gameState == GameState::Started || _gameState == GameState::Interrupted) {
    CheckGameOver();
  }
  if (_gameState != GameState::Started && _gameState != GameState::Restarted && _gameState != GameState::Interrupted) return;
  VehicleEntity* vehicle = _vehicle.get();
  if (!vehicle || !_cameraController) return;
  const vengine::Vector2 velocity = vehicle->GetVelocity();
  const float s = velocity.Length();
  if (_gameState == GameState::Started) {
    const vengine::Vector2 f = vehicle->transform().right().Normalized();
    const vengine::Vector2 v = velocity.Normalized();
    // A top speed of zero or less is replaced by 1 to keep the division below defined.
    const float maxSpeed = vehicle->MaxSpeed() > 0.0f ? vehicle->MaxSpeed() : 1.0f;
    // The flag compares the vehicle's facing with its direction of travel, so it is false when
    // rolling backwards. The second value is the share of top speed: 10 out of 20 gives 0.5.
    _cameraController->SetScreenOffset(vengine::Vector2::Dot(f, v) > 0.0f, s / maxSpeed);
  }
  _cameraController->SetOrthographicSize(s, vehicle->Height, vehicle->MaxSpeed());
}

void GameController::FixedUpdate() {
  // Only None is held back: steps of a paused or finished run still reach the score, with the
  // state passed along.
  if (_gameState == GameState::None || !_score) return;
  _score->UpdateStep(_gameState, vengine::Time::fixedDeltaTime());
}

// --- Pedals, restart, leaving, picture -------------------------------------------------------------

void GameController::VehicleGas() {
  // Pedals act in Started alone, so gas pressed during the throw-in or after the end does nothing.
  if (_gameState == GameState::Started && _vehicle) _vehicle->Gas();
}
void GameController::VehicleReleaseGas() {
  if (_gameState == GameState::Started && _vehicle) _vehicle->ReleaseGas();
}
void GameController::VehicleBrake() {
  if (_gameState == GameState::Started && _vehicle) _vehicle->Brake();
}
void GameController::VehicleReleaseBrake() {
  if (_gameState == GameState::Started && _vehicle) _vehicle->ReleaseBrake();
}

bool GameController::PausedGame() {
  if (!CanPause()) return false;
  // Remembered so that ResumeGame returns to the state the run was in instead of assuming Started.
  _stateBeforePause = _gameState;
  _gameState = GameState::Paused;
  return true;
}

void GameController::ResumeGame() {
  // A run that EndRun finished during the pause is no longer Paused, so resuming does not revive
  // it.
  if (_gameState == GameState::Paused) _gameState = _stateBeforePause;
}

void GameController::RestartGame() {
  // What the old run earned stays earned: a level bonus still counting up is paid now, and none
  // of its tips is left over the new run.
  if (_score) _score->FinishLevelBonus();
  if (GameEntry::UI) UIExtension::ClosePopups(*GameEntry::UI, Constant::UIForm::GamePlayTipsPopup);
  if (_cameraController) _cameraController->ResetState();
  // The new run starts in the view the first one did (a thrown-in start was aimed from it).
  FrameStart();
  if (_distanceFollower) _distanceFollower->ResetState();
  if (_groundController) _groundController->ResetState();
  // The entity has to be hidden before the reference is dropped, as the call needs the pointer.
  if (GameEntry::Entity && _vehicle) EntityExtension::HideEntity(*GameEntry::Entity, _vehicle.get());
  _vehicle.reset();
  // Storing the distance and sending LevelRestart must come before Init, which zeroes the distance
  // and time they use.
  StoreBestDistance();
  // Restarted is short-lived: Init sets None at the end of this method.
  _gameState = GameState::Restarted;
  if (GameEntry::Event) GameEntry::Event->Fire(this, VLM::GameRestartedEventArgs::Create());
  SendLevelEvent("LevelRestart", false, false);
  StopRoutine(_startUp);
  Init();
}

void GameController::InterruptedGame() {
  if (_score) _score->FinishLevelBonus();
  _gameState = GameState::Interrupted;
  StoreBestDistance();
  SendLevelEvent("LevelExit", false, false);
}

void GameController::TakePicture() {
  if (GameEntry::Sound) SoundExtension::PlaySound(*GameEntry::Sound, Constant::Sound::Camera);
  if (_cameraController) _cameraController->TakePicture();
}

// LevelStart carries the part levels; the other events carry duration, distance and skill count,
// and LevelEnd alone adds the reason. Missing map or vehicle info is reported as id 0.
void GameController::SendLevelEvent(const char* eventId, bool withReason, bool withPrompts) {
  if (!GameEntry::Analysis) return;
  AnalysisParams* params = AnalysisParams::Create();
  auto& p = *params;
  p["MapId"] = std::to_string(_mapInfo ? _mapInfo->Id : 0);
  p["CarId"] = std::to_string(_vehicleInfo ? _vehicleInfo->Id : 0);
  if (withPrompts) {
    for (int i = 0; i < 4; ++i) {
      // Four prompts are sent whatever the vehicle has: with two parts, Prompt1 and Prompt2 hold
      // their levels and Prompt3 and Prompt4 hold "0".
      const bool has = _vehicleInfo && i < static_cast<int>(_vehicleInfo->VehiclePartList.size());
      p[fmt::format("Prompt{}", i + 1)] =
          std::to_string(has ? _vehicleInfo->VehiclePartList[static_cast<std::size_t>(i)].Level : 0);
    }
  } else {
    p["Duration"] = DurationText(_gameTime);
    p["Distance"] = std::to_string(DistanceStretch(_drivenDistance));
    p["SkillCount"] = std::to_string(_score ? _score->SkillCount() : 0);
    // "0" the driver went down, "1" out of fuel; "2" is a launch's time limit (--max-run-seconds).
    if (withReason) p["Reason"] = _endReason == "driver_down" ? "0" : (_endReason == "time_limit" ? "2" : "1");
  }
  AnalysisExtension::OnCustomEvent(*GameEntry::Analysis, eventId, params);
}

}  // namespace Velmora
