// The garage and map catalogue on the shipped tables and a real settings store: building the
// catalogues at start-up, the garage's per-vehicle look-up (which reads the free-upgrade state),
// a level change written through, and the run parameters of a run.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "engine/framework/DataTableComponent.h"
#include "engine/framework/EventComponent.h"
#include "engine/framework/SettingComponent.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/app/AssetUtil.h"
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
#include "game/data/VehicleComponent.h"

namespace {

using namespace Velmora;

// Garage wires a world for the vehicle and map code: one root object carries the settings, event,
// table and game components, and GameEntry's static pointers lead the benchmarks to them. Because
// those pointers are shared by the whole process, two Garage objects must not be alive at once.
// Setup order matters: settings and tables come first, then the components, then the GameEntry
// look-ups, and last the Init calls that use them. Each benchmark builds its own Garage ahead of
// its timed loop, so this work is not measured.
class Garage {
 public:
  Garage() {
    // mkdtemp overwrites the six X characters in place, so the string must be writable; afterwards
    // it holds the name of the new directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _dir = pattern;
    // An earlier benchmark in this process may have used the same static entries, so they are
    // reset before this world fills them.
    GameEntry::ResetForTests();
    auto* root = _world.CreateObject("Root");
    // The store sits in the directory just created, so no progress carries over from another
    // benchmark.
    root->AddComponent<vengine::SettingComponent>()->SetSettingHelper(
        std::make_unique<SecureStoreSettingHelper>(std::make_shared<vengine::SecureKeyValueStore>(_dir)));
    root->AddComponent<vengine::EventComponent>();
    auto* tables = root->AddComponent<vengine::DataTableComponent>();
    Load<DRGlobalConfig>(*tables, "GlobalConfig");
    Load<DRMapConfig>(*tables, "MapConfig");
    Load<DRVehicleConfig>(*tables, "VehicleConfig");
    Load<DRVehiclePartConfig>(*tables, "VehiclePartConfig");
    Load<DRVehicleBreakPartConfig>(*tables, "VehicleBreakPartConfig");
    root->AddComponent<GameComponent>();
    root->AddComponent<CurrencyComponent>();
    root->AddComponent<VehicleComponent>();
    root->AddComponent<MapComponent>();
    root->AddComponent<GuideComponent>();
    GameEntry::InitBuiltinComponents();
    GameEntry::InitCustomComponents();
    GameEntry::Currency->Init();
    GameEntry::Map->Init();
    GameEntry::Game->Init();
    GameEntry::Vehicle->Init();
    GameEntry::Guide->Complete(GuidePart::UpgradeGuide);
  }
  ~Garage() {
    // The destructor body runs before the members are destroyed, so the world and its components
    // still exist while GameEntry is reset.
    GameEntry::ResetForTests();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(_dir, ec);
  }
  void Frame() { _world.Tick(1.0f / 60.0f); }

 private:
  template <typename Row>
  static void Load(vengine::DataTableComponent& tables, std::string_view name) {
    // For the name "MapConfig" this gives DataTables/MapConfig.bytes under the generated assets
    // folder.
    const auto path = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "DataTables" / (std::string(name) + ".bytes");
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto result = tables.CreateDataTable<Row>()->ParseAsset(
        AssetUtil::GetDataTableAsset(name, true),
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!result) throw std::runtime_error(result.Message());
  }

  std::filesystem::path _dir;
  vengine::World _world;
};

void BM_BuildCatalogues(benchmark::State& state) {
  Garage garage;
  for (auto _ : state) {
    // The constructor has already run both Init calls once, so the loop times rebuilding on
    // components that are already filled.
    GameEntry::Map->Init();
    GameEntry::Vehicle->Init();
  }
}
BENCHMARK(BM_BuildCatalogues)->Unit(benchmark::kMicrosecond);

void BM_GarageLooksUpEveryVehicle(benchmark::State& state) {
  Garage garage;
  for (auto _ : state) {
    // One iteration is a pass over the whole list, so the reported time grows with the number of
    // vehicles.
    for (VehicleInfo* v : GameEntry::Vehicle->GetAllVehicles()) benchmark::DoNotOptimize(GameEntry::Vehicle->GetVehicle(v->Id));
  }
}
BENCHMARK(BM_GarageLooksUpEveryVehicle)->Unit(benchmark::kMicrosecond);

void BM_LevelInUseDownAndUp(benchmark::State& state) {
  Garage garage;
  GameEntry::Vehicle->UpgradeFullLevelForCurrentVehicleInGM();
  const VehicleInfo* selected = GameEntry::Vehicle->GetSelectedVehicle();
  const int vehicle = selected->Id, part = selected->VehiclePartList.front().Id;
  for (auto _ : state) {
    // Down is paired with up so that the level does not drift as the loop repeats; the reported
    // time covers both changes.
    GameEntry::Vehicle->UsedLevelDown(vehicle, part);
    GameEntry::Vehicle->UsedLevelUp(vehicle, part);
  }
  garage.Frame();
}
BENCHMARK(BM_LevelInUseDownAndUp)->Unit(benchmark::kMicrosecond);

void BM_PrepareVehicle(benchmark::State& state) {
  Garage garage;
  const VehicleInfo* largest = nullptr;
  for (const VehicleInfo* v : GameEntry::Vehicle->GetAllVehicles()) {
    // The strict comparison keeps the first of equals: part counts 3, 5, 5 select the second
    // vehicle. The table must hold at least one vehicle, because the pointer is dereferenced
    // below.
    if (!largest || v->VehiclePartList.size() > largest->VehiclePartList.size()) largest = v;
  }
  for (auto _ : state) benchmark::DoNotOptimize(GameEntry::Vehicle->PrepareVehicle(*largest));
}
BENCHMARK(BM_PrepareVehicle);

}  // namespace
