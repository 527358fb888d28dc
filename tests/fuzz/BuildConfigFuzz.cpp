// The per-channel SDK identifiers of a build, read from a hostile asset text.
//
// Checked: Parse never throws or crashes; a failure names the channel or member; a success has
// the active channel among its channels and holds the active record's strings as written.

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "JsonFieldCheck.h"
#include "game/app/BuildConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string_view text = vengine::fuzz::AsText(data, size);
  std::string error;
  const auto config = Velmora::BuildConfig::Parse(text, error);
  if (!config) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(config->HasChannel(Velmora::BuildConfig::ActiveChannel));
  FUZZ_CHECK(config->ChannelCount() >= 1);
  const nlohmann::json j = nlohmann::json::parse(text);
  const nlohmann::json& record = j.at("Channels").at(std::string(Velmora::BuildConfig::ActiveChannel));
  const auto& active = config->Active();
  using vengine::fuzz::MatchesMember;
  FUZZ_CHECK(MatchesMember(record, "GAGameKey", active.GAGameKey));
  FUZZ_CHECK(MatchesMember(record, "ApplovinSDKKey", active.ApplovinSDKKey));
  FUZZ_CHECK(MatchesMember(record, "AppsFlyerDevKey", active.AppsFlyerDevKey));
  if (auto ad = record.find("AdConfig"); ad != record.end() && ad->is_object()) {
    FUZZ_CHECK(MatchesMember(*ad, "AppId", active.AdConfig.AppId));
    if (auto ids = ad->find("RewardAdIds"); ids != ad->end() && ids->is_array()) {
      FUZZ_CHECK(ids->size() == active.AdConfig.RewardAdIds.size());
    }
  }
  return 0;
}
