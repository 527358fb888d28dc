// The menu's popups in the running program: pause, toast, sound settings.

#include <gtest/gtest.h>

#include <limits>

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

#include "game/ui/MenuFixture.h"

using namespace Velmora;

namespace {

using Velmora::testing::RecordingBackend;

// Opens the menu's popups by name, works their controls and checks the effect outside the popup:
// the global time scale, the sound groups' mute state, the stored settings or the popup left on
// screen. Most tests open the popup through UIExtension, let a frame or two pass so it exists,
// look it up and tap. The time scale is shared by the whole program, so a popup that freezes it
// has to give it back on each way out. Frames go on while it is zero, which is what lets a paused
// screen still react.
class MenuPopupsTest : public Velmora::testing::MenuFixture {
 protected:
  std::string DirectoryPrefix() const override { return "velmora-popups-"; }
};


// Null when the popup found is of another type, so a test asserts on the result before tapping its
// controls.
template <typename T>
T* Popup(const char* name) {
  return dynamic_cast<T*>(UIExtension::GetPopup(*GameEntry::UI, name));
}

// Three ways through the popup: resume, exit then cancel, and exit then accept. Cancelling is the
// one that must leave time frozen.
TEST_F(MenuPopupsTest, PauseFreezesTimeAndEveryWayOutUnfreezesIt) {
  UIExtension::OpenPopup(*GameEntry::UI, "GamePausedPopup");
  Frames(2);
  auto* paused = Popup<GamePausedPopup>("GamePausedPopup");
  ASSERT_NE(paused, nullptr);
  EXPECT_EQ(vengine::Time::timeScale(), 0.0f);
  Tap(paused->ResumeButton()->sceneObject());
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup"));
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);

  // Exit, then cancel: still paused.
  UIExtension::OpenPopup(*GameEntry::UI, "GamePausedPopup");
  Frames(2);
  // Looked up again, because the popup from the first part has been closed since.
  paused = Popup<GamePausedPopup>("GamePausedPopup");
  Tap(paused->ExitButton()->sceneObject());
  Frames(2);
  auto* confirm = Popup<GameExitConfirmPopup>("GameExitConfirmPopup");
  ASSERT_NE(confirm, nullptr);
  Tap(confirm->CancelButton()->sceneObject());
  EXPECT_TRUE(UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup"));
  // Closing the confirmation must not unfreeze time by itself, as the pause popup below it is
  // still open.
  EXPECT_EQ(vengine::Time::timeScale(), 0.0f);

  // Exit, then accept: both close and time runs again.
  Tap(paused->ExitButton()->sceneObject());
  Frames(2);
  confirm = Popup<GameExitConfirmPopup>("GameExitConfirmPopup");
  ASSERT_NE(confirm, nullptr);
  Tap(confirm->AcceptButton()->sceneObject());
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "GameExitConfirmPopup"));
  EXPECT_FALSE(UIExtension::HasPopup(*GameEntry::UI, "GamePausedPopup"));
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
}

TEST_F(MenuPopupsTest, ToastDropsASecondMessageAndClosesOnRealTimeWhilePaused) {
  // With scaled time at a standstill, a toast that counted scaled seconds would neither rise nor
  // close.
  vengine::Time::SetTimeScale(0.0f);
  UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("UI/VideoLoading"));
  Frames(1);
  // Arrives while the first toast is still up. The message check below shows that it neither
  // replaces the first nor waits its turn.
  UIExtension::OpenPopup(*GameEntry::UI, "TipsPopup", std::string("a second message"));
  Frames(1);
  auto* tips = Popup<TipsPopup>("TipsPopup");
  ASSERT_NE(tips, nullptr);
  // The text passed in was a key, and the toast shows its translation.
  EXPECT_EQ(tips->Message(), "The video is still loading. Please try again in a moment.");
  Frames(30);  // 0.5 s into the 0.8 s rise
  EXPECT_GT(tips->MessageRect()->anchoredPosition.y, 0.0f);
  Frames(60);  // rise and hold done: fading
  EXPECT_TRUE(UIExtension::HasPopup(*GameEntry::UI, "TipsPopup"));
  // About two seconds since opening: 30 + 60 + 30 frames at 60 to the second, plus the two spent
  // on opening.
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
  // The toggle is on when the sounds are muted, not when they can be heard.
  EXPECT_TRUE(settings->SoundToggle()->isOn());
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "Sound"));
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "UISound"));
  EXPECT_FALSE(SoundExtension::IsMuted(sound, "Music"));
  // One toggle drives two groups, and each has its own stored key, so both have to be written or a
  // later launch would find them out of step.
  EXPECT_TRUE(GameEntry::Setting->GetBool(SettingPopup::SoundMutedKey));
  EXPECT_TRUE(GameEntry::Setting->GetBool(SettingPopup::UISoundMutedKey));
  Tap(settings->MusicToggle()->sceneObject());
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "Music"));
  // The second tap unmutes both groups. Music was muted by its own toggle in between and must stay
  // muted.
  Tap(settings->SoundToggle()->sceneObject());
  EXPECT_FALSE(SoundExtension::IsMuted(sound, "Sound"));
  EXPECT_FALSE(SoundExtension::IsMuted(sound, "UISound"));
  EXPECT_TRUE(SoundExtension::IsMuted(sound, "Music"));
}

}  // namespace

namespace {

// Calls the Esc handler directly instead of pushing a key, so this covers what Esc does and not
// how the key arrives.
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
  // Closing the popup without restoring the time scale would leave the menu frozen with nothing on
  // screen to resume from.
  EXPECT_EQ(vengine::Time::timeScale(), 1.0f);
}

}  // namespace

namespace {

// A write the store refuses is not lost in silence: the player reads that progress was not saved.
TEST_F(MenuPopupsTest, ARefusedWriteTellsThePlayer) {
  // The store refuses a NaN, which gives a failed write without needing a full disk. The caller
  // learns of it from the false returned.
  EXPECT_FALSE(GameEntry::Setting->SetFloat("probe", std::numeric_limits<float>::quiet_NaN()));
  // The message is not expected at once: a few frames pass for the toast to open.
  Frames(3);
  auto* tips = Popup<TipsPopup>("TipsPopup");
  ASSERT_NE(tips, nullptr);
  // The toast has one text for a refused write, so it asks about the disk even though the cause
  // here was the value.
  EXPECT_EQ(tips->Message(), "Your progress could not be saved. Is the disk full?");
  EXPECT_NE(View(), nullptr) << "the game goes on";
}

}  // namespace
