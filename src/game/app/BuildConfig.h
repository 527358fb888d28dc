#pragma once
// The per-channel SDK identifiers of a build. The asset holds one record per publishing
// channel (16 Android, 6 iOS); the game reads the international Android record. The values are
// configuration, never code: a build swaps the asset, not the source.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vengine {
class ResourceComponent;
}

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
  /// Reads and parses the asset through the resource loader of the current mode. Fails with
  /// a message saying what is wrong with it.
  static std::optional<BuildConfig> Read(const vengine::ResourceComponent& resources, std::string& error);
  /// The launch's record: read on first use (or by the start-up, which stops with the error
  /// when it cannot be read). Empty records, with one logged error, while it cannot be read.
  static const BuildConfig& Load();
  /// Reads the launch's record now unless it is already loaded; false with `error` on failure
  /// (the next call tries again).
  static bool EnsureLoaded(std::string& error);
  /// Forgets the launch's record (a new start scene reads it again).
  static void Unload();

  int ChannelCount() const { return static_cast<int>(_channels.size()); }
  bool HasChannel(std::string_view name) const { return _channels.contains(std::string(name)); }
  const AndroidInternationalChannel& Active() const { return _active; }

 private:
  std::map<std::string, std::string> _channels;  // channel name -> platform ("Android" / "iOS")
  AndroidInternationalChannel _active;
};

}  // namespace Velmora
