/*
 * Owns the process's single OpenAL device and context, held in one static state behind static
 * functions. The first Open fixes the driver through environment variables before OpenAL is
 * called, and later calls must ask for the same one. Close frees the device but keeps the driver
 * choice, the listener position and the master volume, which the next Open applies again. A
 * generation number changes with each successful open and each close, so that holders of OpenAL
 * names can tell when these are stale.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace vengine {

namespace {

struct DeviceState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool configured = false;  // OpenAL's driver choice is made; it cannot change any more
  AudioDevice::Options configuredWith;
  bool paused = false;
  // Null when the device lacks the pause extension; Pause and Resume then fall back to suspending
  // and processing the context.
  LPALCDEVICEPAUSESOFT pauseFn = nullptr;
  LPALCDEVICERESUMESOFT resumeFn = nullptr;
  Vector3 listener{};
  float masterVolume = 1.0f;
  // The first open makes it 1, closing 2 and reopening 3, so a clip's initial 0 does not match an
  // open device.
  std::uint32_t generation = 0;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

bool IsKnownDriver(const std::string& driver) { return driver.empty() || driver == "null" || driver == "wave"; }

/// Points OpenAL Soft at the requested driver. Must run before the library's first call.
std::string g_configFile;  // written for OpenAL's first open, removed once it has been read

// Returns false before any environment variable is changed, so that Open can be tried again with
// other options.
bool Configure(const AudioDevice::Options& options) {
  if (options.driver.empty()) return true;
  if (options.driver == "null") {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    return true;
  }
  // The wave driver reads its output file from a config file.
  if (options.waveFile.empty()) {
    Log::Error("AudioDevice: the \"wave\" driver needs a wave file to write to");
    return false;
  }
  // The path becomes a single line of the config file, and a line break would cut the entry in
  // two.
  if (options.waveFile.find_first_of("\r\n") != std::string::npos) {
    Log::Errorf("AudioDevice: wave file path holds a line break: '{}'", options.waveFile);
    return false;
  }
  std::error_code ec;
  // The process id keeps the files of two running processes apart.
  const auto confPath = std::filesystem::temp_directory_path(ec) / ("velmora-openal-" + std::to_string(::getpid()) + ".conf");
  std::ofstream conf(confPath, std::ios::trunc);
  conf << "[general]\ndrivers=wave\n\n[wave]\nfile=" << std::filesystem::absolute(options.waveFile, ec).string() << "\n";
  // Closed before the check, because buffered text may fail to reach the disk only at this point.
  conf.close();
  if (!conf) {
    Log::Errorf("AudioDevice: cannot write the OpenAL config file '{}'", confPath.string());
    return false;
  }
  g_configFile = confPath.string();
  ::setenv("ALSOFT_CONF", confPath.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);
  return true;
}

}  // namespace

bool AudioDevice::Open(const Options& options) {
  DeviceState& s = State();
  if (!IsKnownDriver(options.driver)) {
    Log::Errorf("AudioDevice: unknown driver '{}' (expected \"\", \"null\" or \"wave\")", options.driver);
    return false;
  }
  // Tested before the already-open case, so that asking for "wave" while "null" is in use fails
  // instead of reporting success. It holds after Close too.
  if (s.configured && (s.configuredWith.driver != options.driver || s.configuredWith.waveFile != options.waveFile)) {
    Log::Errorf("AudioDevice: this process already uses the driver '{}'{}; cannot switch to '{}'",
                s.configuredWith.driver, s.configuredWith.waveFile.empty() ? "" : " writing " + s.configuredWith.waveFile,
                options.driver);
    return false;
  }
  // Opening twice is harmless: the generation stays, and existing sources and buffers remain
  // valid.
  if (s.device) return true;
  if (!s.configured) {
    if (!Configure(options)) return false;
    s.configured = true;
    s.configuredWith = options;
  }

  s.device = alcOpenDevice(nullptr);
  if (!g_configFile.empty()) {
    std::error_code ec;
    std::filesystem::remove(g_configFile, ec);  // OpenAL has read it by now
    g_configFile.clear();
  }
  // The driver choice stays made after this failure, so a later Open can only retry with the same
  // driver and wave file.
  if (!s.device) {
    Log::Warningf("AudioDevice: no audio output could be opened (driver '{}'); playing without sound",
                  options.driver.empty() ? "default" : options.driver);
    return false;
  }
  s.context = alcCreateContext(s.device, nullptr);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    // The error is read first, while the device still exists; then the context goes before the
    // device it belongs to.
    Log::Errorf("AudioDevice: cannot create an OpenAL context (error 0x{:x})", alcGetError(s.device));
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    return false;
  }
  if (alcIsExtensionPresent(s.device, "ALC_SOFT_pause_device")) {
    s.pauseFn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(s.device, "alcDevicePauseSOFT"));
    s.resumeFn = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(s.device, "alcDeviceResumeSOFT"));
  }
  // Every source chooses its own attenuation curve.
  if (alIsExtensionPresent("AL_EXT_source_distance_model")) alEnable(AL_SOURCE_DISTANCE_MODEL);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Position and volume may have been set while no device was open, so the remembered values are
  // applied to the new context.
  alListener3f(AL_POSITION, s.listener.x, s.listener.y, s.listener.z);
  alListenerf(AL_GAIN, s.masterVolume);
  ++s.generation;
  s.paused = false;
  Log::Infof("AudioDevice: opened '{}'", alcGetString(s.device, ALC_DEVICE_SPECIFIER));
  return true;
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (!s.device) return;
  // Sources and buffers still named by objects go with the device; the generation bump tells
  // those objects their names are stale.
  ++s.generation;
  // A context must not be current when it is destroyed, and the device can be closed only once its
  // context is gone.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.paused = false;
  s.pauseFn = nullptr;
  s.resumeFn = nullptr;
}

bool AudioDevice::IsOpen() { return State().device != nullptr; }

// The driver of the first successful configuration, even after Close. Empty both before that and
// when the default was chosen.
const std::string& AudioDevice::Driver() { return State().configuredWith.driver; }

// Does nothing without a device, and such a request is not remembered: Open starts unpaused.
void AudioDevice::Pause() {
  DeviceState& s = State();
  if (!s.device || s.paused) return;
  if (s.pauseFn) {
    s.pauseFn(s.device);
  } else {
    alcSuspendContext(s.context);
  }
  s.paused = true;
}

void AudioDevice::Resume() {
  DeviceState& s = State();
  if (!s.device || !s.paused) return;
  if (s.resumeFn) {
    s.resumeFn(s.device);
  } else {
    alcProcessContext(s.context);
  }
  s.paused = false;
}

bool AudioDevice::IsPaused() { return State().paused; }

void AudioDevice::SetListenerPosition(Vector3 position) {
  DeviceState& s = State();
  s.listener = position;
  if (s.device) alListener3f(AL_POSITION, position.x, position.y, position.z);
}

Vector3 AudioDevice::ListenerPosition() { return State().listener; }

// Clamped to 0..1, so 1.5 is stored as 1. Without a device the value waits for the next Open.
void AudioDevice::SetMasterVolume(float volume) {
  DeviceState& s = State();
  s.masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (s.device) alListenerf(AL_GAIN, s.masterVolume);
}

std::uint32_t AudioDevice::Generation() { return State().generation; }

}  // namespace vengine
