/*
 * Drives the game loop as a chain of states in which OnEnter starts the work, callbacks record its
 * outcome and OnUpdate polls that outcome to change state. A state that wants another scene stores
 * its id in the owner's data under NextSceneId and moves to ProcedureChangeScene, which goes on to
 * ProcedurePreGame for the game scene and to ProcedureMain otherwise. ProcedureGame then follows
 * the state of the run, and ProcedureSettle ends the round by storing an empty id. Load and open
 * requests carry the procedure as user data, so handlers can drop events meant for other callers.
 */
#include "game/app/procedures/SceneProcedures.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/framework/BaseComponent.h"
#include "engine/framework/EntityComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/FrameworkEvents.h"
#include "engine/framework/SceneComponent.h"
#include "engine/framework/UIComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"
#include "game/app/GameEntry.h"
#include "game/app/StartupFailure.h"
#include "game/ui/framework/UIExtension.h"
#include "game/app/SaveNotice.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"
#include "game/ui/game/GameView.h"
#include "game/ui/settle/SettlePopup.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora {

namespace {
// A missing id and a stored empty one give the same result, an empty string, which the scene
// change takes as the way back to the menu.
std::string NextSceneId(ProcedureOwner& owner) {
  return owner.GetData<std::string>(Constant::ProcedureData::NextSceneId).value_or(std::string());
}

// Does nothing without a UI, without an open form of that name, or when the form's logic is not a
// GameView.
void HideGameView() {
  vengine::UIForm* form = GameEntry::UI ? UIExtension::GetUIForm(*GameEntry::UI, GameView::FormName) : nullptr;
  if (auto* view = form ? dynamic_cast<GameView*>(form->Logic()) : nullptr) view->Hide();
}
}  // namespace

// --- ProcedureChangeScene ----------------------------------------------------------------------

void ProcedureChangeScene::OnEnter(ProcedureOwner& owner) {
  // Cleared before the load request: a true left from an earlier entry would let OnUpdate move on
  // before the new scene is there.
  m_IsChangeSceneComplete = false;
  if (auto* ev = GameEntry::Event) {
    // Subscribed before LoadScene is called further down, so that an event raised during that call
    // still finds its handler.
    _success = ev->Subscribe<vengine::LoadSceneSuccessEventArgs>(
        [this](const vengine::EventSender&, const vengine::LoadSceneSuccessEventArgs& e) {
          if (!e.IsFor(this)) return;
          m_IsChangeSceneComplete = true;
        });
    // A failure leaves the completion flag false, so OnUpdate keeps waiting here while the failure
    // is reported.
    _failure = ev->Subscribe<vengine::LoadSceneFailureEventArgs>(
        [this](const vengine::EventSender&, const vengine::LoadSceneFailureEventArgs& e) {
          if (!e.IsFor(this)) return;
          vengine::Log::Info(
              fmt::format("Load scene '{}' failure, error message '{}'.", e.SceneAssetName, e.ErrorMessage));
          StartupFailure::Report(e.SceneAssetName, e.ErrorMessage);
        });
    _update = ev->Subscribe<vengine::LoadSceneUpdateEventArgs>(
        [this](const vengine::EventSender&, const vengine::LoadSceneUpdateEventArgs& e) {
          if (!e.IsFor(this)) return;
          // Progress is a fraction, shown as a percentage: 0.256 is logged as 25.60%.
          vengine::Log::Info(fmt::format("Load scene '{}' update, progress '{:.2f}%'.", e.SceneAssetName,
                                         static_cast<double>(e.Progress) * 100.0));
        });
    _dependency = ev->Subscribe<vengine::LoadSceneDependencyAssetEventArgs>(
        [this](const vengine::EventSender&, const vengine::LoadSceneDependencyAssetEventArgs& e) {
          if (!e.IsFor(this)) return;
          vengine::Log::Info(fmt::format("Load scene '{}' dependency asset '{}', count '{}/{}'.", e.SceneAssetName,
                                         e.DependencyAssetName, e.LoadedCount, e.TotalCount));
        });
  }
  StopAllSounds();
  // Entities still loading are hidden as well as those on show, so none from the old scene is
  // carried into the next one.
  if (auto* entity = GameEntry::Entity) {
    entity->HideAllLoadingEntities();
    entity->HideAllLoadedEntities();
  }
  if (auto* scene = GameEntry::Scene) {
    for (const std::string& name : scene->GetLoadedSceneAssetNames()) scene->UnloadScene(name);
  }
  if (GameEntry::Base) GameEntry::Base->ResetNormalGameSpeed();

  const std::string next = NextSceneId(owner);
  // With no scene to load no success event will come, so the change counts as complete at once and
  // the next update opens the menu.
  if (next.empty()) {
    m_IsChangeSceneComplete = true;
  } else if (GameEntry::Scene) {
    GameEntry::Scene->LoadScene(AssetUtil::GetSceneAsset(next), 0, vengine::UserDataOf(this));
  }
  // Setting this after the request is early enough, because it is first read in OnUpdate.
  m_ChangeToGame = next == Constant::Scene::Game;
}

void ProcedureChangeScene::OnUpdate(ProcedureOwner& owner, float, float) {
  if (!m_IsChangeSceneComplete) return;
  if (m_ChangeToGame) {
    ChangeState<ProcedurePreGame>(owner);
  } else {
    ChangeState<ProcedureMain>(owner);
  }
}

// The handlers capture this procedure, so the subscriptions are dropped on leaving; OnEnter makes
// new ones.
void ProcedureChangeScene::OnLeave(ProcedureOwner&, bool) {
  _success.Reset();
  _failure.Reset();
  _update.Reset();
  _dependency.Reset();
}

// --- ProcedureMain -----------------------------------------------------------------------------

void ProcedureMain::OnEnter(ProcedureOwner&) {
  if (GameEntry::Event) {
    // Keeps the logic of the form opened below, so that OnLeave can close that form.
    _opened = GameEntry::Event->Subscribe<vengine::OpenUIFormSuccessEventArgs>(
        [this](const vengine::EventSender&, const vengine::OpenUIFormSuccessEventArgs& e) {
          if (!e.IsFor(this) || !e.Form) return;
          _mainView = e.Form->Logic();
        });
  }
  _gameStarted = false;
  if (auto* ui = GameEntry::UI) {
    UIExtension::OpenUI(*ui, Constant::UIForm::MainView, Constant::UIGroup::Default, false, false,
                        vengine::UserDataOf(this));
  }
  PlayMusic(Constant::Sound::BgmMenu);
  // What the settings store found at launch, over the first menu the player sees.
  SaveNotice::ShowOnce();
}

// Has no owner to change state with, so it raises a flag that the next OnUpdate acts on, with the
// loading transition already requested.
void ProcedureMain::StartGame() {
  ShowLoadingTransition();
  _gameStarted = true;
}

void ProcedureMain::OnUpdate(ProcedureOwner& owner, float, float) {
  if (!_gameStarted) return;
  owner.SetData(Constant::ProcedureData::NextSceneId, std::string(Constant::Scene::Game));
  ChangeState<ProcedureChangeScene>(owner);
}

void ProcedureMain::OnLeave(ProcedureOwner&, bool isShutdown) {
  // Dropped first, so that a form opening late cannot set _mainView again after it is cleared
  // below.
  _opened.Reset();
  // On shutdown the form is not closed from here; just the pointer is forgotten.
  if (!isShutdown && _mainView) {
    if (GameEntry::UI && _mainView->form()) GameEntry::UI->CloseUIForm(_mainView->form());
  }
  _mainView = nullptr;
}

// --- ProcedurePreGame --------------------------------------------------------------------------

void ProcedurePreGame::OnEnter(ProcedureOwner&) {
  if (GameEntry::Event) {
    _opened = GameEntry::Event->Subscribe<vengine::OpenUIFormSuccessEventArgs>(
        [this](const vengine::EventSender&, const vengine::OpenUIFormSuccessEventArgs& e) {
          if (!e.IsFor(this)) return;
          _isStartGame = true;
          CloseLoadingTransition();
        });
  }
  // Must come before OpenUI: clearing it afterwards could wipe out a success reported during that
  // call, and OnUpdate would wait for good.
  _isStartGame = false;
  if (GameEntry::UI) {
    UIExtension::OpenUI(*GameEntry::UI, Constant::UIForm::GameView, Constant::UIGroup::Default, false, false,
                        vengine::UserDataOf(this));
  }
  if (GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr) run->Init();
  PlayMusic(Constant::Sound::BgmBattle);
}

// Two conditions have to meet, in either order: the game view has opened, and the run set up by
// Init has left GameState::None.
void ProcedurePreGame::OnUpdate(ProcedureOwner& owner, float, float) {
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  if (_isStartGame && run && run->State() != GameState::None) ChangeState<ProcedureGame>(owner);
}

void ProcedurePreGame::OnLeave(ProcedureOwner&, bool) { _opened.Reset(); }

// --- ProcedureGame -----------------------------------------------------------------------------

void ProcedureGame::OnEnter(ProcedureOwner&) { delayToSettle = 4.0f; }

// Polls the run once per update. An interrupted run goes straight back to the menu, while a
// finished one first counts down delayToSettle.
void ProcedureGame::OnUpdate(ProcedureOwner& owner, float elapse, float) {
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  if (!run) return;
  switch (run->State()) {
    case GameState::Interrupted:
      ShowLoadingTransition();
      // The empty id makes ProcedureChangeScene unload the game scene and go on to the menu
      // without loading another.
      owner.SetData(Constant::ProcedureData::NextSceneId, std::string());
      ChangeState<ProcedureChangeScene>(owner);
      break;
    case GameState::GameOver:
      // Counts down from 4.0 in steps of elapse. With steps of 0.5, six updates bring it to 1.0,
      // the seventh and eighth hide the game view and bring it to 0.0, and the ninth opens the
      // settlement.
      if (delayToSettle <= 0.0f) {
        // The engine falls silent before the settlement opens over the road.
        if (VehicleEntity* vehicle = run->Vehicle()) vehicle->Stop();
        ChangeState<ProcedureSettle>(owner);
        return;
      }
      if (delayToSettle <= 1.0f) HideGameView();
      delayToSettle -= elapse;
      break;
    default:
      break;
  }
}

// After a normal game over the view and pools are kept, because the settlement still follows and
// ProcedureSettle::OnLeave clears them. A restarted or interrupted run skips the settlement, so
// the same clean-up happens here.
void ProcedureGame::OnLeave(ProcedureOwner&, bool isShutdown) {
  if (isShutdown) return;
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  const GameState state = run ? run->State() : GameState::None;
  if (state == GameState::Restarted || state == GameState::Interrupted) {
    CloseUIForms(Constant::UIForm::GameView);
    if (GameEntry::UI) UIExtension::ClosePopups(*GameEntry::UI, Constant::UIForm::GamePlayTipsPopup);
    DestroyPoolObjectPools();
  }
}

// --- ProcedureSettle ---------------------------------------------------------------------------

void ProcedureSettle::OnEnter(ProcedureOwner&) {
  // Cleared before the popup is opened, since its callback may run during OpenForRun and set the
  // flag.
  _backToMain = false;
  // Stops scaled time during the settlement. OnLeave sets it back to 1.0, and OnUpdate does not
  // depend on elapsed time, so leaving still works at scale zero.
  vengine::Time::SetTimeScale(0.0f);
  if (GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr) run->TakePicture();
  // Without a UI to show it on, the popup hands the run straight back to the menu.
  SettlePopup::OpenForRun([this] { BackToMain(); });
}

// Runs as the popup's callback, where no owner is at hand, so the state change is left to
// OnUpdate.
void ProcedureSettle::BackToMain() {
  ShowLoadingTransition();
  _backToMain = true;
}

void ProcedureSettle::OnUpdate(ProcedureOwner& owner, float, float) {
  if (!_backToMain) return;
  owner.SetData(Constant::ProcedureData::NextSceneId, std::string());
  ChangeState<ProcedureChangeScene>(owner);
}

// Shared exit of a settled run: it closes the view that ProcedureGame left open and restores the
// time scale before the next procedure starts.
void ProcedureSettle::OnLeave(ProcedureOwner&, bool isShutdown) {
  if (isShutdown) return;
  CloseUIForms(Constant::UIForm::GameView);
  vengine::Time::SetTimeScale(1.0f);
  if (GameEntry::UI) UIExtension::ClosePopups(*GameEntry::UI, Constant::UIForm::GamePlayTipsPopup);
  DestroyPoolObjectPools();
}

}  // namespace Velmora
