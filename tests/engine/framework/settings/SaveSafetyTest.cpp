// What the store does with a player's progress when the machine, not the file, is at fault: a
// full disk at launch, a read-only or foreign file, a lost, wrong or unreadable device key. The
// saved file is never moved, rewritten or replaced for any of these; where a fresh start cannot
// be avoided, the old database goes aside byte for byte and opens again with its own key.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FaultyVfs.h"
#include "SettingsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/framework/settings/SecureKeyValueStore.h"

namespace vengine {
namespace {

namespace fs = std::filesystem;
using testing::FaultMode;
using testing::FaultScope;
using testing::g_fault;
using testing::OpenFault;
using testing::ReadFileBytes;
using testing::ScratchDirectory;
using testing::WriteFileBytes;

// A folder with progress in it, saved (the WAL folded in) and closed.
void MakeProgress(const fs::path& dir) {
  SecureKeyValueStore store(dir);
  ASSERT_TRUE(store.SetInt("currency_1", 1500));
  ASSERT_TRUE(store.SetFloat("map_max_distance_1", 352.9f));
  ASSERT_TRUE(store.SetString("map_unlock_list", "[1,2]"));
  ASSERT_TRUE(store.Save());
}

std::vector<std::string> Listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool AnythingMovedAside(const fs::path& dir) {
  for (const std::string& name : Listing(dir)) {
    if (name.starts_with("settings.db.corrupt-")) return true;
  }
  return false;
}

// The folder as the report gives it: its files and the progress rows a healthy launch reads.
void PrintFolder(const char* what, const fs::path& dir) {
  std::string files;
  for (const std::string& name : Listing(dir)) files += " " + name;
  ScopedLogCapture quiet;
  SecureKeyValueStore store(dir);
  std::printf("[ folder   ] %s:%s | currency_1=%s map_max_distance_1=%s\n", what, files.c_str(),
              store.GetString("currency_1").value_or("-").c_str(),
              store.GetString("map_max_distance_1").value_or("-").c_str());
}

void ExpectProgress(const fs::path& dir) {
  SecureKeyValueStore store(dir);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(store.GetInt("currency_1"), 1500);
  EXPECT_EQ(store.GetFloat("map_max_distance_1"), 352.9f);
  EXPECT_EQ(store.GetString("map_unlock_list"), "[1,2]");
}

// --- The machine at fault at launch ---------------------------------------------------------------

struct LaunchFault {
  const char* name;
  OpenFault fault;
};
void PrintTo(const LaunchFault& c, std::ostream* os) { *os << c.name; }

class MachineFaultAtLaunchTest : public ::testing::TestWithParam<LaunchFault> {};

TEST_P(MachineFaultAtLaunchTest, LeavesTheFileAsItIsAndPlaysInMemory) {
  FaultScope vfs;
  ScratchDirectory dir;
  MakeProgress(dir.Path());
  const std::string before = ReadFileBytes(dir.Path() / "settings.db");
  {
    ScopedLogCapture log;
    g_fault.openFault = GetParam().fault;
    SecureKeyValueStore store(dir.Path());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_FALSE(store.WasReset());
    EXPECT_TRUE(log.Contains("left as it is")) << (log.Lines().empty() ? "" : log.Lines().front().text);
    // The session goes on in memory; none of it reaches the file.
    EXPECT_TRUE(store.SetInt("currency_1", 0));
    EXPECT_EQ(store.GetInt("currency_1"), 0);
  }
  g_fault.Arm(FaultMode::Off);
  EXPECT_FALSE(AnythingMovedAside(dir.Path()));
  EXPECT_EQ(ReadFileBytes(dir.Path() / "settings.db"), before) << "the saved file was changed";
  PrintFolder(GetParam().name, dir.Path());
  ExpectProgress(dir.Path());  // the next launch on a healthy machine finds everything
}

INSTANTIATE_TEST_SUITE_P(Launches, MachineFaultAtLaunchTest,
                         ::testing::Values(LaunchFault{"DiskFullNoSharedMemory", OpenFault::SharedMemoryFails},
                                           LaunchFault{"ReadOnlyFile", OpenFault::MainReadOnly},
                                           LaunchFault{"FileOfAnotherOwner", OpenFault::MainCannotOpen}),
                         [](const ::testing::TestParamInfo<LaunchFault>& p) { return std::string(p.param.name); });

// --- A lost or wrong device key -------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::function<void(const fs::path& key)> change;
  bool keyKept;  ///< the key file stays as it is (a valid key of another store)
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LostOrWrongKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LostOrWrongKeyTest, MovesTheDatabaseAsideByteForByteBeforeAnythingIsWritten) {
  ScratchDirectory dir;
  MakeProgress(dir.Path());
  const fs::path key = dir.Path() / "device.key";
  const std::string original = ReadFileBytes(dir.Path() / "settings.db");
  const std::string originalKey = ReadFileBytes(key);
  GetParam().change(key);
  const std::string changedKey = ReadFileBytes(key);

  fs::path aside;
  {
    ScopedLogCapture log;
    SecureKeyValueStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.WasReset());
    aside = *store.MovedAsidePath();
    EXPECT_EQ(store.GetInt("currency_1"), std::nullopt);
    EXPECT_TRUE(store.SetInt("currency_1", 7));  // the fresh game's own progress
    EXPECT_TRUE(log.Contains(aside.string()));
  }
  PrintFolder(GetParam().name, dir.Path());
  EXPECT_EQ(ReadFileBytes(aside), original) << "the old database was changed";
  if (GetParam().keyKept) {
    EXPECT_EQ(ReadFileBytes(key), changedKey);
  }
  EXPECT_EQ(SecureKeyValueStore(dir.Path()).GetInt("currency_1"), 7);

  // The old database with its own key is the old progress, every row intact.
  ScratchDirectory restored;
  fs::copy_file(aside, restored.Path() / "settings.db");
  WriteFileBytes(restored.Path() / "device.key", originalKey);
  ExpectProgress(restored.Path());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LostOrWrongKeyTest,
    ::testing::Values(KeyCase{"Missing", [](const fs::path& key) { fs::remove(key); }, false},
                      KeyCase{"NotAKey", [](const fs::path& key) { WriteFileBytes(key, "short"); }, false},
                      KeyCase{"KeyOfAnotherStore",
                              [](const fs::path& key) { WriteFileBytes(key, std::string(32, '\x5a')); }, true}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

// --- A device key that is there but cannot be read ------------------------------------------------

TEST(UnreadableKeyTest, IsNeverReplacedAndNothingInTheFolderChanges) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& key)> make;
  };
  const std::vector<Case> cases = {
      {"SymbolicLink",
       [](const fs::path& dir, const fs::path& key) {
         const fs::path target = dir / "elsewhere";
         fs::rename(key, target);
         ::chmod(target.c_str(), 0644);
         fs::create_symlink(target, key);
       }},
      {"NotAFile",
       [](const fs::path&, const fs::path& key) {
         fs::rename(key, key.string() + ".real");
         fs::create_directory(key);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    MakeProgress(dir.Path());
    const fs::path key = dir.Path() / "device.key";
    c.make(dir.Path(), key);
    const std::string before = ReadFileBytes(dir.Path() / "settings.db");
    const auto listing = Listing(dir.Path());
    {
      ScopedLogCapture log;
      SecureKeyValueStore store(dir.Path());
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_TRUE(store.DeviceKeyUnreadable());
      EXPECT_FALSE(store.WasReset());
      EXPECT_TRUE(store.SetInt("currency_1", 3));
    }
    PrintFolder(c.name, dir.Path());
    EXPECT_EQ(Listing(dir.Path()), listing);
    EXPECT_EQ(ReadFileBytes(dir.Path() / "settings.db"), before);
    if (fs::is_symlink(key)) {
      struct stat info {};
      ASSERT_EQ(::stat((dir.Path() / "elsewhere").c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0644u) << "the link's target was chmod'ed";
    } else {
      EXPECT_TRUE(fs::is_symlink(key) || fs::is_directory(key));
    }
  }
}

// The key belongs to another user and this one may not read it: a real permission check, made in
// a child that gives up root (as root every file is readable).
TEST(UnreadableKeyTest, AKeyOfAnotherOwnerIsLeftAloneAndTheSessionIsNotSaved) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  ScratchDirectory dir;
  MakeProgress(dir.Path());
  const uid_t nobody = 65534;
  ASSERT_EQ(::chown(dir.Path().c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
    if (fs::exists(dir.Path() / name)) {
      ASSERT_EQ(::chown((dir.Path() / name).c_str(), nobody, nobody), 0);
    }
  }
  // device.key stays root's, mode 0600.
  const std::string before = ReadFileBytes(dir.Path() / "settings.db");
  const std::string keyBefore = ReadFileBytes(dir.Path() / "device.key");
  const auto listing = Listing(dir.Path());

  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) _exit(10);
    ScopedLogCapture log;
    SecureKeyValueStore store(dir.Path());
    int code = 0;
    if (store.IsPersistent()) code |= 1;
    if (!store.DeviceKeyUnreadable()) code |= 2;
    if (store.WasReset()) code |= 4;
    if (!store.SetInt("currency_1", 3)) code |= 8;
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "bits: 1 persistent, 2 key not reported, 4 reset, 8 write refused";
  EXPECT_EQ(Listing(dir.Path()), listing);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "settings.db"), before);
  EXPECT_EQ(ReadFileBytes(dir.Path() / "device.key"), keyBefore);
  PrintFolder("KeyOfAnotherOwner", dir.Path());
  ExpectProgress(dir.Path());
}

// --- Writes that belong together ---------------------------------------------------------------------

TEST(WriteTogetherTest, KeepsAllOrNothing) {
  FaultScope vfs;
  ScratchDirectory dir;
  MakeProgress(dir.Path());
  SecureKeyValueStore store(dir.Path());
  const auto purchase = [&] { return store.SetInt("currency_1", 500) && store.SetInt("vehicle_part_level_1_1", 2); };

  // The disk refuses the commit: neither the price nor the level is there.
  g_fault.Arm(FaultMode::FailFromThenOn, 0, SQLITE_FULL);
  {
    ScopedLogCapture log;
    EXPECT_FALSE(store.WriteTogether(purchase));
    EXPECT_GE(log.Count(LogLevel::Error), 1);
  }
  g_fault.Arm(FaultMode::Off);
  EXPECT_EQ(store.GetInt("currency_1"), 1500);
  EXPECT_EQ(store.GetInt("vehicle_part_level_1_1"), std::nullopt);

  // Given up by the caller, inside a nested part: the whole of it is undone.
  EXPECT_FALSE(store.WriteTogether([&] { return store.SetInt("currency_1", 1) && store.WriteTogether([] { return false; }); }));
  EXPECT_EQ(store.GetInt("currency_1"), 1500);

  EXPECT_TRUE(store.WriteTogether(purchase));
  EXPECT_EQ(SecureKeyValueStore(dir.Path()).GetInt("vehicle_part_level_1_1"), 2);
}

}  // namespace
}  // namespace vengine
