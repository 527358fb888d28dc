#pragma once
// The controller of one run in the game scene: sets the run up, starts it when the vehicle
// lands, measures it and ends it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/app/GameEnums.h"

namespace Velmora {

class GameController : public velmora::Component {
 public:
  static constexpr float DefaultDistanceMultiplier = 1.31f;

  GameState State() const { return _gameState; }
  /// The vehicle's spawn point and the zero of the distance.
  velmora::Vector3 StartPoint() const { return _startPoint; }
  void SetStartPoint(velmora::Vector3 p) { _startPoint = p; }
  /// Displayed metres per world unit of x.
  float DistanceMultiplier() const { return _distanceMultiplier; }
  void SetState(GameState state) { _gameState = state; }

  /// Sets up the run (called by ProcedurePreGame when the in-game view opens).
  virtual void Init() { _gameState = GameState::Initialized; }
  /// Takes the end-of-run picture for the settlement.
  virtual void TakePicture() {}

 protected:
  GameState _gameState = GameState::None;
  velmora::Vector3 _startPoint{-9.0f, 0.0f, 0.0f};
  float _distanceMultiplier = DefaultDistanceMultiplier;
};

}  // namespace Velmora
