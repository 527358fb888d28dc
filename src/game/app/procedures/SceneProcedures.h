/*
 * Declares the states between the menu and the end of a run. They hand over through the owner's
 * data and ChangeState rather than by calling each other, and keep between updates just the flags,
 * timer, form pointer and subscriptions that their own OnUpdate and OnLeave need.
 */
#pragma once
// The play cycle: scene changes, the menu, setting up a run, the run, settlement.

#include "engine/framework/EventBus.h"
#include "game/app/procedures/ProcedureCommon.h"

namespace vengine {
class UIFormLogic;
}

namespace Velmora {

class ProcedureChangeScene : public ProcedureBase {
 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  bool m_ChangeToGame = false;
  // Set by the load success event, or directly when there is no scene to load; OnUpdate waits for
  // it.
  bool m_IsChangeSceneComplete = false;
  vengine::Subscription _success, _failure, _update, _dependency;
};

class ProcedureMain : public ProcedureBase {
 public:
  /// Called by the main view's start button.
  void StartGame();
  // Null until the open event has arrived, and null again after OnLeave, so callers must check it.
  vengine::UIFormLogic* MainView() const { return _mainView; }

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  vengine::UIFormLogic* _mainView = nullptr;
  bool _gameStarted = false;
  vengine::Subscription _opened;
};

class ProcedurePreGame : public ProcedureBase {
 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  // True once the game view has opened; the run must be ready too before the state changes.
  bool _isStartGame = false;
  vengine::Subscription _opened;
};

class ProcedureGame : public ProcedureBase {
 public:
  float DelayToSettle() const { return delayToSettle; }

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  // Time left between game over and settlement, set back to 4.0 on each entry; it falls while the
  // run is in GameOver.
  float delayToSettle = 4.0f;
};

class ProcedureSettle : public ProcedureBase {
 public:
  void BackToMain();

 protected:
  void OnEnter(ProcedureOwner& owner) override;
  void OnUpdate(ProcedureOwner& owner, float elapse, float realElapse) override;
  void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

 private:
  bool _backToMain = false;
};

}  // namespace Velmora
