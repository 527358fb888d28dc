#pragma once
// Small pieces shared by the settings tests: a scratch data directory and a second, raw SQLite
// connection to look at (or tamper with) what the store wrote.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/ScratchDir.h"

namespace vengine::testing {

/// The test's own data directory.
struct ScratchDirectory : test::ScratchDir {
  ScratchDirectory() : ScratchDir("velmora-settings") {}
};

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// A raw connection to a settings database, separate from the store's own.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(_db);
    }
    sqlite3_busy_timeout(_db, 2000);
  }
  ~RawDatabase() { sqlite3_close_v2(_db); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (error ? error : "?");
    }
    sqlite3_free(error);
  }

  /// The first column of the first row of `sql` with `key` bound to ?1, as text; nothing if no row.
  std::optional<std::string> Text(const std::string& sql, const std::string& key = {}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_db);
      return std::nullopt;
    }
    if (sqlite3_bind_parameter_count(statement) > 0) {
      sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    std::optional<std::string> result;
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      result = std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return result;
  }

  /// typeof() and the text of the stored value of `key` in `table`, e.g. {"integer", "1"}.
  std::optional<std::pair<std::string, std::string>> Row(const std::string& key, const std::string& table = "settings") {
    auto type = Text("SELECT typeof(value) FROM " + table + " WHERE key = ?1", key);
    auto value = Text("SELECT value FROM " + table + " WHERE key = ?1", key);
    if (!type || !value) return std::nullopt;
    return std::make_pair(*type, *value);
  }

 private:
  sqlite3* _db = nullptr;
};

}  // namespace vengine::testing
