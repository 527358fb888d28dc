/*
 * Checks a table of translated strings: JSON text is loaded per language, one language is current,
 * and GetString looks a key up there and fills numbered placeholders. Failures never throw at the
 * caller here: a missing key comes back as itself, a bad format comes back raw, and a failed load
 * returns false and leaves the old table in place. Log captures confirm what each failure reports.
 */
#include "engine/framework/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "support/ScratchDir.h"

namespace vengine {
namespace {

// Holds the awkward formats on purpose: swapped argument order, a placeholder without its closing
// brace, and doubled braces that stand for single ones.
constexpr const char* kEnglish = R"({
  "UI/Game/Distance": "{0}M",
  "UI/VehicleLevelText": "Lv.{0}",
  "UI/Two": "{1} then {0}",
  "UI/Broken": "Best {0 metres",
  "UI/Literal": "100% {{sure}}"
})";
constexpr const char* kChinese = R"({"UI/Game/Distance": "{0}米"})";

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // English goes first because the first language loaded becomes current; the tests rely on it
    // without calling SetLanguage.
    ASSERT_TRUE(loc.LoadLanguageFromString("en", kEnglish, "en.json"));
    ASSERT_TRUE(loc.LoadLanguageFromString("zh", kChinese, "zh.json"));
  }
  Localization loc;
};

TEST_F(LocalizationTest, PositionalFormattingAndLanguageSwitch) {
  EXPECT_EQ(loc.Language(), "en");
  EXPECT_EQ(loc.GetString("UI/Game/Distance", 120), "120M");
  // Placeholders count from zero, so "a" fills {0} and 2.5 fills {1}, whatever their order in the
  // text.
  EXPECT_EQ(loc.GetString("UI/Two", "a", 2.5), "2.5 then a");
  EXPECT_EQ(loc.GetString("UI/VehicleLevelText", std::string("3")), "Lv.3");
  EXPECT_EQ(loc.GetString("UI/Literal", 1), "100% {sure}");
  EXPECT_TRUE(loc.SetLanguage("zh"));
  EXPECT_EQ(loc.GetString("UI/Game/Distance", 7), "7米");
  ScopedLogCapture log;
  // An unknown language is refused and the current one stays selected.
  EXPECT_FALSE(loc.SetLanguage("fr"));
  EXPECT_EQ(loc.Language(), "zh");
}

TEST_F(LocalizationTest, MissingKeyGivesKeyAndWarnsOnce) {
  ScopedLogCapture log;
  EXPECT_FALSE(loc.HasRawString("UI/Map/Name_9"));
  EXPECT_EQ(loc.GetString("UI/Map/Name_9"), "UI/Map/Name_9");
  EXPECT_EQ(loc.GetString("UI/Map/Name_9", 9), "UI/Map/Name_9");
  EXPECT_EQ(loc.GetString("Just a literal"), "Just a literal");
  // Warnings are counted per key, not per call: Name_9 is requested twice but adds one, and the
  // plain literal adds the other.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("UI/Map/Name_9"));
}

TEST_F(LocalizationTest, MalformedFormatOrMissingArgumentReturnsTextUnformatted) {
  ScopedLogCapture log;
  EXPECT_EQ(loc.GetString("UI/Broken", 5), "Best {0 metres");
  // {1} has no argument, so the whole text stays raw instead of being half filled.
  EXPECT_EQ(loc.GetString("UI/Two", "only one"), "{1} then {0}");
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains("UI/Broken"));
}

TEST(LocalizationLoadTest, BadInputNamesFileAndPositionAndKeepsTables) {
  Localization loc;
  ASSERT_TRUE(loc.LoadLanguageFromString("en", R"({"UI/A": "a"})"));
  struct Case {
    const char* text;
    const char* fragment;
  };
  // The first and last cases give UI/A a new value before the faulty part. A loader that stored
  // entries while parsing would leave "b" behind, and the final check would catch it.
  const Case cases[] = {
      {"{\"UI/A\": \"b\",\n \"UI/B\" \"c\"}", "line 2"},
      {"[\"UI/A\"]", "top level must be an object"},
      {R"({"UI": {"Game": "nested"}})", "value of key 'UI'"},
      {R"({"UI/N": 5})", "value of key 'UI/N'"},
      // The reader throws something other than a parse error for a number beyond a double.
      {R"({"UI/A": "b", "UI/B": -1e400})", "number overflow"},
  };
  for (const Case& c : cases) {
    ScopedLogCapture log;
    EXPECT_FALSE(loc.LoadLanguageFromString("en", c.text, "Localization/en.json")) << c.text;
    EXPECT_TRUE(log.Contains("Localization/en.json")) << c.text;
    EXPECT_TRUE(log.Contains(c.fragment)) << loc.LastError();
  }
  EXPECT_EQ(loc.GetString("UI/A"), "a") << "a failed load keeps the loaded table";
}

TEST(LocalizationLoadTest, LoadsFromFileAndReportsMissingFile) {
  const vengine::test::ScratchDir scratch("velmora_localization_test");
  const std::filesystem::path dir = scratch.Path();
  std::filesystem::create_directories(dir);
  const auto path = dir / "zh.json";
  {
    // The stream closes at the end of this block, so the text is on disk before it is loaded.
    std::ofstream out(path, std::ios::binary);
    out << kChinese;
  }
  Localization loc;
  EXPECT_TRUE(loc.LoadLanguageFromFile("zh", path));
  EXPECT_EQ(loc.GetString("UI/Game/Distance", 3), "3米");
  ScopedLogCapture log;
  EXPECT_FALSE(loc.LoadLanguageFromFile("en", dir / "missing.json"));
  EXPECT_TRUE(log.Contains("missing.json"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vengine
