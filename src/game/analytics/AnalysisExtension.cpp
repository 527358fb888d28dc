/*
 * Adds the player's progress to an event and passes it to the analytics component. The overload
 * without parameters takes an empty set from the pool and goes through the other one, which fills,
 * sends and releases it. The round count and install time come from GameEntry::Game, the map and
 * vehicle values from two callbacks, and a missing source has a fallback or leaves its parameter
 * out.
 */
#include "game/analytics/AnalysisExtension.h"

#include "engine/framework/ReferencePool.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisConstant.h"
#include "game/app/DateUtil.h"
#include "game/app/GameEntry.h"
#include "game/app/VelmoraLogger.h"
#include "game/data/GameComponent.h"

namespace Velmora {
namespace {

/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day comes last.
  y -= m <= 2;
  // Subtracting 399 first makes the division round down for negative years too.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day within the March-based year, with 1 March as 0. For 1970-01-01, y is 1969, era 4, yoe 369,
  // doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::int64_t LocalDay(std::int64_t seconds) {
  const std::tm t = DateUtil::GetFromTimeStampSeconds(seconds);
  return DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday));
}

void AddOnce(AnalysisParams& params, const char* key, std::string value) {
  if (!params.Add(key, std::move(value))) {
    VelmoraLogger::LogError(AnalysisComponent::TAG,
                            std::string("common analytics parameter '") + key + "' was already set by the caller");
  }
}

}  // namespace

int AnalysisExtension::LifetimeDay(std::int64_t installTime, std::int64_t now) {
  // Only calendar dates count: an install at 23:50 and a start at 00:10 the next morning give 2. A
  // clock set back to the day before the install gives 0.
  return static_cast<int>(LocalDay(now) - LocalDay(installTime)) + 1;
}

void AnalysisExtension::OnCustomEvent(AnalysisComponent& analysis, const std::string& eventId) {
  OnCustomEvent(analysis, eventId, AnalysisParams::Create());
}

void AnalysisExtension::OnCustomEvent(AnalysisComponent& analysis, const std::string& eventId, AnalysisParams* params) {
  // A null set is replaced here, so the release below has an object to return in either case.
  if (!params) params = AnalysisParams::Create();
  AddCommonParam(*params);
  analysis.OnEvent(eventId, params);
  vengine::ReferencePool::Release(params);
}

void AnalysisExtension::AddCommonParam(AnalysisParams& params) {
  namespace A = Constant::Analysis;
  const int playCount = GameEntry::Game ? GameEntry::Game->PlayCount() : 0;
  AddOnce(params, A::CountRound, std::to_string(playCount));

  const std::int64_t now = DateUtil::GetTimeStamp(true);
  // Before the install time is stored the player is on the day of installation.
  const std::int64_t installed = GameEntry::Game && GameEntry::Game->InstalledTime() > 0 ? GameEntry::Game->InstalledTime() : now;
  AddOnce(params, A::LifetimeDay, std::to_string(LifetimeDay(installed, now)));

  if (GameEntry::Map) {
    // An unset callback and an empty selection both end up as "0".
    const std::optional<float> best = SelectedMapMaxDistance ? SelectedMapMaxDistance() : std::nullopt;
    // The distance is divided by 100, raised by 1 and cut to a whole number: 250 gives 3. A
    // selected map with distance 0 gives "1", which keeps it apart from the "0" of no map.
    AddOnce(params, A::Map1MaxDistance, best ? std::to_string(static_cast<long long>(*best / 100.0f + 1.0f)) : "0");
  }
  if (GameEntry::Vehicle) {
    const std::optional<int> levels = SelectedVehicleSumLevels ? SelectedVehicleSumLevels() : std::nullopt;
    AddOnce(params, A::Car1SumPrompt, levels ? std::to_string(*levels) : "0");
  }
}

}  // namespace Velmora
