// The two backends the game creates, writing their JSON lines into the data dir.

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/ads/AdTestSupport.h"
#include "game/analytics/AnalysisComponent.h"
#include "game/analytics/AnalysisEventFilters.h"
#include "game/analytics/AnalysisManagerShells.h"
#include "game/analytics/FirebaseAnalysisManager.h"
#include "game/analytics/SingularAnalysisManager.h"

using namespace Velmora;
using namespace Velmora::Testing;

namespace {

std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

class AnalysisBackendsTest : public ::testing::Test {
 protected:
  AnalysisBackendsTest() : singular(&singularConfig, world.Dir() / "singular.jsonl") {}

  AdRevenueRecord* Record(std::initializer_list<std::pair<const char*, AdRevenueValue>> values) {
    AdRevenueRecord* r = AdRevenueRecord::Create();
    for (const auto& [k, v] : values) r->Set(k, v);
    _records.emplace_back(r);
    return r;
  }

  AdWorld world;
  TestClock clock;
  SingularConfig singularConfig{"key", "secret"};
  SingularAnalysisManager singular;

 private:
  std::vector<vengine::ReferencePtr<AdRevenueRecord>> _records;
};

}  // namespace

TEST_F(AnalysisBackendsTest, FirebaseWritesOneLinePerEventAndSingularTakesNoCustomEvents) {
  FirebaseAnalysisManager firebase(nullptr, world.Dir() / "firebase.jsonl");
  EXPECT_TRUE(firebase.IsInitialized());
  firebase.OnEvent("LevelEnd", {{"Car1_SumPrompt", "5"}, {"CountRound", "2"}, {"Duration", "12.345"}, {"Reason", "1"}});
  firebase.OnEvent("Menu", {});
  firebase.StartLevel(3);
  singular.OnEvent("LevelEnd", {{"Duration", "12.345"}});

  const auto lines = ReadLines(world.Dir() / "firebase.jsonl");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "LevelEnd");
  EXPECT_EQ(lines[0]["params"]["Duration"], "12.345");
  EXPECT_EQ(lines[0]["params"]["Reason"], "1");
  EXPECT_EQ(lines[0]["time"], clock.Now());
  EXPECT_TRUE(lines[1]["params"].empty());
  // A line reads in order: when, what, the event's own parameters, then the common ones.
  std::ifstream raw(world.Dir() / "firebase.jsonl");
  std::string first;
  std::getline(raw, first);
  EXPECT_EQ(first, R"({"time":1700000000,"utc":"2023-11-14T22:13:20Z","event":"LevelEnd",)"
                   R"("params":{"Duration":"12.345","Reason":"1","CountRound":"2","Car1_SumPrompt":"5"}})");
  EXPECT_EQ(lines[2]["event"], "level_start");
  EXPECT_EQ(lines[2]["params"]["level"], 3);
  EXPECT_TRUE(singular.HasEventFilter());
  EXPECT_FALSE(std::filesystem::exists(world.Dir() / "singular.jsonl")) << "the filter stops every custom event";
}

TEST_F(AnalysisBackendsTest, SingularRevenueKeepsTheLastCurrencyAndSurvivesMissingKeys) {
  vengine::ScopedLogCapture log;
  singular.OnAdRevenueEvent(*Record({{"ad_platform", std::string("tradplusad")},
                                     {"currency_code", std::string("EUR")},
                                     {"ad_ecpm", 0.0125},
                                     {"ad_platformId", std::string("reward-0")},
                                     {"ad_networkName", std::string("net")}}));
  singular.OnAdRevenueEvent(*Record({{"ad_platform", std::string("tradplusad")},
                                     {"ad_ecpm", std::string("0.5")},
                                     {"ad_platformId", std::string("reward-0")},
                                     {"ad_networkName", std::string("net")}}));
  EXPECT_EQ(log.Count(vengine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("SingularAnalysisManager OnAdRevenueEvent parameter not contains key 'currency_code' !"));
  EXPECT_EQ(log.Count(vengine::LogLevel::Error), 0);

  singular.OnAdRevenueEvent(*Record({{"ad_platform", std::string("tradplusad")},
                                     {"currency_code", std::string("USD")},
                                     {"ad_platformId", std::string("reward-0")},
                                     {"ad_networkName", std::string("net")}}));
  EXPECT_EQ(log.Count(vengine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("SingularAnalysisManager OnAdRevenueEvent parameter not contains key 'ad_ecpm' !"));
  // A value of the wrong kind is an error naming the key, not a crash.
  singular.OnAdRevenueEvent(*Record({{"ad_platform", 3.0}}));
  EXPECT_TRUE(log.Contains("'ad_platform' is not text"));

  const auto lines = ReadLines(world.Dir() / "singular.jsonl");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["currency"], "EUR");
  EXPECT_DOUBLE_EQ(lines[0]["revenue"].get<double>(), 0.0125);
  EXPECT_EQ(lines[1]["currency"], "EUR") << "the last currency carries over";
  EXPECT_DOUBLE_EQ(lines[1]["revenue"].get<double>(), 0.5);
  EXPECT_EQ(lines[2]["currency"], "USD");
  EXPECT_DOUBLE_EQ(lines[2]["revenue"].get<double>(), 0.0);
  EXPECT_EQ(lines[0]["platform"], "tradplusad");
  EXPECT_EQ(lines[0]["ad_group_id"], "reward-0");
  EXPECT_EQ(lines[0]["network_name"], "net");
  std::ifstream in(world.Dir() / "singular.jsonl");
  const std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all.substr(0, all.find('\n')),
            R"({"time":1700000000,"utc":"2023-11-14T22:13:20Z","event":"ad_revenue","revenue":0.0125,"currency":"EUR",)"
            R"("platform":"tradplusad","network_name":"net","ad_group_id":"reward-0"})");
  EXPECT_EQ(all.find("secret"), std::string::npos) << "credentials are never written";
}

TEST_F(AnalysisBackendsTest, MissingSingularConfigurationLeavesSingularOutAndEventsFlow) {
  vengine::ScopedLogCapture log;
  SingularAnalysisManager unconfigured(nullptr, world.Dir() / "s.jsonl");
  EXPECT_TRUE(log.Contains("SingularAnalysisManager singularConfig is null!"));
  EXPECT_FALSE(unconfigured.IsInitialized());
  auto r = AdRevenueRecord::CreateScoped();
  r->Set("ad_ecpm", 1.0);
  unconfigured.OnAdRevenueEvent(*r);
  EXPECT_FALSE(std::filesystem::exists(world.Dir() / "s.jsonl"));

  auto* analysis = world.root->AddComponent<AnalysisComponent>();
  analysis->AddAnalysisManager(std::make_unique<FirebaseAnalysisManager>(nullptr, world.Dir() / "f.jsonl"));
  analysis->AddAnalysisManager(std::make_unique<SingularAnalysisManager>(nullptr, world.Dir() / "s.jsonl"));
  EXPECT_TRUE(log.Contains("SingularAnalysisManager did not initialise and is left out"));
  ASSERT_EQ(analysis->EnabledSdkList().size(), 1u);
  analysis->OnEvent("Menu");
  world.Frame();
  EXPECT_TRUE(analysis->IsInitialized());
  EXPECT_EQ(analysis->QueuedCount(), 0u);
  EXPECT_TRUE(std::filesystem::exists(world.Dir() / "f.jsonl")) << "the other backend gets its events";
}

TEST(AnalysisFamilyTest, ShellsNameTheirSdkAndFiltersLetNothingThrough) {
  const std::pair<std::unique_ptr<BaseAnalysisManager>, const char*> shells[] = {
      {std::make_unique<AppsFlyerAnalysisManager>(), "APPSFLYER"}, {std::make_unique<AdjustAnalysisManager>(), "ADJUST"},
      {std::make_unique<FacebookAnalysisManager>(), "FACEBOOK"},   {std::make_unique<UmengAnalysisManager>(), "UMENG"},
      {std::make_unique<TAAnalysisManager>(), "THINK_ANALYTICS"},  {std::make_unique<GAAnalysisManager>(), "GAME_ANALYTICS"},
      {std::make_unique<ZorbitRemoteAnalyticsManager>(), "ZORBIT_REMOTE_ANALYTICS"},
  };
  for (const auto& [shell, name] : shells) {
    EXPECT_EQ(shell->SDKName(), name);
    EXPECT_FALSE(shell->IsInitialized());
  }
  for (const char* filter : {"Velmora.Analysis.SingularAnalysisEventFilter", "Velmora.Analysis.AdjustAnalysisEventFilter"}) {
    auto f = CreateAnalysisEventFilter(filter);
    ASSERT_NE(f, nullptr) << filter;
    EXPECT_EQ(f->FilterEvent("Menu", {}), "");
  }
  EXPECT_EQ(CreateAnalysisEventFilter("Velmora.Analysis.Nope"), nullptr);
}
