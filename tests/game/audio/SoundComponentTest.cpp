/*
 * Runs the sound component inside a real World, with the audio device set up from the test
 * options, and checks loading, failure reports, pausing and teardown. The device options are
 * static, so each test sets them before adding the component and puts the defaults back at the
 * end. Groups must be added before sounds are played or agents looked up. A play request returns a
 * serial id at once, and the world's ticks then carry the load to an agent or to a failure event.
 */
#include "engine/framework/sound/SoundComponent.h"

#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/framework/ResourceComponent.h"
#include "game/app/AssetUtil.h"
#include "game/app/Constant.h"

using namespace vengine;

TEST(SoundComponentTest, PlaysThroughTheResourceServiceOnALaterFrame) {
  SoundComponent::SetDeviceOptions(soundtest::WaveOptions());
  // The first play below has to be caught while still loading; a coin clip left decoded by an
  // earlier test would start at once.
  AudioClip::ClearCache();
  World world;
  SceneObject* root = world.CreateObject("Root");
  auto* resource = root->AddComponent<ResourceComponent>();
  auto* sound = root->AddComponent<SoundComponent>();
  EXPECT_TRUE(AudioDevice::IsOpen());
  ASSERT_TRUE(Velmora::AddVelmoraSoundGroups(*sound));
  sound->SetAssetLoader(ResourceSoundAssetLoader(*resource));
  std::vector<PlaySoundFailureEventArgs> failures;
  sound->AddPlaySoundFailureHandler([&](const PlaySoundFailureEventArgs& e) { failures.push_back(e); });

  const std::string coin = Velmora::AssetUtil::GetSoundAsset(Velmora::Constant::Sound::Coin);
  const int first = sound->PlaySound(coin, "Sound", 30);
  EXPECT_TRUE(sound->IsLoadingSound(first));
  // A missing asset still yields a serial id. The error arrives later through the failure handler,
  // which is matched to the request by that id.
  const int missing = sound->PlaySound(Velmora::AssetUtil::GetSoundAsset("no_such_sound"), "Sound", 30);
  // Stops ticking as soon as the coin has loaded, with three frames as the limit, so a stuck load
  // fails the next check instead of hanging the test.
  for (int i = 0; i < 3 && sound->IsLoadingSound(first); ++i) world.Tick(1.0f / 60.0f);
  EXPECT_FALSE(sound->IsLoadingSound(first));
  EXPECT_NE(sound->FindSoundAgent(first), nullptr);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].serialId, missing);
  EXPECT_EQ(failures[0].errorCode, PlaySoundErrorCode::LoadAssetFailure);

  const int again = sound->PlaySound(coin, "Sound", 30);
  EXPECT_NE(sound->FindSoundAgent(again), nullptr) << "a decoded clip starts at once";
  EXPECT_EQ(sound->FindSoundAgent(first)->helper().sceneObject().transform().parent()->parent()->parent(),
            &root->transform())
      << "agents live under the service's object";

  world.DestroyImmediate(root);
  EXPECT_FALSE(AudioDevice::IsOpen());
  SoundComponent::SetDeviceOptions({});
}

TEST(SoundComponentTest, FollowsTheApplicationIntoTheBackgroundAndBack) {
  SoundComponent::SetDeviceOptions(soundtest::WaveOptions());
  World world;
  SceneObject* root = world.CreateObject("Root");
  auto* sound = root->AddComponent<SoundComponent>();
  ASSERT_TRUE(Velmora::AddVelmoraSoundGroups(*sound));
  AppEventHub events;
  sound->FollowApplicationEvents(events);
  events.Fire(AppEvent::WillEnterBackground);
  EXPECT_TRUE(sound->applicationPaused());
  EXPECT_TRUE(AudioDevice::IsPaused());
  // The pause has to reach three levels: the component's flag, the device, and the helper of an
  // agent that is playing nothing.
  EXPECT_TRUE(static_cast<Velmora::VelmoraSoundAgentHelper&>(sound->GetSoundGroup("Music")->agents()[0]->helper())
                  .IsApplicationPaused());
  events.Fire(AppEvent::DidEnterForeground);
  EXPECT_FALSE(sound->applicationPaused());
  EXPECT_FALSE(AudioDevice::IsPaused());
  // The hub is still alive here, so the subscriber count can show that destroying the component
  // removed its handler.
  world.DestroyImmediate(root);
  EXPECT_EQ(events.SubscriberCount(AppEvent::WillEnterBackground), 0) << "unsubscribed with the component";
  SoundComponent::SetDeviceOptions({});
}
