#pragma once
// The sound service on the root object: the sound module, living as long as the root object,
// with its agents as children of it. Opens the audio device when it wakes and closes it when
// it is destroyed.
//
//   SoundComponent::SetDeviceOptions({"null", ""});   // before the root object is built (headless)
//   sound->FollowApplicationEvents(platform.events()); // pauses in the background by itself

#include "engine/audio/AudioDevice.h"
#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/sound/SoundManager.h"
#include "engine/platform/AppEvents.h"

namespace vengine {

class ResourceComponent;

class SoundComponent : public FrameworkComponent, public SoundManager {
 public:
  /// How the next SoundComponent opens the device (default: the system's output).
  static void SetDeviceOptions(AudioDevice::Options options) { s_deviceOptions = std::move(options); }
  static const AudioDevice::Options& DeviceOptions() { return s_deviceOptions; }

  /// Pauses the sound (device and agents) when the app goes to the background and resumes it
  /// when the app returns, for as long as this component lives.
  void FollowApplicationEvents(AppEventHub& events);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline AudioDevice::Options s_deviceOptions;
  AppEventConnection _backgroundConnection;
  AppEventConnection _foregroundConnection;
};

/// A loader over the resource service: the asset's bytes arrive on a later frame and are
/// decoded there; decoded clips are kept by asset name, so a sound played again starts at once.
SoundAssetLoader ResourceSoundAssetLoader(ResourceComponent& resource);
/// Reads the sounds under `folder` (an asset folder such as "Assets/Project/Audio/") from the
/// resource service and decodes them on a worker, kept by asset name for the loader above: a
/// sound's first play then finds its clip ready. Returns how many were queued.
int PrefetchResourceSounds(const ResourceComponent& resource, std::string_view folder);

}  // namespace vengine
