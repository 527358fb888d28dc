/*
 * Exercises the sound manager from the outside: a test calls PlaySound, then reads the outcome
 * through the success and failure handlers, FindSoundAgent and the agent's helper. The serial id
 * that PlaySound returns ties these together, since it names a sound while it loads and later
 * finds the agent playing it. Two tests swap the loader, one to hold requests back and one to hand
 * over an asset of the wrong type. Tests built on SoundRig share a process-wide audio device, but
 * get a new world and manager each.
 */
#include "engine/framework/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "SoundTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/app/AssetUtil.h"
#include "game/audio/SoundConstant.h"

using namespace vengine;
using soundtest::SoundRig;
using Velmora::AssetUtil;
using Velmora::SoundExtension;

namespace {

/// A loader that keeps requests until the test delivers them, like a resource loader would.
struct DeferredLoader {
  struct Request {
    std::string assetName;
    int priority;
    SoundAssetLoadCallbacks callbacks;
  };
  std::vector<Request> requests;
  SoundAssetLoader Hook() {
    // The hook captures this, so the loader has to stay at the same address for as long as the
    // manager may call it.
    return [this](const std::string& name, int priority, SoundAssetLoadCallbacks cb) {
      requests.push_back({name, priority, std::move(cb)});
    };
  }
  // Loads the clip on the spot and hands it to the stored success callback. Entries are not
  // erased, so i stays the position in request order. A failed ASSERT_TRUE leaves only this
  // helper, and the calling test runs on.
  void Deliver(std::size_t i) {
    std::string error;
    auto clip = AudioClip::Load(FileSoundAssetLoader().Resolve(requests[i].assetName, &error), &error);
    ASSERT_TRUE(clip) << error;
    requests[i].callbacks.success(std::any(clip));
  }
};

std::string Coin() { return AssetUtil::GetSoundAsset(Velmora::Constant::Sound::Coin); }

}  // namespace

TEST(SoundManagerTest, LoadingSoundsStartOnArrivalUnlessStoppedMeanwhile) {
  SoundRig rig;
  DeferredLoader loader;
  rig.sound.SetAssetLoader(loader.Hook());
  int released = 0;
  rig.sound.SetAssetReleaser([&](const std::any&) { ++released; });
  std::vector<std::string> played;
  rig.sound.AddPlaySoundSuccessHandler([&](const PlaySoundSuccessEventArgs& e) {
    played.push_back(e.soundAssetName);
    EXPECT_NE(e.soundAgent, nullptr);
    EXPECT_EQ(std::any_cast<int>(e.userData), 7);
  });

  // Three plays of one asset give three separate requests, 0, 1 and 2 in call order, and the
  // Deliver calls below rely on that. The handler's any_cast needs the user data to be an int.
  const int kept = rig.sound.PlaySound(Coin(), "Sound", 30, {}, std::any(7));
  const int stopped = rig.sound.PlaySound(Coin(), "Sound", 30, {}, std::any(7));
  const int bulk = rig.sound.PlaySound(Coin(), "Sound", 30, {}, std::any(7));
  ASSERT_EQ(loader.requests.size(), 3u);
  EXPECT_EQ(loader.requests[0].priority, 30);
  EXPECT_TRUE(rig.sound.IsLoadingSound(kept));
  EXPECT_EQ(rig.sound.GetAllLoadingSoundSerialIds(), (std::vector<int>{kept, stopped, bulk}));

  // Stopping drops the id from the loading list at once, while the request stays open. The asset
  // arriving later has no sound to play it, so it has to go to the releaser.
  EXPECT_TRUE(rig.sound.StopSound(stopped));
  EXPECT_FALSE(rig.sound.IsLoadingSound(stopped));
  loader.Deliver(1);
  EXPECT_EQ(released, 1) << "a sound stopped while loading releases its asset on arrival";
  EXPECT_EQ(rig.sound.FindSoundAgent(stopped), nullptr);

  loader.Deliver(0);
  EXPECT_EQ(played, (std::vector<std::string>{Coin()}));
  EXPECT_NE(rig.sound.FindSoundAgent(kept), nullptr);

  // Same rule for the bulk stop: request 2 is the last one open, so released goes from 1 to 2 and
  // played stays at one entry.
  rig.sound.StopAllLoadingSounds();
  EXPECT_TRUE(rig.sound.GetAllLoadingSoundSerialIds().empty());
  loader.Deliver(2);
  EXPECT_EQ(released, 2);
  EXPECT_EQ(played.size(), 1u);

  rig.sound.StopAllLoadedSounds();
  rig.Frames(1);
  EXPECT_EQ(rig.sound.FindSoundAgent(kept), nullptr);
  EXPECT_EQ(released, 3) << "the played sound's asset is released with its agent";
}

TEST(SoundManagerTest, FailuresReachTheFailureHandlersWithTheirReason) {
  SoundRig rig;
  std::vector<PlaySoundFailureEventArgs> failures;
  rig.sound.AddPlaySoundFailureHandler([&](const PlaySoundFailureEventArgs& e) { failures.push_back(e); });

  // Each of the four calls fails, so failures[i] belongs to the i-th call. The rig has no group
  // named Voice.
  rig.sound.PlaySound(Coin(), "Voice");
  rig.sound.PlaySound("Assets/Project/Audio/Sound/no_such_sound.ogg", "Sound");
  // The two parent steps climb out of Assets/Project. The error code is the same as for a missing
  // file, so the message is what tells the two apart.
  rig.sound.PlaySound("Assets/Project/../../etc/passwd", "Sound");
  // Reporting success with an int gets past loading, so the error comes from setting the asset.
  // This loader goes in last because the two calls before it need the default one.
  rig.sound.SetAssetLoader([](const std::string&, int, SoundAssetLoadCallbacks cb) { cb.success(std::any(42)); });
  rig.sound.PlaySound(Coin(), "Sound");

  ASSERT_EQ(failures.size(), 4u);
  EXPECT_EQ(failures[0].errorCode, PlaySoundErrorCode::SoundGroupNotExist);
  EXPECT_EQ(failures[1].errorCode, PlaySoundErrorCode::LoadAssetFailure);
  EXPECT_NE(failures[1].errorMessage.find("no_such_sound.ogg"), std::string::npos) << failures[1].errorMessage;
  EXPECT_EQ(failures[2].errorCode, PlaySoundErrorCode::LoadAssetFailure);
  EXPECT_NE(failures[2].errorMessage.find("leaves the asset folder"), std::string::npos) << failures[2].errorMessage;
  EXPECT_EQ(failures[3].errorCode, PlaySoundErrorCode::SetSoundAssetFailure) << "not an audio clip";
}

TEST(SoundManagerTest, AFullGroupGivesWayByPriority) {
  SoundRig rig;
  ASSERT_TRUE(rig.sound.AddSoundGroup("Solo", 1, false));
  ASSERT_TRUE(rig.sound.AddSoundGroup("Guarded", 1, true));
  std::vector<PlaySoundErrorCode> errors;
  rig.sound.AddPlaySoundFailureHandler([&](const PlaySoundFailureEventArgs& e) { errors.push_back(e.errorCode); });
  PlaySoundParams loud;
  // Looping keeps the group's single agent busy, so each later play has to compete for it.
  loud.loop = true;
  loud.priority = 10;
  PlaySoundParams quiet = loud;
  quiet.priority = 5;
  const std::string engine = AssetUtil::GetSoundAsset(Velmora::Constant::Sound::Engine);

  struct Case {
    const char* group;
    bool replacedBySame;
  };
  // With priority 10 playing, 5 is turned away in both groups. A second 10 takes over in Solo but
  // not in Guarded, whose last AddSoundGroup argument is true, and 20 takes over in both.
  for (const Case c : {Case{"Solo", true}, Case{"Guarded", false}}) {
    errors.clear();
    const int first = rig.sound.PlaySound(engine, c.group, 30, loud);
    rig.sound.PlaySound(engine, c.group, 30, quiet);
    EXPECT_EQ(errors, (std::vector<PlaySoundErrorCode>{PlaySoundErrorCode::IgnoredDueToLowPriority})) << c.group;
    const int same = rig.sound.PlaySound(engine, c.group, 30, loud);
    EXPECT_EQ(rig.sound.FindSoundAgent(same) != nullptr, c.replacedBySame) << c.group;
    EXPECT_EQ(rig.sound.FindSoundAgent(first) == nullptr, c.replacedBySame) << c.group;
    PlaySoundParams urgent = loud;
    urgent.priority = 20;
    const int top = rig.sound.PlaySound(engine, c.group, 30, urgent);
    EXPECT_NE(rig.sound.FindSoundAgent(top), nullptr) << "a more important sound always gets in";
    EXPECT_EQ(rig.sound.GetSoundGroup(c.group)->soundAgentCount(), 1);
  }
}

TEST(SoundManagerTest, GroupMuteAndVolumeReachPlayingAgents) {
  SoundRig rig;
  PlaySoundParams p;
  p.loop = true;
  p.volumeInSoundGroup = 0.5f;
  p.muteInSoundGroup = false;
  const int id = rig.sound.PlaySound(AssetUtil::GetSoundAsset(Velmora::Constant::Sound::Engine), "Sound", 30, p);
  SoundGroup* group = rig.sound.GetSoundGroup("Sound");
  // The agent's volume is the product of both levels, 0.5 * 0.6 = 0.3, and it changes without a
  // frame being run.
  group->SetVolume(0.6f);
  EXPECT_FLOAT_EQ(rig.Helper(id).Volume(), 0.3f);
  group->SetMute(true);
  EXPECT_TRUE(rig.Helper(id).Mute());
  group->SetMute(false);
  EXPECT_FALSE(rig.Helper(id).Mute());
}

TEST(SoundManagerTest, GroupsNeedANameAHelperFactoryAndAUniqueName) {
  World world;
  SoundManager sound(world);
  ScopedLogCapture log;
  // Has to come before AddVelmoraSoundGroups, while no helper factory is set. The name Sound stays
  // free after the refusal, so the real groups can still be added.
  EXPECT_FALSE(sound.AddSoundGroup("Sound", 2)) << "no helper factory";
  EXPECT_TRUE(log.Contains("no sound agent helper factory"));
  ASSERT_TRUE(Velmora::AddVelmoraSoundGroups(sound));
  EXPECT_FALSE(sound.AddSoundGroup("Music", 1));
  EXPECT_FALSE(sound.AddSoundGroup("", 1));
  // Three is the number of the game's own groups, which shows that none of the refused calls left
  // a group behind.
  EXPECT_EQ(sound.SoundGroupCount(), 3);
}
