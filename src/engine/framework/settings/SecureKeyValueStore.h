#pragma once
// The tamper-protected key-value store under the settings service.
//
// One SQLite file `settings.db` in the data directory (see SettingsDatabase), table
// `settings(key, value, mac)`. Ints are stored as INTEGER, floats as REAL, strings as TEXT; a bool is
// the int 1 or 0. Every set is one committed statement: visible to the next read and kept if the
// program is killed. Save() checkpoints the WAL so the data also survives losing power.
//
// Each row carries an HMAC-SHA256 of its key and value made with a random per-install key kept in
// `device.key` (mode 0600) beside the database. A row whose MAC does not verify reads as absent and
// logs one warning naming the key.
//
// Stored progress is never overwritten because of its key: a device key that exists but cannot be
// read (another owner, a failing disk, a symbolic link, which is refused) is left alone and the
// session runs in memory. A missing key, a file that is not a key (moved aside as
// device.key.invalid-<time>), or a key that verifies none of the stored rows sends the database
// aside byte for byte (settings.db.corrupt-<time>) before a fresh one is started.
//
// No call throws; a failed SQLite call logs once with its context and returns failure.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/framework/settings/DevicePreferences.h"

struct crypto_auth_hmacsha256_state;
struct sqlite3_stmt;

namespace vengine {

class SettingsDatabase;

class SecureKeyValueStore {
 public:
  static constexpr std::string_view DeviceKeyFileName = "device.key";
  static constexpr std::size_t MacSize = 32;

  /// Opens (creating as needed) `settings.db` and `device.key` in `dataDirectory`.
  explicit SecureKeyValueStore(const std::filesystem::path& dataDirectory);
  ~SecureKeyValueStore();
  SecureKeyValueStore(const SecureKeyValueStore&) = delete;
  SecureKeyValueStore& operator=(const SecureKeyValueStore&) = delete;

  /// The database file in use.
  const std::filesystem::path& DatabasePath() const;
  /// False when no file could be used and the values only live in memory for this session.
  bool IsPersistent() const;
  /// True when an unusable database was found at open and replaced by a fresh one; the player
  /// should be told their progress was reset. `MovedAsidePath` says where the old file went.
  bool WasReset() const;
  const std::optional<std::filesystem::path>& MovedAsidePath() const;
  /// True when the device key had to be made anew while older settings existed; those went aside
  /// with their database (`MovedAsidePath`).
  bool DeviceKeyWasReplaced() const { return _deviceKeyReplaced; }
  /// True when an existing device key could not be read: it was left alone and the session runs
  /// in memory (`IsPersistent` is false).
  bool DeviceKeyUnreadable() const { return _deviceKeyUnreadable; }

  bool HasKey(std::string_view key);
  /// Deletes a verified row. False when the key is absent (or its row does not verify).
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  bool SetInt(std::string_view key, std::int32_t value);
  /// NaN cannot be stored (SQLite has no NaN); it is refused with an error.
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  /// Nothing when the key is absent, does not verify, or cannot be read as the kind asked for.
  std::optional<std::int32_t> GetInt(std::string_view key);
  std::optional<float> GetFloat(std::string_view key);
  std::optional<std::string> GetString(std::string_view key);

  /// Flushes everything written so far to durable storage.
  bool Save();

  /// Runs `writes` (calls of this store) as one transaction: all it stored is committed together,
  /// or nothing is when it returns false, a statement fails or the commit does. Nested calls are
  /// undone with the outer one. False (logged) when the transaction could not be begun or committed.
  bool WriteTogether(const std::function<bool()>& writes);
  /// Seals a file the game keeps beside the database with the same per-install key as the
  /// settings rows: an HMAC-SHA256 (MacSize bytes) of `bytes`, bound to `purpose` (for example
  /// "ghost") so a MAC made for one kind of file or for a settings row never verifies another.
  std::string FileMac(std::string_view purpose, std::string_view bytes) const;
  /// Whether `mac` is the FileMac of `bytes` for `purpose` (compared in constant time).
  bool VerifyFileMac(std::string_view purpose, std::string_view bytes, std::string_view mac) const;

  /// The plain device preferences kept in the same database. The shared handle stays usable
  /// after the store itself is gone (it keeps the database open).
  DevicePreferences& Preferences() { return *_preferences; }
  std::shared_ptr<DevicePreferences> SharedPreferences() const { return _preferences; }

 private:
  void LoadOrCreateDeviceKey(const std::filesystem::path& dataDirectory);
  enum class KeyFile { Key = 0, NotAKey = 1, Unreadable = 2 };
  /// Reads the key into _macKey when the file holds one; `problem` says what is wrong otherwise.
  KeyFile ReadKey(const std::filesystem::path& path, std::string& problem);
  /// Makes the current _macKey the one every MAC is made with.
  void UseKey();
  std::int64_t CountRows();
  bool AnyRowVerifies();
  bool Verifies(std::string_view key, const StoredValue& value, sqlite3_stmt* statement, int macColumn) const;
  /// The kind byte of a sealed file's MAC; stored values use small numbers.
  static constexpr unsigned char FileKind = 0xF1;

  std::string Mac(std::string_view key, const StoredValue& value) const;
  std::string Mac(std::string_view key, unsigned char kind, std::string_view bytes) const;
  std::optional<StoredValue> ReadVerified(std::string_view key, std::string_view operation);
  bool Write(std::string_view key, const StoredValue& value, std::string_view operation);

  std::shared_ptr<SettingsDatabase> _database;
  std::shared_ptr<DevicePreferences> _preferences;
  unsigned char _macKey[32] = {};
  std::unique_ptr<crypto_auth_hmacsha256_state> _keyedState;
  bool _deviceKeyReplaced = false;
  bool _deviceKeyUnreadable = false;
  int _transactionDepth = 0;
  std::unordered_set<std::string> _warnedKeys;
};

}  // namespace vengine
