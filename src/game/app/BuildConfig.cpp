/*
 * Turns the JSON asset into one typed record for the active channel and keeps it for the whole
 * launch. Parsing goes through small readers that throw on a wrong type, and Parse turns the
 * exception into an error text naming the channel. Read adds the file access, and EnsureLoaded
 * stores the result in a single slot that Load hands out and Unload empties.
 */
#include "game/app/BuildConfig.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/framework/ResourceComponent.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {
namespace {

using nlohmann::json;

// A missing or null member leaves the output as it was, so the field keeps its default; another
// type throws and ends the whole parse.
void Str(const json& j, const char* name, std::string& out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_string()) throw std::runtime_error(fmt::format("member '{}' must be a string", name));
  out = it->get<std::string>();
}

void StrList(const json& j, const char* name, std::vector<std::string>& out) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return;
  if (!it->is_array()) throw std::runtime_error(fmt::format("member '{}' must be a list of strings", name));
  // The asset's list replaces the old content instead of adding to it. A null inside the list is
  // an error, unlike a null in place of the list.
  out.clear();
  for (const auto& e : *it) {
    if (!e.is_string()) throw std::runtime_error(fmt::format("member '{}' must be a list of strings", name));
    out.push_back(e.get<std::string>());
  }
}

const json& Obj(const json& j, const char* name) {
  // Static, because a reference to it is returned. Looking up members in it finds nothing, so an
  // absent section leaves its fields at their defaults.
  static const json empty = json::object();
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return empty;
  if (!it->is_object()) throw std::runtime_error(fmt::format("member '{}' must be an object", name));
  return *it;
}

}  // namespace

std::optional<BuildConfig> BuildConfig::Parse(std::string_view text, std::string& error) {
  // With exceptions turned off, malformed text yields a discarded value, which the next line tests
  // together with the type.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "BuildConfig is not a JSON object";
    return std::nullopt;
  }
  BuildConfig config;
  // Declared outside the try block so that the catch can name the record being read when the error
  // came up.
  std::string channelName;
  try {
    const json& channels = Obj(root, "Channels");
    // Each record is checked, not just the active one, so a wrong platform type in an unused
    // channel also fails the parse.
    for (const auto& [name, record] : channels.items()) {
      channelName = name;
      if (!record.is_object()) throw std::runtime_error("the record must be an object");
      std::string platform;
      Str(record, "Platform", platform);
      config._channels[name] = platform;
    }
    channelName = std::string(ActiveChannel);
    // An absent channel list arrives here as the empty object, so it is reported as a missing
    // record too.
    auto active = channels.find(channelName);
    if (active == channels.end()) throw std::runtime_error("the channel record is missing");
    // The loop above has already proved this record to be an object. The reference points into the
    // parsed root, which must outlive the reads below.
    const json& r = *active;
    auto& a = config._active;
    Str(r, "GAGameKey", a.GAGameKey);
    Str(r, "GASecretKey", a.GASecretKey);
    Str(r, "FacebookAppId", a.FacebookAppId);
    Str(r, "FacebookClientToken", a.FacebookClientToken);
    Str(r, "AdmobAppId", a.AdmobAppId);
    Str(r, "ApplovinSDKKey", a.ApplovinSDKKey);
    const json& ad = Obj(r, "AdConfig");
    Str(ad, "AppId", a.AdConfig.AppId);
    Str(ad, "AppKey", a.AdConfig.AppKey);
    Str(ad, "SplashAdId", a.AdConfig.SplashAdId);
    StrList(ad, "BannerAdIds", a.AdConfig.BannerAdIds);
    StrList(ad, "FullscreenAdIds", a.AdConfig.FullscreenAdIds);
    StrList(ad, "RewardAdIds", a.AdConfig.RewardAdIds);
    const json& fb = Obj(r, "FirebaseConfig");
    Str(fb, "GcmDefaultSenderId", a.FirebaseConfig.GcmDefaultSenderId);
    Str(fb, "GoogleStorageBucket", a.FirebaseConfig.GoogleStorageBucket);
    Str(fb, "ProjectId", a.FirebaseConfig.ProjectId);
    Str(fb, "GoogleApiKey", a.FirebaseConfig.GoogleApiKey);
    Str(fb, "GoogleCrashReportingApiKey", a.FirebaseConfig.GoogleCrashReportingApiKey);
    Str(fb, "GoogleAppId", a.FirebaseConfig.GoogleAppId);
    Str(fb, "DefaultWebClientId", a.FirebaseConfig.DefaultWebClientId);
    Str(r, "AdjustAppToken", a.AdjustAppToken);
    Str(r, "AppsFlyerDevKey", a.AppsFlyerDevKey);
    const json& singular = Obj(r, "SingularConfig");
    Str(singular, "APIKey", a.SingularConfig.APIKey);
    Str(singular, "APISecret", a.SingularConfig.APISecret);
  } catch (const std::exception& e) {
    error = fmt::format("BuildConfig channel '{}': {}", channelName, e.what());
    return std::nullopt;
  }
  return config;
}

namespace {

std::optional<BuildConfig>& LoadedSlot() {
  // Created on first use and empty until a read succeeds.
  static std::optional<BuildConfig> loaded;
  return loaded;
}

}  // namespace

std::optional<BuildConfig> BuildConfig::Read(const vengine::ResourceComponent& resources, std::string& error) {
  std::string text;
  if (!resources.ReadAllText(AssetName, text, error)) return std::nullopt;
  return Parse(text, error);
}

bool BuildConfig::EnsureLoaded(std::string& error) {
  if (LoadedSlot()) return true;
  // A failed read stores an empty optional, which is why the next call tries again.
  LoadedSlot() = Read(vengine::ResourceComponent::RegisteredOrEditor(), error);
  return LoadedSlot().has_value();
}

const BuildConfig& BuildConfig::Load() {
  std::string error;
  // The reference points into the slot, so it must not be kept across Unload.
  if (EnsureLoaded(error)) return *LoadedSlot();
  VelmoraLogger::LogError("BuildConfig", fmt::format("'{}' could not be read: {}", AssetName, error));
  static const BuildConfig empty;
  return empty;
}

void BuildConfig::Unload() { LoadedSlot().reset(); }

}  // namespace Velmora
