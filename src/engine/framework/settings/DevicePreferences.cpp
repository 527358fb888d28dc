/*
 * Stores typed values by key in a table of the shared settings database. Setters wrap their
 * argument in a StoredValue and pass it to Write; getters call Read and then convert what it
 * found. Read and Write share one pattern: get the statement, guard it with a scope, bind, step,
 * and log a failure under the operation name the public method supplies.
 */
#include "engine/framework/settings/DevicePreferences.h"

#include <sqlite3.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/framework/settings/SettingsDatabase.h"

namespace vengine {
namespace {

constexpr const char* kSelect = "SELECT value FROM device_prefs WHERE key = ?1";
// `excluded` is the row the insert would have added, so an existing key takes the new value
// instead of failing on the conflict.
constexpr const char* kUpsert =
    "INSERT INTO device_prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM device_prefs WHERE key = ?1";

}  // namespace

DevicePreferences::DevicePreferences(std::shared_ptr<SettingsDatabase> database) : _database(std::move(database)) {}

// An absent key and a failed read both come back as nothing; a failed bind or step is also logged.
std::optional<StoredValue> DevicePreferences::Read(std::string_view key, std::string_view operation) {
  sqlite3_stmt* statement = _database->Statement(kSelect);
  if (!statement) return std::nullopt;
  StatementScope scope(statement);
  if (!_database->BindText(statement, 1, key)) {
    _database->LogFailure(operation, key);
    return std::nullopt;
  }
  int rc = sqlite3_step(statement);
  // Done on the first step means no row matched, which is an ordinary absent key and not an error.
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    _database->LogFailure(operation, key);
    return std::nullopt;
  }
  // Read while the statement still stands on its row; the scope ends only after the result is
  // built.
  return SettingsDatabase::ColumnValue(statement, 0);
}

bool DevicePreferences::Write(std::string_view key, const StoredValue& value, std::string_view operation) {
  sqlite3_stmt* statement = _database->Statement(kUpsert);
  if (!statement) return false;
  StatementScope scope(statement);
  // The order matters: both parameters must be bound before the step runs. The upsert returns no
  // rows, so done is its only success code.
  if (!_database->BindText(statement, 1, key) || !_database->BindValue(statement, 2, value) ||
      sqlite3_step(statement) != SQLITE_DONE) {
    _database->LogFailure(operation, key);
    return false;
  }
  return true;
}

// Asks only whether a row can be read, without converting it, so this can be true where a typed
// getter gives nothing.
bool DevicePreferences::HasKey(std::string_view key) { return Read(key, "device preference HasKey").has_value(); }

bool DevicePreferences::DeleteKey(std::string_view key) {
  sqlite3_stmt* statement = _database->Statement(kDelete);
  if (!statement) return false;
  StatementScope scope(statement);
  if (!_database->BindText(statement, 1, key) || sqlite3_step(statement) != SQLITE_DONE) {
    _database->LogFailure("device preference DeleteKey", key);
    return false;
  }
  // A delete that matches no row also finishes as done; the change count of 0 is what tells it
  // apart.
  return sqlite3_changes(_database->Handle()) > 0;
}

bool DevicePreferences::SetInt(std::string_view key, std::int32_t value) {
  return Write(key, StoredValue{std::int64_t{value}}, "device preference SetInt");
}

bool DevicePreferences::SetFloat(std::string_view key, float value) {
  // SQLite turns a bound NaN into NULL, so the value could not be read back as a number.
  if (std::isnan(value)) {
    Log::Errorf("Settings: device preference SetFloat of '{}' refused: NaN cannot be stored", key);
    return false;
  }
  // Every float fits a double exactly, so widening loses nothing.
  return Write(key, StoredValue{static_cast<double>(value)}, "device preference SetFloat");
}

bool DevicePreferences::SetString(std::string_view key, std::string_view value) {
  return Write(key, StoredValue{std::string(value)}, "device preference SetString");
}

bool DevicePreferences::Save() { return _database->Checkpoint(); }

std::optional<std::int32_t> DevicePreferences::GetInt(std::string_view key) {
  auto value = Read(key, "device preference GetInt");
  // A value that does not convert looks the same to the caller as an absent key, so the overload
  // with a default falls back in both cases.
  return value ? value->ToInt() : std::nullopt;
}

std::optional<float> DevicePreferences::GetFloat(std::string_view key) {
  auto value = Read(key, "device preference GetFloat");
  return value ? value->ToFloat() : std::nullopt;
}

std::optional<std::string> DevicePreferences::GetString(std::string_view key) {
  auto value = Read(key, "device preference GetString");
  return value ? value->ToText() : std::nullopt;
}

}  // namespace vengine
