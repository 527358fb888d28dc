/*
 * Ties the sound manager to the life of a scene component and offers a loader over the resource
 * service. Waking opens the audio device and then attaches the manager under this object;
 * destruction cancels and stops sounds before closing the device. The loader and the prefetch
 * function share AudioClip's cache, keyed by asset name, so a clip decoded by one can serve later
 * plays.
 */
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

// The event connections go first so that no application event reaches a component being torn down.
// The device closes after the agents have been told to stop.
void SoundComponent::OnDestroy() {
  _backgroundConnection.Disconnect();
  _foregroundConnection.Disconnect();
  StopAllLoadingSounds();
  StopAllLoadedSounds();
  AudioDevice::Close();
  FrameworkComponent::OnDestroy();
}

SoundAssetLoader ResourceSoundAssetLoader(ResourceComponent& resource) {
  // The returned loader may outlive the component, so it keeps a Ref and looks the component up on
  // each call.
  Ref<ResourceComponent> ref(&resource);
  return [ref](const std::string& assetName, int priority, SoundAssetLoadCallbacks callbacks) {
    if (auto clip = AudioClip::AwaitCached(assetName)) {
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

int PrefetchResourceSounds(const ResourceComponent& resource, std::string_view folder) {
  std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
  for (std::string& name : resource.ListAssets(folder)) {
    if (!name.ends_with(".ogg") || AudioClip::FindCached(name)) continue;
    std::vector<std::uint8_t> bytes;
    std::string error;
    // One that cannot be read is left for its first play to report.
    if (!resource.ReadAllBytes(name, bytes, error)) continue;
    files.emplace_back(std::move(name), std::move(bytes));
  }
  // Counted before the move, which may leave the vector empty.
  const int count = static_cast<int>(files.size());
  AudioClip::PrefetchEncoded(std::move(files));
  return count;
}

}  // namespace vengine
