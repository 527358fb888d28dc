#pragma once
// Remote configuration from the server. Our Firebase Remote Config layer fetches a JSON object
// of key -> value (text, number or bool) over HTTP from a configured address, once per launch;
// on success the values become active and OnConfigChanged is raised. A failed request, a
// reply other than 2xx or a body that is not a JSON object leaves the defaults in force and
// raises nothing. Requests go through the registry's web-request service; results and every
// continuation run on the main thread.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/remote_config/BaseRemoteConfigManager.h"

namespace Velmora {

class FirebaseRemoteConfigManager : public BaseRemoteConfigManager {
 public:
  enum class DependencyStatus { Available = 0, UnavailableOther = 1 };

  /// `url`: where the values are fetched from (http:// or https://); empty means no server.
  FirebaseRemoteConfigManager(Defaults defaults, std::string url);

  /// Largest reply the fetch reads (the values are a handful of keys).
  static constexpr std::size_t MaxReplyBytes = 256 * 1024;

  bool IsRemoteConfigsReady() const override { return _isFirebaseReady; }
  void InitConfig() override;
  std::string GetStringValue(const std::string& key, const std::string& defaultValue) override;
  int GetIntValue(const std::string& key, int defaultValue) override;
  double GetDoubleValue(const std::string& key, double defaultValue) override;
  bool GetBooleanValue(const std::string& key, bool defaultValue) override;
  void FetchConfig() override;

  /// The key → value texts of a fetched reply body: texts as written, bools as "true"/"false",
  /// numbers as JSON writes them. A key holding anything else (a list, an object, null) is
  /// skipped with a warning. Nothing when the body is not a JSON object.
  static std::optional<std::map<std::string, std::string>> ParseValues(const std::string& body);

  bool FetchStarted() const { return _fetchStarted; }
  const std::string& Url() const { return _url; }

 private:
  /// The active text of `key`: the fetched value, else the registered default; nothing when neither.
  std::optional<std::string> ValueText(const std::string& key) const;
  void OnFetched(bool success, int status, const std::string& body, const std::string& error);

  std::string _url;
  std::map<std::string, std::string> _activated;
  bool _isFirebaseReady = false;
  bool _fetchStarted = false;
  DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
  /// Lets a late continuation see that this manager is gone.
  std::shared_ptr<FirebaseRemoteConfigManager*> _self = std::make_shared<FirebaseRemoteConfigManager*>(this);
};

}  // namespace Velmora
