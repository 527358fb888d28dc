#pragma once
// Shared pieces of the sound tests: a process-wide audio device writing to a wave file (so a
// test can listen), a world with the game's sound groups, a settings store held in memory.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundManager.h"
#include "game/audio/ISoundSettings.h"
#include "game/audio/SoundExtension.h"
#include "game/audio/VelmoraSoundAgentHelper.h"
#include "game/audio/VelmoraSoundGroups.h"

namespace soundtest {

inline std::string WaveFile() {
  return (std::filesystem::temp_directory_path() / ("velmora-sound-test-" + std::to_string(::getpid()) + ".wav"))
      .string();
}

inline vengine::AudioDevice::Options WaveOptions() { return {"wave", WaveFile()}; }

/// Closes the device at the end of the run and removes its wave file.
class AudioEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    vengine::AudioDevice::Close();
    std::error_code ec;
    std::filesystem::remove(WaveFile(), ec);
  }
};
inline ::testing::Environment* const kAudioEnvironment = ::testing::AddGlobalTestEnvironment(new AudioEnvironment);

class FakeSoundSettings : public Velmora::ISoundSettings {
 public:
  bool GetBool(const std::string& name, bool def) override {
    auto it = bools.find(name);
    return it == bools.end() ? def : it->second;
  }
  void SetBool(const std::string& name, bool value) override { bools[name] = value; }
  float GetFloat(const std::string& name, float def) override {
    auto it = floats.find(name);
    return it == floats.end() ? def : it->second;
  }
  void SetFloat(const std::string& name, float value) override { floats[name] = value; }
  bool Save() override {
    ++saves;
    return true;
  }
  std::map<std::string, bool> bools;
  std::map<std::string, float> floats;
  int saves = 0;
};

/// One "launch" of the game's sound set-up: a world, the module and its three groups.
struct SoundRig {
  vengine::World world;
  vengine::SoundManager sound{world};

  SoundRig() {
    EXPECT_TRUE(vengine::AudioDevice::Open(WaveOptions()));
    EXPECT_TRUE(Velmora::AddVelmoraSoundGroups(sound));
    Velmora::SoundExtension::ForgetMusic();
  }
  ~SoundRig() { Velmora::SoundExtension::ForgetMusic(); }

  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) world.Tick(dt);
  }
  Velmora::VelmoraSoundAgentHelper& Helper(int serialId) {
    vengine::SoundAgent* agent = sound.FindSoundAgent(serialId);
    EXPECT_NE(agent, nullptr) << "no agent plays sound " << serialId;
    return static_cast<Velmora::VelmoraSoundAgentHelper&>(agent->helper());
  }
  /// Waits (real time) until the sound's source stops by itself.
  bool WaitUntilFinished(int serialId, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (Helper(serialId).IsPlaying()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
};

}  // namespace soundtest
