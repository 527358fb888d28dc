// Every screen a player walks through in Chinese (menu, garage, each menu popup, the run, its pause
// and leave popups, the settlement and its bonus offer) reads only texts of the Chinese table,
// numbers and units: an English word left in code shows up here with the screen it is on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/app/AppComponent.h"
#include "game/app/GameApp.h"
#include "game/app/LaunchOptions.h"
#include "game/devtools/ScreenTour.h"

using namespace Velmora;
namespace fs = std::filesystem;

namespace {

/// What the Chinese table lets a drawn text be: a text of the table, a text of the table with
/// its placeholders filled by numbers or Chinese words, or no words at all (numbers, units, signs).
class ChineseTexts {
 public:
  ChineseTexts() {
    for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_SOURCE_ASSETS) / "Localization" / "zh")) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      const auto doc = nlohmann::json::parse(in, nullptr, false);
      if (!doc.is_object()) continue;
      for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) continue;
        const std::string text = value.get<std::string>();
        _texts.insert(text);
        if (text.find('{') != std::string::npos) _patterns.push_back(Pattern(text));
      }
    }
  }
  bool Allows(const std::string& drawn) const {
    if (!HasWord(drawn) || _texts.contains(drawn)) return true;
    for (const std::regex& p : _patterns) {
      if (std::regex_match(drawn, p)) return true;
    }
    return false;
  }
  std::size_t size() const { return _texts.size(); }

 private:
  // A Latin word of two letters or more ("GAS", "Level"); a unit (m, km, s) or an "x2" is no word.
  static bool HasWord(const std::string& s) {
    static const std::regex word(R"([A-Za-z]{2,})");
    static const std::regex units(R"(^[-+x×]?\s*[0-9][0-9.,:]*\s*(m|km|s|%)?$)");
    if (std::regex_search(s, units)) return false;
    std::smatch m;
    std::string rest = s;
    while (std::regex_search(rest, m, word)) {
      if (m.str() != "km") return true;
      rest = m.suffix();
    }
    // Chinese outside the table counts too: any byte above ASCII not matched above is a word.
    for (unsigned char c : s) {
      if (c >= 0xE0) return true;
    }
    return false;
  }
  static std::regex Pattern(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+(:[^}]*)?\})");
    std::string out;
    std::sregex_token_iterator it(text.begin(), text.end(), placeholder, {-1, 0});
    for (; it != std::sregex_token_iterator(); ++it) {
      const std::string part = *it;
      if (std::regex_match(part, placeholder)) {
        out += R"(([^A-Za-z]*|[0-9.,]+\s*(m|km|s)))";
      } else {
        for (char c : part) {
          if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
          out += c;
        }
      }
    }
    return std::regex(out);
  }

  std::set<std::string> _texts;
  std::vector<std::regex> _patterns;
};

TEST(ChineseScreensTest, EveryScreenReadsOnlyChineseTextsNumbersAndUnits) {
  const ChineseTexts table;
  ASSERT_GT(table.size(), 100u);
  const fs::path dir = fs::temp_directory_path() / ("velmora-zh-screens-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  AppComponent::SetDeterministic(true);
  ScreenTour::PrepareReturningPlayer(dir);
  LaunchOptions options;
  options.headless = true;
  options.drawEveryFrame = true;
  options.dataDir = dir;
  options.language = "zh";
  options.screenWidth = 1280;
  options.screenHeight = 720;
  std::map<std::string, std::set<std::string>> foreign;  // screen -> texts not from the table
  std::vector<std::string> screens;
  {
    GameApp app(options);
    ASSERT_TRUE(app.Init());
    std::set<std::string> drawn;
    app.platform().renderer().SetTextObserver([&](std::string_view text) { drawn.emplace(text); });
    std::string error;
    const bool walked = ScreenTour::Walk(app, [&](const std::string& screen) {
      screens.push_back(screen);
      for (const std::string& text : drawn) {
        if (!table.Allows(text)) foreign[screen].insert(text);
      }
      drawn.clear();
    }, error);
    app.platform().renderer().SetTextObserver({});
    EXPECT_TRUE(walked) << error;
  }
  vengine::Time::SetTimeScale(1.0f);
  fs::remove_all(dir);

  for (const char* screen : {"main", "settings", "questionnaire", "map-list", "map-unlock", "garage-locked", "vehicle-unlock",
                             "run-start", "pause", "leave-confirm", "settle", "settle-bonus"}) {
    EXPECT_NE(std::find(screens.begin(), screens.end(), screen), screens.end()) << "the walk never showed " << screen;
  }
  for (const auto& [screen, texts] : foreign) {
    for (const std::string& text : texts) ADD_FAILURE() << screen << " draws \"" << text << "\", which is not from the Chinese table";
  }
}

}  // namespace
