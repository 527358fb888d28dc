// [SECTION] The device key file
// [SECTION] MACs and verified reads
// [SECTION] Operations

#include "engine/framework/settings/SecureKeyValueStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/framework/settings/SettingsDatabase.h"
#include "engine/framework/settings/StoredValue.h"

namespace vengine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kSelect = "SELECT value, mac FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value, mac) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value, mac = excluded.mac";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kCount = "SELECT count(*) FROM settings";
constexpr const char* kSelectAll = "SELECT key, value, mac FROM settings";

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &tm);
  return buffer;
}

std::string ErrnoText() { return std::generic_category().message(errno); }

// Writes the key to a private temporary file, syncs it and renames it into place.
bool WriteKeyFile(const fs::path& path, const unsigned char* key, std::size_t size, std::string& problem) {
  return WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(key), size), problem);
}

}  // namespace

SecureKeyValueStore::SecureKeyValueStore(const fs::path& dataDirectory)
    : _database(std::make_shared<SettingsDatabase>(dataDirectory)),
      _preferences(std::make_shared<DevicePreferences>(_database)) {
  if (sodium_init() < 0) Log::Error("Settings: libsodium failed to initialise");
  LoadOrCreateDeviceKey(_database->DataDirectory());
  UseKey();
}

void SecureKeyValueStore::UseKey() {
  // Keying HMAC costs two hash blocks; do it once and copy the keyed state for every MAC.
  if (!_keyedState) _keyedState = std::make_unique<crypto_auth_hmacsha256_state>();
  crypto_auth_hmacsha256_init(_keyedState.get(), _macKey, sizeof _macKey);
}

SecureKeyValueStore::~SecureKeyValueStore() {
  sodium_memzero(_macKey, sizeof _macKey);
  if (_keyedState) sodium_memzero(_keyedState.get(), sizeof *_keyedState);
}

const fs::path& SecureKeyValueStore::DatabasePath() const { return _database->Path(); }
bool SecureKeyValueStore::IsPersistent() const { return _database->IsPersistent(); }
bool SecureKeyValueStore::WasReset() const { return _database->MovedAsidePath().has_value(); }
const std::optional<fs::path>& SecureKeyValueStore::MovedAsidePath() const { return _database->MovedAsidePath(); }

std::int64_t SecureKeyValueStore::CountRows() {
  std::int64_t rows = 0;
  if (sqlite3_stmt* count = _database->Statement(kCount)) {
    StatementScope scope(count);
    if (sqlite3_step(count) == SQLITE_ROW) rows = sqlite3_column_int64(count, 0);
  }
  return rows;
}

bool SecureKeyValueStore::AnyRowVerifies() {
  UseKey();
  sqlite3_stmt* all = _database->Statement(kSelectAll);
  if (!all) return true;  // nothing can be said; the rows are left as they are
  StatementScope scope(all);
  int rc;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    const std::string_view key(name ? name : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
    if (Verifies(key, SettingsDatabase::ColumnValue(all, 1), all, 2)) return true;
  }
  return rc != SQLITE_DONE;  // a failed read is no verdict on the key
}

SecureKeyValueStore::KeyFile SecureKeyValueStore::ReadKey(const fs::path& path, std::string& problem) {
  // The key is opened without following links and checked on the open file, so that a link
  // planted in its place can neither be read through nor have its target's mode changed.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    problem = errno == ELOOP ? "is a symbolic link, which is refused" : fmt::format("cannot be read ({})", ErrnoText());
    return KeyFile::Unreadable;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
    ::close(fd);
    return KeyFile::Unreadable;
  }
  unsigned char buffer[64];
  std::size_t total = 0;
  while (total < sizeof buffer) {
    ssize_t n = ::read(fd, buffer + total, sizeof buffer - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = fmt::format("cannot be read ({})", ErrnoText());
      ::close(fd);
      sodium_memzero(buffer, sizeof buffer);
      return KeyFile::Unreadable;
    }
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  KeyFile result = KeyFile::NotAKey;
  if (total != sizeof _macKey) {
    problem = fmt::format("holds {} bytes instead of {}", total, sizeof _macKey);
  } else {
    std::memcpy(_macKey, buffer, sizeof _macKey);
    if ((info.st_mode & 077) != 0) ::fchmod(fd, 0600);
    result = KeyFile::Key;
  }
  sodium_memzero(buffer, sizeof buffer);
  ::close(fd);
  return result;
}

void SecureKeyValueStore::LoadOrCreateDeviceKey(const fs::path& dataDirectory) {
  const fs::path path = dataDirectory / DeviceKeyFileName;
  std::string problem = "was missing";
  struct stat link {};
  const bool present = ::lstat(path.c_str(), &link) == 0 || errno != ENOENT;

  if (present) {
    const KeyFile found = ReadKey(path, problem);
    if (found == KeyFile::Unreadable) {
      // Never replaced: the file may be the only copy of the key to every stored row, and become
      // readable again (its owner, a disk that recovers).
      _deviceKeyUnreadable = true;
      randombytes_buf(_macKey, sizeof _macKey);
      _database->FallBackToMemory(fmt::format("the device key {} {}", path.string(), problem));
      return;
    }
    if (found == KeyFile::Key) {
      // A key of the right size that verifies none of the stored rows belongs to another store:
      // the rows are kept, moved aside with the database, and the key stays for the fresh one.
      if (CountRows() > 0 && !AnyRowVerifies()) {
        _database->SetAsideAndStartFresh(fmt::format(
            "no stored setting verifies with the device key {}; it belongs to another settings store", path.string()));
      }
      return;
    }
    // Not a key at all: kept beside, never deleted.
    fs::path aside = path.string() + ".invalid-" + UtcStamp();
    std::error_code ec;
    for (int attempt = 1; fs::exists(fs::symlink_status(aside, ec)); ++attempt) {
      aside = path.string() + ".invalid-" + UtcStamp() + fmt::format("-{}", attempt);
    }
    if (::rename(path.c_str(), aside.c_str()) == 0) {
      problem += fmt::format(" and was moved to {}", aside.string());
    } else {
      _deviceKeyUnreadable = true;
      randombytes_buf(_macKey, sizeof _macKey);
      _database->FallBackToMemory(fmt::format("the device key {} {} and could not be moved aside ({})", path.string(),
                                              problem, ErrnoText()));
      return;
    }
  }

  randombytes_buf(_macKey, sizeof _macKey);
  // Nothing is written to the folder while the store only lives in memory.
  if (!_database->IsPersistent()) return;
  if (const std::int64_t rows = CountRows(); rows > 0) {
    // Rows made with the lost key could never verify again; they go aside with their database
    // before anything is written under a new key.
    _deviceKeyReplaced = true;
    if (!_database->SetAsideAndStartFresh(
            fmt::format("the device key {} {}, so its {} stored settings cannot be verified", path.string(), problem,
                        rows))) {
      return;
    }
  }
  std::string writeProblem;
  if (!WriteKeyFile(path, _macKey, sizeof _macKey, writeProblem)) {
    _database->FallBackToMemory(fmt::format("cannot store the device key: {}", writeProblem));
  }
}

bool SecureKeyValueStore::Verifies(std::string_view key, const StoredValue& value, sqlite3_stmt* statement,
                                   int macColumn) const {
  const void* stored = sqlite3_column_blob(statement, macColumn);
  const int storedSize = sqlite3_column_bytes(statement, macColumn);
  const std::string expected = Mac(key, value);
  return stored != nullptr && storedSize == static_cast<int>(MacSize) &&
         crypto_verify_32(static_cast<const unsigned char*>(stored),
                          reinterpret_cast<const unsigned char*>(expected.data())) == 0;
}

std::string SecureKeyValueStore::Mac(std::string_view key, const StoredValue& value) const {
  return Mac(key, static_cast<unsigned char>(value.Kind()), value.EncodedBytes());
}

std::string SecureKeyValueStore::Mac(std::string_view key, unsigned char kind, std::string_view bytes) const {
  // Unambiguous: the key's length (8 bytes little-endian), the key, the kind byte, the value bytes.
  unsigned char length[8];
  std::uint64_t size = key.size();
  for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>((size >> (8 * i)) & 0xFFu);

  crypto_auth_hmacsha256_state state = *_keyedState;
  crypto_auth_hmacsha256_update(&state, length, sizeof length);
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, &kind, 1);
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  std::string mac(crypto_auth_hmacsha256_BYTES, '\0');
  crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char*>(mac.data()));
  sodium_memzero(&state, sizeof state);
  return mac;
}

std::optional<StoredValue> SecureKeyValueStore::ReadVerified(std::string_view key, std::string_view operation) {
  sqlite3_stmt* statement = _database->Statement(kSelect);
  if (!statement) return std::nullopt;
  StatementScope scope(statement);
  if (!_database->BindText(statement, 1, key)) {
    _database->LogFailure(operation, key);
    return std::nullopt;
  }
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    _database->LogFailure(operation, key);
    return std::nullopt;
  }
  StoredValue value = SettingsDatabase::ColumnValue(statement, 0);
  if (!Verifies(key, value, statement, 1)) {
    if (_warnedKeys.emplace(key).second) {
      Log::Warningf("Settings: the stored value of '{}' failed its integrity check and is ignored", key);
    }
    return std::nullopt;
  }
  return value;
}

bool SecureKeyValueStore::Write(std::string_view key, const StoredValue& value, std::string_view operation) {
  sqlite3_stmt* statement = _database->Statement(kUpsert);
  if (!statement) return false;
  StatementScope scope(statement);
  const std::string mac = Mac(key, value);
  if (!_database->BindText(statement, 1, key) || !_database->BindValue(statement, 2, value) ||
      sqlite3_bind_blob(statement, 3, mac.data(), static_cast<int>(mac.size()), SQLITE_TRANSIENT) != SQLITE_OK ||
      sqlite3_step(statement) != SQLITE_DONE) {
    _database->LogFailure(operation, key);
    return false;
  }
  _warnedKeys.erase(std::string(key));
  return true;
}

bool SecureKeyValueStore::HasKey(std::string_view key) { return ReadVerified(key, "HasKey").has_value(); }

bool SecureKeyValueStore::DeleteKey(std::string_view key) {
  if (!ReadVerified(key, "DeleteKey")) return false;
  sqlite3_stmt* statement = _database->Statement(kDelete);
  if (!statement) return false;
  StatementScope scope(statement);
  if (!_database->BindText(statement, 1, key) || sqlite3_step(statement) != SQLITE_DONE) {
    _database->LogFailure("DeleteKey", key);
    return false;
  }
  return sqlite3_changes(_database->Handle()) > 0;
}

bool SecureKeyValueStore::DeleteAll() {
  sqlite3_stmt* statement = _database->Statement(kDeleteAll);
  if (!statement) return false;
  StatementScope scope(statement);
  if (sqlite3_step(statement) != SQLITE_DONE) {
    _database->LogFailure("DeleteAll", {});
    return false;
  }
  _warnedKeys.clear();
  return true;
}

bool SecureKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
  return Write(key, StoredValue{std::int64_t{value}}, "SetInt");
}

bool SecureKeyValueStore::SetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    Log::Errorf("Settings: SetFloat of '{}' refused: NaN cannot be stored", key);
    return false;
  }
  return Write(key, StoredValue{static_cast<double>(value)}, "SetFloat");
}

bool SecureKeyValueStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, StoredValue{std::string(value)}, "SetString");
}

std::optional<std::int32_t> SecureKeyValueStore::GetInt(std::string_view key) {
  auto value = ReadVerified(key, "GetInt");
  if (!value) return std::nullopt;
  auto converted = value->ToInt();
  if (!converted && _warnedKeys.emplace(key).second) {
    Log::Warningf("Settings: '{}' does not hold a number; it reads as absent", key);
  }
  return converted;
}

std::optional<float> SecureKeyValueStore::GetFloat(std::string_view key) {
  auto value = ReadVerified(key, "GetFloat");
  if (!value) return std::nullopt;
  auto converted = value->ToFloat();
  if (!converted && _warnedKeys.emplace(key).second) {
    Log::Warningf("Settings: '{}' does not hold a number; it reads as absent", key);
  }
  return converted;
}

std::optional<std::string> SecureKeyValueStore::GetString(std::string_view key) {
  auto value = ReadVerified(key, "GetString");
  return value ? value->ToText() : std::nullopt;
}

bool SecureKeyValueStore::Save() { return _database->Checkpoint(); }

bool SecureKeyValueStore::WriteTogether(const std::function<bool()>& writes) {
  sqlite3* db = _database->Handle();
  if (!db) {
    _database->LogFailure("WriteTogether", {});
    return false;
  }
  // The outermost call holds the write lock from the start, so a busy database fails before
  // anything was done; nested calls are savepoints inside it.
  const std::string savepoint = fmt::format("velmora_{}", _transactionDepth);
  const std::string begin = _transactionDepth == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + savepoint;
  if (sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    _database->LogFailure("WriteTogether (begin)", {});
    return false;
  }
  ++_transactionDepth;
  bool ok = writes();
  --_transactionDepth;
  if (ok) {
    const std::string end = _transactionDepth == 0 ? "COMMIT" : "RELEASE " + savepoint;
    if (sqlite3_exec(db, end.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      _database->LogFailure("WriteTogether (commit)", {});
      ok = false;
    }
  }
  if (!ok) {
    // A failed COMMIT can leave the transaction open; whatever is left of it is undone.
    if (_transactionDepth == 0) {
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
      const std::string undo = "ROLLBACK TO " + savepoint + "; RELEASE " + savepoint;
      sqlite3_exec(db, undo.c_str(), nullptr, nullptr, nullptr);
    }
  }
  return ok;
}

std::string SecureKeyValueStore::FileMac(std::string_view purpose, std::string_view bytes) const {
  // Same layout as a row's MAC, with a kind byte no stored value uses: a file's MAC can never be
  // passed off as a row's, nor one purpose's as another's.
  return Mac(purpose, FileKind, bytes);
}

bool SecureKeyValueStore::VerifyFileMac(std::string_view purpose, std::string_view bytes, std::string_view mac) const {
  if (mac.size() != MacSize) return false;
  const std::string expected = FileMac(purpose, bytes);
  return crypto_verify_32(reinterpret_cast<const unsigned char*>(mac.data()),
                          reinterpret_cast<const unsigned char*>(expected.data())) == 0;
}

}  // namespace vengine
