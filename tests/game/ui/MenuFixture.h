#pragma once
// A returning player's launch stopped in the main menu, with every analytics event kept, for the
// menu and popup tests.

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include <unistd.h>
#include <memory>
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/input/SyntheticInput.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/BaseAnalysisManager.h"
#include "engine/ui/ScrollSnap.h"
#include "game/app/AppComponent.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/procedures/SceneProcedures.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/framework/UIExtension.h"
#include "game/ui/main/MainView.h"
#include "game/ui/main/VehicleItem.h"
#include "game/ui/main/VehiclePartItem.h"
#include "game/ui/popups/TipsPopup.h"

namespace Velmora::testing {

/// Keeps every analytics event that reaches the backends.
class RecordingBackend : public BaseAnalysisManager {
 public:
  explicit RecordingBackend(std::vector<std::pair<std::string, EventParams>>* sink) : _sink(sink) { SetIsInitialized(true); }
  void OnEvent(const std::string& eventId, const EventParams& params) override { _sink->emplace_back(eventId, params); }

 private:
  std::vector<std::pair<std::string, EventParams>>* _sink;
};

class MenuFixture : public ::testing::Test {
 protected:
  /// Each test gets its own data directory under this prefix.
  virtual std::string DirectoryPrefix() const { return "velmora-menu-"; }

  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           (DirectoryPrefix() + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_dir);
    AppComponent::SetDeterministic(true);
    // A returning player: past the first run's tutorial, so the launch stops in the menu.
    {
      vengine::SecureKeyValueStore store(_dir);
      store.SetInt("guide_GasGuide", 1);
      // The questionnaire offered on the very first menu is out of the way.
      store.SetInt(MainView::FirstShowQuestionnaire, 1);
    }
    LaunchOptions options;
    options.headless = true;
    options.dataDir = _dir;
    options.language = "en";
    _app = std::make_unique<GameApp>(options);
    ASSERT_TRUE(_app->Init());
    for (int i = 0; i < 600 && !View(); ++i) _app->Frame();
    ASSERT_NE(View(), nullptr);
    if (GameEntry::Analysis) {
      GameEntry::Analysis->AddAnalysisManager(std::make_unique<RecordingBackend>(&_events));
      GameEntry::Analysis->SetEventEnabled(true);
    }
    Frames(30);
  }
  void TearDown() override {
    _app.reset();
    vengine::Time::SetTimeScale(1.0f);
    std::filesystem::remove_all(_dir);
  }

  MainView* View() {
    auto* procedures = GameEntry::Procedure;
    auto* main = procedures ? dynamic_cast<ProcedureMain*>(procedures->CurrentProcedure()) : nullptr;
    return main ? dynamic_cast<MainView*>(main->MainView()) : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) _app->Frame();
  }
  /// A tap on the object, the player's way (below).
  void Tap(vengine::SceneObject& object) { Click(object); }

  /// A finger on the screen: a press and a release pushed into SDL's queue at the middle of the
  /// object, so the tap takes the player's way (hit test under the point, press, click on
  /// release) and lands on whatever is on top there. Returns the point.
  vengine::Vector2 Click(vengine::SceneObject& object, int framesAfter = 2) {
    const vengine::Vector2 at = object.GetComponent<vengine::RectTransform>()->ScreenRect().center();
    ClickAt(at, framesAfter);
    return at;
  }
  void ClickAt(vengine::Vector2 at, int framesAfter = 2) {
    Press(SDL_MOUSEBUTTONDOWN, at);
    Press(SDL_MOUSEBUTTONUP, at);
    Frames(framesAfter);
  }
  static void Press(Uint32 type, vengine::Vector2 at) {
    vengine::SyntheticInput::PushMouseButton(type == SDL_MOUSEBUTTONDOWN, at);
  }

  const EventParams* Sent(const std::string& id) const {
    for (const auto& [name, params] : _events) {
      if (name == id) return &params;
    }
    return nullptr;
  }

  std::filesystem::path _dir;
  std::unique_ptr<GameApp> _app;
  std::vector<std::pair<std::string, EventParams>> _events;
};

}  // namespace Velmora::testing
