/*
 * Keeps fetched values as text beside the typed defaults, and parses numbers and bools from text
 * at each read. A fetch runs from FetchConfig through the web request's callback to OnFetched,
 * which parses the body and swaps in the new map before raising the change event. Reads go through
 * ValueText, where a fetched value wins over a default. Both deferred callbacks hold a weak
 * handle, so one that runs after the manager is destroyed does nothing.
 */
#include "game/remote_config/FirebaseRemoteConfigManager.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>

#include "engine/core/MainThreadDispatcher.h"
#include "engine/framework/WebRequestComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {
namespace {

// Brings a typed default into the same text form as a fetched value, so the getters need one
// parser for both sources.
std::string ToText(const RemoteConfigValue& value) {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
  };
  return std::visit(Visitor{}, value);
}

/// The address without its query, for messages (a query may carry a key).
std::string ForLog(const std::string& url) { return url.substr(0, url.find('?')); }

std::invalid_argument BadValue(const std::string& key, const std::string& text, const char* kind) {
  return std::invalid_argument(fmt::format("remote config value '{}' of key '{}' is not {}", text, key, kind));
}

}  // namespace

FirebaseRemoteConfigManager::FirebaseRemoteConfigManager(Defaults defaults, std::string url)
    : BaseRemoteConfigManager(std::move(defaults)), _url(std::move(url)) {}

void FirebaseRemoteConfigManager::InitConfig() {
  // The defaults are in place at once; the initialised event follows on the main thread, as the
  // end of an asynchronous task would.
  if (vengine::MainThreadDispatcher::Exists()) {
    // The manager holds the lasting strong reference, so lock() fails once it is destroyed; a
    // captured `this` would dangle in the queued task.
    std::weak_ptr<FirebaseRemoteConfigManager*> self = _self;
    vengine::MainThreadDispatcher::Enqueue([self] {
      if (auto alive = self.lock()) Raise((*alive)->OnConfigInitialized);
    });
  } else {
    Raise(OnConfigInitialized);
  }
}

void FirebaseRemoteConfigManager::FetchConfig() {
  if (_fetchStarted) {
    VelmoraLogger::Log(TAG, "remote config was already fetched in this launch");
    return;
  }
  // Set before the checks below, so a call that stops for lack of an address or a service also
  // counts as this manager's one fetch.
  _fetchStarted = true;
  if (_url.empty()) {
    VelmoraLogger::Log(TAG, "no remote config address is configured; the defaults stay");
    return;
  }
  if (!GameEntry::WebRequest) {
    VelmoraLogger::LogWarning(TAG, "remote config cannot be fetched: the web request service is missing");
    return;
  }
  std::weak_ptr<FirebaseRemoteConfigManager*> self = _self;
  GameEntry::WebRequest->AddWebRequest(
      _url, {},
      [self](const vengine::WebResponse& response) {
        if (auto alive = self.lock()) (*alive)->OnFetched(response.success, response.status, response.body, response.errorMessage);
      },
      {}, false, MaxReplyBytes);
}

void FirebaseRemoteConfigManager::OnFetched(bool success, int status, const std::string& body, const std::string& error) {
  if (!success) {
    VelmoraLogger::LogWarning(TAG, fmt::format("remote config fetch from '{}' failed (status {}): {}; the defaults stay",
                                               ForLog(_url), status, error));
    return;
  }
  auto values = ParseValues(body);
  if (!values) {
    VelmoraLogger::LogWarning(
        TAG, fmt::format("remote config reply from '{}' is not a JSON object of key to value; the defaults stay", ForLog(_url)));
    return;
  }
  // The new map replaces the old one as a whole, and does so before the event, so change handlers
  // already read the new values.
  _activated = std::move(*values);
  AfterConfigChanged();
  _isFirebaseReady = true;
}

std::optional<std::map<std::string, std::string>> FirebaseRemoteConfigManager::ParseValues(const std::string& body) {
  // The last argument turns parse exceptions off: a malformed body gives a discarded value, which
  // the next line tests.
  const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : json.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_boolean()) {
      values[key] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number()) {
      values[key] = value.dump();
    } else {
      VelmoraLogger::LogWarning(TAG, fmt::format("remote config key '{}' holds no single value; it is ignored", key));
    }
  }
  return values;
}

// A fetched empty text counts as found and hides the default; the number and bool getters then
// throw on it.
std::optional<std::string> FirebaseRemoteConfigManager::ValueText(const std::string& key) const {
  if (auto it = _activated.find(key); it != _activated.end()) return it->second;
  if (auto it = DefaultConfig.find(key); it != DefaultConfig.end()) return ToText(it->second);
  return std::nullopt;
}

std::string FirebaseRemoteConfigManager::GetStringValue(const std::string& key, const std::string& defaultValue) {
  return ValueText(key).value_or(defaultValue);
}

int FirebaseRemoteConfigManager::GetIntValue(const std::string& key, int defaultValue) {
  const auto text = ValueText(key);
  if (!text) return defaultValue;
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  // Both tests are needed: the error code catches text without a leading number or beyond 64 bits,
  // the end check catches leftovers. "60.0" stops at the dot with v = 60 and no error, yet throws.
  if (ec != std::errc() || p != text->data() + text->size()) throw BadValue(key, *text, "a whole number");
  // Text beyond the int range but within 64 bits is accepted: 4294967297 gives 1.
  return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));  // its low 32 bits
}

double FirebaseRemoteConfigManager::GetDoubleValue(const std::string& key, double defaultValue) {
  const auto text = ValueText(key);
  if (!text) return defaultValue;
  double v = 0;
  auto [p, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  if (ec != std::errc() || p != text->data() + text->size()) throw BadValue(key, *text, "a number");
  return v;
}

bool FirebaseRemoteConfigManager::GetBooleanValue(const std::string& key, bool defaultValue) {
  const auto text = ValueText(key);
  if (!text) return defaultValue;
  std::string lower;
  for (char c : *text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A fetched JSON number 1 or 0 was stored as "1" or "0", so it reads as a bool too.
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  throw BadValue(key, *text, "true or false");
}

}  // namespace Velmora
