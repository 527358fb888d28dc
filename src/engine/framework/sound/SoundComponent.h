#pragma once
// The sound service on the root object: the sound module, living as long as the root object,
// with its agents as children of it. Opens the audio device when it wakes and closes it when
// it is destroyed.
//
//   SoundComponent::SetDeviceOptions({"null", ""});   // before the root object is built (headless)
//   sound->SetApplicationPaused(true);                // the app went to the background

#include "engine/audio/AudioDevice.h"
#include "engine/framework/FrameworkComponent.h"
#include "engine/framework/sound/SoundManager.h"

namespace velmora {

class ResourceComponent;

class SoundComponent : public FrameworkComponent, public SoundManager {
 public:
  /// How the next SoundComponent opens the device (default: the system's output).
  static void SetDeviceOptions(AudioDevice::Options options) { s_deviceOptions = std::move(options); }
  static const AudioDevice::Options& DeviceOptions() { return s_deviceOptions; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline AudioDevice::Options s_deviceOptions;
};

/// A loader over the resource service: the asset's bytes arrive on a later frame and are
/// decoded there; decoded clips are kept by asset name, so a sound played again starts at once.
SoundAssetLoader ResourceSoundAssetLoader(ResourceComponent& resource);

}  // namespace velmora
