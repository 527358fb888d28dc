#include "engine/framework/sound/SoundComponent.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/framework/ResourceComponent.h"

namespace vengine {

void SoundComponent::Awake() {
  FrameworkComponent::Awake();
  AudioDevice::Open(s_deviceOptions);  // without a device sounds keep time silently
  AttachToWorld(world(), &transform());
}

void SoundComponent::FollowApplicationEvents(AppEventHub& events) {
  _backgroundConnection = events.Subscribe(AppEvent::WillEnterBackground, [this] { SetApplicationPaused(true); });
  _foregroundConnection = events.Subscribe(AppEvent::DidEnterForeground, [this] { SetApplicationPaused(false); });
}

void SoundComponent::OnDestroy() {
  _backgroundConnection.Disconnect();
  _foregroundConnection.Disconnect();
  StopAllLoadingSounds();
  StopAllLoadedSounds();
  AudioDevice::Close();
  FrameworkComponent::OnDestroy();
}

SoundAssetLoader ResourceSoundAssetLoader(ResourceComponent& resource) {
  Ref<ResourceComponent> ref(&resource);
  return [ref](const std::string& assetName, int priority, SoundAssetLoadCallbacks callbacks) {
    if (auto clip = AudioClip::FindCached(assetName)) {
      callbacks.success(std::any(std::move(clip)));
      return;
    }
    ResourceComponent* loader = ref.get();
    if (!loader) {
      callbacks.failure("the resource service is gone");
      return;
    }
    loader->LoadAsset(assetName, priority, [assetName, callbacks](const AssetLoadResult& result) {
      if (!result.success) {
        callbacks.failure(result.errorMessage);
        return;
      }
      std::string error;
      auto clip = AudioClip::Decode(assetName, result.bytes.data(), result.bytes.size(), &error);
      if (!clip) {
        callbacks.failure(error);
        return;
      }
      AudioClip::AddToCache(assetName, clip);
      callbacks.success(std::any(std::move(clip)));
    });
  };
}

}  // namespace vengine
