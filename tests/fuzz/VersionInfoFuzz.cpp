// The version record the version check returns, read from a hostile reply body.
//
// Checked as for the build record: no throw or crash, a failure names the member, a success
// holds exactly what the text gave.

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "JsonFieldCheck.h"
#include "game/app/BuildInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string_view text = vengine::fuzz::AsText(data, size);
  std::string error;
  const auto info = Velmora::VersionInfo::Parse(text, error);
  if (!info) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const nlohmann::json j = nlohmann::json::parse(text);
  using vengine::fuzz::MatchesMember;
  FUZZ_CHECK(MatchesMember(j, "ForceUpdateGame", info->ForceUpdateGame));
  FUZZ_CHECK(MatchesMember(j, "LatestGameVersion", info->LatestGameVersion));
  FUZZ_CHECK(MatchesMember(j, "InternalGameVersion", info->InternalGameVersion));
  FUZZ_CHECK(MatchesMember(j, "InternalResourceVersion", info->InternalResourceVersion));
  FUZZ_CHECK(MatchesMember(j, "UpdatePrefixUri", info->UpdatePrefixUri));
  FUZZ_CHECK(MatchesMember(j, "VersionListLength", info->VersionListLength));
  FUZZ_CHECK(MatchesMember(j, "VersionListHashCode", info->VersionListHashCode));
  FUZZ_CHECK(MatchesMember(j, "VersionListCompressedLength", info->VersionListCompressedLength));
  FUZZ_CHECK(MatchesMember(j, "VersionListCompressedHashCode", info->VersionListCompressedHashCode));
  return 0;
}
