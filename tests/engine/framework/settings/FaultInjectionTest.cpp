// A full disk and failing I/O under the settings store. A SQLite VFS wrapped around the default
// one counts the write, truncate and sync calls of a burst of settings writes and fails the Nth;
// the burst runs once for every N. Afterwards, opened again on a healthy disk, every key holds
// either its old or its new value (never neither, never something else), every write the store
// reported as done is there, and every failure was reported (false and a logged error) instead
// of crashing or being passed off as success.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FaultyVfs.h"
#include "SettingsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/framework/settings/SecureKeyValueStore.h"

namespace vengine {
namespace {

using testing::FaultMode;
using testing::g_fault;
using testing::InstallFaultyVfs;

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

TEST_F(SettingsFaultInjectionTest, AStreamOfWritesNeverCheckpointsOnTheWritingThreadAndTheWalIsFoldedBehindIt) {
  testing::ScratchDirectory dir;
  Prepare(dir.Path());
  const auto wal = dir.Path() / "settings.db-wal";
  {
    SecureKeyValueStore store(dir.Path());
    testing::g_watchedThread = std::this_thread::get_id();
    testing::g_databaseSyncsOnWatchedThread = 0;
    // A long run's pick-ups: thousands of small writes, each returned only once committed, in
    // bursts with a breath between them (a frame's worth), as coins come.
    const std::string padding(600, 'x');
    constexpr int kWrites = 4000;
    for (int i = 0; i < kWrites; ++i) {
      ASSERT_TRUE(store.SetInt("currency_1", 1500 + i));
      ASSERT_TRUE(store.SetString("pad_" + std::to_string(i % 97), padding));
      if (i % 250 == 249) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    const int syncs = testing::g_databaseSyncsOnWatchedThread.load();
    testing::g_watchedThread = std::thread::id{};
    // (A WAL that starts over syncs its one-page header on the writing thread; that stays.)
    EXPECT_EQ(syncs, 0) << "the WAL was folded into the file (and synced) on the writing thread";
    EXPECT_LT(std::filesystem::file_size(wal), 5u * 1000u * 4096u) << "the worker kept the WAL short";
    EXPECT_EQ(store.GetInt("currency_1"), 1500 + kWrites - 1);
    ASSERT_TRUE(store.Save());
  }
  SecureKeyValueStore reopened(dir.Path());
  EXPECT_EQ(reopened.GetInt("currency_1"), 1500 + 3999);
}

}  // namespace
}  // namespace vengine
