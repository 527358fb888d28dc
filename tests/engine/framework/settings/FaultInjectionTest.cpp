// A full disk and failing I/O under the settings store. A SQLite VFS wrapped around the default
// one counts the write, truncate and sync calls of a burst of settings writes and fails the Nth;
// the burst runs once for every N. Afterwards, opened again on a healthy disk, every key holds
// either its old or its new value (never neither, never something else), every write the store
// reported as done is there, and every failure was reported (false and a logged error) instead
// of crashing or being passed off as success.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/framework/settings/SecureKeyValueStore.h"

namespace vengine {
namespace {

// ---------------------------------------------------------------------------------------------
// The faulty VFS: forwards everything to the default VFS, counts xWrite / xTruncate / xSync on
// every file (database, WAL, journal) and fails the armed operation.

enum class FaultMode { Off = 0, Count = 1, FailOnce = 2, FailFromThenOn = 3 };

struct FaultState {
  FaultMode mode = FaultMode::Off;
  int operations = 0;  ///< write-side operations seen since the last Arm
  int failAt = -1;     ///< 0-based index of the operation that fails
  int failures = 0;    ///< how many operations were failed
  int failCode = SQLITE_IOERR_WRITE;

  void Arm(FaultMode m, int at = -1, int code = SQLITE_IOERR_WRITE) {
    mode = m;
    operations = 0;
    failAt = at;
    failures = 0;
    failCode = code;
  }
  /// Whether this operation fails; counts it.
  bool Fails() {
    if (mode == FaultMode::Off) return false;
    const int index = operations++;
    const bool fail = (mode == FaultMode::FailOnce && index == failAt) ||
                      (mode == FaultMode::FailFromThenOn && index >= failAt);
    if (fail) ++failures;
    return fail;
  }
};

FaultState g_fault;
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_faulty{};
sqlite3_io_methods g_methods{};

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;  ///< lives right after this struct, in the same allocation
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int FaultClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int FaultRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
int FaultWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (g_fault.Fails()) return g_fault.failCode == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int FaultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (g_fault.Fails()) return g_fault.failCode == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int FaultSync(sqlite3_file* f, int flags) {
  if (g_fault.Fails()) return g_fault.failCode == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FaultFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int FaultLock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int FaultUnlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int FaultCheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FaultFileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int FaultSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int FaultDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int FaultShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int FaultShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void FaultShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int FaultShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int FaultFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), o, n, out); }
int FaultUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

int FaultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<FaultFile*>(file);
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  std::memset(wrapper->real, 0, static_cast<size_t>(g_real->szOsFile));
  int rc = g_real->xOpen(g_real, name, wrapper->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open: mirror the real file.
  wrapper->base.pMethods = wrapper->real->pMethods ? &g_methods : nullptr;
  return rc;
}

void InstallFaultyVfs() {
  if (g_real) return;
  g_real = sqlite3_vfs_find(nullptr);
  ASSERT_NE(g_real, nullptr);
  g_faulty = *g_real;
  g_faulty.zName = "velmora-faulty";
  g_faulty.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
  g_faulty.xOpen = FaultOpen;
  g_faulty.pNext = nullptr;
  g_methods = sqlite3_io_methods{3,
                                 FaultClose,
                                 FaultRead,
                                 FaultWrite,
                                 FaultTruncate,
                                 FaultSync,
                                 FaultFileSize,
                                 FaultLock,
                                 FaultUnlock,
                                 FaultCheckReservedLock,
                                 FaultFileControl,
                                 FaultSectorSize,
                                 FaultDeviceCharacteristics,
                                 FaultShmMap,
                                 FaultShmLock,
                                 FaultShmBarrier,
                                 FaultShmUnmap,
                                 FaultFetch,
                                 FaultUnfetch};
  // The new default: the store opens its database without naming a VFS.
  ASSERT_EQ(sqlite3_vfs_register(&g_faulty, 1), SQLITE_OK);
}

// ---------------------------------------------------------------------------------------------
// The burst: writes of every kind over keys that exist and keys that do not, with saves between.

using Expected = std::optional<std::string>;  // a key's value as GetString reads it; nothing when absent
struct KeyStates {
  Expected before, after;
};

const std::map<std::string, KeyStates> kKeys{
    {"currency_1", {"1500", "1725"}},
    {"currency_2", {"10", "12"}},
    {"map_unlock_list", {"[1]", "[1,2]"}},
    {"map_max_distance_1", {"400", "812.5"}},
    {"vehicle_part_level_1_2", {std::nullopt, "3"}},
    {"user_installed_time", {"1798009986", "1798009986"}},
    {"ad_reward_temp", {"1798001000", std::nullopt}},
};

void WriteInitial(SecureKeyValueStore& store) {
  ASSERT_TRUE(store.SetInt("currency_1", 1500));
  ASSERT_TRUE(store.SetInt("currency_2", 10));
  ASSERT_TRUE(store.SetString("map_unlock_list", "[1]"));
  ASSERT_TRUE(store.SetFloat("map_max_distance_1", 400.0f));
  ASSERT_TRUE(store.SetString("user_installed_time", "1798009986"));
  ASSERT_TRUE(store.SetString("ad_reward_temp", "1798001000"));
  ASSERT_TRUE(store.Save());
}

struct Step {
  std::string key;  ///< the key the step finishes writing (empty for a save)
  std::function<bool(SecureKeyValueStore&)> run;
};

const std::vector<Step>& Burst() {
  static const std::vector<Step> steps{
      {"currency_1", [](SecureKeyValueStore& s) { return s.SetInt("currency_1", 1725); }},
      {"map_unlock_list", [](SecureKeyValueStore& s) { return s.SetString("map_unlock_list", "[1,2]"); }},
      {"", [](SecureKeyValueStore& s) { return s.Save(); }},
      {"map_max_distance_1", [](SecureKeyValueStore& s) { return s.SetFloat("map_max_distance_1", 812.5f); }},
      {"vehicle_part_level_1_2", [](SecureKeyValueStore& s) { return s.SetInt("vehicle_part_level_1_2", 3); }},
      {"ad_reward_temp", [](SecureKeyValueStore& s) { return s.DeleteKey("ad_reward_temp"); }},
      {"currency_2", [](SecureKeyValueStore& s) { return s.SetInt("currency_2", 12); }},
      {"", [](SecureKeyValueStore& s) { return s.Save(); }},
  };
  return steps;
}

struct BurstResult {
  std::vector<bool> returned;  ///< what each step returned
  int errorsLogged = 0;
  int failuresInjected = 0;
};

BurstResult RunBurst(const std::filesystem::path& dir, FaultMode mode, int failAt, int code) {
  BurstResult result;
  ScopedLogCapture log;
  {
    SecureKeyValueStore store(dir);
    g_fault.Arm(mode, failAt, code);
    for (const Step& step : Burst()) result.returned.push_back(step.run(store));
    result.failuresInjected = g_fault.failures;
    result.errorsLogged = log.Count(LogLevel::Error);
    // The disk is healthy again before the store closes; a close under faults is covered by the
    // sticky mode, whose store closes below while failing.
    if (mode != FaultMode::FailFromThenOn) g_fault.Arm(FaultMode::Off);
  }
  g_fault.Arm(FaultMode::Off);
  return result;
}

class SettingsFaultInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallFaultyVfs(); }
  void TearDown() override { g_fault.Arm(FaultMode::Off); }

  // A fresh folder holding the initial values, made and closed on a healthy disk.
  void Prepare(const std::filesystem::path& dir) {
    SecureKeyValueStore store(dir);
    WriteInitial(store);
  }

  // How many write-side operations the burst makes on a healthy disk.
  int CountOperations() {
    testing::ScratchDirectory dir;
    Prepare(dir.Path());
    SecureKeyValueStore store(dir.Path());
    g_fault.Arm(FaultMode::Count);
    for (const Step& step : Burst()) EXPECT_TRUE(step.run(store));
    const int count = g_fault.operations;
    g_fault.Arm(FaultMode::Off);
    return count;
  }

  // Opens the folder on a healthy disk and checks every key against the burst's results.
  void ExpectOldOrNew(const std::filesystem::path& dir, const BurstResult& result, const std::string& when) {
    SCOPED_TRACE(when);
    SecureKeyValueStore store(dir);
    EXPECT_FALSE(store.WasReset()) << "the database had to be moved aside";
    std::map<std::string, bool> reportedDone;  // key -> its step returned true
    for (size_t i = 0; i < Burst().size(); ++i) {
      if (!Burst()[i].key.empty()) reportedDone[Burst()[i].key] = result.returned[i];
    }
    for (const auto& [key, states] : kKeys) {
      const Expected now = store.GetString(key);
      const bool isOld = now == states.before, isNew = now == states.after;
      EXPECT_TRUE(isOld || isNew) << "'" << key << "' holds " << now.value_or("nothing") << ", neither "
                                  << states.before.value_or("nothing") << " nor " << states.after.value_or("nothing");
      auto done = reportedDone.find(key);
      if (done != reportedDone.end() && done->second) {
        EXPECT_TRUE(isNew) << "'" << key << "' was reported written but holds " << now.value_or("nothing");
      }
    }
    // The store works again once the disk does.
    EXPECT_TRUE(store.SetInt("after_fault", 1));
    EXPECT_EQ(store.GetInt("after_fault"), 1);
  }

  void RunEveryFailurePoint(FaultMode mode, int code) {
    const int operations = CountOperations();
    ASSERT_GT(operations, 5) << "the burst should touch the disk several times";
    int burstsReportingFailure = 0;
    for (int n = 0; n < operations; ++n) {
      testing::ScratchDirectory dir;
      Prepare(dir.Path());
      const BurstResult result = RunBurst(dir.Path(), mode, n, code);
      const std::string when = fmt::format("operation {} of {} failing", n, operations);
      ASSERT_GE(result.failuresInjected, 1) << when;
      int reportedFailures = 0;
      for (bool ok : result.returned) reportedFailures += ok ? 0 : 1;
      // Each failed call logged at least one error, and no failure was hidden behind success:
      // either some call said so, or the failure left nothing behind (checked next).
      EXPECT_GE(result.errorsLogged, reportedFailures) << when;
      burstsReportingFailure += reportedFailures > 0 ? 1 : 0;
      ExpectOldOrNew(dir.Path(), result, when);
      if (HasFailure()) return;
    }
    std::printf("[ faults   ] %d write/sync operations in the burst; %d of the %d failing runs reported a failure\n",
                operations, burstsReportingFailure, operations);
    // Every failure point lies in a statement or a checkpoint, so every one is reported.
    EXPECT_EQ(burstsReportingFailure, operations);
  }
};

TEST_F(SettingsFaultInjectionTest, AnIoErrorAtAnyWriteOrSyncLeavesEveryKeyOldOrNew) {
  RunEveryFailurePoint(FaultMode::FailOnce, SQLITE_IOERR_WRITE);
}

TEST_F(SettingsFaultInjectionTest, ADiskFullFromAnyPointOnLeavesEveryKeyOldOrNewAndIsReported) {
  RunEveryFailurePoint(FaultMode::FailFromThenOn, SQLITE_FULL);
}

TEST_F(SettingsFaultInjectionTest, AWriteThatFailsReturnsFalseAndLogsTheKey) {
  testing::ScratchDirectory dir;
  Prepare(dir.Path());
  ScopedLogCapture log;
  SecureKeyValueStore store(dir.Path());
  g_fault.Arm(FaultMode::FailFromThenOn, 0, SQLITE_FULL);
  EXPECT_FALSE(store.SetInt("currency_1", 1725));
  EXPECT_FALSE(store.Save());
  g_fault.Arm(FaultMode::Off);
  EXPECT_TRUE(log.Contains("SetInt of 'currency_1' failed")) << (log.Lines().empty() ? "" : log.Lines().front().text);
  EXPECT_EQ(store.GetInt("currency_1"), 1500);
}

}  // namespace
}  // namespace vengine
