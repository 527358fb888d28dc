#pragma once
// The per-channel SDK identifiers of a build. The asset holds one record per publishing
// channel (16 Android, 6 iOS); the game reads the international Android record. The values are
// configuration, never code: a build swaps the asset, not the source.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {

struct AdConfig {
  std::string AppId;
  std::string AppKey;
  std::string SplashAdId;
  std::vector<std::string> BannerAdIds;
  std::vector<std::string> FullscreenAdIds;
  std::vector<std::string> RewardAdIds;
};

struct FirebaseConfig {
  std::string GcmDefaultSenderId;
  std::string GoogleStorageBucket;
  std::string ProjectId;
  std::string GoogleApiKey;
  std::string GoogleCrashReportingApiKey;
  std::string GoogleAppId;
  std::string DefaultWebClientId;
};

struct SingularConfig {
  std::string APIKey;
  std::string APISecret;
};

/// The international Android channel: the one record the game reads.
struct AndroidInternationalChannel {
  std::string GAGameKey;
  std::string GASecretKey;
  std::string FacebookAppId;
  std::string FacebookClientToken;
  std::string AdmobAppId;
  std::string ApplovinSDKKey;
  Velmora::AdConfig AdConfig;
  Velmora::FirebaseConfig FirebaseConfig;
  std::string AdjustAppToken;
  std::string AppsFlyerDevKey;
  Velmora::SingularConfig SingularConfig;
};

class BuildConfig {
 public:
  static constexpr std::string_view AssetName = "Assets/Project/Config/BuildConfig.json";
  static constexpr std::string_view ActiveChannel = "AndroidInternational";

  /// Parses the asset text. Fails with a message naming the channel or member that is wrong.
  static std::optional<BuildConfig> Parse(std::string_view json, std::string& error);
  /// The process-wide record, loaded from the built-in resources on first use (empty records
  /// when the asset is missing or malformed, with one logged error).
  static const BuildConfig& Load();

  int ChannelCount() const { return static_cast<int>(_channels.size()); }
  bool HasChannel(std::string_view name) const { return _channels.contains(std::string(name)); }
  const AndroidInternationalChannel& Active() const { return _active; }

 private:
  std::map<std::string, std::string> _channels;  // channel name -> platform ("Android" / "iOS")
  AndroidInternationalChannel _active;
};

}  // namespace Velmora
