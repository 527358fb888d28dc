// The updatable resource loader against a real HTTP server on 127.0.0.1: version lists, the
// resource check, verified and resumable downloads, retries, and names that try to escape.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/resource/ResourceDownloader.h"
#include "engine/framework/resource/ResourceTestServer.h"
#include "engine/framework/resource/ResourceUpdateEvents.h"
#include "engine/framework/resource/Sha256.h"

using namespace vengine;
namespace fs = std::filesystem;

namespace {

// Builds a letter pattern shifted by file * 13 + version. File 0 starts "bi" in version 1 and "cj"
// in version 2, so two successive versions differ in every byte. Files whose numbers differ by an
// even amount share a pattern and are told apart by their sizes.
std::string Content(int file, int version, std::size_t size) {
  std::string s(size, '\0');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(file * 13 + version)) % 26);
  return s;
}

// Reads straight from disk, past the loader's own checks, and returns an empty string if the file
// can't be opened.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test starts with version 1 of ten files in a package, no downloaded files, and a server
// with nothing to offer until ServeVersion is called. From there the order is UpdateList, Check,
// Update: the list says what is wanted, the check compares it with the files at hand, and the
// update fetches what the check found. Update events are collected in _log and _errors.
class ResourceUpdateTest : public ::testing::Test {
 protected:
  static constexpr int kFiles = 10;

  void SetUp() override {
    _dir = fs::temp_directory_path() / ("velmora-update-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(_dir);
    fs::create_directories(_dir / "base" / "Res");
    // Version 1 ships in the package.
    for (int i = 0; i < kFiles; ++i) std::ofstream(_dir / "base" / "Res" / Name(i).substr(4), std::ios::binary) << Content(i, 1, Size(i));
    PackageWriter writer;
    writer.AddFolder(_dir / "base");
    std::string error;
    ASSERT_TRUE(writer.Write(_dir / "Velmora.pak", error)) << error;

    _resources->SetResourceMode(ResourceMode::Updatable);
    _resources->SetPackagePath(_dir / "Velmora.pak");
    _resources->SetReadWritePath(_dir / "data" / "Resources");
    _resources->SetUpdatePrefixUri(_server.Url("/res/"));
    // CurrentLength is the number of bytes already on disk when an attempt starts: 0 for a new
    // download, the size of the partial file for a resumed one.
    _subs.push_back(_events->Subscribe<ResourceUpdateStartEventArgs>([this](const EventSender&, const ResourceUpdateStartEventArgs& e) {
      _log.push_back("start " + e.Name + " " + std::to_string(e.CurrentLength));
    }));
    _subs.push_back(_events->Subscribe<ResourceUpdateSuccessEventArgs>([this](const EventSender&, const ResourceUpdateSuccessEventArgs& e) {
      _log.push_back("success " + e.Name);
    }));
    _subs.push_back(_events->Subscribe<ResourceUpdateFailureEventArgs>([this](const EventSender&, const ResourceUpdateFailureEventArgs& e) {
      // The count includes the failure being reported, so the first of three attempts logs 1/3.
      _log.push_back("failure " + e.Name + " " + std::to_string(e.RetryCount) + "/" + std::to_string(e.TotalRetryCount));
      _errors.push_back(e.ErrorMessage);
    }));
  }
  void TearDown() override {
    // The handlers append to _log and _errors, which are declared after _subs and so destroyed
    // before it. Clearing here lets go of the subscriptions while both lists still exist.
    _subs.clear();
    fs::remove_all(_dir);
  }

  static std::string Name(int i) { return "Res/file" + std::to_string(i) + ".bin"; }
  // Sizes run from 1000 bytes for file 0 to 361000 for file 9, so no two files have the same
  // length.
  static std::size_t Size(int i) { return 1000 + static_cast<std::size_t>(i) * 40000; }

  /// Serves resource version `version` in which the files in `changed` have new contents.
  std::string ServeVersion(int version, const std::vector<int>& changed) {
    VersionList list;
    list.InternalResourceVersion = version;
    for (int i = 0; i < kFiles; ++i) {
      // An unchanged file keeps its version 1 content whatever the list version is, so its hash
      // still matches the packaged copy and it needs no download.
      const bool isNew = std::find(changed.begin(), changed.end(), i) != changed.end();
      const std::string body = Content(i, isNew ? version : 1, Size(i));
      list.Resources.push_back({Name(i), body.size(), Sha256::HexOf(body)});
      // Unchanged files are served as well, so a request count of 0 later shows that the loader
      // chose not to ask for them.
      _server.Serve("/res/" + Name(i), body);
    }
    // The served text is returned as is, because its exact length and hash have to be announced to
    // UpdateList.
    const std::string text = list.ToJson();
    _server.Serve("/res/VersionList.json", text);
    return text;
  }
  static int HashCode(const std::string& text) { return Sha256::HashCode(Sha256::Of(text)); }

  // Ticks the world in fixed 1/60 steps until the condition holds, and returns false on timeout.
  // The limit is measured in real time, not in ticked time, and the short sleep leaves the server
  // thread room to run. The condition is tested before the first tick, so one that already holds
  // costs nothing.
  bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      _world.Tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  /// Downloads the announced list; true on success.
  bool UpdateList(const std::string& text, int length = -1, int hash = 0) {
    bool finished = false, ok = false;
    // A negative length announces the true length and hash of the text. Once a length is passed,
    // the hash is taken from the caller too, so the two belong together.
    const int len = length < 0 ? static_cast<int>(text.size()) : length;
    const int code = length < 0 ? HashCode(text) : hash;
    _resources->UpdateVersionList(len, code, len, code, [&](const fs::path&, const std::string&) { finished = ok = true; },
                                  [&](const std::string&, const std::string& error) {
                                    finished = true;
                                    _lastError = error;
                                  });
    EXPECT_TRUE(RunUntil([&] { return finished; }));
    return ok;
  }

  // The count starts at -1 so that a result of 0, nothing to fetch, still ends the wait. The
  // optional outputs receive the number of files removed and the total bytes to download.
  int Check(int* removed = nullptr, std::int64_t* total = nullptr) {
    int count = -1;
    _resources->CheckResources([&](int, int rem, int n, std::int64_t, std::int64_t t) {
      count = n;
      if (removed) *removed = rem;
      if (total) *total = t;
    });
    EXPECT_TRUE(RunUntil([&] { return count >= 0; }));
    return count;
  }

  // Completion and success are separate flags, so a failed update ends the wait as well. It works
  // from what the last Check found, minus what has been fetched since.
  bool Update(std::vector<std::string>* failedOut = nullptr) {
    bool finished = false, ok = false;
    _resources->UpdateResources([&](bool success, const std::vector<std::string>& failed) {
      finished = true;
      ok = success;
      if (failedOut) *failedOut = failed;
    });
    EXPECT_TRUE(RunUntil([&] { return finished; }));
    return ok;
  }

  // Goes through the loader, so the content may come from the package or from the data folder;
  // tests that care which one also count requests.
  std::string Read(int i) {
    std::string text, error;
    EXPECT_TRUE(_resources->ReadAllText("Assets/Project/" + Name(i), text, error)) << error;
    return text;
  }

  fs::path _dir;
  // The server binds its port while it is constructed, so SetUp can already build the update
  // address from it.
  test::ResourceTestServer _server;
  World _world;
  // Initializers run in declaration order: the world has to exist before the object, and the
  // object before its components.
  SceneObject* _root = _world.CreateObject("Root");
  EventComponent* _events = _root->AddComponent<EventComponent>();
  ResourceComponent* _resources = _root->AddComponent<ResourceComponent>();
  std::vector<Subscription> _subs;
  std::vector<std::string> _log;
  std::string _lastError;
  std::vector<std::string> _errors;
};

}  // namespace

TEST_F(ResourceUpdateTest, OutdatedVersionListIsDownloadedAndApplied) {
  EXPECT_EQ(_resources->CheckVersionList(2), CheckVersionListResult::NeedUpdate);  // none yet
  const std::string v1 = ServeVersion(1, {});
  ASSERT_TRUE(UpdateList(v1)) << _lastError;
  EXPECT_EQ(_resources->CheckVersionList(1), CheckVersionListResult::Updated);
  EXPECT_EQ(_resources->CheckVersionList(2), CheckVersionListResult::NeedUpdate);

  const std::string v2 = ServeVersion(2, {4});
  ASSERT_TRUE(UpdateList(v2)) << _lastError;
  // The list is stored byte for byte as it was served, not written out again from parsed data.
  EXPECT_EQ(ReadText(_dir / "data" / "Resources" / "VersionList.json"), v2);
  EXPECT_EQ(_resources->CheckVersionList(2), CheckVersionListResult::Updated);
}

TEST_F(ResourceUpdateTest, VersionListNotMatchingItsRecordIsRefusedAndTheOldOneKept) {
  const std::string v1 = ServeVersion(1, {});
  ASSERT_TRUE(UpdateList(v1));
  const std::string v2 = ServeVersion(2, {1});
  // The length is right and a single bit of the hash is wrong, so the refusal has to come from the
  // hash.
  EXPECT_FALSE(UpdateList(v2, static_cast<int>(v2.size()), HashCode(v2) ^ 1));
  EXPECT_NE(_lastError.find("hash"), std::string::npos) << _lastError;
  // The 1 is the successful download of v1. The rest are the attempts for v2, so UpdateRetryCount
  // is the total number of attempts, not the number after the first.
  EXPECT_EQ(_server.CountOf("/res/VersionList.json"), 1 + _resources->UpdateRetryCount());
  EXPECT_EQ(ReadText(_dir / "data" / "Resources" / "VersionList.json"), v1);
  EXPECT_EQ(_resources->CheckVersionList(1), CheckVersionListResult::Updated);
}

TEST_F(ResourceUpdateTest, ThreeOfTenChangedFilesAreFetchedAndTheRestReadFromThePackage) {
  ASSERT_TRUE(UpdateList(ServeVersion(2, {2, 5, 9})));
  fs::create_directories(_dir / "data" / "Resources" / "Old");
  // No version list names this file, so the check counts it as removed and deletes it.
  std::ofstream(_dir / "data" / "Resources" / "Old" / "gone.bin") << "stale";
  int removed = 0;
  std::int64_t total = 0;
  EXPECT_EQ(Check(&removed, &total), 3);
  EXPECT_EQ(removed, 1);
  EXPECT_FALSE(fs::exists(_dir / "data" / "Resources" / "Old" / "gone.bin"));
  // 81000 + 201000 + 361000 = 643000 bytes.
  EXPECT_EQ(total, static_cast<std::int64_t>(Size(2) + Size(5) + Size(9)));

  ASSERT_TRUE(Update());
  for (int i = 0; i < kFiles; ++i) {
    const bool changed = i == 2 || i == 5 || i == 9;
    EXPECT_EQ(Read(i), Content(i, changed ? 2 : 1, Size(i))) << i;
    // The right content alone would not show where it came from; a count of 0 proves that the
    // unchanged files were read from the package.
    EXPECT_EQ(_server.CountOf("/res/" + Name(i)), changed ? 1 : 0) << i;
  }
  EXPECT_EQ(Check(), 0);  // everything current now
}

TEST_F(ResourceUpdateTest, CorruptedDownloadIsRejectedAndFetchedAgain) {
  ASSERT_TRUE(UpdateList(ServeVersion(2, {3})));
  ASSERT_EQ(Check(), 1);
  // Flipped bytes leave the length as it was, so the hash is what gives the bad file away.
  _server.CorruptNext("/res/" + Name(3), 1);
  ASSERT_TRUE(Update());
  // The second start is at 0 again: a file that failed its hash is dropped, not resumed.
  EXPECT_EQ(_log, (std::vector<std::string>{"start Res/file3.bin 0", "failure Res/file3.bin 1/3", "start Res/file3.bin 0",
                                            "success Res/file3.bin"}));
  EXPECT_EQ(Read(3), Content(3, 2, Size(3)));
  EXPECT_FALSE(fs::exists(ResourceDownloader::PartialPath(_dir / "data" / "Resources" / Name(3))));
}

TEST_F(ResourceUpdateTest, FileCorruptOnEveryAttemptFailsTheUpdateAndLeavesNothingBehind) {
  ASSERT_TRUE(UpdateList(ServeVersion(2, {3, 4})));
  ASSERT_EQ(Check(), 2);
  // Ten bad replies outlast the three attempts, so none of them can succeed.
  _server.CorruptNext("/res/" + Name(3), 10);
  std::vector<std::string> failed;
  EXPECT_FALSE(Update(&failed));
  EXPECT_EQ(failed, std::vector<std::string>{Name(3)});
  EXPECT_EQ(_server.CountOf("/res/" + Name(3)), 3);
  const fs::path target = _dir / "data" / "Resources" / Name(3);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(ResourceDownloader::PartialPath(target)));
  std::string text, error;
  // The package still holds version 1 of this file, so a loader that fell back to it would succeed
  // here with outdated content.
  EXPECT_FALSE(_resources->ReadAllText("Assets/Project/" + Name(3), text, error));  // never the old bytes
  EXPECT_EQ(Read(4), Content(4, 2, Size(4)));

  // The server is fixed: trying again fetches only what is missing.
  _server.CorruptNext("/res/" + Name(3), 0);
  // No new Check is needed, since the loader still knows that file 3 is missing. File 4 arrived in
  // the first update, so its request count stays at 1.
  ASSERT_TRUE(Update());
  EXPECT_EQ(Read(3), Content(3, 2, Size(3)));
  EXPECT_EQ(_server.CountOf("/res/" + Name(4)), 1);
}

TEST_F(ResourceUpdateTest, DownloadCutHalfwayResumesWithARangeRequest) {
  ASSERT_TRUE(UpdateList(ServeVersion(2, {8})));
  ASSERT_EQ(Check(), 1);
  _server.CutNext("/res/" + Name(8));
  ASSERT_TRUE(Update());
  EXPECT_EQ(Read(8), Content(8, 2, Size(8)));
  std::vector<std::string> ranges;
  for (const auto& r : _server.Requests()) {
    if (r.path == "/res/" + Name(8)) ranges.push_back(r.range);
  }
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0], "");
  // The server stops after half of the 321000 bytes, so the second request continues from byte
  // 160500 instead of starting over.
  EXPECT_EQ(ranges[1], "bytes=" + std::to_string(Size(8) / 2) + "-");
}

TEST_F(ResourceUpdateTest, PartialFileOfAKilledRunIsContinuedOnTheNextLaunch) {
  const std::string v2 = ServeVersion(2, {7});
  ASSERT_TRUE(UpdateList(v2));
  // What a process killed mid-download leaves: the first part under "<name>.download".
  const fs::path target = _dir / "data" / "Resources" / Name(7);
  fs::create_directories(target.parent_path());
  const std::string body = Content(7, 2, Size(7));
  // 281000 / 3 gives 93666 bytes, the length expected both in the start event and in the range
  // request.
  const std::size_t have = body.size() / 3;
  std::ofstream(ResourceDownloader::PartialPath(target), std::ios::binary) << body.substr(0, have);
  ASSERT_EQ(Check(), 1);
  EXPECT_TRUE(fs::exists(ResourceDownloader::PartialPath(target)));  // the check keeps it
  ASSERT_TRUE(Update());
  EXPECT_EQ(_log.front(), "start Res/file7.bin " + std::to_string(have));
  ASSERT_EQ(_server.CountOf("/res/" + Name(7)), 1);
  EXPECT_EQ(_server.Requests().back().range, "bytes=" + std::to_string(have) + "-");
  EXPECT_EQ(ReadText(target), body);
}

TEST_F(ResourceUpdateTest, ResumedDownloadAnsweredFromAnotherOffsetIsDiscardedAndFetchedWhole) {
  ASSERT_TRUE(UpdateList(ServeVersion(2, {7})));
  const fs::path target = _dir / "data" / "Resources" / Name(7);
  fs::create_directories(target.parent_path());
  const std::string body = Content(7, 2, Size(7));
  const std::size_t have = body.size() / 3;
  std::ofstream(ResourceDownloader::PartialPath(target), std::ios::binary) << body.substr(0, have);
  // Asked for the rest from `have`, the server sends 100 bytes from `have / 2`.
  const std::size_t wrongStart = have / 2;
  // The reply is a 206 with bytes 46833 to 46932, although the request starts at 93666. A client
  // that looked at the status alone would append them to its partial file.
  _server.MisplaceNextRange("/res/" + Name(7), wrongStart, 100);
  ASSERT_EQ(Check(), 1);
  ASSERT_TRUE(Update());

  // The misplaced reply is used up by the first attempt, so the retry is answered normally and
  // there is exactly one failure.
  ASSERT_EQ(_errors.size(), 1u);
  const std::string asked = "bytes=" + std::to_string(have) + "-";
  const std::string given =
      "bytes " + std::to_string(wrongStart) + "-" + std::to_string(wrongStart + 99) + "/" + std::to_string(body.size());
  EXPECT_NE(_errors[0].find(asked), std::string::npos) << _errors[0];
  EXPECT_NE(_errors[0].find(given), std::string::npos) << _errors[0];
  // The partial file went with the reply: the next attempt asks for the whole file. (Whether the
  // file exists when the main thread hears of the failure is a race with that retry's new file.)
  std::vector<std::string> ranges;
  for (const auto& r : _server.Requests()) {
    if (r.path == "/res/" + Name(7)) ranges.push_back(r.range);
  }
  EXPECT_EQ(ranges, (std::vector<std::string>{asked, ""})) << "the next attempt starts over";
  EXPECT_EQ(ReadText(target), body);
}

TEST_F(ResourceUpdateTest, ListNamingAFileOutsideTheDataFolderIsRefused) {
  const std::string v1 = ServeVersion(1, {});
  ASSERT_TRUE(UpdateList(v1));
  // The list is announced with its true length and hash, so the name is the one thing left to
  // refuse it for.
  const std::string evil = R"({"InternalResourceVersion":3,"Resources":[{"Name":"../../escaped.txt","Length":4,"Sha256":")" +
                           Sha256::HexOf("evil") + R"("}]})";
  _server.Serve("/res/VersionList.json", evil);
  // Served where "../../" from /res/ would lead, with the listed length and hash, so a loader that
  // followed the name could complete the download and the file checks below would notice.
  _server.Serve("/escaped.txt", "evil");
  EXPECT_FALSE(UpdateList(evil));
  EXPECT_NE(_lastError.find("../../escaped.txt"), std::string::npos) << _lastError;
  EXPECT_FALSE(fs::exists(_dir / "escaped.txt"));
  EXPECT_FALSE(fs::exists(_dir / "data" / "escaped.txt"));
  EXPECT_EQ(ReadText(_dir / "data" / "Resources" / "VersionList.json"), v1);
  // Version 1 is still in force and the package satisfies it, so nothing needs fetching.
  EXPECT_EQ(Check(), 0);
}

TEST_F(ResourceUpdateTest, TamperedDownloadedFileIsNotReadAndIsFetchedAgain) {
  ASSERT_TRUE(UpdateList(ServeVersion(2, {1})));
  ASSERT_EQ(Check(), 1);
  ASSERT_TRUE(Update());
  // Changes the file behind the loader's back, after its download was verified.
  std::ofstream(_dir / "data" / "Resources" / Name(1), std::ios::binary | std::ios::app) << "x";
  std::string text, error;
  EXPECT_FALSE(_resources->ReadAllText("Assets/Project/" + Name(1), text, error));
  // The check finds that the file on disk no longer matches the list and asks for it again, though
  // it was downloaded before.
  EXPECT_EQ(Check(), 1);
  ASSERT_TRUE(Update());
  EXPECT_EQ(Read(1), Content(1, 2, Size(1)));
}
