// The game killed with SIGKILL at random moments and started again over the same data folder.
//
// Each cycle starts `velmora --headless --data-dir D --frames N`, kills it after a random delay
// drawn over the length of a whole run (so kills land in start-up, in the first writes and in
// the frame loop alike), then opens the store the way the next launch would and reads it (every
// few cycles the data folder starts over as a fresh install):
//   - the database opens without being moved aside and the device key is kept;
//   - SQLite's own integrity check passes and every key verifies and can be read;
//   - nothing a completed write stored goes missing or backwards: balances, part levels, best
//     distances and the play count never fall, unlock lists only grow, the install time and the
//     user record never change once written.
// The seed of the delays is printed; VELMORA_CRASH_SEED=<n> repeats a sequence.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/framework/settings/SettingsTestSupport.h"

namespace vengine {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 60;        // start-up writes every key the game has by about frame 40
constexpr int kKillsPerRun = 50;   // four runs below: 200 kills in all
constexpr int kMaxCyclesPerRun = 4 * kKillsPerRun;
// A fresh install every few cycles, so many kills land in the first launch, where most is written.
constexpr int kCyclesPerInstall = 4;

struct Outcome {
  bool killed = false;  ///< false: the program ended by itself before the kill
  int exitStatus = 0;   ///< its exit status when it ended by itself
};

// Starts the game over `dataDir`; its output goes to `logFile`.
pid_t Start(const fs::path& dataDir, const fs::path& logFile) {
  pid_t child = ::fork();
  if (child != 0) return child;
  int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log >= 0) {
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
  }
  const std::string frames = std::to_string(kFrames);
  ::execl(VELMORA_BINARY, VELMORA_BINARY, "--headless", "--data-dir", dataDir.c_str(), "--frames", frames.c_str(),
          static_cast<char*>(nullptr));
  _exit(127);
}

Outcome KillAfter(pid_t child, std::chrono::microseconds delay) {
  std::this_thread::sleep_for(delay);
  Outcome outcome;
  int status = 0;
  // A program that already ended is a zombie until reaped: the kill then changes nothing.
  ::kill(child, SIGKILL);
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGKILL) << "the game died of another signal";
    outcome.killed = true;
  } else {
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return outcome;
}

/// One stored row as the store reads it back.
struct StoredRow {
  std::string type;  ///< SQLite's typeof(value): integer, real, text
  std::string text;  ///< the value as text
  bool operator==(const StoredRow&) const = default;
};
using Snapshot = std::map<std::string, StoredRow>;

std::vector<std::pair<std::string, std::string>> ListRows(const fs::path& database) {
  std::vector<std::pair<std::string, std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << database << ": " << sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return rows;
  }
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (sqlite3_step(check) == SQLITE_ROW) {
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(verdict), "ok") << "integrity check of " << database;
  } else {
    ADD_FAILURE() << "integrity check of " << database << " did not run: " << sqlite3_errmsg(db);
  }
  sqlite3_finalize(check);
  sqlite3_stmt* list = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM settings ORDER BY key", -1, &list, nullptr);
  while (sqlite3_step(list) == SQLITE_ROW) {
    rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)),
                      reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
  }
  sqlite3_finalize(list);
  sqlite3_close_v2(db);
  return rows;
}

// Opens the store as the next launch would and reads every key through it.
Snapshot ReadStore(const fs::path& dataDir, const std::string& when) {
  SCOPED_TRACE(when);
  ScopedLogCapture log;  // the store's own warnings are checked below, not printed
  SecureKeyValueStore store(dataDir);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_FALSE(store.WasReset()) << "the database was moved aside to " << store.MovedAsidePath()->string();
  EXPECT_FALSE(store.DeviceKeyWasReplaced());
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0)
      << (log.Lines().empty() ? "" : log.Lines().front().text);

  Snapshot snapshot;
  for (const auto& [key, type] : ListRows(store.DatabasePath())) {
    StoredRow row{type, {}};
    if (type == "integer") {
      auto value = store.GetInt(key);
      EXPECT_TRUE(value.has_value()) << "'" << key << "' does not read back";
      row.text = value ? std::to_string(*value) : "?";
    } else if (type == "real") {
      auto value = store.GetFloat(key);
      EXPECT_TRUE(value.has_value()) << "'" << key << "' does not read back";
      row.text = value ? std::to_string(*value) : "?";
    } else {
      auto value = store.GetString(key);
      EXPECT_TRUE(value.has_value()) << "'" << key << "' does not read back";
      row.text = value.value_or("?");
    }
    snapshot.emplace(key, std::move(row));
  }
  return snapshot;
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

bool NeverFalls(const std::string& key) {
  return StartsWith(key, "currency_") || StartsWith(key, "vehicle_part_level_") ||
         StartsWith(key, "vehicle_part_used_level_") || StartsWith(key, "map_max_distance_") ||
         key == "user_play_count";
}

bool NeverChanges(const std::string& key) { return key == "user_installed_time" || key == "user_info"; }

std::set<int> AsIdSet(const std::string& text) {
  std::set<int> ids;
  nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  EXPECT_TRUE(list.is_array()) << text;
  if (list.is_array()) {
    for (const auto& id : list) ids.insert(id.get<int>());
  }
  return ids;
}

// What a completed write stored must still be there, and never behind.
void ExpectNoRegression(const Snapshot& before, const Snapshot& after, const std::string& when) {
  SCOPED_TRACE(when);
  for (const auto& [key, old] : before) {
    auto found = after.find(key);
    if (key == "vehicle_ad_upgrade_ran") continue;  // the game removes it once used
    if (found == after.end()) {
      ADD_FAILURE() << "'" << key << "' (" << old.text << ") vanished";
      continue;
    }
    const StoredRow& now = found->second;
    EXPECT_EQ(now.type, old.type) << "'" << key << "' changed its kind";
    if (NeverFalls(key)) {
      EXPECT_GE(std::stod(now.text), std::stod(old.text)) << "'" << key << "' went backwards";
    } else if (NeverChanges(key)) {
      EXPECT_EQ(now.text, old.text) << "'" << key << "' changed";
    } else if (key.ends_with("_unlock_list")) {
      const std::set<int> was = AsIdSet(old.text), is = AsIdSet(now.text);
      EXPECT_TRUE(std::includes(is.begin(), is.end(), was.begin(), was.end()))
          << "'" << key << "' lost entries: " << old.text << " -> " << now.text;
    }
  }
}

std::uint32_t SeedFor(int run) {
  if (const char* fixed = std::getenv("VELMORA_CRASH_SEED")) return static_cast<std::uint32_t>(std::stoul(fixed));
  return static_cast<std::uint32_t>(std::random_device{}()) + static_cast<std::uint32_t>(run);
}

// How long a whole run of kFrames takes here, start to exit (the first launch, which creates
// everything, is the longest).
std::chrono::microseconds WholeRunLength(const fs::path& scratch) {
  const fs::path dataDir = scratch / "calibration";
  const auto start = Clock::now();
  pid_t child = Start(dataDir, scratch / "calibration.log");
  int status = 0;
  ::waitpid(child, &status, 0);
  const auto length = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "a whole run failed; see " << (scratch / "calibration.log");
  return length;
}

class CrashSafetyTest : public ::testing::TestWithParam<int> {};

TEST_P(CrashSafetyTest, KilledAtRandomMomentsNothingStoredIsLostOrGoesBackwards) {
  testing::ScratchDirectory scratch;
  const std::chrono::microseconds whole = WholeRunLength(scratch.Path());
  ASSERT_FALSE(HasFailure());
  const std::uint32_t seed = SeedFor(GetParam());
  std::printf("[ crash    ] seed %u, a whole run takes %.0f ms\n", seed, whole.count() / 1000.0);
  std::mt19937 random(seed);
  // A little past the whole run, so some cycles also see the program finish and restart cleanly.
  // The calibration can fall on a busy moment of the machine; each run that ends by itself pulls
  // the bound towards its own length, so the kills keep landing inside a run.
  std::int64_t bound = whole.count() * 11 / 10;

  Snapshot last;
  fs::path dataDir;
  int kills = 0, completed = 0;
  std::map<std::size_t, int> keysAfterKill;  // how many keys a kill left stored -> how often
  for (int cycle = 0; kills < kKillsPerRun && cycle < kMaxCyclesPerRun; ++cycle) {
    if (cycle % kCyclesPerInstall == 0) {
      dataDir = scratch.Path() / fmt::format("install-{}", cycle / kCyclesPerInstall);
      last.clear();
    }
    const std::chrono::microseconds wait(std::uniform_int_distribution<std::int64_t>(0, bound)(random));
    const auto started = Clock::now();
    pid_t child = Start(dataDir, scratch.Path() / "game.log");
    ASSERT_GT(child, 0);
    const Outcome outcome = KillAfter(child, wait);
    if (!outcome.killed) {
      const auto ran = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count();
      bound = (3 * bound + ran * 11 / 10) / 4;
    }
    const std::string when = fmt::format("cycle {} ({} after {} ms)", cycle, outcome.killed ? "killed" : "ended",
                                         wait.count() / 1000.0);
    if (outcome.killed) {
      ++kills;
    } else {
      ++completed;
      ASSERT_EQ(outcome.exitStatus, 0) << when << ": the game failed; see " << (scratch.Path() / "game.log");
    }
    if (!fs::exists(dataDir / "settings.db")) continue;  // killed before the store was created
    Snapshot now = ReadStore(dataDir, when);
    if (outcome.killed) ++keysAfterKill[now.size()];
    ExpectNoRegression(last, now, when);
    if (HasFailure()) {
      const fs::path kept = fs::temp_directory_path() / fmt::format("velmora-crash-{}-{}-cycle-{}", ::getpid(), seed, cycle);
      std::error_code ec;
      fs::copy(dataDir, kept, fs::copy_options::recursive, ec);
      FAIL() << "stopped at " << when << "; the data folder is kept in " << kept;
    }
    last = std::move(now);
  }
  std::string spread;
  for (const auto& [keys, count] : keysAfterKill) spread += fmt::format(" {}x{}", count, keys);
  std::printf("[ crash    ] %d kills, %d runs ended by themselves, %zu keys at the end; kills left (count x keys):%s\n",
              kills, completed, last.size(), spread.c_str());
  EXPECT_EQ(kills, kKillsPerRun);
  // Some kills came before the first write, some in the middle of the writes, some after them.
  EXPECT_GE(keysAfterKill.size(), 2u) << "every kill left the same number of keys:" << spread;
}

INSTANTIATE_TEST_SUITE_P(FourRuns, CrashSafetyTest, ::testing::Range(0, 4));

}  // namespace
}  // namespace vengine
