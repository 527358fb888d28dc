#pragma once
// The process's audio output: one OpenAL device with one context, the listener, and the
// application-background pause.
//
// OpenAL Soft picks its output driver once per process, at the first device it opens. So the
// driver (and the wave file of the "wave" driver) is fixed by the first Open; a later Open that
// asks for another driver fails with an error instead of silently playing somewhere else.
//
//   driver ""      the system's default output (PipeWire, PulseAudio, ALSA, ...)
//   driver "null"  plays silently in real time (headless runs, tests)
//   driver "wave"  writes everything played to `waveFile` (tests that listen)

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vengine {

class AudioDevice {
 public:
  struct Options {
    std::string driver;    // "", "null" or "wave"
    std::string waveFile;  // output of the "wave" driver
  };

  AudioDevice() = delete;

  /// Opens the device and makes its context current. True when open (also when already open
  /// with the same options).
  static bool Open(const Options& options = {});
  /// Releases every source and buffer, then closes the context and the device.
  static void Close();
  static bool IsOpen();
  /// The driver the process's OpenAL was configured with ("" before the first Open).
  static const std::string& Driver();

  /// Stops and restarts the device's mixing (the application went to / came back from the
  /// background). Sources keep their state; nothing plays while paused.
  static void Pause();
  static void Resume();
  static bool IsPaused();

  static void SetListenerPosition(Vector3 position);
  static Vector3 ListenerPosition();
  /// Global gain on top of every source, 0..1.
  static void SetMasterVolume(float volume);

  /// Bumped on every Open; objects holding OpenAL names compare it to know they are stale.
  static std::uint32_t Generation();
};

}  // namespace vengine
