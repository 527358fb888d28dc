// The small shared pieces of the game shell.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/framework/EntityComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/ObjectPoolComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/framework/UIComponent.h"
#include "game/app/AppComponent.h"
#include "game/app/ArrayUtil.h"
#include "game/app/BuildConfig.h"
#include "game/app/BuiltinDataComponent.h"
#include "game/app/CommonComponent.h"
#include "game/app/DateUtil.h"
#include "game/app/EntityExtension.h"
#include "game/app/GameEntry.h"
#include "game/app/ObjectPool.h"
#include "game/app/StandardForms.h"
#include "game/app/VelmoraLogger.h"
#include "game/app/events/GameEvents.h"
#include "game/vehicle/VehicleTemplate.h"
#include "game/app/procedures/ProcedureCommon.h"
#include "support/ScratchDir.h"

using namespace Velmora;

// Independent tests of the shell's small parts: logging, build records, start-up checks, the
// transparent screen stack, dates, pooled events and objects, and showing vehicles. Those that
// need components build a bare World with just the ones involved and tick it by hand, since
// opening a form or showing an entity takes effect over later frames. Some of the code keeps
// static state, such as GameEntry, the test clock and the template factories, so the tests that
// change it put it back before they end.
TEST(VelmoraLoggerTest, WritesTagSpacedDashesAndLevel) {
  vengine::ScopedLogCapture capture;
  VelmoraLogger::LogWarning("Ad", "x");
  VelmoraLogger::Log("y");
  const auto lines = capture.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "VelmoraLogger - Ad - x");
  EXPECT_EQ(lines[0].level, vengine::LogLevel::Warning);
  // Without a tag its segment is left out altogether, with no empty pair of dashes.
  EXPECT_EQ(lines[1].text, "VelmoraLogger - y");
  EXPECT_EQ(lines[1].level, vengine::LogLevel::Info);
}

TEST(BuildRecordsTest, BuildInfoFromTheStartScene) {
  vengine::World world;
  auto* builtin = world.CreateObject("Root")->AddComponent<BuiltinDataComponent>();
  vengine::ScopedLogCapture capture;
  builtin->InitBuildInfo();
  EXPECT_FALSE(builtin->BuildInfo().has_value()) << "no text: nothing happens";
  EXPECT_TRUE(capture.Lines().empty());

  builtin->SetBuildInfoText(R"({"GameVersion":"1.2.0","InternalGameVersion":12})");
  builtin->InitBuildInfo();
  ASSERT_TRUE(builtin->BuildInfo().has_value());
  EXPECT_EQ(builtin->BuildInfo()->GameVersion, "1.2.0");
  // A key missing from the JSON leaves its field at the default instead of failing the parse.
  EXPECT_TRUE(builtin->BuildInfo()->AndroidAppUrl.empty());

  std::string error;
  // A wrong type is an error, and the message names the field so that a bad build file can be
  // traced.
  EXPECT_FALSE(BuildInfo::Parse(R"({"InternalGameVersion":"twelve"})", error));
  EXPECT_NE(error.find("InternalGameVersion"), std::string::npos) << error;
  // Each value lies outside the 32-bit range and would turn into a plausible version if cut to 32
  // bits: 21474836481 is 5 * 2^32 + 1 and would become 1, -2147483649 would become 2147483647, and
  // 18446744073709551615 would become -1.
  for (const char* outOfRange : {R"({"InternalGameVersion":21474836481})", R"({"InternalGameVersion":-2147483649})",
                                  R"({"InternalGameVersion":18446744073709551615})"}) {
    EXPECT_FALSE(BuildInfo::Parse(outOfRange, error)) << outOfRange << " must not wrap to a different version";
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    EXPECT_FALSE(VersionInfo::Parse(outOfRange, error)) << outOfRange;
  }
  // The largest 32-bit value is still accepted, so the range check is inclusive.
  EXPECT_EQ(BuildInfo::Parse(R"({"InternalGameVersion":2147483647})", error)->InternalGameVersion, 2147483647);
  EXPECT_FALSE(VersionInfo::Parse("not json", error));
  auto v = VersionInfo::Parse(R"({"ForceUpdateGame":true,"InternalResourceVersion":3})", error);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->ForceUpdateGame);
  EXPECT_EQ(v->InternalResourceVersion, 3);
}

TEST(BuildRecordsTest, ShippedBuildConfigHasEveryChannelAndTheActiveRecord) {
  vengine::ResourceComponent resources;
  std::string text, error;
  ASSERT_TRUE(resources.ReadAllText(BuildConfig::AssetName, text, error)) << error;
  auto config = BuildConfig::Parse(text, error);
  ASSERT_TRUE(config) << error;
  EXPECT_EQ(config->ChannelCount(), 22);
  EXPECT_FALSE(config->Active().AdConfig.RewardAdIds.empty());
  // A plain string for RewardAdIds is refused, and the error names the nested field rather than
  // only the channel.
  EXPECT_FALSE(BuildConfig::Parse(R"({"Channels":{"AndroidInternational":{"AdConfig":{"RewardAdIds":"x"}}}})", error));
  EXPECT_NE(error.find("RewardAdIds"), std::string::npos) << error;
}

TEST(AppComponentTest, FailedDependencyCheckStillLetsTheLaunchGoOn) {
  vengine::World world;
  auto* app = world.CreateObject("Root")->AddComponent<AppComponent>();
  vengine::ScopedLogCapture capture;
  app->SetDependencyStatusForTests("UnavailableMissing", 0.0f);
  app->Init();
  // The check finishes without the world being ticked, so the test polls for it. The loop gives up
  // after 500 waits of 2 ms, about one second, and the next expectation then fails instead of
  // hanging.
  for (int i = 0; i < 500 && !app->IsInitialized(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(app->IsInitialized());
  // Initialized means the check has finished, available means it succeeded. Code waiting for the
  // launch to go on must look at the first.
  EXPECT_FALSE(app->IsAvailable());
  EXPECT_EQ(capture.Count(vengine::LogLevel::Error), 1);
  EXPECT_TRUE(capture.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
}

TEST(CommonComponentTest, TransparentScreensStack) {
  vengine::World world;
  auto* root = world.CreateObject("Root");
  root->AddComponent<GameEntry>();
  root->AddComponent<vengine::EventComponent>();
  auto* ui = root->AddComponent<vengine::UIComponent>();
  auto* common = root->AddComponent<CommonComponent>();
  RegisterStandardForms();
  ui->AddUIGroup("Mask", 4000);
  world.Tick(1.0f / 60);
  // Two requests open two forms; the second is not merged with the first. Each later request with
  // false takes one away, so the mask blocks until as many have been closed as were opened.
  common->SetTransparentScreen(true);
  common->SetTransparentScreen(true);
  world.Tick(1.0f / 60);  // the forms open
  world.Tick(1.0f / 60);  // the opened events arrive
  EXPECT_EQ(common->OpenScreenCount(), 2);
  common->SetTransparentScreen(false);
  // One of the two screens is still open, so input stays blocked.
  EXPECT_TRUE(common->IsMaskBlock());
  EXPECT_EQ(ui->GetUIForms(CommonComponent::TransparentScreenForm).size(), 1u);
  common->SetTransparentScreen(false);
  common->SetTransparentScreen(false);  // nothing left: no effect
  EXPECT_FALSE(common->IsMaskBlock());
  GameEntry::ResetForTests();
}

TEST(DateUtilTest, TimeStampsAndRounding) {
  using namespace std::chrono;
  // A fixed clock 24 hours after the epoch gives 86400 seconds or 86400000 milliseconds.
  DateUtil::SetClockForTests([] { return system_clock::time_point(hours(24)); });
  EXPECT_EQ(DateUtil::GetTimeStamp(true), 86400);
  EXPECT_EQ(DateUtil::GetTimeStamp(false), 86400000);
  DateUtil::SetClockForTests([] { return system_clock::time_point(milliseconds(2500)); });
  EXPECT_EQ(DateUtil::GetTimeStamp(true), 2) << "a half rounds to even";
  // Together with the case above this pins the rounding rule: 2.5 gives 2, where rounding half up
  // would give 3, and 3.5 gives 4, where cutting off would give 3.
  DateUtil::SetClockForTests([] { return system_clock::time_point(milliseconds(3500)); });
  EXPECT_EQ(DateUtil::GetTimeStamp(true), 4);
  // The clock is static, so the fixed one is removed here before it can reach later tests.
  DateUtil::SetClockForTests({});
  // Trailing characters reject the whole text; the leading 12 is not taken.
  EXPECT_FALSE(DateUtil::ParseTimeStamp("12a").has_value());
  EXPECT_EQ(DateUtil::ParseTimeStamp("1700000000").value(), 1700000000);
}

TEST(ArrayUtilTest, IndexOfMaxValue) {
  const std::vector<std::pair<std::vector<float>, int>> cases = {
      {{0.3f, 0.5f, 0.5f}, 1}, {{-1.0f, -2.0f}, 0}, {{}, 0}, {{0.0f, 0.0f, 2.0f}, 2}};
  // On a tie the first index wins, so 0.5 at 1 and 2 gives 1. All-negative input works too, so the
  // search does not start from a maximum of 0. An empty array also gives 0, so a caller must check
  // the size before indexing.
  for (const auto& [values, expected] : cases) EXPECT_EQ(ArrayUtil::IndexOfMaxValue(values), expected);
}

TEST(GameEventsTest, ReusedEventCarriesOnlyTheNewPayload) {
  // The values differ from the defaults on purpose, so that anything left over after the release
  // shows up below.
  auto* first = Event::CurrencyChangedEventArgs::Create(CurrencyType::Gem, 50, 1, 10, true, 3);
  vengine::ReferencePool::Release(first);
  auto* second = Event::CurrencyChangedNowEventArgs::Create(CurrencyType::Gold, 7, 1, 0);
  vengine::ReferencePool::Release(second);
  // The other event type was released last, yet this returns the first object: each type is pooled
  // separately. The fields are back at their defaults, with Gold in place of Gem and 0 in place of
  // the offset 50.
  auto* again = vengine::ReferencePool::Acquire<Event::CurrencyChangedEventArgs>();
  EXPECT_EQ(again, first) << "the pool hands the released object back";
  EXPECT_EQ(again->CurrencyType, CurrencyType::Gold);
  EXPECT_EQ(again->Offset, 0);
  EXPECT_EQ(again->Batch, 0);
  EXPECT_FALSE(again->ManualAdd);
  EXPECT_NE(Event::CurrencyChangedEventArgs::EventId(), Event::CurrencyChangedNowEventArgs::EventId());
  vengine::ReferencePool::Release(again);
}

TEST(ObjectPoolTest, ReturnedObjectComesBackActiveUnderThePool) {
  vengine::World world;
  auto* root = world.CreateObject("Root");
  root->AddComponent<GameEntry>();
  root->AddComponent<vengine::ObjectPoolComponent>();
  world.Tick(1.0f / 60);
  auto* poolObject = world.CreateObject("CoinPool");
  auto* pool = poolObject->AddComponent<Kettleby::ObjectPool>();
  // The factory gets the parent to attach to and is used when the pool has no returned object to
  // hand out.
  pool->TemplateFactory = [&](vengine::Transform& parent) { return world.CreateObject("Coin", &parent); };
  vengine::SceneObject* coin = pool->GetObject();
  ASSERT_NE(coin, nullptr);
  // Moved away from the origin so that the position check after reuse proves a reset.
  coin->transform().SetPosition({12, 3});
  pool->ReturnObject(coin);
  EXPECT_FALSE(coin->activeSelf());
  // Taking the object out again reactivates it, keeps it under the pool's transform and puts it
  // back at the origin.
  vengine::SceneObject* again = pool->GetObject();
  EXPECT_EQ(again, coin);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform().parent(), &poolObject->transform());
  EXPECT_EQ(again->transform().position().x, 0.0f);
  DestroyPoolObjectPools();
  // The destroyed objects are looked for only after a tick, which gives the world a frame to
  // remove them.
  world.Tick(1.0f / 60);
  EXPECT_EQ(world.Find("Coin"), nullptr) << "destroying the pools destroys their objects";
  GameEntry::ResetForTests();
}

namespace {
// A minimal vehicle record: 5 is the entity id used by the lookups and the object name, and "Jeep"
// becomes the file name Jeep.json.
class TestVehicleData : public EntityData {
 public:
  TestVehicleData() : EntityData(5, 2) {}
  std::string_view TemplateName() const { return "Jeep"; }
};
}  // namespace

TEST(EntityExtensionTest, ShowVehicleUsesTheTemplateGroupAndPoseOfItsRecord) {
  vengine::World world;
  auto* root = world.CreateObject("Root");
  root->AddComponent<vengine::EventComponent>();
  auto* resources = root->AddComponent<vengine::ResourceComponent>();
  auto* entities = root->AddComponent<vengine::EntityComponent>();
  const vengine::test::ScratchDir scratch("velmora-entity-ext");
  const std::filesystem::path dir = scratch.Path();
  std::filesystem::create_directories(dir / "Templates" / "Vehicle");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the resource component looks for it.
  std::ofstream(dir / "Templates" / "Vehicle" / "Jeep.json") << "{}";
  resources->SetAssetRoots({dir});
  // The factory is process-wide: it holds its own state, and the game's is put back at the end.
  auto seenAsset = std::make_shared<std::string>();
  // Registered for a path prefix, so it serves every asset below that folder. It notes the full
  // asset name, which shows how the template name was turned into a path.
  vengine::EntityComponent::RegisterTemplateFactory(
      "Assets/Project/Templates/Vehicle/",
      [seenAsset](vengine::World& w, std::string_view asset, const vengine::AssetLoadResult&, std::string&) {
        *seenAsset = std::string(asset);
        return w.CreateObject("vehicle");
      });
  auto data = std::make_shared<TestVehicleData>();
  data->SetPosition({3, 4, 0});
  data->SetRotation(vengine::Quaternion::FromZ(30));
  world.Tick(1.0f / 60);
  EntityExtension::ShowVehicle<Entity>(*entities, data);
  // Showing is not immediate: the template is loaded and the entity created over the following
  // frames, hence the two ticks before the lookup.
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  Entity* shown = EntityExtension::GetGameEntity(*entities, 5);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(*seenAsset, "Assets/Project/Templates/Vehicle/Jeep.json");
  // The factory named the object "vehicle", so the entity component renames it after its id.
  EXPECT_EQ(shown->sceneObject().name(), "[Entity 5]");
  EXPECT_EQ(shown->EntityGroupName(), "Vehicle");
  EXPECT_FLOAT_EQ(shown->transform().localPosition().x, 3.0f);
  EXPECT_NEAR(shown->transform().localRotation(), 30.0f, 1e-4);
  // Hiding takes effect for lookups at once, without another tick.
  EntityExtension::HideEntity(*entities, shown);
  EXPECT_EQ(EntityExtension::GetGameEntity(*entities, 5), nullptr);
  std::filesystem::remove_all(dir);
  VehicleTemplate::RegisterFactory();
}
