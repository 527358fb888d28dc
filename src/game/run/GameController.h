#pragma once
// The controller of one run in the game scene: sets the run up, starts it when the vehicle
// lands, measures it and ends it.

#include "engine/core/Component.h"
#include "game/app/GameEnums.h"

namespace Velmora {

class GameController : public velmora::Component {
 public:
  GameState State() const { return _gameState; }
  void SetState(GameState state) { _gameState = state; }

  /// Sets up the run (called by ProcedurePreGame when the in-game view opens).
  virtual void Init() { _gameState = GameState::Initialized; }
  /// Takes the end-of-run picture for the settlement.
  virtual void TakePicture() {}

 protected:
  GameState _gameState = GameState::None;
};

}  // namespace Velmora
