// The resource version list, read from a hostile reply body.
//
// Checked: Parse never throws or crashes; a failure names what was wrong; a success holds only
// safe relative names, the version the text gave, and writes (ToJson) a text that parses back
// to the same list.

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "JsonFieldCheck.h"
#include "engine/framework/resource/PackageArchive.h"
#include "engine/framework/resource/VersionList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool silenced = vengine::fuzz::SilenceLog();
  (void)silenced;
  const std::string_view text = vengine::fuzz::AsText(data, size);
  std::string error;
  const auto list = vengine::VersionList::Parse(text, error);
  if (!list) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  const nlohmann::json j = nlohmann::json::parse(text);
  FUZZ_CHECK(vengine::fuzz::MatchesMember(j, "InternalResourceVersion", list->InternalResourceVersion),
             "the version is not the one the text gave");
  for (const auto& entry : list->Resources) FUZZ_CHECK(vengine::IsSafeResourceName(entry.Name), entry.Name);

  std::string again;
  const auto reparsed = vengine::VersionList::Parse(list->ToJson(), again);
  FUZZ_CHECK(reparsed.has_value(), again);
  FUZZ_CHECK(reparsed->InternalResourceVersion == list->InternalResourceVersion);
  FUZZ_CHECK(reparsed->Resources.size() == list->Resources.size());
  for (std::size_t i = 0; i < list->Resources.size(); ++i) {
    FUZZ_CHECK(reparsed->Resources[i].Name == list->Resources[i].Name);
    FUZZ_CHECK(reparsed->Resources[i].Length == list->Resources[i].Length);
    FUZZ_CHECK(reparsed->Resources[i].Sha256 == list->Resources[i].Sha256);
  }
  return 0;
}
