#pragma once
// The controller of one run in the game scene: lays the first road, shows the chosen vehicle
// (dropped at the map's start, or thrown in from the top-left corner on the first map), starts
// the run when it lands, measures the driven distance in displayed metres, reports records and
// level distances, decides when the run is over, and handles pause, restart in place and leaving.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/framework/EventBus.h"
#include "game/app/GameEnums.h"

namespace Velmora {

class CameraController;
class GroundController;
class BackgroundController;
class DistanceFollower;
class GameScore;
class VehicleEntity;
struct MapInfo;
struct VehicleInfo;

class GameController : public vengine::Component {
 public:
  static constexpr float DefaultDistanceMultiplier = 1.31f;

  GameController();
  ~GameController() override;

  /// The scene's other run pieces, linked by the scene composition.
  void Link(CameraController* camera, GroundController* ground, BackgroundController* background,
            DistanceFollower* distanceFollower);
  /// Landing aim of the thrown-in start.
  vengine::Vector2 _endPoint{6.0f, 2.0f};
  float _popTorque = 800.0f;

  // --- Read by everything in the scene ------------------------------------------------------------
  GameState State() const { return _gameState; }
  void SetState(GameState state) { _gameState = state; }
  vengine::Vector3 StartPoint() const { return _startPoint; }
  float DistanceMultiplier() const { return _distanceMultiplier; }
  VehicleEntity* Vehicle() const { return _vehicle.get(); }
  float DrivenDistance() const { return _drivenDistance; }
  int GoldCollected() const { return _goldCollected; }
  float GameTime() const { return _gameTime; }
  /// Setting key: the player has been shown how the pedals tilt the vehicle in the air.
  static constexpr const char* TiltTipShownKey = "tip_tilt_shown";
  /// Seconds into a player's first run at which the tilt tip shows, unless the vehicle leaves
  /// the ground before: early enough for the first jump that needs it.
  static constexpr float TiltTipDelay = 2.5f;
  GameScore* Score() const { return _score.get(); }
  bool IsThrowIn() const;

  // --- Called by the procedures and the views -------------------------------------------------------
  virtual void Init();
  void VehicleGas();
  void VehicleReleaseGas();
  void VehicleBrake();
  void VehicleReleaseBrake();
  /// A run may be paused while the vehicle is on its way in or driving; not before it is shown,
  /// nor once the run is over, restarting or left.
  bool CanPause() const { return _gameState == GameState::Initialized || _gameState == GameState::Started; }
  /// Holds the run; false (nothing changed) where it cannot be paused.
  bool PausedGame();
  /// Back to the state the pause found (a vehicle still in the air lands and starts the run).
  void ResumeGame();
  void RestartGame();
  void InterruptedGame();
  virtual void TakePicture();
  /// Ends the run now as if the tank had run dry (the launch's time limit per run).
  void EndRun();
  /// Why the run ended, as it stood at the end: "driver_down", "out_of_fuel", "time_limit", or ""
  /// while it goes on.
  std::string EndReason() const;

  /// The displayed distance of a vehicle at world x (tests and the HUD).
  float DistanceAt(float x) const { return (x - _startPoint.x) * _distanceMultiplier; }
  /// "Distance" of the analytics events: the 1-based 100 m stretch reached.
  static int DistanceStretch(float metres) { return static_cast<int>(metres / 100.0f) + 1; }
  /// "Duration" of the analytics events: seconds with exactly 3 decimals.
  static std::string DurationText(float seconds);

 protected:
  void Start() override;
  /// Places the camera where the map's runs begin, at the map's start size.
  void FrameStart();
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  vengine::Routine StartUp();
  void OnVehicleShown(VehicleEntity* vehicle);
  void StartRun();
  void UpdateDistance(float d);
  void ShowTiltTip();
  void CheckGameOver();
  void StoreBestDistance();
  void SendLevelEvent(const char* eventId, bool withReason, bool withPrompts);

  CameraController* _cameraController = nullptr;
  GroundController* _groundController = nullptr;
  BackgroundController* _backgroundController = nullptr;
  DistanceFollower* _distanceFollower = nullptr;
  float _distanceMultiplier = DefaultDistanceMultiplier;
  vengine::Vector2 _popForce;
  vengine::Vector3 _startPoint{-9.0f, 0.0f, 0.0f};
  GameState _gameState = GameState::None;
  GameState _stateBeforePause = GameState::Started;
  vengine::Ref<VehicleEntity> _vehicle;
  float _drivenDistance = 0.0f;
  int _goldCollected = 0;
  float _gameTime = 0.0f;
  std::unique_ptr<GameScore> _score;
  MapInfo* _mapInfo = nullptr;
  VehicleInfo* _vehicleInfo = nullptr;
  bool _hasNewRecord = false;
  /// Game time at which a new player is told how to tilt; negative once told (or not due).
  float _tiltTipAt = -1.0f;
  bool _timeUp = false;
  std::string _endReason;
  bool _sceneStarted = false;
  vengine::RoutineHandle _startUp{};
  vengine::Subscription _shownSubscription;
  vengine::Subscription _currencySubscription;
};

}  // namespace Velmora
