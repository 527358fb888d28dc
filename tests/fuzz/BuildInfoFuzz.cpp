// The build record shipped with the game, read from hostile JSON.
//
// Checked: Parse never throws or crashes; a failure names what was wrong; a success holds exactly
// the members the text gave (a member of the wrong type or out of range is a failure, never a
// silently different value).

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "JsonFieldCheck.h"
#include "game/app/BuildInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string_view text = vengine::fuzz::AsText(data, size);
  std::string error;
  const auto info = Velmora::BuildInfo::Parse(text, error);
  if (!info) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const nlohmann::json j = nlohmann::json::parse(text);
  using vengine::fuzz::MatchesMember;
  FUZZ_CHECK(MatchesMember(j, "GameVersion", info->GameVersion));
  FUZZ_CHECK(MatchesMember(j, "InternalGameVersion", info->InternalGameVersion));
  FUZZ_CHECK(MatchesMember(j, "CheckVersionUrl", info->CheckVersionUrl));
  FUZZ_CHECK(MatchesMember(j, "WindowsAppUrl", info->WindowsAppUrl));
  FUZZ_CHECK(MatchesMember(j, "MacOSAppUrl", info->MacOSAppUrl));
  FUZZ_CHECK(MatchesMember(j, "IOSAppUrl", info->IOSAppUrl));
  FUZZ_CHECK(MatchesMember(j, "AndroidAppUrl", info->AndroidAppUrl));
  return 0;
}
