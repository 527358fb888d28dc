/*
 * Checks the settings store from outside: values go in through SecureKeyValueStore, and a raw
 * SQLite connection or a second store on the same folder then shows what really reached the disk.
 * The fixture gives a test its own scratch folder, where settings.db holds the rows and device.key
 * the secret their macs depend on. Tests that look at a closed store put it in an inner block, so
 * its destructor runs before the files are read, damaged or reopened. Two parameterised suites,
 * one altering rows and one making bad database files, feed their cases through a single test
 * body. Log captures count warnings as well as finding them, since one fault must not be reported
 * repeatedly.
 */
#include "engine/framework/settings/SecureKeyValueStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/core/Log.h"

namespace vengine {
namespace {

namespace fs = std::filesystem;
using testing::RawDatabase;
using testing::ReadFileBytes;
using testing::ScratchDirectory;
using testing::WriteFileBytes;

class SecureKeyValueStoreTest : public ::testing::Test {
 protected:
  // The store picks this file name itself; tests use the path to reach the database behind its
  // back.
  fs::path Db() const { return _dir.Path() / "settings.db"; }
  // Declared in the fixture, so it outlives stores created in a test body and the folder is still
  // there when they close.
  ScratchDirectory _dir;
};

TEST_F(SecureKeyValueStoreTest, StoresEachKindWithItsOwnSqliteTypeAndKeepsItAcrossReopen) {
  {
    // The block closes the store before the raw connection below looks, so the checks see stored
    // data and not the state of a live object.
    SecureKeyValueStore store(_dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.WasReset());
    EXPECT_TRUE(store.SetInt("currency_1", 1250));
    EXPECT_TRUE(store.SetInt("negative", -7));
    EXPECT_TRUE(store.SetFloat("Setting.MusicVolume", 0.3f));
    EXPECT_TRUE(store.SetString("user_installed_time", "1766470000"));
    EXPECT_TRUE(store.SetString("empty", ""));
    EXPECT_TRUE(store.SetInt("currency_1", 1300));  // overwrite keeps one row
  }
  RawDatabase raw(Db());
  EXPECT_EQ(raw.Row("currency_1"), std::make_pair(std::string("integer"), std::string("1300")));
  EXPECT_EQ(raw.Row("negative"), std::make_pair(std::string("integer"), std::string("-7")));
  // Only the type is compared: 0.3f widened to a double is about 0.300000012, so its text would
  // not be a plain "0.3".
  EXPECT_EQ(raw.Row("Setting.MusicVolume")->first, "real");
  EXPECT_EQ(raw.Row("user_installed_time"), std::make_pair(std::string("text"), std::string("1766470000")));
  EXPECT_EQ(raw.Row("empty"), std::make_pair(std::string("text"), std::string("")));
  // Six writes but five rows, because the second write of currency_1 replaced the first.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM settings"), "5");
  EXPECT_EQ(raw.Text("SELECT length(mac) FROM settings WHERE key = ?1", "currency_1"), "32");
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");

  SecureKeyValueStore reopened(_dir.Path());
  EXPECT_EQ(reopened.GetInt("currency_1"), 1300);
  EXPECT_EQ(reopened.GetInt("negative"), -7);
  // Exact equality is right here: a float widened to a double and narrowed again gives back the
  // same float.
  EXPECT_EQ(reopened.GetFloat("Setting.MusicVolume"), 0.3f);
  EXPECT_EQ(reopened.GetString("user_installed_time"), "1766470000");
  // An empty string is a stored value and must stay distinct from a missing key, which reads as
  // nullopt two lines below.
  EXPECT_EQ(reopened.GetString("empty"), "");
  EXPECT_EQ(reopened.GetInt("never_written"), std::nullopt);
  EXPECT_FALSE(reopened.HasKey("never_written"));
}

TEST_F(SecureKeyValueStoreTest, DeviceKeyIsPrivateAndStable) {
  { SecureKeyValueStore store(_dir.Path()); }
  const fs::path key = _dir.Path() / "device.key";
  struct stat info {};
  ASSERT_EQ(::stat(key.c_str(), &info), 0);
  // The mask keeps just the permission bits; 0600 lets the owner read and write and gives group
  // and others nothing.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string first = ReadFileBytes(key);
  EXPECT_EQ(first.size(), 32u);
  { SecureKeyValueStore store(_dir.Path()); }
  // The second launch must reuse the key. A new one would make the rows written under the first
  // unreadable.
  EXPECT_EQ(ReadFileBytes(key), first);

  // A second folder must get a different key, which rules out a constant built into the program.
  ScratchDirectory other;
  { SecureKeyValueStore store(other.Path()); }
  EXPECT_NE(ReadFileBytes(other.Path() / "device.key"), first);
}

TEST_F(SecureKeyValueStoreTest, ReadsConvertBetweenKinds) {
  SecureKeyValueStore store(_dir.Path());
  store.SetInt("int", 7);
  store.SetFloat("float", -2.75f);
  store.SetString("digits", "12");
  store.SetString("words", "abc");
  store.SetFloat("huge", 1e20f);

  EXPECT_EQ(store.GetFloat("int"), 7.0f);
  EXPECT_EQ(store.GetString("int"), "7");
  // Conversion cuts towards zero: -2.75 gives -2, where rounding down would give -3.
  EXPECT_EQ(store.GetInt("float"), -2);
  // -2.75 has an exact binary form, so its text carries no stray digits.
  EXPECT_EQ(store.GetString("float"), "-2.75");
  EXPECT_EQ(store.GetInt("digits"), 12);
  EXPECT_EQ(store.GetFloat("digits"), 12.0f);
  // 1e20 does not fit an int, and casting it directly would be undefined behaviour in C++. The
  // read clamps to the largest 32-bit int instead.
  EXPECT_EQ(store.GetInt("huge"), 2147483647);

  // Capture starts after the conversions that succeed, so the count covers only the two failed
  // reads of 'words'. The second failure adds no second warning.
  ScopedLogCapture log;
  EXPECT_EQ(store.GetInt("words"), std::nullopt);
  EXPECT_EQ(store.GetInt("words"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("'words'"));
}

TEST_F(SecureKeyValueStoreTest, NanIsRefusedAndNothingIsStored) {
  SecureKeyValueStore store(_dir.Path());
  store.SetFloat("volume", 0.5f);
  ScopedLogCapture log;
  // SQLite turns a bound NaN into NULL, so it could not be read back as a number. The store
  // refuses it up front, and the earlier 0.5 survives.
  EXPECT_FALSE(store.SetFloat("volume", std::nanf("")));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("'volume'"));
  EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

TEST_F(SecureKeyValueStoreTest, DeleteReportsWhetherTheKeyExisted) {
  SecureKeyValueStore store(_dir.Path());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  EXPECT_FALSE(store.DeleteKey("missing"));
  EXPECT_TRUE(store.DeleteKey("a"));
  // The same key a second time: the result tells whether a row was there, not whether the
  // statement ran.
  EXPECT_FALSE(store.DeleteKey("a"));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  // The same name is used on both sides on purpose, so DeleteAll would be caught if it reached
  // into the preferences as well.
  store.Preferences().SetInt("b", 9);
  EXPECT_TRUE(store.DeleteAll());
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.Preferences().GetInt("b"), 9) << "device preferences are not settings";
}

// Keys reach SQL only as bound parameters, so quotes and SQL text are just characters.
TEST_F(SecureKeyValueStoreTest, KeysWithSqlMetacharactersAreStoredLiterally) {
  // Order matters, since key i is stored with value i + 100 and later checks use those numbers.
  // The explicit length 10 keeps the zero byte inside the key (3 + 1 + 6 characters); without it
  // the string would end at "nul" and collide with the next entry.
  const std::vector<std::string> keys = {
      "it's",  "say \"hi\"", "x'); DROP TABLE settings; --", "%", "_", "a%b_c", "?1", ";", "back\\slash",
      "Key",   "key",        std::string("nul\0inside", 10),   "nul",  "名前", " spaced "};
  {
    SecureKeyValueStore store(_dir.Path());
    for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(store.SetInt(keys[i], static_cast<int>(i) + 100)) << keys[i];
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
    // "x" is only the start of a stored key, and "KEY" differs from "Key" and "key" only in case.
    // Neither may match.
    EXPECT_FALSE(store.HasKey("x"));
    EXPECT_FALSE(store.HasKey("KEY"));
    // Used as a LIKE pattern, "%" would delete every row. Here it must remove just the row whose
    // key is that one character.
    EXPECT_TRUE(store.DeleteKey("%"));
    EXPECT_TRUE(store.HasKey("a%b_c"));
  }
  RawDatabase raw(Db());
  // Fifteen keys were written and "%" was deleted, so 14 rows remain.
  EXPECT_EQ(raw.Text("SELECT count(*) FROM settings"), std::to_string(keys.size() - 1));
  EXPECT_EQ(raw.Row("x'); DROP TABLE settings; --")->second, "102");
  SecureKeyValueStore reopened(_dir.Path());
  EXPECT_EQ(reopened.GetInt("it's"), 100);
  // Index 11 is the key with the zero byte, stored as 111. Its neighbour "nul" holds 112, so a key
  // cut at the zero byte would show up as a mix-up of the two.
  EXPECT_EQ(reopened.GetInt(keys[11]), 111);
  EXPECT_EQ(reopened.GetInt("nul"), 112);
}

TEST_F(SecureKeyValueStoreTest, CreatesAMissingDataDirectoryWithItsParents) {
  const fs::path nested = _dir.Path() / "a" / "b" / "c";
  {
    SecureKeyValueStore store(nested);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("map_selected", 3));
  }
  EXPECT_TRUE(fs::exists(nested / "settings.db"));
  EXPECT_EQ(SecureKeyValueStore(nested).GetInt("map_selected"), 3);
}

TEST_F(SecureKeyValueStoreTest, UnusableDataDirectoryFallsBackToMemoryWithAnError) {
  // An ordinary file stands where a parent folder is needed, so creating the data directory fails
  // even for root, unlike a test based on permissions.
  WriteFileBytes(_dir.Path() / "file", "not a directory");
  ScopedLogCapture log;
  SecureKeyValueStore store(_dir.Path() / "file" / "data");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_GE(log.Count(LogLevel::Error), 1);
  // Writes still succeed in memory so the session can go on; Save is the call that admits nothing
  // will last.
  EXPECT_TRUE(store.SetInt("currency_1", 5));
  EXPECT_EQ(store.GetInt("currency_1"), 5);
  EXPECT_FALSE(store.Save()) << "nothing can be made durable";
}

TEST_F(SecureKeyValueStoreTest, SaveMovesTheWalIntoTheDatabaseFile) {
  // The store stays open throughout. Closing the last connection makes SQLite fold in and delete
  // the WAL by itself, which would hide whether Save did the work.
  SecureKeyValueStore store(_dir.Path());
  for (int i = 0; i < 50; ++i) store.SetInt("vehicle_part_level_1_" + std::to_string(i), i);
  EXPECT_GT(fs::file_size(_dir.Path() / "settings.db-wal"), 0u);
  ASSERT_TRUE(store.Save());
  // A plain checkpoint copies the pages but leaves the WAL at its old length, so size 0 shows that
  // Save also truncates it.
  EXPECT_EQ(fs::file_size(_dir.Path() / "settings.db-wal"), 0u);

  // The database file alone (as it would be after losing power with an empty WAL) holds everything.
  ScratchDirectory copy;
  fs::copy_file(_dir.Path() / "settings.db", copy.Path() / "settings.db");
  // The key has to travel with the database, or the copied rows would fail their mac check.
  fs::copy_file(_dir.Path() / "device.key", copy.Path() / "device.key");
  SecureKeyValueStore fromCopy(copy.Path());
  EXPECT_EQ(fromCopy.GetInt("vehicle_part_level_1_49"), 49);
}

// --- Tamper protection -----------------------------------------------------------------------

struct TamperCase {
  const char* name;
  const char* sql;  // always aimed at 'currency_1'
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const TamperCase& c, std::ostream* os) { *os << c.name; }

// Deriving from the fixture as well as the parameter interface gives each case its own scratch
// folder and Db().
class TamperTest : public SecureKeyValueStoreTest, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(TamperTest, AlteredRowReadsAsAbsentWithOneWarningNamingTheKey) {
  SecureKeyValueStore store(_dir.Path());
  store.SetInt("currency_1", 100);
  // The donor for RowCopiedFromAnotherKey: a row with a valid mac and a much larger value.
  store.SetInt("currency_2", 999999);
  store.SetInt("untouched", 5);
  // The temporary connection edits the row while the store is open and closes at the end of the
  // statement. The store must therefore notice the change at read time, not only at launch.
  RawDatabase(Db()).Exec(GetParam().sql);

  ScopedLogCapture log;
  EXPECT_EQ(store.GetInt("currency_1"), std::nullopt);
  EXPECT_FALSE(store.HasKey("currency_1"));
  EXPECT_EQ(store.GetString("currency_1"), std::nullopt);
  // A row that fails its check counts as absent here too, so the delete reports that there was
  // nothing to delete.
  EXPECT_FALSE(store.DeleteKey("currency_1"));
  EXPECT_EQ(store.GetInt("untouched"), 5);
  // Four calls met the bad row, yet only one warning is allowed for it.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("'currency_1'"));
  const std::string secret = ReadFileBytes(_dir.Path() / "device.key");
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos);

  // Writing the key again makes it trustworthy again.
  EXPECT_TRUE(store.SetInt("currency_1", 100));
  EXPECT_EQ(store.GetInt("currency_1"), 100);
}

// The cases show what the mac has to cover. Text '100' and real 100.0 look equal to the integer
// 100, so the storage type must count. The copied row carries a genuine value and mac pair from
// currency_2, so it is refused only if the key name is part of the mac.
INSTANTIATE_TEST_SUITE_P(
    Rows, TamperTest,
    ::testing::Values(
        TamperCase{"ValueChanged", "UPDATE settings SET value = 99999 WHERE key = 'currency_1'"},
        TamperCase{"ValueTurnedIntoText", "UPDATE settings SET value = '100' WHERE key = 'currency_1'"},
        TamperCase{"ValueTurnedIntoReal", "UPDATE settings SET value = 100.0 WHERE key = 'currency_1'"},
        TamperCase{"MacReplaced", "UPDATE settings SET mac = randomblob(32) WHERE key = 'currency_1'"},
        TamperCase{"MacTruncated", "UPDATE settings SET mac = substr(mac, 1, 16) WHERE key = 'currency_1'"},
        TamperCase{"RowCopiedFromAnotherKey",
                   "UPDATE settings SET (value, mac) = (SELECT value, mac FROM settings WHERE key = 'currency_2') "
                   "WHERE key = 'currency_1'"},
        TamperCase{"RowInsertedWithoutValidMac",
                   "DELETE FROM settings WHERE key = 'currency_1'; "
                   "INSERT INTO settings(key, value, mac) VALUES('currency_1', 100, zeroblob(32))"}),
    [](const ::testing::TestParamInfo<TamperCase>& p) { return std::string(p.param.name); });

TEST_F(SecureKeyValueStoreTest, LostDeviceKeyMakesOldRowsAbsentWithOneWarning) {
  struct Case {
    const char* name;
    bool keptAside;  // false: the key file is gone; true: it holds 5 bytes instead of 32
  };
  const std::vector<Case> cases = {{"missing", false}, {"wrong size", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory dir;
    const fs::path dirKey = dir.Path() / "device.key";
    {
      SecureKeyValueStore store(dir.Path());
      store.SetInt("currency_1", 100);
      store.SetInt("map_selected", 2);
    }
    if (c.keptAside) WriteFileBytes(dirKey, "short"); else fs::remove(dirKey);

    // The capture spans both the launch and the reads, so the single warning expected below covers
    // the lost key and both absent rows together.
    ScopedLogCapture log;
    {
      SecureKeyValueStore store(dir.Path());
      EXPECT_TRUE(store.DeviceKeyWasReplaced());
      EXPECT_EQ(store.GetInt("currency_1"), std::nullopt);
      EXPECT_EQ(store.GetInt("map_selected"), std::nullopt);
      EXPECT_TRUE(store.SetInt("currency_1", 7));
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The two rows written above, currency_1 and map_selected, are counted for the player's
    // report.
    EXPECT_TRUE(log.Contains("2 stored settings"));
    EXPECT_EQ(ReadFileBytes(dirKey).size(), 32u);
    bool asideFound = false;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      if (entry.path().filename().string().starts_with("device.key.invalid-")) {
        asideFound = true;
        // A key file of the wrong size is renamed with its bytes intact, not overwritten. A
        // missing one leaves nothing to keep, hence the comparison with keptAside.
        EXPECT_EQ(ReadFileBytes(entry.path()), "short");
      }
    }
    EXPECT_EQ(asideFound, c.keptAside);
    // The replacement key must itself be stable: the next launch reports no new replacement and
    // can read the 7 written under it.
    SecureKeyValueStore again(dir.Path());
    EXPECT_FALSE(again.DeviceKeyWasReplaced());
    EXPECT_EQ(again.GetInt("currency_1"), 7);
  }
}

// --- Unusable databases --------------------------------------------------------------------------

struct CorruptCase {
  const char* name;
  // Builds the bad file at the given path; it runs before any store has opened the folder.
  std::function<void(const fs::path& db)> make;
};
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

// Builds a database that opens normally but is broken further in. 400 rows of 80 hex characters
// and a 32-byte mac spread over many pages; then 600 bytes from offset 8192 are overwritten, the
// start of the third page at a page size of 4096. The header and schema on page 1 stay good.
void MakeDamagedPages(const fs::path& db) {
  {
    RawDatabase raw(db);
    // With a rollback journal, committed rows live in the one file, so the byte edit below works
    // on the complete database.
    raw.Exec("PRAGMA journal_mode=DELETE");
    raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value BLOB NOT NULL, mac BLOB NOT NULL)");
    raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
             "INSERT INTO settings SELECT 'key_' || i, hex(randomblob(40)), randomblob(32) FROM n");
  }
  std::string bytes = ReadFileBytes(db);
  for (size_t i = 2 * 4096; i < 2 * 4096 + 600 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
  WriteFileBytes(db, bytes);
}

// The key index misses a row: the b-trees are well formed, so SQLite's quick check passes, but a
// read by key misses the row and a write to its key cannot be read back.
void MakeKeyIndexMissingARow(const fs::path& db) {
  RawDatabase raw(db);
  raw.Exec("PRAGMA journal_mode=DELETE");
  raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value BLOB NOT NULL, mac BLOB NOT NULL)");
  raw.Exec("INSERT INTO settings VALUES('currency_1', 1500, zeroblob(32)), ('map_unlock_list', '[1]', zeroblob(32))");
  raw.Exec("CREATE TABLE spare(key TEXT PRIMARY KEY)");
  // The first row in both tables, so this index entry points at the same rowid as currency_1 in
  // settings and still leads to the right row after the swap.
  raw.Exec("INSERT INTO spare VALUES('currency_1')");
  // Swap the two key indexes: settings' index now holds only 'currency_1'.
  raw.Exec("CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_master WHERE name LIKE 'sqlite_autoindex_%'");
  // SQLite refuses updates to sqlite_master until this is on, so it must come before the swap.
  raw.Exec("PRAGMA writable_schema=ON");
  raw.Exec("UPDATE sqlite_master SET rootpage = (SELECT r.rootpage FROM roots r WHERE r.name <> sqlite_master.name) "
           "WHERE name IN (SELECT name FROM roots)");
}

class CorruptDatabaseTest : public SecureKeyValueStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptDatabaseTest, IsMovedAsideAndAFreshStoreWorks) {
  GetParam().make(Db());
  // Taken before the store opens the file, so any write made while examining it would show in the
  // comparison at the end.
  const std::string original = ReadFileBytes(Db());

  ScopedLogCapture log;
  std::optional<fs::path> aside;
  {
    SecureKeyValueStore store(_dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.WasReset());
    aside = store.MovedAsidePath();
    ASSERT_TRUE(aside);
    EXPECT_TRUE(aside->filename().string().starts_with("settings.db.corrupt-")) << *aside;
    // key_1 is a row of the DamagedPages file; nothing from the old database may show through in
    // the fresh one.
    EXPECT_EQ(store.GetInt("key_1"), std::nullopt);
    EXPECT_TRUE(store.SetInt("currency_1", 42));
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(aside->string()));
  EXPECT_EQ(ReadFileBytes(*aside), original) << "the old file is kept untouched";

  SecureKeyValueStore reopened(_dir.Path());
  // The reset happens once: the fresh file must pass the same checks at the next launch.
  EXPECT_FALSE(reopened.WasReset());
  EXPECT_EQ(reopened.GetInt("currency_1"), 42);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptDatabaseTest,
    ::testing::Values(
        CorruptCase{"NotADatabase", [](const fs::path& db) { WriteFileBytes(db, std::string(8192, 'x')); }},
        CorruptCase{"DamagedHeader",
                    [](const fs::path& db) {
                      { RawDatabase(db).Exec("CREATE TABLE t(x)"); }
                      std::string bytes = ReadFileBytes(db);
                      // Exactly 16 characters, the length of the signature at the start of every
                      // SQLite file, so the rest keeps its position.
                      bytes.replace(0, 16, "garbage header!!");
                      WriteFileBytes(db, bytes);
                    }},
        CorruptCase{"DamagedPages", MakeDamagedPages},
        CorruptCase{"KeyIndexMissingARow", MakeKeyIndexMissingARow},
        // A write version this SQLite does not know: the file opens read-write but refuses writes.
        CorruptCase{"UnknownWriteVersion",
                    [](const fs::path& db) {
                      {
                        RawDatabase raw(db);
                        raw.Exec("PRAGMA journal_mode=DELETE");
                        raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value BLOB NOT NULL, mac BLOB NOT NULL)");
                      }
                      std::string bytes = ReadFileBytes(db);
                      // Byte 18 of the header is the write version, 1 for a rollback journal and 2
                      // for WAL. The read version in byte 19 is left alone, so reading still
                      // works.
                      bytes[18] = static_cast<char>(0x51);
                      WriteFileBytes(db, bytes);
                    }},
        // The same in WAL mode with the WAL files there: the write lock is granted, writes are not.
        CorruptCase{"UnknownWriteVersionInWalMode",
                    [](const fs::path& db) {
                      {
                        RawDatabase raw(db);
                        raw.Exec("PRAGMA journal_mode=WAL");
                        raw.Exec("CREATE TABLE settings(key TEXT PRIMARY KEY, value BLOB NOT NULL, mac BLOB NOT NULL)");
                      }
                      std::string bytes = ReadFileBytes(db);
                      bytes[18] = static_cast<char>(0x51);
                      WriteFileBytes(db, bytes);
                      sqlite3* reader = nullptr;  // a reader leaves the -wal and -shm files behind
                      // Closing the raw connection above removed the WAL files. This one recreates
                      // them by reading, and being read-only it cannot clean them up when it
                      // closes.
                      sqlite3_open_v2(db.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
                      sqlite3_exec(reader, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr);
                      sqlite3_close_v2(reader);
                    }},
        CorruptCase{"WrongSchema",
                    [](const fs::path& db) { RawDatabase(db).Exec("CREATE TABLE settings(name TEXT, data TEXT)"); }},
        CorruptCase{"PreferencesWithWrongSchema",
                    [](const fs::path& db) { RawDatabase(db).Exec("CREATE TABLE device_prefs(key INTEGER)"); }}),
    [](const ::testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

TEST_F(SecureKeyValueStoreTest, CompanionFilesOfACorruptDatabaseMoveWithIt) {
  WriteFileBytes(Db(), std::string(4096, 'x'));
  WriteFileBytes(_dir.Path() / "settings.db-wal", "old wal");
  SecureKeyValueStore store(_dir.Path());
  ASSERT_TRUE(store.MovedAsidePath());
  // The suffix goes after the new name, the pattern SQLite uses to find a WAL, so the moved pair
  // still belongs together.
  EXPECT_EQ(ReadFileBytes(store.MovedAsidePath()->string() + "-wal"), "old wal");
  EXPECT_TRUE(store.SetInt("a", 1));
  EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(SecureKeyValueStoreTest, DevicePreferencesRoundTripWithoutMacs) {
  {
    SecureKeyValueStore store(_dir.Path());
    DevicePreferences& prefs = store.Preferences();
    EXPECT_FALSE(prefs.HasKey("ad_interstitial_unlocked"));
    // The 4 is only the caller's fallback for a missing key; the key was just shown to be absent.
    EXPECT_EQ(prefs.GetInt("ad_interstitial_unlocked", 4), 4);
    EXPECT_TRUE(prefs.SetInt("ad_interstitial_unlocked", 1));
    EXPECT_TRUE(prefs.SetFloat("ratio", 0.25f));
    EXPECT_TRUE(prefs.SetString("it's", "a \"quoted\" value"));
    EXPECT_TRUE(prefs.SetInt("gone", 3));
    EXPECT_TRUE(prefs.DeleteKey("gone"));
    EXPECT_FALSE(prefs.DeleteKey("gone"));
    EXPECT_FALSE(store.HasKey("ad_interstitial_unlocked")) << "preferences are not settings";
  }
  RawDatabase raw(Db());
  EXPECT_EQ(raw.Row("ad_interstitial_unlocked", "device_prefs"), std::make_pair(std::string("integer"), std::string("1")));
  EXPECT_EQ(raw.Row("it's", "device_prefs")->second, "a \"quoted\" value");

  // The store is a temporary, destroyed at the end of this statement. The shared pointer has to
  // keep alive whatever the preferences need for the reads below.
  std::shared_ptr<DevicePreferences> shared = SecureKeyValueStore(_dir.Path()).SharedPreferences();
  DevicePreferences& prefs = *shared;  // outlives the store it came from
  EXPECT_TRUE(prefs.HasKey("ad_interstitial_unlocked"));
  EXPECT_EQ(prefs.GetInt("ad_interstitial_unlocked"), 1);
  EXPECT_EQ(prefs.GetFloat("ratio"), 0.25f);
  EXPECT_EQ(prefs.GetString("it's"), "a \"quoted\" value");
  EXPECT_EQ(prefs.GetString("missing", "fallback"), "fallback");
  EXPECT_FALSE(prefs.HasKey("gone"));
}

}  // namespace
}  // namespace vengine

namespace vengine {
namespace {

TEST_F(SecureKeyValueStoreTest, FailedWriteIsReportedWithItsContextAndChangesNothing) {
  SecureKeyValueStore store(_dir.Path());
  ASSERT_TRUE(store.SetInt("currency_1", 10));
  testing::RawDatabase writer(Db());
  // Takes the write lock at once, without changing a row. In WAL mode readers are not blocked,
  // which is why the GetInt below can still return 10.
  writer.Exec("BEGIN IMMEDIATE");  // another writer holds the lock past the busy timeout

  ScopedLogCapture log;
  EXPECT_FALSE(store.SetInt("currency_1", 20));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("SetInt of 'currency_1' failed: database is locked"));
  EXPECT_EQ(store.GetInt("currency_1"), 10);
  writer.Exec("COMMIT");
  // The same write goes through once the lock is released, so a failed write leaves the store
  // usable.
  EXPECT_TRUE(store.SetInt("currency_1", 20));
}

TEST_F(SecureKeyValueStoreTest, DatabaseLockedByAnotherProcessIsNeverMovedAside) {
  { SecureKeyValueStore(_dir.Path()).SetInt("currency_1", 10); }
  testing::RawDatabase holder(Db());
  // In WAL mode BEGIN EXCLUSIVE alone would still let others read. Exclusive locking mode, set
  // before the transaction, shuts out the store's connection completely.
  holder.Exec("PRAGMA locking_mode=EXCLUSIVE");
  holder.Exec("BEGIN EXCLUSIVE");

  ScopedLogCapture log;
  {
    SecureKeyValueStore store(_dir.Path());
    // A locked file may be perfectly healthy, so the store must fall back to memory and not treat
    // it as corrupt.
    EXPECT_FALSE(store.WasReset());
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains("in use by another process"));
  }
  for (const auto& entry : fs::directory_iterator(_dir.Path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with("settings.db.corrupt-")) << entry.path();
  }
  holder.Exec("COMMIT");
  holder.Exec("PRAGMA locking_mode=NORMAL");
}

}  // namespace
}  // namespace vengine
