#pragma once
// The real program, headless, with a first-time player's data in a scratch folder: the launch
// goes straight into a run on map 1. Frames are fixed 1/60 s steps of the whole game loop
// (SDL's event queue, the procedures, Box2D's fixed step, the UI).

#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/GameComponent.h"
#include "game/data/VehicleComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/input/SyntheticInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/run/GameController.h"
#include "game/run/GameScore.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/game/GameView.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora::testing {

class RunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("velmora-run-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_dir);
    if (_prepare) {
      vengine::SecureKeyValueStore store(_dir);
      _prepare(store);
    }
    LaunchOptions options;
    options.headless = true;
    options.dataDir = _dir;
    options.language = "en";
    _app = std::make_unique<GameApp>(options);
    ASSERT_TRUE(_app->Init());
    ASSERT_TRUE(FramesUntil([&] { return Run() && Run()->State() == GameState::Started; }, 900));
  }
  void TearDown() override {
    _app.reset();
    vengine::Time::SetTimeScale(1.0f);
    std::filesystem::remove_all(_dir);
  }

  GameController* Run() const { return GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr; }
  std::string Procedure() const {
    auto* p = GameEntry::Procedure ? GameEntry::Procedure->CurrentProcedure() : nullptr;
    return p ? p->Name() : "";
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame() {
    _app->Frame();
    if (_afterFrame) _afterFrame();
  }
  /// Frames until `done` holds (checked after each frame); false when `limit` frames did not do.
  template <typename Pred>
  bool FramesUntil(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  /// One frame with the built-in driver on the in-game pedals (released when `drive` is false).
  void DriveFrame(bool drive = true) {
    VehicleEntity* vehicle = Run() ? Run()->Vehicle() : nullptr;
    const AutopilotPedals pedals = vehicle && drive ? _driver.Drive(*vehicle, 1.0f / 60.0f) : AutopilotPedals{};
    if (GameView* view = View()) {
      view->Gas(pedals.gas);
      view->Brake(pedals.brake);
    }
    Frame();
  }
  GameView* View() const {
    vengine::UIForm* form = GameEntry::UI ? UIExtension::GetUIForm(*GameEntry::UI, GameView::FormName) : nullptr;
    return form ? dynamic_cast<GameView*>(form->Logic()) : nullptr;
  }
  static bool PopupOnTop() {
    vengine::UIGroup* group = GameEntry::UI ? GameEntry::UI->GetUIGroup(UIExtension::PopupGroup) : nullptr;
    return group && group->CurrentUIForm();
  }
  /// A finger's tap on the button, through SDL's event queue (it lands with the next frame).
  static bool Tap(vengine::Button* button) {
    auto* rect = button ? button->sceneObject().GetComponent<vengine::RectTransform>() : nullptr;
    return rect && button->sceneObject().activeInHierarchy() && vengine::SyntheticInput::PushClick(rect->ScreenRect().center());
  }
  /// Gold the run's scoring paid for stunts so far (air time, flips), without level bonuses.
  static int StuntGold(const GameScore& s) {
    return s.AirTimeScore + (s.InAirTime() ? s.AirTimeScorePerRound() : 0) + s.FlipScore() + s.BackFlipScore() +
           s.NeckFlipScore();
  }

  /// Leaves the run for the menu, buys and selects `vehicleId` and plays it on the selected map;
  /// true once the run is in `state` (by default: the vehicle has landed).
  bool PlayVehicle(int vehicleId, GameState state = GameState::Started) {
    if (GameEntry::Vehicle->GetSelectedVehicle()->Id != vehicleId) {
      GameEntry::Currency->Add(CurrencyType::Gold, 1000000, false, 1, true, 0);
      GameEntry::Vehicle->UnlockVehicle(vehicleId);
      GameEntry::Vehicle->Select(vehicleId);
    }
    Run()->InterruptedGame();
    if (!FramesUntil([&] { return Procedure() == "ProcedureMain"; }, 600)) return false;
    // Whatever the menu offers on a visit (the questionnaire) is waved away with Esc.
    Frames(30);
    for (int i = 0; i < 10 && PopupOnTop(); ++i) {
      vengine::SyntheticInput::PushKeyTap(SDLK_ESCAPE);
      Frames(20);
    }
    auto* main = dynamic_cast<ProcedureMain*>(GameEntry::Procedure->CurrentProcedure());
    if (!main) return false;
    main->StartGame();
    return FramesUntil([&] { return Procedure() == "ProcedureGame" && Run() && Run()->State() == state; }, 1200);
  }

  /// Stored progress written to the device before the launch (a derived fixture sets it).
  std::function<void(vengine::SecureKeyValueStore&)> _prepare;
  std::filesystem::path _dir;
  std::unique_ptr<GameApp> _app;
  std::function<void()> _afterFrame;  ///< runs after every frame, from the launch on
  Autopilot _driver{1};
};

}  // namespace Velmora::testing
