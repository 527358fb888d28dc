#pragma once
// The SQLite file behind the settings store and the device preferences: `settings.db` in the data
// directory, WAL journal, one autocommit statement per write.
//
// A write on the main thread only appends to the WAL (synchronous=NORMAL: no sync, yet every
// commit that returned survives the program being killed). Folding the WAL back into the file,
// which syncs, runs on a worker of its own once the WAL has grown, so no write waits for a disk
// sync; Save() still folds and syncs everything at once, on the caller's thread.
//
// Opening never fails outright. Only a damaged file (not a database, failing SQLite's integrity
// check, tables with the wrong columns, a header that forbids writing) is moved aside together
// with its -wal/-shm/-journal files (never deleted); a fresh database takes its place and one
// warning names where the old file went. A file that cannot be used for a reason of the machine
// (a full or failing disk, permissions, a read-only file, another process holding it) is left
// exactly as it is and the store runs on an in-memory database for this session, saying so.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/framework/settings/StoredValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vengine {

class SettingsDatabase {
 public:
  static constexpr std::string_view FileName = "settings.db";

  /// Opens or creates `settings.db` in `dataDirectory`, creating the directory and its parents.
  explicit SettingsDatabase(std::filesystem::path dataDirectory);
  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  const std::filesystem::path& DataDirectory() const { return _dataDirectory; }
  const std::filesystem::path& Path() const { return _path; }
  /// False when the store fell back to memory: nothing written this session survives it.
  bool IsPersistent() const { return _persistent; }
  /// Where an unusable database was moved at open, if that happened.
  const std::optional<std::filesystem::path>& MovedAsidePath() const { return _movedAside; }

  /// Moves the (healthy) database aside byte for byte and starts a fresh one: for rows that can no
  /// longer be verified, so that they are kept for a key that may turn up again. Logs one warning
  /// with `reason`. Nothing when the store is not persistent, or the move failed (then in memory).
  std::optional<std::filesystem::path> SetAsideAndStartFresh(std::string_view reason);
  /// Leaves the file as it is and goes on in memory for this session (logged as an error).
  void FallBackToMemory(std::string_view reason);

  /// A cached prepared statement, reset and with its bindings cleared. nullptr (logged) on failure.
  sqlite3_stmt* Statement(const char* sql);

  /// Binds `text` as TEXT to parameter `index`.
  bool BindText(sqlite3_stmt* statement, int index, std::string_view text);
  /// Binds the value with its own SQLite type.
  bool BindValue(sqlite3_stmt* statement, int index, const StoredValue& value);
  /// Reads column `column` of the current row.
  static StoredValue ColumnValue(sqlite3_stmt* statement, int column);

  /// Logs one error: "<operation> of '<key>' failed: <sqlite message>".
  void LogFailure(std::string_view operation, std::string_view key) const;

  /// Moves everything in the WAL into the database file and syncs it (survives power loss).
  /// False when that failed or when the store only lives in memory.
  bool Checkpoint();

  sqlite3* Handle() const { return _db; }

  /// Background checkpoints run so far (tests, benches).
  std::int64_t BackgroundCheckpoints() const;
  /// WAL size in pages at which the worker folds it back; the main thread folds it itself when
  /// the WAL reaches four times this (the worker cannot keep up or cannot open the file).
  static constexpr int kCheckpointPages = 1000;

 private:
  class Checkpointer;
  static int OnWalCommit(void* self, sqlite3* db, const char* schema, int pages);
  void StartCheckpointer();
  void StopCheckpointer();

  enum class OpenResult { Ok = 0, Damaged = 1, Busy = 2, Unavailable = 3 };

  static OpenResult Classify(int extendedCode);
  OpenResult TryOpen(std::string& problem);
  OpenResult CheckSchema(std::string& problem);
  void Close();
  std::optional<std::filesystem::path> MoveAside();
  void OpenInMemory();

  std::filesystem::path _dataDirectory;
  std::filesystem::path _path;
  sqlite3* _db = nullptr;
  bool _persistent = false;
  std::optional<std::filesystem::path> _movedAside;
  std::unordered_map<const char*, sqlite3_stmt*> _statements;
  std::unique_ptr<Checkpointer> _checkpointer;
};

/// Resets a statement and clears its bindings when it goes out of scope.
class StatementScope {
 public:
  explicit StatementScope(sqlite3_stmt* statement) : _statement(statement) {}
  ~StatementScope();
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  sqlite3_stmt* _statement;
};

}  // namespace vengine
