/*
 * Writes ad revenue, and those custom events that the filter names, as JSON lines. The constructor
 * decides whether the backend runs at all: without a configuration both event calls return at
 * once. Revenue records are read field by field, and a missing or mistyped field is logged and
 * given a fallback, so the line is written anyway. The currency is the one field remembered from
 * record to record.
 */
#include "game/analytics/SingularAnalysisManager.h"

#include <charconv>
#include <fmt/format.h>

#include "game/analytics/AnalysisConstant.h"
#include "game/analytics/AnalysisEventFilters.h"
#include "game/app/DateUtil.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {
namespace {

namespace A = Constant::Analysis;

std::string MissingKey(const char* key) {
  return fmt::format("SingularAnalysisManager OnAdRevenueEvent parameter not contains key '{}' !", key);
}

/// The text under `key`; a value of another kind is an error naming the key.
std::optional<std::string> Text(const AdRevenueRecord& record, const char* key, bool& wrongKind) {
  auto value = record.TryGet(key);
  if (!value) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&*value)) return *s;
  // Tells the caller a mistyped value from an absent one, since both return nothing. It is set but
  // never cleared here, so the caller must pass in false.
  wrongKind = true;
  return std::nullopt;
}

}  // namespace

SingularAnalysisManager::SingularAnalysisManager(const SingularConfig* singularConfig, std::filesystem::path outputFile)
    : _file(std::move(outputFile)) {
  if (!singularConfig) {
    VelmoraLogger::LogError(TAG, "SingularAnalysisManager singularConfig is null!");
    _initFailed = true;
    return;
  }
  // Copied, so the caller's configuration need not outlive the constructor.
  _sdkConfig = *singularConfig;
  _eventFilter = CreateAnalysisEventFilter(FilterClassName);
  _isInitialized = true;
}

void SingularAnalysisManager::OnEvent(const std::string& eventId, const EventParams& params) {
  if (!_isInitialized) return;
  const EventParams attributes = params;
  std::string name = eventId;
  // Without a filter the event keeps its own name; with one, an empty result drops it before
  // anything is written.
  if (_eventFilter) {
    name = _eventFilter->FilterEvent(eventId, attributes);
    if (name.empty()) return;
  }
  nlohmann::ordered_json a = nlohmann::ordered_json::object();
  for (const auto& [k, v] : attributes) a[k] = v;
  const std::int64_t now = DateUtil::GetTimeStamp(true);
  _file.Append({{"time", now}, {"utc", JsonLineFile::UtcText(now)}, {"event", name}, {"attributes", std::move(a)}});
}

void SingularAnalysisManager::OnAdRevenueEvent(const AdRevenueRecord& record) {
  if (!_isInitialized) return;
  auto text = [&](const char* key, bool missingIsError) -> std::string {
    bool wrongKind = false;
    auto value = Text(record, key, wrongKind);
    if (value) return *value;
    // A value of the wrong kind is logged as an error even where a missing key would only be a
    // warning. Both cases yield an empty string.
    if (wrongKind) {
      VelmoraLogger::LogError(TAG, fmt::format("SingularAnalysisManager OnAdRevenueEvent parameter '{}' is not text", key));
    } else if (missingIsError) {
      VelmoraLogger::LogError(TAG, MissingKey(key));
    } else {
      VelmoraLogger::LogWarning(TAG, MissingKey(key));
    }
    return {};
  };

  const std::string platform = text(A::AD_PLATFORM, true);
  // The key is checked first so that a missing currency logs a warning and a mistyped one an
  // error. Either way _currencyCode keeps its last value: after a record with "EUR", one without a
  // currency is reported in EUR too, and before any currency arrives it is "USD".
  if (record.ContainsKey(A::CURRENCY_CODE)) {
    bool wrongKind = false;
    if (auto currency = Text(record, A::CURRENCY_CODE, wrongKind)) {
      _currencyCode = *currency;
    } else {
      VelmoraLogger::LogError(TAG, "SingularAnalysisManager OnAdRevenueEvent parameter 'currency_code' is not text");
    }
  } else {
    VelmoraLogger::LogWarning(TAG, MissingKey(A::CURRENCY_CODE));
  }

  double revenue = 0.0;
  if (auto ecpm = record.TryGet(A::AD_ECPM)) {
    // The variant holds a double or a string, so the std::get in the other branch can't throw.
    if (const double* d = std::get_if<double>(&*ecpm)) {
      revenue = *d;
    } else {
      const std::string& s = std::get<std::string>(*ecpm);
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), revenue);
      // The whole text must be a number. "0.5" is accepted, but "0.5x" stops at the x with 0.5
      // already stored, which is why revenue is set back to 0. Empty text fails as well.
      if (ec != std::errc() || p != s.data() + s.size()) {
        revenue = 0.0;
        VelmoraLogger::LogError(TAG, fmt::format("SingularAnalysisManager OnAdRevenueEvent 'ad_ecpm' is not a number: '{}'", s));
      }
    }
  } else {
    VelmoraLogger::LogError(TAG, MissingKey(A::AD_ECPM));
  }
  const std::string adGroupId = text(A::AD_PLATFORMID, true);
  const std::string networkName = text(A::AD_NETWORKNAME, true);

  const std::int64_t now = DateUtil::GetTimeStamp(true);
  _file.Append({{"time", now},
                {"utc", JsonLineFile::UtcText(now)},
                {"event", RevenueEventName},
                {"revenue", revenue},
                {"currency", _currencyCode},
                {"platform", platform},
                {"network_name", networkName},
                {"ad_group_id", adGroupId}});
}

}  // namespace Velmora
