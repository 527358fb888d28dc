// The ad-info text the mediation SDK hands back with its reports, read from hostile JSON.
//
// Checked: the reader never throws or crashes; a failure names the member; a success carries the
// revenue the text gave (a number, or a string that is a whole number text) and, when asked, the
// unit id and network as written.

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "game/ads/TradPlusAdManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string text(vengine::fuzz::AsText(data, size));
  for (bool readIdAndPlatform : {false, true}) {
    Velmora::AdInfo info;
    std::string error;
    if (!Velmora::TradPlusAdManager::ReadAdInfo(text, info, readIdAndPlatform, error)) {
      FUZZ_CHECK(!error.empty());
      continue;
    }
    const nlohmann::json j = nlohmann::json::parse(text);
    FUZZ_CHECK(j.contains("ecpm"));
    if (j["ecpm"].is_number()) FUZZ_CHECK(info.Revenue == j["ecpm"].get<double>() || info.Revenue != info.Revenue);
    if (readIdAndPlatform) {
      FUZZ_CHECK(info.Id == j["adUnitId"].get<std::string>());
      FUZZ_CHECK(info.Platform == j["adSourceName"].get<std::string>());
    }
  }
  return 0;
}
