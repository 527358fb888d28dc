// The settings service end to end on the game's secure-store helper: the stored texts the game
// relies on, defaults, objects as JSON text, and the helper's own fixed answers.

#include "engine/framework/settings/SettingManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "SettingsTestSupport.h"
#include "engine/core/Log.h"
#include "game/app/SecureStoreSettingHelper.h"

namespace vengine {
namespace {

// One integer field is enough to check that a user-defined type is stored as a JSON object and
// read back equal.
struct UserRecord {
  std::int64_t FirstPlayDate = 0;
};
// Generates free to_json and from_json functions, which the JSON library finds by
// argument-dependent lookup, so the macro must stay in the namespace of the struct. The member
// name becomes the JSON key, so renaming the field changes the stored text expected below.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(UserRecord, FirstPlayDate)

class SettingManagerTest : public ::testing::Test {
 protected:
  SettingManagerTest() { Reopen(); }

  // Acts as a restart of the game: values read afterwards come through a new store object on the
  // same directory. The helper is dropped first so that the manager no longer uses the old store.
  // The new store is constructed before the assignment releases the old one, so both exist for a
  // moment.
  void Reopen() {
    _manager.SetSettingHelper(nullptr);
    _store = std::make_shared<SecureKeyValueStore>(_dir.Path());
    _manager.SetSettingHelper(std::make_unique<Velmora::SecureStoreSettingHelper>(_store));
  }
  // Opens a second connection for the length of one call, so a write shows up here once it is
  // committed, whatever the store itself may hold in memory. Gives the SQLite type and the text,
  // or nothing when the key has no row.
  std::optional<std::pair<std::string, std::string>> RawRow(const std::string& key) {
    return testing::RawDatabase(_dir.Path() / "settings.db").Row(key);
  }

  // Members are destroyed in reverse order, so the manager and then the store go before the
  // directory they work in. Keep the directory first.
  testing::ScratchDirectory _dir;
  std::shared_ptr<SecureKeyValueStore> _store;
  SettingManager _manager;
};

using RawValue = std::pair<std::string, std::string>;

TEST_F(SettingManagerTest, StoredTextsAreTheGamesOwn) {
  ASSERT_TRUE(_manager.SetObject("map_unlock_list", std::vector<int>{1, 3}));
  EXPECT_EQ(_manager.GetString("map_unlock_list"), "[1,3]");
  EXPECT_EQ(RawRow("map_unlock_list"), RawValue("text", "[1,3]"));

  // Booleans share the integer form, which is why GetInt can read one back as 1.
  ASSERT_TRUE(_manager.SetBool("Setting.Vibrate", true));
  EXPECT_EQ(_manager.GetInt("Setting.Vibrate"), 1);
  EXPECT_EQ(RawRow("Setting.Vibrate"), RawValue("integer", "1"));
  // A stored false is a real row holding 0. Reading it with a default of true must still give
  // false, which tells a stored false from a missing key.
  ASSERT_TRUE(_manager.SetBool("Setting.MusicMuted", false));
  EXPECT_EQ(RawRow("Setting.MusicMuted"), RawValue("integer", "0"));
  EXPECT_FALSE(_manager.GetBool("Setting.MusicMuted", true));

  ASSERT_TRUE(_manager.SetInt("guide_UpgradeGuide", 1));
  EXPECT_TRUE(_manager.GetBool("guide_UpgradeGuide"));
  ASSERT_TRUE(_manager.SetInt("currency_1", 5));
  EXPECT_TRUE(_manager.GetBool("currency_1")) << "any int other than 0 is true";

  // 1234.5 has an exact binary form, so widening the float to SQLite's double keeps its digits. A
  // value such as 0.1f would come back as 0.100000001490116 and not match a short text.
  ASSERT_TRUE(_manager.SetFloat("map_max_distance_1", 1234.5f));
  EXPECT_EQ(RawRow("map_max_distance_1"), RawValue("real", "1234.5"));

  ASSERT_TRUE(_manager.SetObject("user_info", UserRecord{1766470000}));
  EXPECT_EQ(RawRow("user_info"), RawValue("text", R"({"FirstPlayDate":1766470000})"));

  // The digits must stay text: column affinity must not turn them into an integer.
  ASSERT_TRUE(_manager.SetString("user_installed_time", "1766470000"));
  EXPECT_EQ(RawRow("user_installed_time"), RawValue("text", "1766470000"));

  Reopen();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(_manager.GetObject<std::vector<int>>("map_unlock_list"), (std::vector<int>{1, 3}));
  EXPECT_EQ(_manager.GetObject<UserRecord>("user_info")->FirstPlayDate, 1766470000);
  EXPECT_TRUE(_manager.GetBool("Setting.Vibrate"));
  EXPECT_EQ(_manager.GetFloat("map_max_distance_1"), 1234.5f);
  EXPECT_EQ(_manager.GetString("user_installed_time"), "1766470000");
}

// Without a default, numbers read as zero and booleans as false, while strings and objects give
// nullopt, so a missing text can be told from an empty one. With a default, the caller's value
// comes back unchanged, so even 0.3f compares exactly.
TEST_F(SettingManagerTest, MissingKeysGiveTheDefaults) {
  EXPECT_FALSE(_manager.HasSetting("Setting.QualityLevel"));
  EXPECT_EQ(_manager.GetInt("Setting.QualityLevel"), 0);
  EXPECT_EQ(_manager.GetInt("Setting.QualityLevel", 5), 5);
  EXPECT_EQ(_manager.GetFloat("Setting.MusicVolume"), 0.0f);
  EXPECT_EQ(_manager.GetFloat("Setting.MusicVolume", 0.3f), 0.3f);
  EXPECT_FALSE(_manager.GetBool("Setting.Vibrate"));
  EXPECT_TRUE(_manager.GetBool("Setting.Vibrate", true));
  EXPECT_EQ(_manager.GetString("user_installed_time"), std::nullopt);
  EXPECT_EQ(_manager.GetString("user_installed_time", "none"), "none");
  EXPECT_EQ(_manager.GetObject<std::vector<int>>("map_unlock_list"), std::nullopt);
  EXPECT_EQ(_manager.GetObject("map_unlock_list", std::vector<int>{1}), std::vector<int>{1});
}

// Text that does not parse, or does not fit the requested type, reads like a missing key, except
// that an error naming the key and the reason is logged.
TEST_F(SettingManagerTest, MalformedObjectTextFailsTheReadWithTheReadersError) {
  struct Case {
    const char* stored;
    const char* errorFragment;
  };
  // Empty text is a parse error, not an empty list, and one bad element fails the whole list. The
  // int limit is 2147483647, so 3000000000 is refused although it is whole; 18446744073709551615
  // is the largest unsigned 64-bit value and would wrap to -1 if simply narrowed.
  const Case cases[] = {{"[1,", "parse error"}, {"", "parse error"}, {R"({"a":1})", "type must be"},
                        {R"([1,"x"])", "type must be number"},
                        // whole numbers only, in the range of the list's ints (a cast of these is undefined)
                        {"[1e300]", "not a whole number"}, {"[-1e19]", "not a whole number"},
                        {"[3000000000]", "not a whole number"}, {"[18446744073709551615]", "not a whole number"},
                        {"[1.5]", "not a whole number"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    _manager.SetString("map_unlock_list", c.stored);
    // Starts after the write and anew for every case, so the count of 2 below is one error from
    // each of the two reads.
    ScopedLogCapture log;
    EXPECT_EQ(_manager.GetObject<std::vector<int>>("map_unlock_list"), std::nullopt);
    EXPECT_EQ(_manager.GetObject("map_unlock_list", std::vector<int>{1}), std::vector<int>{1});
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("'map_unlock_list'"));
    EXPECT_TRUE(log.Contains(c.errorFragment));
    EXPECT_EQ(_manager.GetString("map_unlock_list"), c.stored) << "a failed read changes nothing";
  }
}

// JSON text must be valid UTF-8, and the byte 0xff never occurs in it, so serialising the second
// string fails. The valid value stored first shows that a failed write leaves the earlier one in
// place.
TEST_F(SettingManagerTest, ObjectWithoutAJsonFormIsNotStored) {
  _manager.SetObject("name", std::string("ok"));
  ScopedLogCapture log;
  EXPECT_FALSE(_manager.SetObject("name", std::string("\xff\xfe not utf-8")));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("'name'"));
  EXPECT_EQ(_manager.GetObject<std::string>("name"), "ok");
}

// The result tells whether something was removed: false before the key exists, true once, then
// false again. The second key shows that a single removal leaves its neighbours alone.
TEST_F(SettingManagerTest, RemoveReportsWhetherTheSettingExisted) {
  EXPECT_FALSE(_manager.RemoveSetting("first_click_start"));
  _manager.SetBool("first_click_start", true);
  _manager.SetInt("currency_1", 10);
  EXPECT_TRUE(_manager.HasSetting("first_click_start"));
  EXPECT_TRUE(_manager.RemoveSetting("first_click_start"));
  EXPECT_FALSE(_manager.HasSetting("first_click_start"));
  EXPECT_FALSE(_manager.RemoveSetting("first_click_start"));
  EXPECT_TRUE(_manager.HasSetting("currency_1"));
  EXPECT_TRUE(_manager.RemoveAllSettings());
  EXPECT_FALSE(_manager.HasSetting("currency_1"));
  // Reading through a new store shows that the removal reached the disk and not just the open
  // store.
  Reopen();
  EXPECT_FALSE(_manager.HasSetting("currency_1"));
}

TEST_F(SettingManagerTest, SecureStoreHelperCannotCountOrListNames) {
  _manager.SetInt("currency_1", 10);
  EXPECT_EQ(_manager.Count(), -1);
  EXPECT_TRUE(_manager.Load());
  EXPECT_EQ(_manager.GetInt("currency_1"), 10) << "Load leaves the values alone";
  EXPECT_EQ(_manager.GetAllSettingNames(), std::nullopt);
  // Starts with an entry so that a call which left the vector untouched would be noticed.
  std::vector<std::string> names = {"stale"};
  _manager.GetAllSettingNames(&names);
  EXPECT_TRUE(names.empty());

  Velmora::SecureStoreSettingHelper helper(_store);
  // Caught by hand because the exact message is compared; the failure line covers the case where
  // nothing is thrown.
  try {
    helper.GetAllSettingNames(nullptr);
    ADD_FAILURE() << "expected std::invalid_argument";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Results is invalid.");
  }
  EXPECT_THROW(_manager.GetAllSettingNames(nullptr), std::invalid_argument);
  EXPECT_TRUE(_manager.Save());
}

TEST(SettingManagerWithoutHelperTest, WarnsAndGivesNeutralValues) {
  SettingManager manager;
  ScopedLogCapture log;
  EXPECT_FALSE(manager.SetInt("currency_1", 3));
  EXPECT_EQ(manager.GetInt("currency_1", 7), 7);
  EXPECT_TRUE(manager.GetBool("Setting.Vibrate", true));
  EXPECT_EQ(manager.GetString("x"), std::nullopt);
  EXPECT_EQ(manager.GetObject("map_unlock_list", std::vector<int>{1}), std::vector<int>{1});
  EXPECT_FALSE(manager.SetObject("map_unlock_list", std::vector<int>{1}));
  EXPECT_EQ(manager.Count(), -1);
  EXPECT_FALSE(manager.Save());
  // Eight calls, eight warnings: the object calls warn once like the others, not a second time for
  // the string access beneath them.
  EXPECT_EQ(log.Count(LogLevel::Warning), 8);
  EXPECT_TRUE(log.Contains("without a setting helper"));
}

}  // namespace
}  // namespace vengine
