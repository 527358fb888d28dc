/*
 * Checks audio playback and clip loading against real OGG files, with no sound hardware involved.
 * Clips are decoded, by hand or through a cache keyed by path, then given to a source that plays
 * either on the null driver or on its own clock. Device, clip cache and prefetch queue are static
 * state shared by the whole process, so tests close the device or clear the cache where their
 * result depends on it. Timing checks run in real time, with bounded waits or short sleeps.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundAssetLoader.h"
#include "support/ScratchDir.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

using namespace vengine;

namespace {

// Every successful open in these tests uses these options. The first driver that opens stays fixed
// for the process, so a test that opened another one would make the others fail.
const AudioDevice::Options kNull{"null", ""};

// VELMORA_GENERATED_ASSETS must be a string macro set by the build; the relative path starts below
// its Audio folder.
std::string Asset(const char* relative) { return std::string(VELMORA_GENERATED_ASSETS) + "/Audio/" + relative; }

/// Runs the body once without a device (the source keeps its own clock) and once on the null driver.
template <typename Body>
void WithAndWithoutDevice(Body body) {
  // A failed ASSERT in here or in the body returns only from that function, so the caller's test
  // goes on. The trace names the pass in which a check failed.
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "null driver" : "no device");
    if (device) {
      ASSERT_TRUE(AudioDevice::Open(kNull));
    } else {
      AudioDevice::Close();
    }
    // A new world for each pass, made after the device state is settled. It is destroyed at the
    // end of the pass, so no source lives on into the next pass or past the final Close.
    World world;
    body(*world.CreateObject("Source")->AddComponent<AudioSource>());
  }
  AudioDevice::Close();
}

// Polls every 5 ms and gives up after the deadline, so a sound that never ends fails the test
// instead of hanging it. The condition is tested before the clock, so it gets at least one try
// even with a timeout of 0.
bool WaitFor(const std::function<bool()>& done, int milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace

TEST(AudioDeviceTest, OptionsThatCannotWorkAreRefusedWithAReason) {
  ScopedLogCapture log;
  // A refused name must not count as the process's driver: the null driver still opens right after
  // it.
  EXPECT_FALSE(AudioDevice::Open({"speakers", ""}));
  EXPECT_TRUE(log.Contains("unknown driver 'speakers'"));
  ASSERT_TRUE(AudioDevice::Open(kNull));
  EXPECT_TRUE(AudioDevice::Open(kNull)) << "opening again with the same options is fine";
  EXPECT_EQ(AudioDevice::Driver(), "null");
  AudioDevice::Close();
  // The device is closed here, yet the other driver is still refused: closing releases the device
  // but not the choice of driver.
  EXPECT_FALSE(AudioDevice::Open({"wave", "/tmp/out.wav"})) << "the driver is fixed for the process";
  EXPECT_TRUE(log.Contains("already uses the driver 'null'"));
  EXPECT_FALSE(AudioDevice::IsOpen());
}

TEST(AudioDeviceTest, PauseAndResumeTheDevice) {
  ASSERT_TRUE(AudioDevice::Open(kNull));
  AudioDevice::Pause();
  EXPECT_TRUE(AudioDevice::IsPaused());
  AudioDevice::Resume();
  EXPECT_FALSE(AudioDevice::IsPaused());
  AudioDevice::Close();
  AudioDevice::Pause();  // no device: nothing to pause
  EXPECT_FALSE(AudioDevice::IsPaused());
}

TEST(AudioDeviceTest, SourcesAndClipsSurviveTheDeviceReopening) {
  ASSERT_TRUE(AudioDevice::Open(kNull));
  World world;
  auto* source = world.CreateObject("Source")->AddComponent<AudioSource>();
  std::string error;
  auto clip = AudioClip::Load(Asset("Sound/engine.ogg"), &error);
  ASSERT_TRUE(clip) << error;
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Source and clip both stay alive while the device goes away, so whatever they held on the old
  // device has to be made anew by the next Play.
  AudioDevice::Close();
  ASSERT_TRUE(AudioDevice::Open(kNull));
  source->Play();
  EXPECT_TRUE(source->isPlaying()) << "a fresh OpenAL source and buffer on the new device";
  AudioDevice::Close();
}

TEST(AudioClipTest, LoadsOggVorbisAndCachesByPath) {
  std::string error;
  auto coin = AudioClip::Load(Asset("Sound/coin.ogg"), &error);
  ASSERT_TRUE(coin) << error;
  EXPECT_EQ(coin->channels(), 1);
  EXPECT_GT(coin->frequency(), 0);
  // samples() counts frames per channel, so dividing by the frequency gives seconds without regard
  // to the channel count.
  EXPECT_NEAR(coin->length(), static_cast<float>(coin->samples()) / coin->frequency(), 1e-6f);
  EXPECT_EQ(AudioClip::Load(Asset("Sound/coin.ogg")), coin) << "decoded once";
  AudioClip::ClearCache();
  // The old clip is still held by coin, so its address can't be reused and a different pointer
  // proves a new decode.
  EXPECT_NE(AudioClip::Load(Asset("Sound/coin.ogg")), coin);
}

TEST(AudioClipTest, DecodesEverySampleOfTheGamesSounds) {
  // Short effects and long music alike: the same frames as stb_vorbis's own whole-file decoder.
  for (const char* relative : {"Sound/coin.ogg", "UISound/btn_click.ogg", "Music/bgm_menu.ogg"}) {
    SCOPED_TRACE(relative);
    std::ifstream in(Asset(relative), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    int channels = 0, rate = 0;
    short* reference = nullptr;
    // Returns the frames per channel, or a negative number on failure. The interleaved samples are
    // allocated with malloc, hence the std::free below.
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &reference);
    ASSERT_GT(frames, 0);
    const auto clip = AudioClip::Decode(relative, bytes.data(), bytes.size());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), channels);
    EXPECT_EQ(clip->frequency(), rate);
    // Must hold before the comparison below: std::equal takes its length from the clip alone, and
    // a longer clip would read past the end of reference.
    ASSERT_EQ(clip->samples(), frames);
    EXPECT_TRUE(std::equal(clip->data().begin(), clip->data().end(), reference));
    std::free(reference);
  }
}

TEST(AudioClipTest, UnreadableFilesFailNamingTheFile) {
  std::string error;
  EXPECT_FALSE(AudioClip::Load("/nonexistent/coin.ogg", &error));
  EXPECT_NE(error.find("/nonexistent/coin.ogg"), std::string::npos) << error;

  const test::ScratchDir scratch("velmora-audio-clip");
  const std::string garbage = (scratch / "not_a_sound.ogg").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(garbage) << "this is text, not Vorbis";
  EXPECT_FALSE(AudioClip::Load(garbage, &error));
  EXPECT_NE(error.find("not a readable OGG Vorbis"), std::string::npos) << error;
  EXPECT_EQ(AudioClip::Load(garbage), nullptr) << "failures are not cached as clips";
}

TEST(AudioClipTest, PrefetchDecodesAFolderOffTheMainThreadAndLeavesBadFilesForLoadToReport) {
  // Clips cached by earlier tests in the same process must not take part in the checks below.
  AudioClip::ClearCache();
  const test::ScratchDir generated("velmora-prefetch-generated");
  const test::ScratchDir authored("velmora-prefetch-authored");
  std::filesystem::create_directories(generated / "Audio/Sound");
  std::filesystem::create_directories(authored / "Audio/Sound");
  std::filesystem::create_directories(authored / "Audio/Music");
  std::filesystem::copy_file(Asset("Sound/coin.ogg"), generated / "Audio/Sound/coin.ogg");
  // Deliberately not Vorbis: if prefetching picked this copy over the generated one, coin would
  // fail to decode and not be in the cache.
  std::ofstream(authored / "Audio/Sound/coin.ogg") << "shadowed by the generated copy";
  std::filesystem::copy_file(Asset("Sound/fuel.ogg"), authored / "Audio/Music/fuel.ogg");
  std::ofstream(authored / "Audio/Sound/broken.ogg") << "this is text, not Vorbis";
  std::ofstream(authored / "Audio/Sound/notes.txt") << "not a sound";

  const FileSoundAssetLoader loader(generated.Path().string(), authored.Path().string());
  EXPECT_EQ(loader.Prefetch("Assets/Project/../Audio/"), 0) << "outside the asset tree";
  EXPECT_EQ(loader.Prefetch("Assets/Project/Nowhere/"), 0);
  // The count is of files queued, not of files decoded. Of the five files, the two coin.ogg share
  // one asset path and count once, notes.txt is left out, and broken.ogg counts although it can't
  // be decoded.
  EXPECT_EQ(loader.Prefetch("Assets/Project/Audio/"), 3) << "coin once, fuel, broken";
  // Decoding runs in the background, so the cache can only be checked reliably after this wait.
  AudioClip::WaitForPrefetch();

  // What the player's first play asks for is ready, decoded from the file Resolve picks.
  const std::string coin = loader.Resolve("Assets/Project/Audio/Sound/coin.ogg");
  ASSERT_TRUE(AudioClip::FindCached(coin)) << coin;
  EXPECT_EQ(AudioClip::Load(coin), AudioClip::FindCached(coin)) << "not decoded again";
  EXPECT_TRUE(AudioClip::FindCached(loader.Resolve("Assets/Project/Audio/Music/fuel.ogg")));
  const std::string broken = loader.Resolve("Assets/Project/Audio/Sound/broken.ogg");
  // A failed prefetch leaves no entry behind, so the later Load tries the file again and can give
  // its own error.
  EXPECT_FALSE(AudioClip::FindCached(broken));
  std::string error;
  EXPECT_FALSE(AudioClip::Load(broken, &error));
  EXPECT_NE(error.find("broken.ogg"), std::string::npos) << error;

  // A file queued behind a long batch is decoded by its own Load at once, and only once.
  AudioClip::ClearCache();
  loader.Prefetch("Assets/Project/Audio/");
  const auto fuel = AudioClip::Load(loader.Resolve("Assets/Project/Audio/Music/fuel.ogg"));
  ASSERT_TRUE(fuel);
  AudioClip::WaitForPrefetch();
  // The same pointer after the queue has run dry shows that the worker did not replace the clip
  // Load had already returned.
  EXPECT_EQ(AudioClip::FindCached(loader.Resolve("Assets/Project/Audio/Music/fuel.ogg")), fuel);
  AudioClip::ClearCache();
}

TEST(AudioSourceTest, AOneShotEndsByItselfAndALoopKeepsPlaying) {
  WithAndWithoutDevice([](AudioSource& source) {
    source.SetClip(AudioClip::Load(Asset("UISound/btn_click.ogg")));
    ASSERT_TRUE(source.clip());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(WaitFor([&] { return !source.isPlaying(); }, 2000)) << "a 60 ms click ends";

    source.SetLoop(true);
    source.Play();
    // Longer than two rounds of the 60 ms click, so a source that ignored the loop flag would have
    // stopped by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(source.isPlaying()) << "looping past the clip's end";
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
  });
}

TEST(AudioSourceTest, PauseHoldsThePositionAndSetTimeStartsFurtherIn) {
  WithAndWithoutDevice([](AudioSource& source) {
    source.SetClip(AudioClip::Load(Asset("Sound/engine.ogg")));
    source.SetTime(0.5f);
    source.Play();
    // Set before Play, the time has to survive the start; the bound is 0.01 s below 0.5 to allow
    // for rounding.
    EXPECT_GE(source.time(), 0.49f);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    const float held = source.time();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // 100 ms of real time pass while paused; a clock still running would be off by about 0.1, a
    // hundred times the tolerance.
    EXPECT_NEAR(source.time(), held, 0.001f);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(WaitFor([&] { return source.time() > held + 0.05f; }, 2000)) << "runs on after un-pausing";
  });
}

// Out-of-range values are clamped, not refused: volume 1.7 becomes 1 and -1 becomes 0, pan -3
// becomes -1, and priority 400 becomes 256. A pitch of 0 is raised to some positive value. No
// device is opened for this.
TEST(AudioSourceTest, ValuesAreKeptInTheirRanges) {
  World world;
  auto* source = world.CreateObject("Source")->AddComponent<AudioSource>();
  source->SetVolume(1.7f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  source->SetPanStereo(-3.0f);
  EXPECT_FLOAT_EQ(source->panStereo(), -1.0f);
  source->SetSpatialBlend(2.0f);
  EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
  source->SetPriority(400);
  EXPECT_EQ(source->priority(), 256);
  source->SetPitch(0.0f);
  EXPECT_GT(source->pitch(), 0.0f);
}
