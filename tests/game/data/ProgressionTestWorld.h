#pragma once
// A root object like the start scene's, with only what the progression components need: the
// settings service on the secure store in a scratch folder, the event bus, the data tables and
// the currency, map, vehicle, game, guide and profile components, all registered in GameEntry.
// The clock is fixed and moved by hand; tables come from test texts or the shipped assets.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/framework/DataTableComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/LocalizationComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/UIComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/app/AssetUtil.h"
#include "game/app/DateUtil.h"
#include "game/app/GameEntry.h"
#include "game/app/SecureStoreSettingHelper.h"
#include "game/data/CurrencyComponent.h"
#include "game/data/DRGlobalConfig.h"
#include "game/data/DRMapConfig.h"
#include "game/data/DRVehicleBreakPartConfig.h"
#include "game/data/DRVehicleConfig.h"
#include "game/data/DRVehiclePartConfig.h"
#include "game/data/GameComponent.h"
#include "game/data/GuideComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/UserComponent.h"
#include "game/data/VehicleComponent.h"
#include "support/ScratchDir.h"

namespace Velmora::testing {

/// The five tables as text; empty means "load the shipped compiled table".
struct TableTexts {
  std::string Global, Map, Vehicle, VehiclePart, BreakPart;
};

/// Small tables with round numbers the tests reason about.
inline TableTexts SmallTables() {
  TableTexts t;
  t.Global = "1\t{}\t1500,10\t86400\n";
  // Map 1 free, 100 m first level then every 200 m; map 2 costs 8000; map 3 has spacing 0.
  t.Map =
      "1\tA\t0,3,0\t4,2,-10\t8\t1\t0\t0\t100\t200\t2\t-9.81\t60\t0.5\t2\t3\t0.1\t0\t1\t1\t0\t10\t1\t20\t0\n"
      "2\tB\t0,3,0\t4,2,-10\t8\t0\t1\t8000\t150\t250\t2\t-3.5\t60\t0.5\t2\t3\t0.1\t0\t1\t1\t0\t10\t1\t20\t0\n"
      "3\tC\t0,3,0\t4,2,-10\t8\t0\t0\t500\t100\t0\t2\t-9.81\t60\t0.5\t2\t3\t0.1\t0\t1\t1\t0\t10\t1\t20\t0\n";
  // Vehicle 1 default (2 wheels, 6 parts, Order 1), vehicle 2 default (4 parts, Order 3),
  // vehicle 3 for 20000 gold (Order 2), vehicle 4 by rewarded ad (Order 0).
  t.Vehicle =
      "1\tUI/Vehicle/Name_1\tUI/Vehicle/Desc_1\tJeep\t1\t1\t0\t0\t100\t2.5\t1,0.6\t1\t5\t0.1\t-0.35\t90,90\t0.5,0.5\t1,"
      "1\t1\n"
      "2\tUI/Vehicle/Name_2\tUI/Vehicle/Desc_2\tBuggy\t1\t1\t0\t0\t80\t2\t1,0.4\t0.9\t3\t0.12\t-0.3\t85,95\t0.45,0.45\t0."
      "8,0.8\t3\n"
      "3\tUI/Vehicle/Name_3\tUI/Vehicle/Desc_3\tMonster\t0\t1\t20000\t1\t140\t3.5\t1,1\t1.1\t8\t0.08\t-0.5\t90,90\t0.8,0."
      "8\t2,2\t2\n"
      "4\tUI/Vehicle/Name_4\tUI/Vehicle/Desc_4\tTractor\t0\t2\t0\t0\t120\t2\t1,0.3\t1\t6\t0.06\t-0.4\t90,90\t0.7,0.4\t2.5,"
      "1\t0\n";
  t.VehiclePart =
      // Vehicle 1: Engine (factor 1), Suspension, Tires, FourWD, Fuel, DownForce.
      "11\tn\tEngine\td\t1\t5\t1.0\t1\t100,300\t40,80\t120,200\t0.1,0.2\t\n"
      "12\tn\tSuspension\td\t1\t5\t0.5\t2\t0.3,0.7\t4,8\t-0.3,-0.5\t80,100\t\n"
      "13\tn\tTires\td\t1\t5\t1.0\t3\t0.8,1.2\t0.6,0.6\t1.5,1.5\t\t\n"
      "14\tn\tFourWD\td\t1\t3\t1.0\t4\t0,1,0.5,1\t\t\t\t\n"
      "15\tn\tFuel\td\t1\t5\t1.0\t6\t100,200\t2.5,1.5\t\t\t\n"
      "16\tn\tDownForce\td\t1\t5\t1.0\t5\t5,10\t\t\t\t\n"
      // Vehicle 2: Speed, Climb, Stable, AirSpin.
      "21\tn\tSpeed\td\t2\t5\t1.0\t7\t1000,2000\t\t\t\t\n"
      "22\tn\tClimb\td\t2\t5\t1.0\t9\t0.7,1.1\t30,70\t\t\t\n"
      "23\tn\tStable\td\t2\t5\t1.0\t8\t0.2,0.6\t3,7\t\t\t\n"
      "24\tn\tAirSpin\td\t2\t5\t1.0\t10\t100,200\t\t\t\t\n"
      // Vehicle 3: Engine with only a level-1 torque (a data error), Fuel.
      "31\tn\tEngine\td\t3\t5\t1.0\t1\t100,300\t40\t\t\t\n"
      "32\tn\tFuel\td\t3\t5\t1.0\t6\t140,240\t3.5,2.5\t\t\t\n"
      // Vehicle 4: Speed at MaxLevel 2.
      "41\tn\tSpeed\td\t4\t2\t1.0\t7\t800,900\t\t\t\t\n";
  t.BreakPart = "12\t2\t1\t250\t1\n11\t1\t1\t400\t1\n31\t1\t3\t600\t2\n";
  return t;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The test's own data folder.
struct ScratchFolder : vengine::test::ScratchDir {
  ScratchFolder() : ScratchDir("velmora-progression") {}
};

/// Seconds since the epoch the test clock starts at (a Wednesday noon, UTC).
constexpr std::int64_t TestEpoch = 1'766'491'200;

class ProgressionWorld {
 public:
  explicit ProgressionWorld(const TableTexts& tables = SmallTables(), bool withUI = false) {
    Velmora::GameEntry::ResetForTests();
    Velmora::DateUtil::SetClockForTests([this] { return std::chrono::system_clock::time_point(std::chrono::seconds(_now)); });
    _world = std::make_unique<vengine::World>();
    _root = _world->CreateObject("Root");
    Reopen();
    Events = _root->AddComponent<vengine::EventComponent>();
    Tables = _root->AddComponent<vengine::DataTableComponent>();
    Texts = _root->AddComponent<vengine::LocalizationComponent>();
    if (withUI) {
      UI = _root->AddComponent<vengine::UIComponent>();
      UI->AddUIGroup("Popup", 10);
    }
    Load<DRGlobalConfig>(tables.Global, "GlobalConfig");
    Load<DRMapConfig>(tables.Map, "MapConfig");
    Load<DRVehicleConfig>(tables.Vehicle, "VehicleConfig");
    Load<DRVehiclePartConfig>(tables.VehiclePart, "VehiclePartConfig");
    Load<DRVehicleBreakPartConfig>(tables.BreakPart, "VehicleBreakPartConfig");
    User = _root->AddComponent<UserComponent>();
    Game = _root->AddComponent<GameComponent>();
    Currency = _root->AddComponent<CurrencyComponent>();
    Vehicle = _root->AddComponent<VehicleComponent>();
    Map = _root->AddComponent<MapComponent>();
    Guide = _root->AddComponent<GuideComponent>();
    Velmora::GameEntry::InitBuiltinComponents();
    Velmora::GameEntry::InitCustomComponents();
    VehicleComponent::SetRandomSeed(1);
  }
  ~ProgressionWorld() {
    _world.reset();
    Velmora::GameEntry::ResetForTests();
    Velmora::DateUtil::SetClockForTests({});
  }
  ProgressionWorld(const ProgressionWorld&) = delete;
  ProgressionWorld& operator=(const ProgressionWorld&) = delete;

  /// What ProcedureInitData does, in its order.
  void InitData() {
    Currency->Init();
    Map->Init();
    Game->Init();
    Vehicle->Init();
  }
  /// Reopens the store on the same folder (a relaunch keeps what was stored).
  void Reopen() {
    if (!Settings) Settings = _root->AddComponent<vengine::SettingComponent>();
    Settings->SetSettingHelper(nullptr);
    Settings->SetSettingHelper(
        std::make_unique<SecureStoreSettingHelper>(std::make_shared<vengine::SecureKeyValueStore>(_dir.Path())));
  }
  void Advance(std::int64_t seconds) { _now += seconds; }
  std::int64_t Now() const { return _now; }
  /// One frame: queued events are delivered.
  void Frame() { _world->Tick(1.0f / 60.0f); }
  vengine::World& world() { return *_world; }

  vengine::SettingComponent* Settings = nullptr;
  vengine::EventComponent* Events = nullptr;
  vengine::DataTableComponent* Tables = nullptr;
  vengine::UIComponent* UI = nullptr;
  /// Empty until a test loads texts.
  vengine::LocalizationComponent* Texts = nullptr;
  UserComponent* User = nullptr;
  GameComponent* Game = nullptr;
  CurrencyComponent* Currency = nullptr;
  VehicleComponent* Vehicle = nullptr;
  MapComponent* Map = nullptr;
  GuideComponent* Guide = nullptr;

 private:
  template <typename Row>
  void Load(const std::string& text, std::string_view name) {
    auto* table = Tables->CreateDataTable<Row>();
    if (text.empty()) {
      const auto path = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "DataTables" / (std::string(name) + ".bytes");
      const std::string bytes = ReadBytes(path);
      const auto result = table->ParseAsset(
          AssetUtil::GetDataTableAsset(name, true),
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
      ASSERT_TRUE(result) << result.Message();
    } else {
      const auto result = table->ParseText(text);
      ASSERT_TRUE(result) << name << ": " << result.Message();
    }
  }

  ScratchFolder _dir;
  std::int64_t _now = TestEpoch;
  std::unique_ptr<vengine::World> _world;
  vengine::SceneObject* _root = nullptr;
};

}  // namespace Velmora::testing
