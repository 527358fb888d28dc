// Every text key the game's code names ("UI/..." string literals under src/) has a text in
// English and in Simplified Chinese, after merging every file of the language's folder.
// Keys with placeholders ("UI/Map/Name_{0}", "UI/Map/Name_{}") must match at least one key,
// and literals ending in '_' or '/' (keys built by appending) must prefix at least one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = VELMORA_SOURCE_ASSETS;
// Relies on the asset path having no trailing slash. With one, parent_path would return the asset
// folder itself rather than its parent.
const fs::path kSources = kAssets.parent_path() / "src";

// A file that cannot be opened gives an empty string, which the JSON check in MergedTable then
// reports as a failure.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Literal -> first place it is used.
std::map<std::string, std::string> KeysUsedInCode() {
  std::map<std::string, std::string> keys;
  // Group 1 takes the character before the opening quote and rejects a backslash, so escaped
  // quotes inside other strings do not start a key. Group 2 is the key itself and ends at a quote,
  // a backslash or white space.
  const std::regex literal(R"re((^|[^\\])"(UI/[^"\\\s]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(kSources)) {
    const auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::istringstream lines(ReadFile(entry.path()));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      ++number;
      const auto comment = line.find("//");
      // The rest of the line after `//` is dropped, so a key mentioned in a line comment does not
      // count as used.
      const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
      for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it) {
        const std::string key = (*it)[2];
        if (key == "UI/...") continue;
        keys.emplace(key, fs::relative(entry.path(), kSources.parent_path()).string() + ":" + std::to_string(number));
      }
    }
  }
  return keys;
}

std::set<std::string> MergedTable(const std::string& language) {
  std::set<std::string> keys;
  for (const auto& entry : fs::directory_iterator(kAssets / "Localization" / language)) {
    if (entry.path().extension() != ".json") continue;
    // Parsing runs with exceptions off. Broken JSON comes back as a discarded value that is not an
    // object, so the test records a failure and goes on with the next file.
    const auto json = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
    EXPECT_TRUE(json.is_object()) << entry.path();
    if (!json.is_object()) continue;
    for (const auto& [key, value] : json.items()) {
      EXPECT_TRUE(value.is_string() && !value.get<std::string>().empty()) << key << " in " << entry.path();
      // The set spans all files of the language, so a failed insert means another file already
      // defined the key. A repeat within one file is merged by the parser before it gets here.
      EXPECT_TRUE(keys.insert(key).second) << key << " is defined twice for " << language;
    }
  }
  return keys;
}

// Tries an exact match first, then a prefix match, then a placeholder pattern. `used` must not be
// empty because its last character is read, and the scan's pattern guarantees that.
bool Covered(const std::string& used, const std::set<std::string>& table) {
  if (table.count(used)) return true;
  if (used.back() == '_' || used.back() == '/') {
    // The set is sorted, so if any key starts with the prefix, the first key not less than it does
    // too. For "UI/Map/Name_" a single look at that one entry is enough.
    auto it = table.lower_bound(used);
    return it != table.end() && it->starts_with(used);
  }
  if (used.find('{') == std::string::npos) return false;
  // Each placeholder stands for one path segment part.
  std::string pattern;
  // Turns "UI/Map/Name_{0}" into "UI/Map/Name_[A-Za-z0-9_]+". A slash is not in the class, so a
  // placeholder cannot reach into the next segment.
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (used[i] == '{') {
      const auto close = used.find('}', i);
      pattern += "[A-Za-z0-9_]+";
      // Jumps to the closing brace and the loop's increment steps past it. An unclosed brace ends
      // the loop, and the text after it is ignored.
      i = close == std::string::npos ? used.size() : close;
    } else if (std::string("\\^$.|?*+()[]").find(used[i]) != std::string::npos) {
      pattern += '\\';
      pattern += used[i];
    } else {
      pattern += used[i];
    }
  }
  const std::regex re(pattern);
  for (const std::string& key : table) {
    // The whole key has to match, so a longer key that merely contains the pattern does not count.
    if (std::regex_match(key, re)) return true;
  }
  return false;
}

}  // namespace

TEST(LocalizationKeysTest, EveryKeyTheCodeUsesHasAnEnglishAndAChineseText) {
  const auto used = KeysUsedInCode();
  // An empty scan would let the loop below pass without checking anything. One key known to be in
  // use shows that the scan found the sources.
  ASSERT_TRUE(used.count("UI/FailureDialog/Title")) << "the scan missed a key the failure dialog names";
  for (const char* language : {"en", "zh"}) {
    const auto table = MergedTable(language);
    for (const auto& [key, where] : used) {
      EXPECT_TRUE(Covered(key, table)) << "'" << key << "' (used at " << where << ") has no " << language << " text";
    }
  }
}

// Compares in both directions, since a single pass would miss keys that exist just in the other
// language.
TEST(LocalizationKeysTest, BothLanguagesHaveTheSameKeys) {
  const auto en = MergedTable("en");
  const auto zh = MergedTable("zh");
  for (const auto& key : en) EXPECT_TRUE(zh.count(key)) << key << " has no Chinese text";
  for (const auto& key : zh) EXPECT_TRUE(en.count(key)) << key << " has no English text";
}
