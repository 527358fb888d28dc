// The menu's popups in the running program: pause, toast, sound settings.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/ui/Button.h"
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
#include "game/ui/main/DesktopShortcuts.h"
#include "game/ui/popups/GameExitConfirmPopup.h"
#include "game/ui/popups/GamePausedPopup.h"
#include "game/ui/popups/SettingPopup.h"
#include "game/ui/popups/TipsPopup.h"
#include "engine/framework/sound/SoundComponent.h"
#include "game/audio/SoundExtension.h"

using namespace Velmora;

namespace {

/// Keeps every analytics event that reaches the backends.
class RecordingBackend : public BaseAnalysisManager {
 public:
  explicit RecordingBackend(std::vector<std::pair<std::string, EventParams>>* sink) : _sink(sink) { SetIsInitialized(true); }
  void OnEvent(const std::string& eventId, const EventParams& params) override { _sink->emplace_back(eventId, params); }

 private:
  std::vector<std::pair<std::string, EventParams>>* _sink;
};

class MenuPopupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("velmora-popups-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_dir);
    AppComponent::SetDeterministic(true);
    // A returning player: past the first run's tutorial, so the launch stops in the menu.
    {
      velmora::SecureKeyValueStore store(_dir);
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
    velmora::Time::SetTimeScale(1.0f);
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
  /// A tap on the object: the click the event system hands to the first handler under the
  /// finger. (Headless frames that are not drawn are not laid out for ray casts, so the tap is
  /// delivered at the object rather than through SDL's queue.)
  void Tap(velmora::SceneObject& object) {
    velmora::PointerEventData e;
    e.position = object.GetComponent<velmora::RectTransform>()->ScreenRect().center();
    e.pointerPress = &object;
    velmora::ExecuteEvents::ExecuteHierarchy<velmora::IPointerClickHandler>(
        &object, [&](velmora::IPointerClickHandler& h) { h.OnPointerClick(e); });
    Frames(2);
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


template <typename T>
T* Popup(const char* name) {
  return dynamic_cast<T*>(UIExtension::GetPopup(*GameEntry::UI, name));
}

TEST_F(MenuPopupsTest, PauseFreezesTimeAndEveryWayOutUnfreezesIt) {
  UIExtension::OpenPopup(*GameEntry::UI, "GamePausedPopup");
  Frames(2);
  auto* paused = Popup<GamePausedPopup>("GamePausedPopup");
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(velmora::Time::timeScale(), 0.0f);
  Tap(paused->ResumeButton()->sceneObject());
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup"));
  EXPECT_EQ(velmora::Time::timeScale(), 1.0f);

  // Exit, then cancel: still paused.
  UIExtension::OpenPopup(*GameEntry::UI, "GamePausedPopup");
  Frames(2);
  paused = Popup<GamePausedPopup>("GamePausedPopup");
  Tap(paused->ExitButton()->sceneObject());
  Frames(2);
  auto* confirm = Popup<GameExitConfirmPopup>("GameExitConfirmPopup");
  ASSERT_NE(confirm, nullptr);
  Tap(confirm->CancelButton()->sceneObject());
  EXPECT_TRUE(UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup"));
  EXPECT_EQ(velmora::Time::timeScale(), 0.0f);

  // Exit, then accept: both close and time runs again.
  Tap(paused->ExitButton()->sceneObject());
  Frames(2);
  confirm = Popup<GameExitConfirmPopup>("GameExitConfirmPopup");
  ASSERT_NE(confirm, nullptr);
  Tap(confirm->AcceptButton()->sceneObject());
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "GameExitConfirmPopup"));
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup"));
  EXPECT_EQ(velmora::Time::timeScale(), 1.0f);
}

TEST_F(MenuPopupsTest, ToastDropsASecondMessageAndClosesOnRealTimeWhilePaused) {
  velmora::Time::SetTimeScale(0.0f);
  UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/VideoLoading"));
  Frames(1);
  UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("a second message"));
  Frames(1);
  auto* tips = Popup<TipsPopup>("TipsPopup");
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->Message(), "The video is still loading. Please try again in a moment.");
  Frames(30);  // 0.5 s into the 0.8 s rise
  EXPECT_GT(tips->MessageRect()->anchoredPosition.y, 0.0f);
  Frames(60);  // rise and hold done: fading
  EXPECT_TRUE(UIExtension::HasPopup(*GameEntry::UI, "TipsPopup"));
  Frames(30);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "TipsPopup"));
  // A missing translation shows the text itself.
  EXPECT_EQ(TipsPopup::MessageOf(std::string("Nothing to translate")), "Nothing to translate");
}

TEST_F(MenuPopupsTest, MutingSoundsMutesGameAndUiSoundsTogetherAndMusicAlone) {
  UIExtension::OpenPopup(*GameEntry::UI, "SettingPopup");
  Frames(2);
  auto* settings = Popup<SettingPopup>("SettingPopup");
  ASSERT_NE(settings, nullptr);
  auto& sound = *GameEntry::Sound;
  Tap(settings->SoundToggle()->sceneObject());
  EXPECT_TRUE(settings->SoundToggle()->isOn());
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "Sound"));
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "UISound"));
  EXPECT_FALSE(SoundExtension::IsMuted(sound, "Music"));
  EXPECT_TRUE(GameEntry::Setting->GetBool(SettingPopup::SoundMutedKey));
  EXPECT_TRUE(GameEntry::Setting->GetBool(SettingPopup::UISoundMutedKey));
  Tap(settings->MusicToggle()->sceneObject());
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "Music"));
  Tap(settings->SoundToggle()->sceneObject());
  EXPECT_FALSE(SoundExtension::IsMuted(sound, "Sound"));
  EXPECT_FALSE(SoundExtension::IsMuted(sound, "UISound"));
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "Music"));
}

}  // namespace

namespace {

TEST_F(MenuPopupsTest, EscapeClosesTheTopPopupInTheMenu) {
  UIExtension::OpenPopup(*GameEntry::UI, "SettingPopup");
  Frames(2);
  ASSERT_TRUE(UIExtension::HasPopup(*GameEntry::UI, "SettingPopup"));
  DesktopShortcuts::OnEscape();
  Frames(1);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "SettingPopup"));
  // The pause popup's way out by Esc is a resume: time runs again.
  UIExtension::OpenPopup(*GameEntry::UI, "GamePausedPopup");
  Frames(2);
  DesktopShortcuts::OnEscape();
  Frames(1);
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup"));
  EXPECT_EQ(velmora::Time::timeScale(), 1.0f);
}

}  // namespace
