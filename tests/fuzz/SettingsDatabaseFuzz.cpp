// The settings store opened over a hostile database file: the input becomes settings.db next to
// a valid device key, the store opens it and every key is read.
//
// Checked: opening never crashes; an unusable file is moved aside (kept, never deleted) and a
// fresh store takes its place; every key the file holds can be read (it verifies or reads as
// absent); afterwards the store takes a write and reads it back.

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "engine/framework/settings/SettingsDatabase.h"

namespace {

namespace fs = std::filesystem;

// The device key the seed databases were written with, so their rows verify.
constexpr std::array<unsigned char, 32> kDeviceKey{
    0x3a, 0x91, 0x5c, 0x07, 0xe2, 0x44, 0xb8, 0x1f, 0x6d, 0xc0, 0x29, 0x8e, 0x73, 0x15, 0xfa, 0x4b,
    0x02, 0xd7, 0x68, 0xa9, 0x3e, 0xb1, 0x54, 0xcc, 0x87, 0x10, 0xe5, 0x9a, 0x2f, 0x76, 0x0b, 0xd3};

// Every name the game stores, plus whatever the file itself lists.
constexpr std::array<const char*, 13> kKnownKeys{
    "user_info", "user_installed_time", "user_play_count", "map_unlock_list", "map_selected",
    "vehicle_unlock_list", "vehicle_selected", "vehicle_ad_upgrade_ran", "first_show_splash",
    "questionnaire_answer_time", "GMUser", "bannerAdHeight", "bannerAdWidth"};

void WriteFile(const fs::path& path, const void* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  FUZZ_CHECK(out.good(), "cannot write " + path.string());
}

// The keys of `table` as a second, read-only connection sees them (the file as it is now).
std::vector<std::string> ListedKeys(const fs::path& database, const char* table) {
  std::vector<std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string("SELECT key FROM ") + table + " LIMIT 200";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text) keys.emplace_back(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, 0));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  static vengine::fuzz::ScratchFolder scratch;
  const fs::path dir = scratch.Path() / "data";
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  const fs::path database = dir / vengine::SettingsDatabase::FileName;
  WriteFile(database, data, size);
  WriteFile(dir / vengine::SecureKeyValueStore::DeviceKeyFileName, kDeviceKey.data(), kDeviceKey.size());

  std::vector<std::string> keys = ListedKeys(database, "settings");
  std::vector<std::string> prefs = ListedKeys(database, "device_prefs");
  {
    vengine::SecureKeyValueStore store(dir);
    FUZZ_CHECK(!store.DeviceKeyWasReplaced(), "a valid device key was replaced");
    if (store.WasReset()) {
      FUZZ_CHECK(fs::exists(*store.MovedAsidePath()), "the unusable file was not kept");
      FUZZ_CHECK(fs::file_size(*store.MovedAsidePath()) == size, "the kept file is not the original");
    }
    for (const char* key : kKnownKeys) keys.emplace_back(key);
    for (const std::string& key : keys) {
      (void)store.HasKey(key);
      (void)store.GetInt(key);
      (void)store.GetFloat(key);
      (void)store.GetString(key);
    }
    for (const std::string& key : prefs) {
      (void)store.Preferences().GetInt(key);
      (void)store.Preferences().GetString(key);
    }
    FUZZ_CHECK(store.SetInt("fuzz_probe", 41), "the opened store refused a write");
    FUZZ_CHECK(store.GetInt("fuzz_probe") == 41, "the opened store lost a write");
    FUZZ_CHECK(store.SetString("fuzz_text", "kept"));
    FUZZ_CHECK(store.GetString("fuzz_text") == "kept");
  }
  return 0;
}
