// [SECTION] Schema and helpers
// [SECTION] Opening, checking and moving an unusable file aside
// [SECTION] Statements, binding and reading values
// [SECTION] Errors and checkpoints

#include "engine/framework/settings/SettingsDatabase.h"

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

namespace vengine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateSettings =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value BLOB NOT NULL, mac BLOB NOT NULL)";
constexpr const char* kCreatePrefs =
    "CREATE TABLE IF NOT EXISTS device_prefs(key TEXT PRIMARY KEY, value BLOB NOT NULL)";

struct ExpectedColumn {
  const char* name;
  const char* type;
  bool notNull;
  int primaryKey;
};

constexpr std::array<ExpectedColumn, 3> kSettingsColumns{{
    {"key", "TEXT", false, 1}, {"value", "BLOB", true, 0}, {"mac", "BLOB", true, 0}}};
constexpr std::array<ExpectedColumn, 2> kPrefsColumns{{{"key", "TEXT", false, 1}, {"value", "BLOB", true, 0}}};

constexpr std::array<const char*, 4> kCompanionSuffixes{{"", "-wal", "-shm", "-journal"}};

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

// Runs one statement that returns nothing we need; fills `problem` on failure.
bool Exec(sqlite3* db, const char* sql, std::string& problem) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    problem = fmt::format("{} ({})", message ? message : sqlite3_errstr(rc), sql);
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool IsBusy(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }

}  // namespace

// What an error while opening says about the file. Only SQLite's verdict that the bytes are not a
// sound database is damage; a plain "read-only" from a file opened read-write is a header whose
// write version this SQLite does not know. Everything else (I/O errors, a full disk, a missing
// -shm, permissions, the extended read-only codes of a directory we cannot write) is about the
// machine, not the file.
SettingsDatabase::OpenResult SettingsDatabase::Classify(int extendedCode) {
  const int primary = extendedCode & 0xFF;
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || extendedCode == SQLITE_READONLY) {
    return OpenResult::Damaged;
  }
  if (IsBusy(extendedCode)) return OpenResult::Busy;
  return OpenResult::Unavailable;
}

namespace {

}  // namespace

StatementScope::~StatementScope() {
  if (_statement) {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }
}

SettingsDatabase::SettingsDatabase(fs::path dataDirectory)
    : _dataDirectory(std::move(dataDirectory)), _path(_dataDirectory / FileName) {
  std::error_code ec;
  fs::create_directories(_dataDirectory, ec);
  if (ec) {
    Log::Errorf("Settings: cannot create the data directory {}: {}; progress is kept in memory only",
                _dataDirectory.string(), ec.message());
    OpenInMemory();
    return;
  }

  std::string problem;
  OpenResult result = TryOpen(problem);
  if (result == OpenResult::Unavailable) {
    // A full disk, a failing one, missing permissions: nothing says the file is bad, and it may
    // be usable again on the next launch. It stays exactly where and as it is.
    Log::Errorf("Settings: {} cannot be used now ({}); it is left as it is and progress is kept in memory only",
                _path.string(), problem);
    OpenInMemory();
    return;
  }
  if (result == OpenResult::Busy) {
    Log::Errorf("Settings: {} is in use by another process ({}); progress is kept in memory only",
                _path.string(), problem);
    OpenInMemory();
    return;
  }
  if (result == OpenResult::Damaged) {
    _movedAside = MoveAside();
    if (!_movedAside) {
      OpenInMemory();
      return;
    }
    Log::Warningf("Settings: {} could not be used ({}); it was moved to {} and a fresh settings store was created",
                  _path.string(), problem, _movedAside->string());
    problem.clear();
    if (TryOpen(problem) != OpenResult::Ok) {
      Log::Errorf("Settings: cannot create a fresh {} ({}); progress is kept in memory only", _path.string(),
                  problem);
      OpenInMemory();
      return;
    }
  }
  _persistent = true;
}

std::optional<fs::path> SettingsDatabase::SetAsideAndStartFresh(std::string_view reason) {
  if (!_persistent) return std::nullopt;
  Close();
  _movedAside = MoveAside();
  if (!_movedAside) {
    OpenInMemory();
    return std::nullopt;
  }
  Log::Warningf("Settings: {} ({}); it was moved to {} and a fresh settings store was created", _path.string(), reason,
                _movedAside->string());
  std::string problem;
  if (TryOpen(problem) != OpenResult::Ok) {
    Log::Errorf("Settings: cannot create a fresh {} ({}); progress is kept in memory only", _path.string(), problem);
    OpenInMemory();
  }
  return _movedAside;
}

void SettingsDatabase::FallBackToMemory(std::string_view reason) {
  Log::Errorf("Settings: {} is left as it is ({}); progress is kept in memory only", _path.string(), reason);
  if (_persistent) OpenInMemory();
}

SettingsDatabase::~SettingsDatabase() { Close(); }

// --- Background checkpoints -------------------------------------------------------------------

/// Folds the WAL back into the file on a connection and thread of its own, when asked. A PASSIVE
/// checkpoint never blocks the main connection's writes; `busy` keeps it and Save() apart.
class SettingsDatabase::Checkpointer {
 public:
  explicit Checkpointer(fs::path path) : _path(std::move(path)), _thread([this] { Run(); }) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
  }

  void Request() {
    {
      std::lock_guard lock(_mutex);
      _requested = true;
    }
    _wake.notify_one();
  }

  std::mutex busy;
  std::atomic<std::int64_t> done{0};

 private:
  void Run() {
    sqlite3* db = nullptr;
    bool warned = false;
    std::unique_lock lock(_mutex);
    while (true) {
      _wake.wait(lock, [&] { return _stopping || _requested; });
      if (_stopping) break;
      _requested = false;
      lock.unlock();
      {
        std::lock_guard guard(busy);
        if (!db && sqlite3_open_v2(_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
          sqlite3_close_v2(db);
          db = nullptr;
        }
        if (db && !_opened) {
          sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
          // A connection learns that the file is in WAL mode only once it has read it.
          _opened = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        const int rc = db ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr)
                          : SQLITE_CANTOPEN;
        if (rc == SQLITE_OK) {
          done.fetch_add(1);
        } else if (!warned) {
          // Nothing is lost: the WAL keeps every write, and the main thread folds it when it
          // grows too long.
          warned = true;
          Log::Warningf("Settings: a background checkpoint of {} failed: {}", _path.string(),
                        db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        }
      }
      lock.lock();
    }
    lock.unlock();
    sqlite3_close_v2(db);
  }

  fs::path _path;
  std::mutex _mutex;
  std::condition_variable _wake;
  bool _requested = false;
  bool _stopping = false;
  bool _opened = false;  // the worker's connection has read the file (worker thread only)
  std::thread _thread;  // last: starts once everything above is built
};

int SettingsDatabase::OnWalCommit(void* self, sqlite3* db, const char* schema, int pages) {
  auto* me = static_cast<SettingsDatabase*>(self);
  if (pages >= 4 * kCheckpointPages || !me->_checkpointer) {
    // Far behind: fold here, as SQLite's own automatic checkpoint would.
    sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  } else if (pages >= kCheckpointPages) {
    me->_checkpointer->Request();
  }
  return SQLITE_OK;
}

void SettingsDatabase::StartCheckpointer() {
  _checkpointer = std::make_unique<Checkpointer>(_path);
  sqlite3_wal_autocheckpoint(_db, 0);
  sqlite3_wal_hook(_db, &SettingsDatabase::OnWalCommit, this);
}

void SettingsDatabase::StopCheckpointer() {
  if (_db) sqlite3_wal_hook(_db, nullptr, nullptr);
  _checkpointer.reset();
}

std::int64_t SettingsDatabase::BackgroundCheckpoints() const { return _checkpointer ? _checkpointer->done.load() : 0; }

void SettingsDatabase::Close() {
  // The worker lets go of the file first: it may be moved aside next.
  StopCheckpointer();
  for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
  _statements.clear();
  if (_db) {
    sqlite3_close_v2(_db);
    _db = nullptr;
  }
}

SettingsDatabase::OpenResult SettingsDatabase::TryOpen(std::string& problem) {
  int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite only reads the file on the first statement: a file it cannot even open is one we may
    // not read (another owner, a directory in the way), never proof of damage.
    problem = fmt::format("open failed: {}", _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    Close();
    return OpenResult::Unavailable;
  }
  // While the file is still under suspicion, closing must not fold a WAL into it.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(_db, 1000);
  sqlite3_extended_result_codes(_db, 1);

  if (sqlite3_db_readonly(_db, "main") == 1) {
    problem = "the file is read-only";
    Close();
    return OpenResult::Unavailable;
  }

  // The first statement reads the header: "not a database" surfaces here.
  sqlite3_stmt* check = nullptr;
  // The full check, not quick_check: quick_check does not compare the key index with the rows, and
  // a file whose index lost entries passes it while reads by key miss rows and writes that
  // reported success cannot be read back. The store holds a few hundred rows at most.
  rc = sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &check, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) {
    problem = fmt::format("integrity check failed: {}", sqlite3_errmsg(_db));
    Close();
    return Classify(rc);
  }
  if (verdict != "ok") {
    // The report can run over many lines; one line of it is enough to say what happened.
    for (char& c : verdict) if (c == '\n') c = ' ';
    if (verdict.size() > 200) verdict = verdict.substr(0, 200) + "...";
    problem = fmt::format("integrity check reported: {}", verdict);
    Close();
    return OpenResult::Damaged;
  }
  if (OpenResult schema = CheckSchema(problem); schema != OpenResult::Ok) {
    Close();
    return schema;
  }

  sqlite3_stmt* mode = nullptr;
  std::string journal;
  rc = sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(mode)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(mode, 0);
    journal = text ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(mode);
  if (rc != SQLITE_OK || journal != "wal") {
    problem = fmt::format("cannot switch to WAL journal: {}", rc != SQLITE_OK ? sqlite3_errmsg(_db) : journal);
    // Without an error, SQLite keeps the old journal when the WAL cannot be set up here.
    const OpenResult walVerdict = rc != SQLITE_OK ? Classify(rc) : OpenResult::Unavailable;
    Close();
    return walVerdict;
  }

  // A file can open read-write and pass every check yet refuse every write (a header whose write
  // version this SQLite does not know makes it read-only, and in WAL mode even BEGIN IMMEDIATE
  // succeeds then); one real write, rolled back, finds out. A lock held by another writer is no
  // verdict on the file and is left to the writes themselves.
  {
    std::string refused;
    if (Exec(_db, "BEGIN IMMEDIATE", refused)) {
      const bool wrote = Exec(_db, "CREATE TABLE velmora_write_probe(x)", refused);
      const int code = sqlite3_extended_errcode(_db);
      std::string ignored;
      Exec(_db, "ROLLBACK", ignored);
      if (!wrote && !IsBusy(code)) {
        problem = fmt::format("the file cannot be written: {}", refused);
        Close();
        return Classify(code);
      }
    } else if (const int code = sqlite3_extended_errcode(_db); !IsBusy(code)) {
      problem = fmt::format("the file cannot be written: {}", refused);
      Close();
      return Classify(code);
    }
  }

  // NORMAL in WAL mode: a committed write survives a crash of the program; Save() checkpoints
  // (with syncs) so it also survives losing power.
  if (!Exec(_db, "PRAGMA synchronous=NORMAL", problem) || !Exec(_db, kCreateSettings, problem) ||
      !Exec(_db, kCreatePrefs, problem)) {
    const OpenResult createVerdict = Classify(sqlite3_extended_errcode(_db));
    Close();
    return createVerdict;
  }
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  StartCheckpointer();
  return OpenResult::Ok;
}

SettingsDatabase::OpenResult SettingsDatabase::CheckSchema(std::string& problem) {
  auto check = [&](const char* table, auto const& expected) {
    sqlite3_stmt* info = nullptr;
    std::string sql = fmt::format("PRAGMA table_info({})", table);  // table names are our own constants
    if (int rc = sqlite3_prepare_v2(_db, sql.c_str(), -1, &info, nullptr); rc != SQLITE_OK) {
      problem = fmt::format("cannot read the columns of {}: {}", table, sqlite3_errmsg(_db));
      return Classify(rc);
    }
    size_t count = 0;
    bool matches = true;
    int rc;
    while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
      auto text = [&](int c) {
        const unsigned char* t = sqlite3_column_text(info, c);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
      };
      if (count >= expected.size()) {
        matches = false;
      } else {
        const ExpectedColumn& e = expected[count];
        if (text(1) != e.name || sqlite3_stricmp(text(2).c_str(), e.type) != 0 ||
            (sqlite3_column_int(info, 3) != 0) != e.notNull || sqlite3_column_int(info, 5) != e.primaryKey) {
          matches = false;
        }
      }
      ++count;
    }
    sqlite3_finalize(info);
    if (rc != SQLITE_DONE) {
      problem = fmt::format("cannot read the columns of {}: {}", table, sqlite3_errmsg(_db));
      return Classify(rc);
    }
    // No rows: the table does not exist yet and is created below.
    if (count != 0 && (!matches || count != expected.size())) {
      problem = fmt::format("table {} has unexpected columns", table);
      return OpenResult::Damaged;
    }
    return OpenResult::Ok;
  };
  const OpenResult settings = check("settings", kSettingsColumns);
  return settings != OpenResult::Ok ? settings : check("device_prefs", kPrefsColumns);
}

std::optional<fs::path> SettingsDatabase::MoveAside() {
  const std::string stamp = UtcStamp();
  fs::path target;
  std::error_code ec;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name = std::string(FileName) + ".corrupt-" + stamp + (attempt ? fmt::format("-{}", attempt) : "");
    target = _dataDirectory / name;
    bool taken = false;
    for (const char* suffix : kCompanionSuffixes) taken = taken || fs::exists(target.string() + suffix, ec);
    if (!taken) break;
  }
  fs::rename(_path, target, ec);
  if (ec) {
    Log::Errorf("Settings: {} could not be used and could not be moved aside ({}); progress is kept in memory only",
                _path.string(), ec.message());
    return std::nullopt;
  }
  for (const char* suffix : kCompanionSuffixes) {
    if (*suffix == '\0') continue;
    fs::path companion = _path.string() + suffix;
    if (fs::exists(companion, ec)) {
      fs::rename(companion, target.string() + suffix, ec);
      if (ec) Log::Errorf("Settings: could not move {} aside: {}", companion.string(), ec.message());
    }
  }
  return target;
}

void SettingsDatabase::OpenInMemory() {
  Close();
  _persistent = false;
  std::string problem;
  if (sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      !Exec(_db, kCreateSettings, problem) || !Exec(_db, kCreatePrefs, problem)) {
    Log::Errorf("Settings: cannot even open an in-memory store: {}", _db ? sqlite3_errmsg(_db) : problem);
    Close();
  }
}

sqlite3_stmt* SettingsDatabase::Statement(const char* sql) {
  if (!_db) {
    Log::Errorf("Settings: cannot run \"{}\": the settings database is not open", sql);
    return nullptr;
  }
  auto found = _statements.find(sql);
  if (found != _statements.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    Log::Errorf("Settings: cannot prepare \"{}\": {}", sql, sqlite3_errmsg(_db));
    sqlite3_finalize(statement);
    return nullptr;
  }
  _statements.emplace(sql, statement);
  return statement;
}

bool SettingsDatabase::BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
         SQLITE_OK;
}

bool SettingsDatabase::BindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value.data)) {
    return sqlite3_bind_int64(statement, index, *i) == SQLITE_OK;
  }
  if (const auto* d = std::get_if<double>(&value.data)) return sqlite3_bind_double(statement, index, *d) == SQLITE_OK;
  const std::string& s = std::get<std::string>(value.data);
  if (value.isBlob) {
    return sqlite3_bind_blob64(statement, index, s.data(), s.size(), SQLITE_TRANSIENT) == SQLITE_OK;
  }
  return BindText(statement, index, s);
}

StoredValue SettingsDatabase::ColumnValue(sqlite3_stmt* statement, int column) {
  StoredValue value;
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      value.data = static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
      break;
    case SQLITE_FLOAT:
      value.data = sqlite3_column_double(statement, column);
      break;
    case SQLITE_BLOB: {
      const void* bytes = sqlite3_column_blob(statement, column);
      int size = sqlite3_column_bytes(statement, column);
      value.data = std::string(static_cast<const char*>(bytes), bytes ? static_cast<size_t>(size) : 0u);
      value.isBlob = true;
      break;
    }
    default: {
      const unsigned char* text = sqlite3_column_text(statement, column);
      int size = sqlite3_column_bytes(statement, column);
      value.data = std::string(reinterpret_cast<const char*>(text), text ? static_cast<size_t>(size) : 0u);
      break;
    }
  }
  return value;
}

void SettingsDatabase::LogFailure(std::string_view operation, std::string_view key) const {
  const char* message = _db ? sqlite3_errmsg(_db) : "the settings database is not open";
  if (key.empty()) {
    Log::Errorf("Settings: {} failed: {}", operation, message);
  } else {
    Log::Errorf("Settings: {} of '{}' failed: {}", operation, key, message);
  }
}

bool SettingsDatabase::Checkpoint() {
  if (!_db) {
    LogFailure("Save", {});
    return false;
  }
  if (!_persistent) return false;  // nothing can be made durable; the fallback was reported when it happened
  std::unique_lock<std::mutex> apart;
  if (_checkpointer) apart = std::unique_lock(_checkpointer->busy);
  int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    LogFailure("Save (WAL checkpoint)", {});
    return false;
  }
  return true;
}

}  // namespace vengine
