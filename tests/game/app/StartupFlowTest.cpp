// Drives the real start scene headless through the start-up procedures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/framework/sound/SoundComponent.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteCache.h"
#include "game/app/AppComponent.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/StartScene.h"
#include "game/app/StartupFailure.h"
#include "game/ui/framework/UIExtension.h"

using namespace Velmora;

namespace {

// Builds the real start scene on a data folder of its own, ticks it at a fixed 1/60 s and compares
// the procedure names reported by the scene's callback with an expected sequence. Each Launch has
// a world that ends with the call, so a returning player is simply a second Launch on the files
// the first one left in _dir. Tests prepare a launch by writing settings or override assets there
// first. StartupFailure outlives the world: it ends a launch early, and it must be cleared before
// the next launch in the same test.
class StartupFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    _dir = std::filesystem::temp_directory_path() /
           ("velmora-flow-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Leftovers of an aborted run under the same name would turn the fresh player into a returning
    // one.
    std::filesystem::remove_all(_dir);
    AppComponent::SetDeterministic(true);
    StartupFailure::Clear();
  }
  void TearDown() override {
    std::filesystem::remove_all(_dir);
    StartupFailure::Clear();
  }

  /// Runs a launch for `frames` frames; returns the procedures entered, in order.
  /// `afterLastFrame` runs with the launch still alive.
  std::vector<std::string> Launch(int frames, const std::function<void(vengine::World&)>& beforeFirstFrame = {},
                                  const std::function<void(vengine::World&)>& afterLastFrame = {}) {
    // Declared before the world and so destroyed after it: the callback given to Build holds a
    // reference to this list for as long as the world lives.
    std::vector<std::string> entered;
    vengine::World world;
    LaunchOptions options;
    options.headless = true;
    options.dataDir = _dir;
    StartScene::Build(world, options, [&](std::string_view name) { entered.emplace_back(name); });
    // The components exist after Build but no frame has run yet, so asset roots changed here apply
    // from the first tick on.
    if (beforeFirstFrame) beforeFirstFrame(world);
    // Ends at the first failure, which leaves the procedure that failed as the last name in the
    // list. Without a failure, 120 frames are two seconds of game time.
    for (int i = 0; i < frames && !StartupFailure::HasFailed(); ++i) world.Tick(1.0f / 60);
    if (afterLastFrame) afterLastFrame(world);
    return entered;
  }

  std::filesystem::path _dir;
};

const std::vector<std::string> kToTheTables = {"ProcedureLaunch", "ProcedureSDK", "ProcedureSplash", "ProcedurePreload",
                                               "ProcedureInitData"};

// The head is taken by value, so the shared constant stays as it is: five names plus
// {"ProcedureMain"} give a list of six.
std::vector<std::string> With(std::vector<std::string> head, std::initializer_list<const char*> tail) {
  for (const char* t : tail) head.emplace_back(t);
  return head;
}

}  // namespace

TEST_F(StartupFlowTest, FreshPlayerGoesStraightIntoARunReturningPlayerToTheMenu) {
  // Whole lists are compared, so an extra, repeated or misplaced procedure fails as well as a
  // missing one.
  EXPECT_EQ(Launch(120), With(kToTheTables, {"ProcedureChangeScene", "ProcedurePreGame", "ProcedureGame"}));
  EXPECT_EQ(Launch(120), With(kToTheTables, {"ProcedureMain"}));
}

TEST_F(StartupFlowTest, TheGamesSoundsAreDecodedOffTheFrameFromThePreloadOn) {
  // The clip cache is shared by the whole process; sounds decoded by an earlier test would
  // otherwise pass for this launch's work.
  vengine::AudioClip::ClearCache();
  // The checks run inside the launch because GameEntry's sound module belongs to its world.
  // ASSERT_TRUE leaves only this lambda, not the test.
  Launch(120, {}, [](vengine::World&) {
    vengine::AudioClip::WaitForPrefetch();
    // Played through the game's sound module: each starts at once, with no load of its file
    // waiting for a later frame to be decoded there.
    ASSERT_TRUE(GameEntry::Sound);
    const std::pair<const char*, const char*> sounds[] = {{"Assets/Project/Audio/Sound/coin.ogg", "Sound"},
                                                          {"Assets/Project/Audio/Sound/fuel.ogg", "Sound"},
                                                          {"Assets/Project/Audio/Sound/fireworks.ogg", "Sound"},
                                                          {"Assets/Project/Audio/UISound/btn_click.ogg", "UISound"},
                                                          {"Assets/Project/Audio/Music/bgm_menu.ogg", "Music"}};
    for (const auto& [asset, group] : sounds) {
      const int id = GameEntry::Sound->PlaySound(asset, group);
      EXPECT_GT(id, 0) << asset;
      // Asked right after PlaySound with no tick between, so a clip that still had to wait for its
      // file would show up as loading.
      EXPECT_FALSE(GameEntry::Sound->IsLoadingSound(id)) << asset;
    }
  });
}

TEST_F(StartupFlowTest, FinishedGasTutorialWithoutInstallTimeGoesToTheMenu) {
  { vengine::SecureKeyValueStore(_dir).SetInt("guide_GasGuide", 1); }
  const auto entered = Launch(120);
  EXPECT_EQ(entered, With(kToTheTables, {"ProcedureMain"}));
}

TEST_F(StartupFlowTest, AReturningPlayersDrawnLaunchPaintsNoPictureTheDataFolderHolds) {
  // Launches drawn frame by frame as a window would, to the menu and three frames of it; returns
  // how many pictures that could have come from the data folder were painted.
  auto launch = [&] {
    LaunchOptions options;
    options.headless = true;
    options.drawEveryFrame = true;
    options.dataDir = _dir;
    options.language = "en";
    GameApp app(options);
    bool inMenu = false;
    // The flag latches, so it stays set if another procedure follows the menu. EXPECT is used
    // since the lambda returns a number, and gtest's ASSERT macros need a void function.
    EXPECT_TRUE(app.Init([&](std::string_view name) { inMenu = inMenu || name == "ProcedureMain"; }));
    for (int i = 0; i < 600 && !inMenu; ++i) app.Frame();
    EXPECT_TRUE(inMenu);
    for (int i = 0; i < 3; ++i) app.Frame();
    vengine::Renderer* renderer = UIExtension::Renderer();
    // Without a renderer the result is -1, which fails both checks below: it is neither above 0
    // nor equal to 0.
    return renderer ? renderer->sprites().paintedBakeableCount() : -1;
  };
  { vengine::SecureKeyValueStore(_dir).SetInt("guide_GasGuide", 1); }  // straight to the menu
  EXPECT_GT(launch(), 0) << "the first launch paints its pictures";
  EXPECT_EQ(launch(), 0) << "the loading page's first frame, the splash and the menu read theirs from the file";
}

TEST_F(StartupFlowTest, FirstLaunchStoresInstallTimeAndOwnedMaps) {
  Launch(120);
  // Opened after the launch's world is gone, so the values come from what was stored in the
  // folder.
  vengine::SecureKeyValueStore store(_dir);
  EXPECT_TRUE(store.HasKey("user_installed_time"));
  EXPECT_EQ(store.GetString("map_unlock_list").value_or(""), "[1]");
  EXPECT_TRUE(store.HasKey("user_info"));
}

TEST_F(StartupFlowTest, MalformedTableStopsTheFlowNamingTheAsset) {
  const auto overrides = _dir / "assets";
  std::filesystem::create_directories(overrides / "DataTables");
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // launch reads them.
  std::ofstream(overrides / "DataTables" / "MapConfig.bytes", std::ios::binary) << "\x05\x01";
  const auto entered = Launch(120, [&](vengine::World& world) {
    auto* resources = world.FindObjectOfType<vengine::ResourceComponent>();
    auto roots = resources->assetRoots();
    // In front of the other roots, so the damaged table is taken instead of the good one, while
    // the remaining files still come from the usual roots.
    roots.insert(roots.begin(), overrides);
    resources->SetAssetRoots(roots);
  });
  ASSERT_TRUE(StartupFailure::HasFailed());
  EXPECT_NE(StartupFailure::Message().find("MapConfig.bytes"), std::string::npos) << StartupFailure::Message();
  EXPECT_EQ(entered.back(), "ProcedurePreload");
}

namespace {

// The texts follow the system's preferred language unless --lang names one.
TEST_F(StartupFlowTest, TextsFollowTheSystemLanguageAndLangOverridesIt) {
  const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved;
  // Copies are kept because setenv may invalidate what getenv returned; nullopt tells an unset
  // variable from an empty one, so each can be put back as it was.
  for (const char* v : vars) saved.push_back(std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt);
  struct Case {
    const char* system;
    const char* lang;
    const char* start;
  } cases[] = {{"zh_CN.UTF-8", "", "开始"}, {"en_GB.UTF-8", "", "START"}, {"zh_CN.UTF-8", "en", "START"}, {"en_US.UTF-8", "zh", "开始"}};
  for (const Case& c : cases) {
    // All four get the same value, so the outcome doesn't depend on which one is consulted first.
    for (const char* v : vars) setenv(v, c.system, 1);
    vengine::World world;
    LaunchOptions options;
    options.headless = true;
    options.dataDir = _dir;
    options.language = c.lang;
    StartScene::Build(world, options, {});
    world.Tick(1.0f / 60);
    ASSERT_NE(GameEntry::Localization, nullptr);
    EXPECT_EQ(GameEntry::Localization->GetString("UI/Menu/Start"), c.start) << c.system << " --lang '" << c.lang << "'";
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    if (saved[i]) {
      setenv(vars[i], saved[i]->c_str(), 1);
    } else {
      unsetenv(vars[i]);
    }
  }
}

}  // namespace

// The build configuration comes through the launch's resource loader: a record that cannot be
// read stops the launch with the asset named; a channel whose attribution keys are blank loses
// that backend, not the launch.
TEST_F(StartupFlowTest, BuildConfigurationThatCannotBeReadStopsTheLaunchAndBlankKeysDoNot) {
  const auto overrides = _dir / "assets";
  std::filesystem::create_directories(overrides / "Config");
  auto launchWith = [&](const std::string& text, int frames) {
    // Truncating lets the second call replace the broken record of the first one; the file is
    // closed before Launch starts.
    std::ofstream(overrides / "Config" / "BuildConfig.json", std::ios::binary | std::ios::trunc) << text;
    return Launch(frames, [&](vengine::World& world) {
      auto* resources = world.FindObjectOfType<vengine::ResourceComponent>();
      auto roots = resources->assetRoots();
      roots.insert(roots.begin(), overrides);
      resources->SetAssetRoots(roots);
    });
  };
  auto entered = launchWith("{\"Channels\": ", 60);
  ASSERT_TRUE(StartupFailure::HasFailed());
  EXPECT_NE(StartupFailure::Message().find("Config/BuildConfig.json"), std::string::npos) << StartupFailure::Message();
  // The record is needed in the very first procedure, so nothing after it is entered.
  EXPECT_EQ(entered, std::vector<std::string>{"ProcedureLaunch"});

  // With the failure still set, the loop in Launch would end before its first frame.
  StartupFailure::Clear();
  entered = launchWith(R"({"Channels": {"AndroidInternational": {"SingularConfig": {"APIKey": "", "APISecret": ""}}}})", 120);
  EXPECT_FALSE(StartupFailure::HasFailed()) << StartupFailure::Message();
  // Only the way to the tables matters here, not where the player goes next. The minimum keeps the
  // range valid: eight names are cut to five, while three stay three and fail the comparison.
  EXPECT_EQ(std::vector<std::string>(entered.begin(), entered.begin() + std::min<std::size_t>(entered.size(), 5)), kToTheTables);
}
