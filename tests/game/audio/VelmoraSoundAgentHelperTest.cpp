/*
 * Checks volume fades, pausing, priority, following an entity and the return of agents to the
 * pool. Most tests start a sound through the manager, fetch its helper by serial id and step the
 * world in ticks of 1/60 s, so a fade's progress follows from the number of frames: 30 are half a
 * second. Two tests put the component on a bare object instead, to reach states directly. The
 * helper reference has to be fetched while the sound still has its agent, because the lookup by id
 * finds nothing afterwards.
 */
#include "game/audio/VelmoraSoundAgentHelper.h"

#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/app/AssetUtil.h"
#include "game/audio/SoundConstant.h"

using namespace Velmora;
using soundtest::SoundRig;

namespace {

// Looping keeps the clip from running out, so a sound that ends in these tests ends because of a
// stop or a pause.
vengine::PlaySoundParams Looping(float fadeIn) {
  vengine::PlaySoundParams p;
  p.loop = true;
  p.fadeInSeconds = fadeIn;
  return p;
}

int PlayEngine(SoundRig& rig, const vengine::PlaySoundParams& params) {
  return rig.sound.PlaySound(AssetUtil::GetSoundAsset(Constant::Sound::Engine), "Sound", 30, params);
}

}  // namespace

TEST(VelmoraSoundAgentHelperTest, FadeInRisesFromSilenceToTheGroupVolumeInOneSecond) {
  SoundRig rig;
  rig.sound.GetSoundGroup("Sound")->SetVolume(0.8f);

  const int instant = PlayEngine(rig, Looping(0.0f));
  EXPECT_FLOAT_EQ(rig.Helper(instant).Volume(), 0.8f) << "no fade: starts at the volume the module set";

  const int faded = PlayEngine(rig, Looping(1.0f));
  auto& helper = rig.Helper(faded);
  EXPECT_TRUE(helper.IsPlaying());
  EXPECT_FLOAT_EQ(helper.Volume(), 0.0f);
  // 30 frames of a one-second fade give 0.8 * 0.5 = 0.4.
  rig.Frames(30);
  EXPECT_NEAR(helper.Volume(), 0.4f, 0.01f) << "linear: half way after half a second";
  // Sixty additions of 1/60 need not sum to exactly 1, hence the tolerance here. The five extra
  // frames below let the fade finish and settle on the target.
  rig.Frames(30);
  EXPECT_NEAR(helper.Volume(), 0.8f, 0.001f);
  rig.Frames(5);
  EXPECT_FLOAT_EQ(helper.Volume(), 0.8f) << "ends exactly on the target and stays there";
  EXPECT_EQ(rig.world.routines().Count(), 0) << "the fade routine is over";
}

TEST(VelmoraSoundAgentHelperTest, StopDuringFadeInFadesOutFromThePartialVolume) {
  SoundRig rig;
  const int id = PlayEngine(rig, Looping(1.0f));
  auto& helper = rig.Helper(id);
  rig.Frames(30);
  const float partial = helper.Volume();
  ASSERT_NEAR(partial, 0.5f, 0.02f);

  EXPECT_TRUE(rig.sound.StopSound(id, 1.0f));
  // One frame of the fade-out leaves 59/60 of the partial volume, about 0.49. A fade-in still
  // running would be above 0.5, and a fade-out from full volume would be near 0.98, so the two
  // bounds rule out both.
  rig.Frames(1);
  EXPECT_LT(helper.Volume(), partial) << "the fade-in is cancelled";
  EXPECT_GT(helper.Volume(), partial * 0.9f) << "the fade-out starts from the partial volume, not from full";
  rig.Frames(30);
  EXPECT_NEAR(helper.Volume(), partial * 0.5f, 0.02f);
  EXPECT_TRUE(helper.IsPlaying()) << "still audible while fading out";
  // Makes 63 frames since the stop, three more than the one-second fade needs, so rounding cannot
  // leave it unfinished.
  rig.Frames(32);
  EXPECT_FLOAT_EQ(helper.Volume(), 0.0f) << "a faded stop leaves the source at 0";
  EXPECT_FALSE(helper.IsPlaying());
  // The manager gets one more frame to see that the source has stopped and take the agent back.
  rig.Frames(1);
  EXPECT_EQ(rig.sound.FindSoundAgent(id), nullptr) << "the agent went back to the pool";
}

TEST(VelmoraSoundAgentHelperTest, StopWithFadeOnAnInactiveAgentStopsAtOnce) {
  vengine::World world;
  ASSERT_TRUE(vengine::AudioDevice::Open(soundtest::WaveOptions()));
  vengine::SceneObject* object = world.CreateObject("Agent");
  auto* helper = object->AddComponent<VelmoraSoundAgentHelper>();
  std::string error;
  auto clip = vengine::AudioClip::Load(std::string(VELMORA_GENERATED_ASSETS) + "/Audio/Sound/engine.ogg", &error);
  ASSERT_TRUE(clip) << error;
  ASSERT_TRUE(helper->SetSoundAsset(std::any(clip)));
  helper->SetLoop(true);
  helper->SetVolume(0.7f);
  helper->Play(0.0f);
  // On an inactive object the fade has no routine to run in, so Stop has to act immediately and
  // leave the volume at 0.7.
  object->SetActive(false);

  helper->Stop(1.0f);
  EXPECT_FALSE(helper->IsPlaying());
  EXPECT_FLOAT_EQ(helper->Volume(), 0.7f) << "no fade ran";
  EXPECT_EQ(world.routines().Count(), 0);
  // Activating the object again must not bring back the sound or a delayed fade.
  object->SetActive(true);
  world.Tick(1.0f / 60.0f);
  EXPECT_FALSE(helper->IsPlaying());
}

TEST(VelmoraSoundAgentHelperTest, ModulePriorityIsStoredInvertedOnTheAudioSource) {
  vengine::World world;
  auto* helper = world.CreateObject("Agent")->AddComponent<VelmoraSoundAgentHelper>();
  struct Case {
    int priority;
    int sourcePriority;
  };
  // The source holds 128 minus the module's priority: 100 becomes 28 and -50 becomes 178, so
  // values are not clamped to 0..128. Priority() undoes the inversion and returns what was set.
  for (const Case c : {Case{64, 64}, Case{0, 128}, Case{100, 28}, Case{-50, 178}}) {
    helper->SetPriority(c.priority);
    EXPECT_EQ(helper->audioSource().priority(), c.sourcePriority) << "priority " << c.priority;
    EXPECT_EQ(helper->Priority(), c.priority);
  }
}

TEST(VelmoraSoundAgentHelperTest, PauseFadesOutAndResumeFadesBackToTheVolumeBeforePause) {
  SoundRig rig;
  const int id = PlayEngine(rig, Looping(0.0f));
  auto& helper = rig.Helper(id);
  rig.sound.GetSoundGroup("Sound")->SetVolume(0.6f);
  EXPECT_TRUE(rig.sound.PauseSound(id, 0.5f));
  // The half-second fade takes 30 frames, and one more covers rounding.
  rig.Frames(31);
  EXPECT_FLOAT_EQ(helper.Volume(), 0.0f);
  EXPECT_FALSE(helper.IsPlaying());
  // The source is silent and stopped here, just like a finished one, yet the agent must not be
  // reclaimed while the sound is paused.
  rig.Frames(10);
  EXPECT_NE(rig.sound.FindSoundAgent(id), nullptr) << "a paused sound keeps its agent";
  EXPECT_TRUE(rig.sound.ResumeSound(id, 0.5f));
  EXPECT_TRUE(helper.IsPlaying());
  rig.Frames(31);
  // The fade aims at the 0.6 from before the pause, not at the 0 the fade-out left on the source.
  EXPECT_FLOAT_EQ(helper.Volume(), 0.6f);
}

TEST(VelmoraSoundAgentHelperTest, SoundBoundToAnEntityFollowsItAndEndsWhenItGoes) {
  SoundRig rig;
  vengine::SceneObject* car = rig.world.CreateObject("Car");
  car->transform().SetPosition({5.0f, 2.0f});
  const int id = SoundExtension::PlaySound(rig.sound, Constant::Sound::Engine, true, 0.1f, car);
  auto& helper = rig.Helper(id);
  EXPECT_EQ(helper.transform().position(), (vengine::Vector3{5.0f, 2.0f})) << "moved there at once";
  car->transform().SetPosition({9.0f, 3.0f});
  rig.Frames(1);
  EXPECT_EQ(helper.transform().position(), (vengine::Vector3{9.0f, 3.0f}));
  EXPECT_FLOAT_EQ(helper.Volume(), 0.1f);
  // Deactivating the entity is enough to end a looping sound; the object need not be destroyed.
  car->SetActive(false);
  rig.Frames(1);
  EXPECT_EQ(rig.sound.FindSoundAgent(id), nullptr);
  EXPECT_EQ(helper.transform().localPosition(), (vengine::Vector3{})) << "reset to the origin";
}

TEST(VelmoraSoundAgentHelperTest, FinishedInTheBackgroundIsReleasedOnlyAfterReturning) {
  SoundRig rig;
  const int id = SoundExtension::PlayUISound(rig.sound, Constant::Sound::BtnClick);
  rig.Frames(1);
  ASSERT_NE(rig.sound.FindSoundAgent(id), nullptr);
  // Waits without ticking the world, so the click ends while no frame has noticed it. The pause is
  // then in place before the next frame looks at the source.
  ASSERT_TRUE(rig.WaitUntilFinished(id));
  rig.sound.SetApplicationPaused(true);  // in the background when the frames look at it
  EXPECT_TRUE(vengine::AudioDevice::IsPaused());
  rig.Frames(10);
  EXPECT_NE(rig.sound.FindSoundAgent(id), nullptr) << "not taken for finished while in the background";
  rig.sound.SetApplicationPaused(false);
  EXPECT_FALSE(vengine::AudioDevice::IsPaused());
  rig.Frames(1);
  EXPECT_EQ(rig.sound.FindSoundAgent(id), nullptr) << "released by the first frame after returning";
}

TEST(VelmoraSoundAgentHelperTest, APausedSoundThatIsStoppedIsHandedBack) {
  SoundRig rig;
  const int id = PlayEngine(rig, Looping(0.0f));
  ASSERT_TRUE(rig.sound.PauseSound(id));
  // Both a paused and a stopped sound report that they are not playing, so the agent's return
  // depends on the stop also clearing the paused state.
  rig.Frames(3);
  ASSERT_NE(rig.sound.FindSoundAgent(id), nullptr);
  ASSERT_TRUE(rig.sound.StopSound(id));
  rig.Frames(1);
  EXPECT_EQ(rig.sound.FindSoundAgent(id), nullptr) << "stopping ends the pause, so the agent is not held forever";
}
