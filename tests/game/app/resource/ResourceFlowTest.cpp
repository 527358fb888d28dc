// The start-up flow in package and updatable resource mode, driven headless through the real
// start scene against a real HTTP server on 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/ProcedureComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/ui/Button.h"
#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/WebRequestComponent.h"
#include "engine/framework/resource/HostileHttpServer.h"
#include "engine/framework/resource/ResourceTestServer.h"
#include "engine/framework/resource/ResourceUpdateEvents.h"
#include "engine/framework/resource/Sha256.h"
#include "game/app/AppComponent.h"
#include "game/app/BuildInfo.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/StartScene.h"
#include "game/app/StartupFailure.h"
#include "game/app/procedures/ResourceProcedures.h"
#include "game/ui/ForceUpdatePopup.h"
#include "game/ui/ResourceUpdateMessage.h"
#include "game/ui/widgets/LoadingPage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace Velmora;
namespace fs = std::filesystem;

namespace {

// Runs the start scene against a local server and checks the procedures entered, the requests made
// and what the player is shown. A test serves a version list, hands the returned text to
// ServeVersion so that the record's length and hash fit it, then calls Launch. After that
// RunUntil, Reached and OpenForm tick the world until something happens, since replies arrive in
// real time. The version check leads either straight to the preload or through the list and file
// downloads, and failures on the way end in a message with Retry.
std::string Content(int i, std::size_t size) {
  std::string s(size, '\0');
  // A cycle of the 23 letters A to W, shifted by five for each index: index 0 starts with A, 1
  // with F, 5 with C (25 % 23 = 2). Indices 0 to 9 all start differently, so mixed-up files can be
  // told apart.
  for (std::size_t k = 0; k < size; ++k) s[k] = static_cast<char>('A' + (k + static_cast<std::size_t>(i) * 5) % 23);
  return s;
}

// Each test has its own server, data folder and package listing, while the world is replaced by
// every Launch. Hooks and environment variables are process-wide, so they are reset here rather
// than in the tests.
class ResourceFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = fs::temp_directory_path() / ("velmora-resflow-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(_dir);
    AppComponent::SetDeterministic(true);
    StartupFailure::Clear();
    // A value inherited from the caller's shell would make updates stop and ask first.
    unsetenv("VELMORA_METERED_CONNECTION");
    std::string error;
    // Opened for its entries: ServeList repeats their names, lengths and hashes.
    _package = vengine::PackageArchive::Open(VELMORA_PACKAGE_FILE, error);
    ASSERT_TRUE(_package) << error;
  }
  void TearDown() override {
    // The hook holds references to locals of the test body, which are gone by now.
    ForceUpdatePopup::OpenUrl = nullptr;
    unsetenv("VELMORA_METERED_CONNECTION");
    // The world goes first, while the folder, the server and the callback's targets still exist.
    _world.reset();
    GameEntry::ResetForTests();
    fs::remove_all(_dir);
    StartupFailure::Clear();
  }

  fs::path ResourceDir() const { return _dir / "Resources"; }

  /// Version list of the packaged files plus `extras` (name, contents), served under /res.
  std::string ServeList(int version, const std::vector<std::pair<std::string, std::string>>& extras) {
    vengine::VersionList list;
    list.InternalResourceVersion = version;
    // These entries describe exactly what the package holds, so a launch has nothing to download
    // for them and only the extras count as new.
    for (const auto* e : _package->Entries()) list.Resources.push_back({e->name, e->length, e->sha256});
    for (const auto& [name, body] : extras) {
      list.Resources.push_back({name, body.size(), vengine::Sha256::HexOf(body)});
      _server.Serve("/res/" + name, body);
    }
    const std::string text = list.ToJson();
    _server.Serve("/res/VersionList.json", text);
    // The caller needs these very bytes: ServeVersion derives the length and hash from them, and
    // some tests store them as the local list.
    return text;
  }
  void ServeVersion(int version, const std::string& listText, bool force = false) {
    const int hash = vengine::Sha256::HashCode(vengine::Sha256::Of(listText));
    // The list is served uncompressed, so both pairs of length and hash are equal. The game
    // version is newer than the one Launch reports, yet only ForceUpdateGame makes that binding.
    // The prefix is written with a backslash, although the files are served under /res.
    const nlohmann::json record = {{"ForceUpdateGame", force},
                                   {"LatestGameVersion", "0.2.0"},
                                   {"InternalGameVersion", 2},
                                   {"InternalResourceVersion", version},
                                   {"UpdatePrefixUri", _server.Url("\\res")},
                                   {"VersionListLength", static_cast<int>(listText.size())},
                                   {"VersionListHashCode", hash},
                                   {"VersionListCompressedLength", static_cast<int>(listText.size())},
                                   {"VersionListCompressedHashCode", hash}};
    _server.Serve("/Linux/version.json", record.dump());
  }

  // Starts a launch but runs no frame, so a test can still change components, such as the package
  // path or the request deadline, before the first tick.
  void Launch(std::string mode, std::string androidUrl = "https://store.example/velmora") {
    _entered.clear();
    // The new world is built before the assignment destroys the old one; a test that needs the old
    // one gone first resets _world itself.
    _world = std::make_unique<vengine::World>();
    LaunchOptions options;
    options.headless = true;
    options.dataDir = _dir;
    options.resourceMode = std::move(mode);
    // Names are recorded during the tick that enters the procedure, and a test's own _onEntered
    // sees them at that same moment.
    StartScene::Build(*_world, options, [this](std::string_view name) {
      _entered.emplace_back(name);
      if (_onEntered) _onEntered(name);
    });
    // The {0} in the address is filled in by the game; the good server answers under /Linux.
    const nlohmann::json info = {{"GameVersion", "0.1.0"},
                                 {"InternalGameVersion", 1},
                                 {"CheckVersionUrl", _checkVersionUrl.empty() ? _server.Url("/{0}/version.json") : _checkVersionUrl},
                                 {"AndroidAppUrl", androidUrl}};
    _world->FindObjectOfType<BuiltinDataComponent>()->SetBuildInfoText(info.dump());
  }

  // Returns true once done() holds, and false on a timeout or a failed start-up. The condition is
  // checked first, so one that already holds runs no frame and wins over a failure.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    // Measured on the real clock, since the server's replies don't follow the world's fixed step.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end || StartupFailure::HasFailed()) return false;
      _world->Tick(1.0f / 60);
      // The flag stays set once the second page has been seen. It is updated only here, not by
      // tests that tick the world directly.
      if (_world->FindObjectsOfType<LoadingPage>().size() > 1) _pageSeen = true;  // the built-in one and the progress page
      // A short pause between frames leaves the network threads time to work instead of spinning
      // through thousands of empty frames.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  bool Entered(std::string_view name) const { return std::find(_entered.begin(), _entered.end(), name) != _entered.end(); }
  // Asks whether the procedure was entered at any time since the last Launch, not whether it is
  // the current one.
  bool Reached(std::string_view name) {
    return RunUntil([&] { return Entered(name); });
  }
  // Ticks for up to ten seconds until the form is open. The result is null if it never opens or if
  // its logic is of another type, so callers check it before use.
  template <typename T>
  T* OpenForm(const char* assetName) {
    vengine::UIForm* form = nullptr;
    RunUntil([&] { return GameEntry::UI && (form = GameEntry::UI->GetUIForm(assetName)) != nullptr; }, 10);
    return form ? dynamic_cast<T*>(form->Logic()) : nullptr;
  }

  fs::path _dir;
  vengine::test::ResourceTestServer _server;
  std::unique_ptr<vengine::PackageArchive> _package;
  std::unique_ptr<vengine::World> _world;
  std::vector<std::string> _entered;
  std::function<void(std::string_view)> _onEntered;
  bool _pageSeen = false;
  std::string _checkVersionUrl;  // another version-check address than the good server's
};

const std::vector<std::string> kHead = {"ProcedureLaunch", "ProcedureSDK", "ProcedureSplash"};

// Surrounds the middle part with the steps common to every mode: Path({"ProcedureInitResources"})
// is a list of six names, from ProcedureLaunch to ProcedureInitData.
std::vector<std::string> Path(std::initializer_list<const char*> middle) {
  std::vector<std::string> out = kHead;
  for (const char* m : middle) out.emplace_back(m);
  out.emplace_back("ProcedurePreload");
  out.emplace_back("ProcedureInitData");
  return out;
}

// Drops what follows ProcedureInitData, because whether a run or the menu comes next is not the
// concern of these tests. A list without that name comes back whole, and so fails the comparison.
std::vector<std::string> UpToInitData(std::vector<std::string> entered) {
  auto it = std::find(entered.begin(), entered.end(), "ProcedureInitData");
  if (it != entered.end()) entered.erase(it + 1, entered.end());
  return entered;
}

}  // namespace

TEST(ResourceTextTest, SizeTexts) {
  // A unit starts exactly at its power of 1024: 1023 is still given in bytes, 1024 is 1.00 KB. The
  // last value is 2 to the power of 60, which still fits a signed 64-bit number.
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0 Bytes"},         {1023, "1023 Bytes"},         {1024, "1.00 KB"},
      {1536, "1.50 KB"},      {1048576, "1.00 MB"},         {1572864, "1.50 MB"},
      {1073741824LL, "1.00 GB"}, {1099511627776LL, "1.00 TB"}, {1125899906842624LL, "1.00 PB"},
      {1152921504606846976LL, "1.00 EB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(GetByteLengthString(bytes), text) << bytes;
}

TEST(ResourceTextTest, ProgressTextOfThreeOfTenFiles) {
  // 1572864 / 1048576 gives 1.50 MB and 6291456 / 1048576 gives 6.00 MB; the fraction 0.25 becomes
  // 25%.
  EXPECT_EQ(FormatUpdateProgress(3, 10, 1572864, 6291456, 0.25f, 512), "3/10, 1.50 MB/6.00 MB, 25%, 512 Bytes/s");
  // 0.004 is 0.4 percent and is shown as 0%.
  EXPECT_EQ(FormatUpdateProgress(0, 1, 0, 100, 0.004f, 0), "0/1, 0 Bytes/100 Bytes, 0%, 0 Bytes/s");
}

TEST_F(ResourceFlowTest, PackageModeInitialisesThePackageThenPreloads) {
  Launch("package");
  ASSERT_TRUE(Reached("ProcedureInitData")) << StartupFailure::Message();
  EXPECT_EQ(UpToInitData(_entered), Path({"ProcedureInitResources"}));
  EXPECT_TRUE(GameEntry::Resource->PackageOpen());
}

TEST_F(ResourceFlowTest, DamagedPackageStopsTheLaunchNamingIt) {
  fs::create_directories(_dir);
  fs::copy_file(VELMORA_PACKAGE_FILE, _dir / "Velmora.pak");
  {
    // Opened for reading and writing, since writing alone would empty the file.
    std::fstream f(_dir / "Velmora.pak", std::ios::in | std::ios::out | std::ios::binary);
    // Past the header, so the header and the file's length stay intact and only the contents are
    // damaged.
    f.seekp(vengine::PackageArchive::HeaderSize + 5);
    f.put('#');
  }
  Launch("package");
  _world->FindObjectOfType<vengine::ResourceComponent>()->SetPackagePath(_dir / "Velmora.pak");
  // RunUntil gives up as soon as the failure is set, so this doesn't wait out the 20 seconds.
  EXPECT_FALSE(Reached("ProcedurePreload"));
  ASSERT_TRUE(StartupFailure::HasFailed());
  EXPECT_NE(StartupFailure::Message().find("Velmora.pak"), std::string::npos) << StartupFailure::Message();
}

TEST_F(ResourceFlowTest, CurrentVersionGoesStraightToPreloadWithoutTheProgressPage) {
  const std::string list = ServeList(5, {});
  ServeVersion(5, list);
  fs::create_directories(ResourceDir());
  // The same bytes as on the server, so the length and hash in the version record fit the local
  // list.
  std::ofstream(ResourceDir() / "VersionList.json", std::ios::binary) << list;
  Launch("updatable");
  ASSERT_TRUE(Reached("ProcedureInitData")) << StartupFailure::Message();
  EXPECT_EQ(UpToInitData(_entered), Path({"ProcedureCheckVersion", "ProcedureCheckResources"}));
  EXPECT_FALSE(_pageSeen);
  EXPECT_EQ(_server.Requests().size(), 1u);  // the version record only
}

TEST_F(ResourceFlowTest, OutdatedListIsDownloadedAndThreeOfTenNewFilesAreFetched) {
  std::vector<std::pair<std::string, std::string>> extras;
  for (int i = 0; i < 10; ++i) extras.emplace_back("Extra/part" + std::to_string(i) + ".bin", Content(i, 3000 + i * 100));
  // An older list, and seven of the ten new files already downloaded by an earlier launch.
  fs::create_directories(ResourceDir() / "Extra");
  // Also puts list 1 on the server; the later call with version 2 replaces it before the launch.
  std::ofstream(ResourceDir() / "VersionList.json", std::ios::binary) << ServeList(1, {});
  // Parts 3 to 9 are stored with their right contents, which leaves 0, 1 and 2 to fetch.
  for (int i = 3; i < 10; ++i) std::ofstream(ResourceDir() / extras[static_cast<std::size_t>(i)].first, std::ios::binary) << extras[static_cast<std::size_t>(i)].second;
  const std::string list = ServeList(2, extras);
  ServeVersion(2, list);

  ProcedureUpdateResources* update = nullptr;
  Launch("updatable");
  // Stops on entering the procedure, to read the count handed to it by the check.
  ASSERT_TRUE(Reached("ProcedureUpdateResources")) << StartupFailure::Message();
  update = GameEntry::Procedure->GetProcedure<ProcedureUpdateResources>();
  EXPECT_EQ(GameEntry::Procedure->GetData<int>(ResourceProcedureData::UpdateResourceCount), 3);
  ASSERT_TRUE(Reached("ProcedureInitData")) << StartupFailure::Message();
  EXPECT_EQ(UpToInitData(_entered), Path({"ProcedureCheckVersion", "ProcedureUpdateVersion", "ProcedureCheckResources",
                                          "ProcedureUpdateResources"}));
  EXPECT_TRUE(_pageSeen);
  // The total is the number of files to fetch, not the ten new ones in the list.
  EXPECT_TRUE(update->LastProgressText().starts_with("3/3, ")) << update->LastProgressText();
  EXPECT_NE(update->LastProgressText().find(", 100%, "), std::string::npos) << update->LastProgressText();
  for (int i = 0; i < 2; ++i) _world->Tick(1.0f / 60);
  EXPECT_EQ(_world->FindObjectsOfType<LoadingPage>().size(), 1u);  // the progress page went on the way out
  // Parts 0 to 2 are requested once each, the stored ones not at all.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(_server.CountOf("/res/" + extras[static_cast<std::size_t>(i)].first), i < 3 ? 1 : 0) << i;
  EXPECT_EQ(std::ifstream(ResourceDir() / "VersionList.json").good(), true);
  // The values passed between the procedures are removed after use; a leftover could be taken for
  // part of a later check.
  EXPECT_FALSE(GameEntry::Procedure->HasData(ResourceProcedureData::VersionListLength));
  std::string text, error;
  // Read by asset path as the game does: the name in the list is the part after Assets/Project/.
  ASSERT_TRUE(GameEntry::Resource->ReadAllText("Assets/Project/Extra/part1.bin", text, error)) << error;
  EXPECT_EQ(text, extras[1].second);
}

TEST_F(ResourceFlowTest, ProgressPageShowsFilesBytesAndPercent) {
  // Ten files, 6 MB in all; the first three make 1.5 MB.
  std::vector<std::pair<std::string, std::string>> extras;
  // Three files of 524288 bytes make 1572864, which is 1.50 MB.
  for (int i = 0; i < 3; ++i) extras.emplace_back("Big/a" + std::to_string(i) + ".bin", Content(i, 524288));
  // Six files of 674082 bytes and one of 674100 make 4718592; with the first three that is 6291456
  // bytes, exactly 6.00 MB. The third progress text is right only if the three "a" files are
  // finished first.
  for (int i = 3; i < 10; ++i) extras.emplace_back("Big/b" + std::to_string(i) + ".bin", Content(i, i < 9 ? 674082 : 674100));
  const std::string list = ServeList(3, extras);
  ServeVersion(3, list);
  std::vector<std::string> texts, pageTexts;
  std::vector<float> pageValues;
  vengine::Subscription watch;
  bool watching = false;
  bool entered = false;
  _onEntered = [&](std::string_view name) { entered = entered || name == "ProcedureUpdateResources"; };
  Launch("updatable");
  // Listen after the procedure has subscribed, so its progress is refreshed first.
  ASSERT_TRUE(RunUntil([&] {
    // Checked between frames, so the subscription is made after the tick that entered the
    // procedure. One made within _onEntered could come before the procedure's own and read the
    // text of the previous file.
    if (entered && !watching) {
      watching = true;
      watch = GameEntry::Event->Subscribe<vengine::ResourceUpdateSuccessEventArgs>(
          [&](const vengine::EventSender&, const vengine::ResourceUpdateSuccessEventArgs&) {
            auto* proc = GameEntry::Procedure->GetProcedure<ProcedureUpdateResources>();
            texts.push_back(proc->LastProgressText());
            if (proc->progressPage()) {
              pageTexts.push_back(proc->progressPage()->progressText->text);
              pageValues.push_back(proc->progressPage()->progress->value());
            }
          });
    }
    return Entered("ProcedureInitData");
  })) << StartupFailure::Message();
  // One text for each file, which also proves that no file was finished before the subscription.
  ASSERT_EQ(texts.size(), 10u);
  // The speed at the end depends on the machine, so only the text around it is compared.
  EXPECT_TRUE(texts[2].starts_with("3/10, 1.50 MB/6.00 MB, 25%, ")) << texts[2];
  EXPECT_TRUE(texts[2].ends_with("/s")) << texts[2];
  EXPECT_TRUE(texts[9].starts_with("10/10, 6.00 MB/6.00 MB, 100%, ")) << texts[9];
  ASSERT_FALSE(pageTexts.empty());  // the page shows what the procedure wrote
  EXPECT_EQ(pageTexts.back(), texts.back());
  ASSERT_EQ(pageValues.size(), 10u);
  // 1.5 of 6 MB; the slider follows bytes, while three of ten files would be 0.3.
  EXPECT_FLOAT_EQ(pageValues[2], 0.25f);
  EXPECT_FLOAT_EQ(pageValues[9], 1.0f);
}

TEST_F(ResourceFlowTest, ForceUpdateShowsThePopupAndNeverLeavesTheCheck) {
  ServeVersion(9, ServeList(9, {}), /*force=*/true);
  std::vector<std::string> opened;
  // Records the address in place of opening a browser.
  ForceUpdatePopup::OpenUrl = [&](const std::string& url) { opened.push_back(url); };
  Launch("updatable");
  auto* popup = OpenForm<ForceUpdatePopup>("ForceUpdatePopup");
  ASSERT_NE(popup, nullptr);
  // Two seconds of game time, enough to show that the check doesn't move on by itself.
  for (int i = 0; i < 120; ++i) _world->Tick(1.0f / 60);
  EXPECT_EQ(_entered.back(), "ProcedureCheckVersion");
  EXPECT_FALSE(popup->MessageText().empty());
  popup->btnAccept->onClick.Invoke();
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/velmora"});
  for (int i = 0; i < 30; ++i) _world->Tick(1.0f / 60);
  EXPECT_EQ(_entered.back(), "ProcedureCheckVersion");  // accepting stays on the popup
  EXPECT_TRUE(GameEntry::UI->HasUIForm("ForceUpdatePopup"));
  EXPECT_FALSE(_world->quitRequested());
  // Cancel is the way out of the popup: it asks the world to quit.
  popup->btnCancel->onClick.Invoke();
  EXPECT_TRUE(_world->quitRequested());
}

TEST_F(ResourceFlowTest, ForceUpdateWithoutStoreAddressAcceptsNothing) {
  ServeVersion(9, ServeList(9, {}), true);
  int opened = 0;
  ForceUpdatePopup::OpenUrl = [&](const std::string&) { ++opened; };
  Launch("updatable", "");
  auto* popup = OpenForm<ForceUpdatePopup>("ForceUpdatePopup");
  ASSERT_NE(popup, nullptr);
  // With an empty AndroidAppUrl the hook must not be called at all.
  popup->Accept();
  EXPECT_EQ(opened, 0);
}

TEST_F(ResourceFlowTest, FailedOrMalformedVersionCheckOffersRetryAndQuit) {
  const std::string list = ServeList(4, {});
  ServeVersion(4, list);
  const std::string good = "/Linux/version.json";
  struct Case {
    const char* what;
    std::function<void()> breakIt;
  };
  const std::vector<Case> cases = {
      {"server error", [&] { _server.FailNext(good, 1); }},
      {"not a record", [&] {
         // A reply that arrives successfully but holds a web page, as on a network with a login
         // page.
         _server.Serve(good, "<html>captive portal</html>");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the damage of the previous case before the next one is set up.
    ServeVersion(4, list);
    c.breakIt();
    Launch("updatable");
    auto* message = OpenForm<ResourceUpdateMessage>(ResourceUpdateMessage::AssetName);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->MessageText(), GameEntry::Localization->GetString("UI/Resource/CheckVersionFailed"));
    EXPECT_EQ(message->ConfirmText(), "Retry");
    EXPECT_EQ(message->QuitText(), "Quit");
    EXPECT_EQ(_entered.back(), "ProcedureCheckVersion");
    ServeVersion(4, list);  // the network is back
    // Retry repeats the check within the same world; the launch is not started anew.
    message->confirmButton()->onClick.Invoke();
    ASSERT_TRUE(Reached("ProcedureInitData")) << StartupFailure::Message();
    // Without this the next case would find the list stored by this one and skip the download.
    fs::remove_all(_dir);
  }
  // Quit needs a launch of its own, because the cases above continue to the end through Retry.
  ServeVersion(4, list);
  _server.FailNext(good, 1);
  Launch("updatable");
  auto* message = OpenForm<ResourceUpdateMessage>(ResourceUpdateMessage::AssetName);
  ASSERT_NE(message, nullptr);
  message->quitButton()->onClick.Invoke();
  EXPECT_TRUE(_world->quitRequested());
}

TEST_F(ResourceFlowTest, FailedVersionListDownloadOffersRetry) {
  const std::string list = ServeList(4, {});
  ServeVersion(4, list);
  _server.FailNext("/res/VersionList.json", 3);  // every attempt of the first try
  Launch("updatable");
  auto* message = OpenForm<ResourceUpdateMessage>(ResourceUpdateMessage::AssetName);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->MessageText(), GameEntry::Localization->GetString("UI/Resource/VersionListFailed"));
  EXPECT_EQ(_entered.back(), "ProcedureUpdateVersion");
  // The three failures are used up, so the next request gets the list.
  message->Confirm();
  ASSERT_TRUE(Reached("ProcedureInitData")) << StartupFailure::Message();
}

TEST_F(ResourceFlowTest, MeteredConnectionAsksBeforeDownloading) {
  // 2048 bytes, which the message has to show as 2.00 KB.
  const std::string list = ServeList(2, {{"Extra/song.bin", Content(1, 2048)}});
  ServeVersion(2, list);
  // Set before the launch and removed in TearDown, so it reaches no other test.
  setenv("VELMORA_METERED_CONNECTION", "1", 1);
  Launch("updatable");
  auto* message = OpenForm<ResourceUpdateMessage>(ResourceUpdateMessage::AssetName);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(_entered.back(), "ProcedureUpdateResources");
  EXPECT_NE(message->MessageText().find("2.00 KB"), std::string::npos) << message->MessageText();
  EXPECT_EQ(message->ConfirmText(), "Download");
  for (int i = 0; i < 30; ++i) _world->Tick(1.0f / 60);
  // Half a second of frames without an answer, and still no request for the file.
  EXPECT_EQ(_server.CountOf("/res/Extra/song.bin"), 0);
  EXPECT_FALSE(_pageSeen);
  message->Confirm();
  ASSERT_TRUE(Reached("ProcedureInitData")) << StartupFailure::Message();
  EXPECT_EQ(_server.CountOf("/res/Extra/song.bin"), 1);
}

// --- Hostile servers -------------------------------------------------------------------------------
// Each case ends with the player's message and Retry within its deadline (1 s here, configured
// for the test), with memory bounded by the reply cap, and a quit during a held request is
// immediate. The times and memory are printed for the record.

namespace {

// Reads one value in kB from the process's status text. The field is given with its colon, so that
// it can't match a longer name; a missing field or file gives 0.
long StatusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // atol skips the blanks before the number and stops at the unit after it.
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

}  // namespace

TEST_F(ResourceFlowTest, HostileVersionServersEndInTheMessageWithRetryWithinTheDeadline) {
  using Mode = vengine::test::HostileHttpServer::Mode;
  const std::pair<Mode, const char*> cases[] = {
      {Mode::EndlessBody, "endless body"}, {Mode::Trickle, "trickle"}, {Mode::SlowHeaders, "slow headers"}};
  for (const auto& [mode, what] : cases) {
    SCOPED_TRACE(what);
    // Lives for one case only, while the world is a member; hence the reset at the end of the
    // loop, which ends the client before its server.
    vengine::test::HostileHttpServer hostile(mode);
    _checkVersionUrl = hostile.Url("/{0}/version.json");
    const long rssBefore = StatusKb("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    Launch("updatable");
    // Set before the first tick, so the version check already runs under it.
    _world->FindObjectOfType<vengine::WebRequestComponent>()->SetDeadlineSeconds(1.0f);
    auto* message = OpenForm<ResourceUpdateMessage>(ResourceUpdateMessage::AssetName);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->MessageText(), GameEntry::Localization->GetString("UI/Resource/CheckVersionFailed"));
    EXPECT_EQ(message->ConfirmText(), "Retry");
    EXPECT_LT(seconds, 5.0) << "the 1 s deadline, plus a launch";
    // VmHWM is the peak of the whole process and never falls by itself, so an earlier peak counts
    // too: the difference can be more than this case used, but not less.
    const long grownKb = StatusKb("VmHWM:") - rssBefore;
    EXPECT_LT(grownKb, 64 * 1024) << "the reply is capped at " << VersionInfo::MaxReplyBytes << " bytes";
    std::printf("[hostile] %s: message after %.2f s, %llu bytes sent by the server, peak memory +%ld KB\n", what, seconds,
                static_cast<unsigned long long>(hostile.BytesSent()), grownKb);
    _world.reset();
  }
}

TEST_F(ResourceFlowTest, QuitDuringAHeldVersionCheckIsImmediate) {
  vengine::test::HostileHttpServer hostile(vengine::test::HostileHttpServer::Mode::SlowHeaders);
  _checkVersionUrl = hostile.Url("/{0}/version.json");
  Launch("updatable");  // the default 30 s deadline: only the cancellation can end it sooner
  // Quitting before the connection stands would not test a held request.
  ASSERT_TRUE(RunUntil([&] { return hostile.ConnectionCount() > 0; }, 10));
  for (int i = 0; i < 10; ++i) _world->Tick(1.0f / 60);
  const auto start = std::chrono::steady_clock::now();
  // The destructor has to end the open request, so its running time is what is measured.
  _world.reset();  // what closing the window or SIGTERM leads to
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 1.0);
  std::printf("[hostile] quit while the server holds the headers: %.3f s\n", seconds);
}

TEST_F(ResourceFlowTest, ListedLengthOfZeroOrAbsurdIsRefusedBeforeAnyDownload) {
  // Both ends of the range: an empty file and 2 to the power of 40 bytes, one tebibyte.
  for (const std::uint64_t length : {std::uint64_t(0), std::uint64_t(1) << 40}) {
    SCOPED_TRACE(length);
    vengine::VersionList list;
    list.InternalResourceVersion = 5;
    for (const auto* e : _package->Entries()) list.Resources.push_back({e->name, e->length, e->sha256});
    // The hash has the usual 64 digits, so the length is the odd part of this entry.
    list.Resources.push_back({"Extra/huge.bin", length, std::string(64, 'a')});
    const std::string text = list.ToJson();
    _server.Serve("/res/VersionList.json", text);
    // A body is really there, so a download attempt would be answered and show up in the request
    // count.
    _server.Serve("/res/Extra/huge.bin", std::string(1 << 20, 'x'));
    // The record fits the list's length and hash, so the list arrives intact and is refused for
    // what it says.
    ServeVersion(5, text);
    const auto start = std::chrono::steady_clock::now();
    Launch("updatable");
    auto* message = OpenForm<ResourceUpdateMessage>(ResourceUpdateMessage::AssetName);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->MessageText(), GameEntry::Localization->GetString("UI/Resource/VersionListFailed"));
    EXPECT_EQ(message->ConfirmText(), "Retry");
    EXPECT_EQ(_server.CountOf("/res/Extra/huge.bin"), 0);
    EXPECT_FALSE(fs::exists(ResourceDir() / "Extra"));
    EXPECT_FALSE(fs::exists(ResourceDir() / "VersionList.json")) << "the refused list never becomes the local one";
    std::printf("[hostile] listed length %llu: message after %.2f s, nothing downloaded\n",
                static_cast<unsigned long long>(length), seconds);
    // The world ends before its data folder is removed, and the second length starts from an empty
    // one.
    _world.reset();
    fs::remove_all(_dir);
  }
}
