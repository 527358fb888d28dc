// A language table loaded from hostile JSON, then every one of its texts used as a format.
//
// Checked: loading never throws or crashes; a failed load names the problem and keeps the table
// that was loaded before; after a successful load every key has its text, and formatting any text
// with arguments returns (a text that is not a valid format is logged and returned unformatted).

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/framework/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string_view text = vengine::fuzz::AsText(data, size);

  vengine::Localization localization;
  FUZZ_CHECK(localization.LoadLanguageFromString("en", R"({"UI/Game/Distance":"{0}M"})", "base"));
  if (!localization.LoadLanguageFromString("en", text, "fuzz.json")) {
    FUZZ_CHECK(!localization.LastError().empty());
    FUZZ_CHECK(localization.GetString("UI/Game/Distance", 12) == "12M", "a failed load changed the loaded table");
    return 0;
  }
  const nlohmann::json root = nlohmann::json::parse(text);
  for (const auto& [key, value] : root.items()) {
    FUZZ_CHECK(localization.HasRawString(key));
    FUZZ_CHECK(localization.GetRawString(key) == value.get<std::string>());
    (void)localization.GetString(key, 7, "text", 2.5f);
    (void)localization.GetString(key);
  }
  return 0;
}
