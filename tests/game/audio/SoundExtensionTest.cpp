/*
 * Exercises the static SoundExtension calls against a SoundRig, which supplies the groups, gives
 * access to agent helpers and advances frames by hand. The tracked music id and the settings
 * pointer live in SoundExtension itself and not in the rig, so they outlast any one rig. Mute and
 * volume changes go to the group and to the settings store, and ApplyStoredSoundSettings brings
 * them back into a new rig.
 */
#include "game/audio/SoundExtension.h"

#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "game/audio/SoundConstant.h"

using namespace Velmora;
using soundtest::FakeSoundSettings;
using soundtest::SoundRig;

namespace {

// Installs a store for the length of a test and removes it on every way out, including an early
// return from a failed ASSERT. It does not own the store, so declare it after the store: it is
// then destroyed first and no dangling pointer remains.
struct SettingsScope {
  explicit SettingsScope(ISoundSettings* s) { SoundExtension::SetSettings(s); }
  ~SettingsScope() { SoundExtension::SetSettings(nullptr); }
};

}  // namespace

TEST(SoundExtensionTest, PlayMusicTwiceCrossFadesAndTracksTheSecondTrack) {
  SoundRig rig;
  rig.sound.GetSoundGroup("Music")->SetVolume(0.3f);
  const std::optional<int> menu = SoundExtension::PlayMusic(rig.sound, Constant::Sound::BgmMenu);
  ASSERT_TRUE(menu.has_value());
  auto& first = rig.Helper(*menu);
  EXPECT_TRUE(first.Loop());
  EXPECT_EQ(first.Priority(), 64);
  // Runs past the end of the fade-in, so the cross-fade below starts from the full group volume of
  // 0.3.
  rig.Frames(70);
  EXPECT_FLOAT_EQ(first.Volume(), 0.3f);

  const std::optional<int> battle = SoundExtension::PlayMusic(rig.sound, Constant::Sound::BgmBattle);
  ASSERT_TRUE(battle.has_value());
  EXPECT_NE(*battle, *menu);
  EXPECT_EQ(SoundExtension::MusicSerialId(), battle);
  auto& second = rig.Helper(*battle);
  rig.Frames(30);
  // Thirty frames is half of the fade: one track has dropped from 0.3 to 0.15 and the other has
  // risen from 0 to 0.15.
  EXPECT_NEAR(first.Volume(), 0.15f, 0.01f) << "the first track fades out...";
  EXPECT_NEAR(second.Volume(), 0.15f, 0.01f) << "...while the second fades in";
  EXPECT_TRUE(first.IsPlaying());
  rig.Frames(34);
  EXPECT_EQ(rig.sound.FindSoundAgent(*menu), nullptr) << "the first track is over and released";
  EXPECT_FLOAT_EQ(second.Volume(), 0.3f);
  EXPECT_TRUE(second.IsPlaying());

  // The tracked id is forgotten at once, while the agent is checked for release only after 64 more
  // frames.
  SoundExtension::StopMusic(rig.sound);
  EXPECT_FALSE(SoundExtension::MusicSerialId().has_value());
  SoundExtension::StopMusic(rig.sound);  // nothing tracked: nothing happens
  rig.Frames(64);
  EXPECT_EQ(rig.sound.FindSoundAgent(*battle), nullptr);
}

TEST(SoundExtensionTest, PlaySoundAndPlayUISoundUseTheirGroupsAndArguments) {
  SoundRig rig;
  const int coin = SoundExtension::PlaySound(rig.sound, Constant::Sound::Coin);
  // The optional arguments are loop and volume; the coin above leaves them out and must not loop.
  const int engine = SoundExtension::PlaySound(rig.sound, Constant::Sound::Engine, true, 0.1f);
  const int click = SoundExtension::PlayUISound(rig.sound, Constant::Sound::BtnClick);
  EXPECT_EQ(rig.sound.FindSoundAgent(coin)->soundGroup().name(), "Sound");
  EXPECT_EQ(rig.sound.FindSoundAgent(click)->soundGroup().name(), "UISound");
  auto& engineHelper = rig.Helper(engine);
  EXPECT_TRUE(engineHelper.Loop());
  EXPECT_FLOAT_EQ(engineHelper.Volume(), 0.1f);
  EXPECT_EQ(engineHelper.Priority(), 0);
  EXPECT_FALSE(rig.Helper(coin).Loop());
}

TEST(SoundExtensionTest, MuteAndVolumeAreStoredAndAppliedAgainAtTheNextLaunch) {
  FakeSoundSettings store;
  SettingsScope scope(&store);
  {
    SoundRig firstLaunch;
    SoundExtension::ApplyStoredSoundSettings(firstLaunch.sound);
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(firstLaunch.sound, "Music"), 0.3f);
    EXPECT_FLOAT_EQ(store.floats.at("Setting.MusicVolume"), 0.3f) << "defaults are written back";
    EXPECT_FALSE(store.bools.at("Setting.UISoundMuted"));
    // Mute and volume for the three groups make 3 * 2 = 6 saves.
    EXPECT_EQ(store.saves, 6) << "every operation flushes";

    // The settings popup: the sound switch mutes both effect groups, the music switch the music.
    SoundExtension::Mute(firstLaunch.sound, "Sound", true);
    SoundExtension::Mute(firstLaunch.sound, "UISound", true);
    SoundExtension::Mute(firstLaunch.sound, "Music", true);
    SoundExtension::SetVolume(firstLaunch.sound, "Sound", 0.5f);
    // Three mutes and one volume change add 4 saves to the earlier 6.
    EXPECT_EQ(store.saves, 10);
  }
  {
    // The first rig is gone by now, so the store is the only thing that can carry the values over.
    SoundRig secondLaunch;
    EXPECT_FALSE(SoundExtension::IsMuted(secondLaunch.sound, "Music")) << "a fresh module starts unmuted";
    SoundExtension::ApplyStoredSoundSettings(secondLaunch.sound);
    EXPECT_TRUE(SoundExtension::IsMuted(secondLaunch.sound, "Music"));
    EXPECT_TRUE(SoundExtension::IsMuted(secondLaunch.sound, "Sound"));
    EXPECT_TRUE(SoundExtension::IsMuted(secondLaunch.sound, "UISound"));
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(secondLaunch.sound, "Sound"), 0.5f);
    // This volume was never changed, so the default written back at the first launch is what
    // returns.
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(secondLaunch.sound, "UISound"), 1.0f);
    const int id = SoundExtension::PlayMusic(secondLaunch.sound, Constant::Sound::BgmMenu).value();
    EXPECT_TRUE(secondLaunch.Helper(id).Mute()) << "music started after launch plays muted";
  }
}

TEST(SoundExtensionTest, EmptyOrMissingGroupsAreIgnored) {
  FakeSoundSettings store;
  SettingsScope scope(&store);
  SoundRig rig;
  // Neither the empty name nor "Voice" matches a group. Reads answer as if silent, muted with
  // volume 0, and writes must leave the store untouched, so no stray keys are saved.
  for (const char* name : {"", "Voice"}) {
    EXPECT_TRUE(SoundExtension::IsMuted(rig.sound, name)) << "'" << name << "'";
    EXPECT_FLOAT_EQ(SoundExtension::GetVolume(rig.sound, name), 0.0f);
    SoundExtension::Mute(rig.sound, name, true);
    SoundExtension::SetVolume(rig.sound, name, 0.2f);
  }
  EXPECT_TRUE(store.bools.empty());
  EXPECT_TRUE(store.floats.empty());
  EXPECT_EQ(store.saves, 0);
}
