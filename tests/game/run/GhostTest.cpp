// The ghost of the best run: its recording and file (round trip, damaged files), and in the real
// program headless: which run becomes the ghost, where the ghost is drawn, and that it touches
// nothing in the world.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "support/HeadlessRun.h"
#include "support/ScratchDir.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/RunSession.h"
#include "game/data/GameComponent.h"
#include "game/run/GameController.h"
#include "game/run/GhostController.h"
#include "game/run/GhostRenderer.h"
#include "game/run/GhostStore.h"
#include "game/vehicle/VehicleEntity.h"

using namespace Velmora;
namespace fs = std::filesystem;

namespace {

fs::path TestDir(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() / fmt::format("velmora-ghost-{}-{}-{}", ::getpid(), info->name(), tag);
  fs::remove_all(dir);
  return dir;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

/// Five parts: a chassis rolling right and pitching, two spinning wheels, the driver's body and head.
GhostRecording SampleRun(int samples, int mapId = 2, int vehicleId = 3) {
  GhostRecording g(mapId, vehicleId, 5);
  std::vector<GhostPose> poses(5);
  for (int i = 0; i < samples; ++i) {
    const float t = 0.1f * static_cast<float>(i) + 0.0137f;
    const float x = -9.0f + 7.3f * t;
    poses[0] = {x, 1.2f + std::sin(t) * 3.0f, std::sin(t * 0.7f) * 200.0f};
    poses[1] = {x - 1.1f, 0.7f + std::sin(t) * 3.0f, -1234.5f * t};  // turns: never wrapped
    poses[2] = {x + 1.2f, 0.71f, -1234.5f * t + 11.0f};
    poses[3] = {x - 0.2f, 1.9f, 3.3f};
    poses[4] = {x - 0.1f, 2.5f, -45.0f + t};
    g.Append(t, x * 1.31f + 11.79f, poses);
  }
  return g;
}

void ExpectSameWithinSteps(const GhostRecording& a, const GhostRecording& b) {
  ASSERT_EQ(a.SampleCount(), b.SampleCount());
  ASSERT_EQ(a.PartCount(), b.PartCount());
  EXPECT_EQ(a.MapId(), b.MapId());
  EXPECT_EQ(a.VehicleId(), b.VehicleId());
  for (std::size_t i = 0; i < a.SampleCount(); ++i) {
    EXPECT_EQ(a.TimeAt(i), b.TimeAt(i));
    EXPECT_EQ(a.DistanceOfSample(i), b.DistanceOfSample(i));
    for (std::size_t p = 0; p < a.PartCount(); ++p) {
      EXPECT_EQ(a.PoseOf(i, p).x, b.PoseOf(i, p).x);
      EXPECT_EQ(a.PoseOf(i, p).angle, b.PoseOf(i, p).angle);
    }
  }
}

class GhostStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = TestDir("store");
    _keys = std::make_shared<vengine::SecureKeyValueStore>(_dir);
    _store = std::make_unique<GhostStore>(_keys);
  }
  void TearDown() override {
    _store.reset();
    _keys.reset();
    fs::remove_all(_dir);
  }
  fs::path _dir;
  std::shared_ptr<vengine::SecureKeyValueStore> _keys;
  std::unique_ptr<GhostStore> _store;
};

}  // namespace

// --- Recording and file ----------------------------------------------------------------------------

TEST(GhostRecordingTest, PosesComeBackWithinHalfAQuantisationStepAndTheFileAddsNoError) {
  std::vector<GhostPose> poses(5);
  GhostRecording g(1, 1, 5);
  const std::vector<std::array<float, 3>> cases = {
      {0.0f, 0.0f, 0.0f}, {-9.0f, 2.5f, -30.0f}, {1234.5678f, -87.654f, 7201.37f}, {20000.3f, 0.0009f, -99999.9f}};
  float t = 0.0f;
  for (const auto& c : cases) {
    for (auto& p : poses) p = {c[0], c[1], c[2]};
    g.Append(t, c[0], poses);
    t += 0.1f;
  }
  std::string error;
  auto back = GhostRecording::Decode(g.Encode(), error);
  ASSERT_TRUE(back) << error;
  ExpectSameWithinSteps(g, *back);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const GhostPose p = back->PoseOf(i, 4);
    EXPECT_NEAR(p.x, cases[i][0], GhostRecording::PositionStep / 2 + std::fabs(cases[i][0]) * 1e-7f) << i;
    EXPECT_NEAR(p.y, cases[i][1], GhostRecording::PositionStep / 2 + 1e-6f) << i;
    EXPECT_NEAR(p.angle, cases[i][2], GhostRecording::AngleStep / 2 + std::fabs(cases[i][2]) * 1e-7f) << i;
  }
}

TEST(GhostRecordingTest, PlaybackInterpolatesBetweenSamplesAndHoldsTheEnds) {
  GhostRecording g = SampleRun(50);
  std::vector<GhostPose> at;
  // Half way between samples 10 and 11.
  const float t = (g.TimeAt(10) + g.TimeAt(11)) / 2;
  g.PosesAt(t, at);
  ASSERT_EQ(at.size(), 5u);
  EXPECT_NEAR(at[1].x, (g.PoseOf(10, 1).x + g.PoseOf(11, 1).x) / 2, 1e-4f);
  // A wheel turning 123 degrees a sample turns the short way it really turned, not wrapped.
  EXPECT_NEAR(at[1].angle, (g.PoseOf(10, 1).angle + g.PoseOf(11, 1).angle) / 2, 1e-2f);
  EXPECT_NEAR(g.DistanceAt(t), (g.DistanceOfSample(10) + g.DistanceOfSample(11)) / 2, 1e-3f);
  // Going back in time (a restart) and past either end.
  g.PosesAt(-5.0f, at);
  EXPECT_EQ(at[0].x, g.PoseOf(0, 0).x);
  g.PosesAt(1e6f, at);
  EXPECT_EQ(at[0].x, g.PoseOf(49, 0).x);
  EXPECT_EQ(g.DistanceAt(1e6f), g.FinalDistance());
}

TEST(GhostRecordingTest, ALongRunHalvesItsRateInsteadOfGrowingAndAFiveMinuteGhostIsSmall) {
  // Sampled as a run is: whenever the recording's interval has passed.
  GhostRecording g(1, 1, 7);
  std::vector<GhostPose> poses(7);
  float next = 0.0f;
  const int frames = 60 * 60 * 20;  // twenty minutes at 60 frames a second
  for (int f = 0; f <= frames; ++f) {
    const float t = static_cast<float>(f) / 60.0f;
    if (t + 1e-4f < next) continue;
    for (auto& p : poses) p = {t * 10.0f, std::sin(t), t * -900.0f};
    g.Append(t, t * 13.1f, poses);
    next += g.Interval();
  }
  EXPECT_LE(g.SampleCount(), GhostRecording::MaxSamples);
  EXPECT_GT(g.SampleCount(), GhostRecording::MaxSamples / 2);
  EXPECT_NEAR(g.Duration(), 1200.0f, 0.5f);  // the whole run kept
  EXPECT_FLOAT_EQ(g.Interval(), 0.4f);
  EXPECT_LE(g.MemoryBytes(), 512u * 1024u);

  const std::size_t fiveMinutes = SampleRun(3000).Encode().size();
  EXPECT_LT(fiveMinutes, 300u * 1024u) << fiveMinutes;
}

TEST(GhostRecordingTest, DamagedBytesAreRefusedNamingWhatAndWhere) {
  const std::string good = SampleRun(20).Encode();
  struct Case {
    std::string bytes;
    const char* says;
  };
  std::string wrongVersion = good;
  wrongVersion[4] = 9;
  std::string overlong = good.substr(0, 12) + std::string(12, '\xFF') + good.substr(12);
  const std::vector<Case> cases = {
      {"", "no VGST"},
      {"VGSX" + good.substr(4), "no VGST"},
      {wrongVersion, "version 9"},
      {good.substr(0, good.size() - 1), "ends inside"},
      {good.substr(0, 9), "ends inside"},
      {good + "x", "after its last sample"},
      {overlong, "at byte"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(GhostRecording::Decode(c.bytes, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(GhostStoreTest, ASavedGhostLoadsBackAndReplacesTheOldFileOfItsMapAndVehicle) {
  EXPECT_FALSE(_store->Load(2, 3));  // none yet, and no warning for that
  ASSERT_TRUE(_store->Save(SampleRun(10)));
  const GhostRecording longer = SampleRun(30);
  ASSERT_TRUE(_store->Save(longer));
  auto back = _store->Load(2, 3);
  ASSERT_TRUE(back);
  ExpectSameWithinSteps(longer, *back);
  EXPECT_EQ(std::distance(fs::directory_iterator(_store->Folder()), fs::directory_iterator()), 1);
  EXPECT_EQ(fs::status(_store->PathOf(2, 3)).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST(GhostStoreMemoryTest, ASessionThatSavesNothingWritesNoGhostEither) {
  // An existing key that cannot be read keeps the whole session in memory: the folder is left
  // exactly as it was, ghosts included.
  const vengine::test::ScratchDir scratch("velmora-ghost-memory");
  fs::create_directories(scratch.Path() / "device.key");
  auto keys = std::make_shared<vengine::SecureKeyValueStore>(scratch.Path());
  ASSERT_FALSE(keys->IsPersistent());
  GhostStore store(keys);
  vengine::ScopedLogCapture capture;
  EXPECT_FALSE(store.Save(SampleRun(10)));
  EXPECT_FALSE(fs::exists(store.Folder()));
}

TEST_F(GhostStoreTest, ATamperedTruncatedOrMovedGhostIsIgnoredWithAWarning) {
  ASSERT_TRUE(_store->Save(SampleRun(40)));
  const fs::path path = _store->PathOf(2, 3);
  const std::string good = ReadBytes(path);
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x04;
  std::string longer = good;  // one more sample's worth of distance, MAC untouched
  longer[20] ^= 0x01;

  struct Case {
    const char* what;
    std::function<void()> damage;
    int map, vehicle;
  };
  const std::vector<Case> cases = {
      {"a flipped bit", [&] { WriteBytes(path, flipped); }, 2, 3},
      {"an edited field", [&] { WriteBytes(path, longer); }, 2, 3},
      {"cut in half", [&] { WriteBytes(path, good.substr(0, good.size() / 2)); }, 2, 3},
      {"cut to 10 bytes", [&] { WriteBytes(path, good.substr(0, 10)); }, 2, 3},
      {"empty", [&] { WriteBytes(path, ""); }, 2, 3},
      {"copied to another map", [&] { WriteBytes(_store->PathOf(4, 3), good); }, 4, 3},
  };
  for (const Case& c : cases) {
    c.damage();
    vengine::ScopedLogCapture log;
    EXPECT_FALSE(_store->Load(c.map, c.vehicle)) << c.what;
    EXPECT_EQ(log.Count(vengine::LogLevel::Warning), 1) << c.what;
    EXPECT_TRUE(log.Contains(_store->PathOf(c.map, c.vehicle).string())) << c.what;
    WriteBytes(path, good);
  }
  // A file made under another install's key does not verify either.
  auto otherKeys = std::make_shared<vengine::SecureKeyValueStore>(TestDir("other"));
  GhostStore other(otherKeys);
  ASSERT_TRUE(other.Save(SampleRun(40)));
  WriteBytes(path, ReadBytes(other.PathOf(2, 3)));
  vengine::ScopedLogCapture log;
  EXPECT_FALSE(_store->Load(2, 3));
  EXPECT_TRUE(log.Contains("integrity"));
  fs::remove_all(otherKeys->DatabasePath().parent_path());
}

// --- In the real program ---------------------------------------------------------------------------

namespace {

LaunchOptions Headless(const fs::path& dir, float maxRunSeconds) {
  LaunchOptions options;
  options.headless = true;
  options.autopilot = true;
  options.summary = true;
  options.runs = 1;
  options.maxRunSeconds = maxRunSeconds;
  options.dataDir = dir;
  options.language = "en";
  return options;
}

/// One autopilot run to its end; the run line of the summary.
nlohmann::json PlayOneRun(const fs::path& dir, float maxRunSeconds) {
  const vengine::test::HeadlessRun run = vengine::test::PlayHeadless(Headless(dir, maxRunSeconds));
  EXPECT_EQ(run.status, 0);
  if (run.lines.empty()) {
    ADD_FAILURE() << "no run line";
    return {};
  }
  return run.lines.front();
}

std::optional<GhostRecording> StoredGhost(const fs::path& dir) {
  GhostStore store(std::make_shared<vengine::SecureKeyValueStore>(dir));
  return store.Load(1, 1);
}

}  // namespace

TEST(GhostRunTest, OnlyARunThatDrivesFurtherReplacesTheGhost) {
  const fs::path dir = TestDir("runs");
  const nlohmann::json first = PlayOneRun(dir, 12.0f);
  EXPECT_TRUE(first["ghostGap"].is_null());  // nothing to race yet
  auto ghost = StoredGhost(dir);
  ASSERT_TRUE(ghost);
  EXPECT_NEAR(ghost->FinalDistance(), first["distance"].get<float>(), 0.06f);
  EXPECT_NEAR(ghost->Duration(), 12.0f, 0.1f);
  const std::string firstBytes = ReadBytes(GhostStore(std::make_shared<vengine::SecureKeyValueStore>(dir)).PathOf(1, 1));

  const nlohmann::json shorter = PlayOneRun(dir, 5.0f);
  ASSERT_TRUE(shorter["ghostGap"].is_number());
  EXPECT_LT(shorter["distance"].get<float>(), ghost->FinalDistance());
  EXPECT_EQ(ReadBytes(GhostStore(std::make_shared<vengine::SecureKeyValueStore>(dir)).PathOf(1, 1)), firstBytes);

  const nlohmann::json longer = PlayOneRun(dir, 20.0f);
  ASSERT_TRUE(longer["ghostGap"].is_number());
  // Past the first ghost's end, the gap is the distance beyond where that run stopped.
  EXPECT_NEAR(longer["ghostGap"].get<float>(), longer["distance"].get<float>() - ghost->FinalDistance(), 0.1f);
  auto replaced = StoredGhost(dir);
  ASSERT_TRUE(replaced);
  EXPECT_NEAR(replaced->FinalDistance(), longer["distance"].get<float>(), 0.06f);
  EXPECT_NEAR(replaced->Duration(), 20.0f, 0.1f);
  fs::remove_all(dir);
}

namespace {

struct Shot {
  SDL_Surface* picture = nullptr;
  vengine::Vector2 ghostOnScreen;  // the ghost's chassis, pixels
  vengine::Vector2 flagOnScreen;
  float pixelsPerUnit = 0.0f;
  vengine::Vector3 vehicleAtEnd;
  PhysicsCounts physics;
  bool ghostHasBodies = true;
  float gap = 0.0f;  // metres ahead of the ghost, at the first picture
};

/// A run with the ghost drawn or switched off, up to its first picture of the run (4 s in) and a
/// second later; what the picture shows and where the vehicle ended up.
Shot Picture(const fs::path& dir, bool ghostOn) {
  {
    vengine::SecureKeyValueStore store(dir);
    store.SetInt(GhostController::EnabledKey, ghostOn ? 1 : 0);
  }
  LaunchOptions options = Headless(dir, 0.0f);
  options.summary = false;
  options.screenshotDir = dir / "shots";
  Shot shot;
  GameApp app(options);
  EXPECT_TRUE(app.Init());
  const fs::path png = options.screenshotDir / "001-run-004s.png";
  for (int i = 0; i < 3000 && !fs::exists(png); ++i) app.Frame();
  GhostController* ghost = GhostController::Instance();
  vengine::Camera* camera = vengine::Camera::Main();
  if (!ghost || !camera || !fs::exists(png)) {
    ADD_FAILURE() << "no run picture";
    return shot;
  }
  shot.picture = IMG_Load(png.c_str());
  // Where the stored ghost is at this run time (read from the file, whether drawn or not).
  auto stored = GhostStore(std::make_shared<vengine::SecureKeyValueStore>(dir)).Load(1, 1);
  std::vector<GhostPose> poses;
  stored->PosesAt(ghost->RunTime(), poses);
  shot.ghostOnScreen = camera->WorldToScreen({poses[0].x, poses[0].y});
  GhostRenderer* renderer = ghost->GetComponent<GhostRenderer>();
  shot.flagOnScreen = camera->WorldToScreen(renderer ? renderer->FlagFoot() : vengine::Vector2{});
  shot.pixelsPerUnit = camera->pixelsPerUnit();
  shot.gap = ghost->Gap().value_or(0.0f);
  shot.ghostHasBodies = !ghost->sceneObject().GetComponentsInChildren<vengine::Rigidbody2D>(true).empty() ||
                        !ghost->sceneObject().GetComponentsInChildren<vengine::Collider2D>(true).empty();
  for (int i = 0; i < 60; ++i) app.Frame();
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  if (run && run->Vehicle()) shot.vehicleAtEnd = run->Vehicle()->transform().position();
  shot.physics = PhysicsCounts::Sample();
  return shot;
}

}  // namespace

TEST(GhostRunTest, TheGhostIsDrawnAtItsRecordedPoseAheadOrBehindAndTouchesNothingInTheWorld) {
  const fs::path recorded = TestDir("recorded");
  PlayOneRun(recorded, 5.5f);
  auto run = StoredGhost(recorded);
  ASSERT_TRUE(run);
  // The same run three units further on, or two back (the camera keeps the player near the left
  // edge), so the ghost shows beside the player's vehicle.
  auto shifted = [&](const std::string& tag, float dx) {
    const fs::path dir = TestDir(tag);
    fs::copy(recorded, dir, fs::copy_options::recursive);
    GhostRecording moved(1, 1, run->PartCount());
    std::vector<GhostPose> poses(run->PartCount());
    for (std::size_t i = 0; i < run->SampleCount(); ++i) {
      for (std::size_t p = 0; p < poses.size(); ++p) {
        poses[p] = run->PoseOf(i, p);
        poses[p].x += dx;
      }
      moved.Append(run->TimeAt(i), run->DistanceOfSample(i) + dx * GameController::DefaultDistanceMultiplier, poses);
    }
    EXPECT_TRUE(GhostStore(std::make_shared<vengine::SecureKeyValueStore>(dir)).Save(moved));
    return dir;
  };
  const fs::path off = shifted("off", 3.0f);
  Shot without = Picture(off, false);
  vengine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(without.picture);
  SDL_Surface* b = SDL_ConvertSurfaceFormat(without.picture, SDL_PIXELFORMAT_RGBA32, 0);
  const char* dump = std::getenv("GHOST_TEST_DUMP");
  if (dump) IMG_SavePNG(without.picture, (std::string(dump) + "-off.png").c_str());

  for (const auto& [side, dx] : {std::pair{"ahead", 3.0f}, std::pair{"behind", -2.0f}}) {
    SCOPED_TRACE(side);
    const fs::path on = shifted(side, dx);
    Shot with = Picture(on, true);
    vengine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(with.picture);
    // The HUD's gap: the player is behind a ghost ahead, and ahead of a ghost behind.
    EXPECT_LT(with.gap * dx, 0.0f) << with.gap;

    // Same run with and without the ghost: it neither pushed the vehicle, nor took its items, nor
    // added a body to the physics world.
    EXPECT_FALSE(with.ghostHasBodies);
    EXPECT_EQ(with.vehicleAtEnd.x, without.vehicleAtEnd.x);
    EXPECT_EQ(with.vehicleAtEnd.y, without.vehicleAtEnd.y);
    EXPECT_EQ(with.physics, without.physics);

    // The two pictures differ only where the ghost (and its flag) is drawn, and the HUD's gap.
    ASSERT_EQ(with.picture->w, without.picture->w);
    SDL_Surface* a = SDL_ConvertSurfaceFormat(with.picture, SDL_PIXELFORMAT_RGBA32, 0);
    const float near = with.pixelsPerUnit * 2.2f;  // a vehicle's reach around its origin
    int atGhost = 0, elsewhere = 0;
    for (int y = 0; y < a->h; ++y) {
      const auto* pa = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch;
      const auto* pb = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch;
      for (int x = 0; x < a->w; ++x) {
        if (std::abs(pa[x * 4] - pb[x * 4]) + std::abs(pa[x * 4 + 1] - pb[x * 4 + 1]) +
                std::abs(pa[x * 4 + 2] - pb[x * 4 + 2]) <
            12) {
          continue;
        }
        const vengine::Vector2 p{static_cast<float>(x), static_cast<float>(y)};
        // The gap label (top right) and the gauges, whose needles jitter at random (bottom centre).
        const bool hud = (y < a->h * 0.36f && x > a->w * 0.74f) ||
                         (y > a->h * 0.75f && std::fabs(x - a->w / 2.0f) < a->w * 0.22f);
        const bool flag = std::fabs(p.x - with.flagOnScreen.x) < near && p.y < with.flagOnScreen.y + 4 &&
                          p.y > with.flagOnScreen.y - near;
        if ((p - with.ghostOnScreen).Length() < near) {
          ++atGhost;
        } else if (!hud && !flag) {
          ++elsewhere;
        }
      }
    }
    EXPECT_GT(atGhost, 2000) << "nothing drawn around (" << with.ghostOnScreen.x << ", " << with.ghostOnScreen.y << ")";
    EXPECT_LT(elsewhere, atGhost / 50);
    if (dump) IMG_SavePNG(with.picture, (std::string(dump) + "-" + side + ".png").c_str());
    SDL_FreeSurface(a);
    SDL_FreeSurface(with.picture);
    fs::remove_all(on);
  }
  SDL_FreeSurface(b);
  SDL_FreeSurface(without.picture);
  for (const fs::path& d : {recorded, off}) fs::remove_all(d);
}
