// The shipped tables must make a playable garage and map list: every row usable by the
// catalogues and the vehicle simulation, every text present in both languages, and a
// progression in which upgrades and prices go the way a player expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgressionTestWorld.h"
#include "game/world/GoldController.h"

namespace Velmora {
namespace {

using testing::ProgressionWorld;

// Loads the compiled tables by passing an empty TableTexts and starts the game on an empty scratch
// folder, so the tests see the shipped rows together with the state of a new player. The world and
// its store are built anew for each test, so a change made in one test does not reach the next.
class ShippedDataTest : public ::testing::Test {
 protected:
  ShippedDataTest() : w(testing::TableTexts{}) { w.InitData(); }

  template <typename Row>
  const vengine::DataTable<Row>& Table() const {
    return *w.Tables->GetDataTable<Row>();
  }
  // Counts the data lines of a source table, those that are neither empty nor start with #. A file
  // that cannot be opened counts as 0 rows, which then fails against a loaded table that has some.
  static int SourceRowCount(const std::string& name) {
    std::ifstream in(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "DataTables" / (name + ".txt"));
    int rows = 0;
    for (std::string line; std::getline(in, line);) rows += !line.empty() && line[0] != '#';
    return rows;
  }

  ProgressionWorld w;
};

// Compares the compiled tables with their text sources, so a generated asset that lags behind an
// added or removed line fails here too. Only the counts are compared; an edited value in an
// existing row goes unnoticed.
TEST_F(ShippedDataTest, EveryLineIsOneRowWithAUniqueId) {
  // The loader refuses a repeated id, so equal counts mean every id is unique.
  EXPECT_EQ(static_cast<int>(Table<DRGlobalConfig>().Count()), SourceRowCount("GlobalConfig"));
  EXPECT_EQ(static_cast<int>(Table<DRMapConfig>().Count()), SourceRowCount("MapConfig"));
  EXPECT_EQ(static_cast<int>(Table<DRVehicleConfig>().Count()), SourceRowCount("VehicleConfig"));
  EXPECT_EQ(static_cast<int>(Table<DRVehiclePartConfig>().Count()), SourceRowCount("VehiclePartConfig"));
  EXPECT_EQ(static_cast<int>(Table<DRVehicleBreakPartConfig>().Count()), SourceRowCount("VehicleBreakPartConfig"));

  const DRGlobalConfig* global = Table<DRGlobalConfig>().GetDataRow(1);
  ASSERT_NE(global, nullptr);
  ASSERT_EQ(global->InitedCurrency().size(), 2u);
  for (int balance : global->InitedCurrency()) EXPECT_GE(balance, 0);
  EXPECT_EQ(w.Currency->Get(CurrencyType::Gold, 1), global->InitedCurrency()[0]);
}

TEST_F(ShippedDataTest, MapsRiseInPriceAndDifferInCharacter) {
  const auto maps = w.Map->GetAllMaps();
  ASSERT_GE(maps.size(), 5u);
  ASSERT_EQ(maps.front()->Id, 1);
  EXPECT_EQ(maps.front()->UnlockGold, 0);
  EXPECT_TRUE(maps.front()->IsUnlock);
  EXPECT_EQ(w.Map->GetSelectedMapInfo(), maps.front());

  bool bridges = false, lowGravity = false;
  std::set<std::tuple<float, float, float, float, float, float>> shapes;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const MapInfo& m = *maps[i];
    SCOPED_TRACE(m.Id);
    if (i > 0) {
      EXPECT_GT(m.UnlockGold, maps[i - 1]->UnlockGold) << "later maps cost more";
    }
    EXPECT_GT(m.InitialLevelDistance, 0);
    EXPECT_GT(m.LevelDistance, 0);
    EXPECT_GE(m.MapSegmentCount, 1);
    EXPECT_GT(m.PointCount, 1);
    EXPECT_GT(m.Xspacing, 0.0f);
    EXPECT_LE(m.CoefD, m.CoefE);
    EXPECT_LT(m.Gravity, 0.0f);
    EXPECT_GT(m.CameraInitOrthographicSize, 0.0f);
    for (int n = 1; n <= m.MapSegmentCount; ++n) {
      const auto segment = std::filesystem::path(VELMORA_GENERATED_ASSETS) / "Env" / ("Map_" + std::to_string(m.Id)) /
                           ("Ground_" + std::to_string(n) + ".json");
      EXPECT_TRUE(std::filesystem::exists(segment)) << "fixed segment " << segment;
    }
    bridges |= m.HasBridge;
    // Counts as low gravity from just above -9: a map at -9.81 does not qualify, one at -3.5 does.
    lowGravity |= m.Gravity > -9.0f;
    // Two roads differ when at least one of the six coefficients does. Identical sets collapse
    // into one entry, and the size check after the loop then fails.
    shapes.insert({m.CoefA, m.CoefB, m.CoefC, m.CoefD, m.CoefE, m.CoefF});
    // A spot pays at least as much as the one before.
    const auto gold = [&](int n) {
      // The floor applies to the halved distance, before GoldCoefC multiplies it. With GoldCoefA
      // 0, GoldCoefB 1, GoldCoefC 5 and GoldCoefD 20, spot 2 gives floor(0.5) = 0 and pays 20,
      // spot 3 gives floor(1) = 1 and pays 25. The formula is written out here independently of
      // GoldController::SpotValue, which the next test checks against fixed numbers.
      return static_cast<int>(m.GoldCoefD + m.GoldCoefA * n + m.GoldCoefC * std::floor((n - m.GoldCoefB) * 0.5f));
    };
    for (int n = 1; n < 50; ++n) EXPECT_LE(gold(n), gold(n + 1)) << "spot " << n;
    EXPECT_GT(gold(1), 0);
  }
  EXPECT_TRUE(bridges) << "a map with plank bridges";
  EXPECT_TRUE(lowGravity) << "a low-gravity map";
  EXPECT_EQ(shapes.size(), maps.size()) << "every map has its own road";
}

TEST_F(ShippedDataTest, EachMapPaysItsGoldForEvenAndOddSpots) {
  // Worked by hand from the table: D + A·n + C·floor((n − B) / 2) with A = 0 and B = 1: at an even
  // spot the half is rounded down, so spot 2 pays no C yet and spot 4 pays it once (rounding up
  // would pay spot 2 like spot 3).
  const std::map<int, std::vector<int>> perSpot = {
      {1, {20, 20, 25, 25, 30, 30}}, {2, {25, 25, 31, 31, 37, 37}}, {3, {30, 30, 38, 38, 46, 46}},
      {4, {35, 35, 44, 44, 53, 53}}, {5, {40, 40, 50, 50, 60, 60}},
  };
  const auto maps = w.Map->GetAllMaps();
  // Map ids are unique, so equal sizes plus the lookup in the loop make a one-to-one match and no
  // expected row is left over. The lookup also keeps at() from throwing.
  ASSERT_EQ(maps.size(), perSpot.size()) << "a new map needs its row here";
  for (const MapInfo* m : maps) {
    ASSERT_TRUE(perSpot.count(m->Id)) << "map " << m->Id;
    const GoldCoefficients k{m->GoldCoefA, m->GoldCoefB, m->GoldCoefC, m->GoldCoefD};
    const std::vector<int>& expected = perSpot.at(m->Id);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const int spot = static_cast<int>(i) + 1;
      EXPECT_EQ(GoldController::SpotValue(k, spot), expected[i]) << "map " << m->Id << " spot " << spot;
    }
  }
}

// What each part type writes into the run's parameters.
const std::map<VehiclePartType, std::vector<std::string>>& WrittenValues() {
  // The strings serve only as keys for counting which part sets what. Types that share one, such
  // as Engine and Speed with motorSpeed or Tires and Climb with wheelFriction, cannot sit on the
  // same vehicle in the garage test. A new part type needs an entry here, or that test stops where
  // the type first appears.
  static const std::map<VehiclePartType, std::vector<std::string>> values = {
      {VehiclePartType::Engine, {"motorSpeed", "maximumMotorForce", "rotationSpeed", "motorSpeedAcceleration"}},
      {VehiclePartType::Suspension, {"dampingRatio", "frequency", "wheelAnchor", "suspensionAngle"}},
      {VehiclePartType::Tires, {"wheelFriction", "wheelSize", "wheelMass"}},
      {VehiclePartType::FourWD, {"transmissionCoefficients"}},
      {VehiclePartType::DownForce, {"downForce"}},
      {VehiclePartType::Fuel, {"fuel", "fuelConsumptionPerSecond"}},
      {VehiclePartType::Speed, {"motorSpeed"}},
      {VehiclePartType::Stable, {"dampingRatio", "frequency"}},
      {VehiclePartType::Climb, {"wheelFriction", "maximumMotorForce"}},
      {VehiclePartType::AirSpin, {"rotationSpeed"}},
  };
  return values;
}

TEST_F(ShippedDataTest, GarageHasTheVehiclesAPlayerWorksThrough) {
  const auto vehicles = w.Vehicle->GetAllVehicles();
  ASSERT_GE(vehicles.size(), 6u);
  int defaults = 0, byAd = 0, thrownIn = 0;
  std::set<std::size_t> wheelCounts;
  std::set<int> orders, prices;
  std::set<VehiclePartType> typesUsed;
  for (const VehicleInfo* v : vehicles) {
    SCOPED_TRACE(v->Id);
    defaults += v->IsDefault;
    byAd += v->UnlockType == 2;
    thrownIn += v->IsThrowIn;
    EXPECT_EQ(v->IsUnlock, v->IsDefault) << "a new player owns exactly the default vehicles";
    // Default vehicles and other unlock types are left out, since their UnlockGold may be 0 and
    // would clash in the set of prices. The second member of the insert result is false when the
    // value was already there.
    if (!v->IsDefault && v->UnlockType == 1) {
      EXPECT_GT(v->UnlockGold, 0);
      EXPECT_TRUE(prices.insert(v->UnlockGold).second) << "prices differ";
    }
    EXPECT_TRUE(orders.insert(v->Order).second) << "the garage order is unambiguous";
    EXPECT_FALSE(v->TemplateName.empty());
    EXPECT_GT(v->Scale, 0.0f);

    // The length of TransmissionCoefficients is taken as the wheel count, and the other per-wheel
    // arrays, here and in the parts below, are measured against it.
    const std::size_t wheels = v->TransmissionCoefficients.size();
    EXPECT_GE(wheels, 2u);
    wheelCounts.insert(wheels);
    EXPECT_EQ(v->SuspensionAngle.size(), wheels);
    EXPECT_EQ(v->WheelSize.size(), wheels);
    EXPECT_EQ(v->WheelMass.size(), wheels);
    for (float size : v->WheelSize) EXPECT_GT(size, 0.0f);

    ASSERT_GE(v->VehiclePartList.size(), 4u);
    ASSERT_LE(v->VehiclePartList.size(), 6u);
    std::map<std::string, int> writers;
    for (const VehiclePartInfo& p : v->VehiclePartList) {
      SCOPED_TRACE(p.Id);
      typesUsed.insert(p.VehiclePartType);
      EXPECT_GE(p.MaxLevel, 5);
      EXPECT_LE(p.MaxLevel, 20);
      EXPECT_GT(p.UpgradeFactor, 0.0f);
      ASSERT_TRUE(WrittenValues().contains(p.VehiclePartType)) << static_cast<int>(p.VehiclePartType);
      for (const std::string& value : WrittenValues().at(p.VehiclePartType)) {
        // The first part to set a value brings its count to 1. An Engine and a Speed part on one
        // vehicle would bring motorSpeed to 2 and fail at the second of them. The counts start
        // empty for each vehicle.
        EXPECT_EQ(++writers[value], 1) << value << " is set by two parts; the later one would void the other";
      }
      // Both ends of every interpolated value; one entry per wheel for the replaced arrays.
      const auto pair = [](const std::vector<float>& param) { return param.size() == 2; };
      switch (p.VehiclePartType) {
        case VehiclePartType::Engine:
          EXPECT_TRUE(pair(p.Param1) && pair(p.Param2) && pair(p.Param3) && pair(p.Param4));
          break;
        case VehiclePartType::Suspension:
          EXPECT_TRUE(pair(p.Param1) && pair(p.Param2) && pair(p.Param3));
          // The part repeats the vehicle's own angles and is compared exactly, so both rows must
          // be edited together. The same holds for wheel size and mass under Tires.
          EXPECT_EQ(p.Param4, v->SuspensionAngle);
          break;
        case VehiclePartType::Tires:
          EXPECT_TRUE(pair(p.Param1));
          EXPECT_EQ(p.Param2, v->WheelSize);
          EXPECT_EQ(p.Param3, v->WheelMass);
          break;
        case VehiclePartType::FourWD:
          // Two numbers for each wheel: a vehicle with two wheels needs four, such as 0,1,0.5,1.
          EXPECT_EQ(p.Param1.size(), 2 * wheels);
          break;
        case VehiclePartType::Fuel:
        case VehiclePartType::Stable:
        case VehiclePartType::Climb:
          EXPECT_TRUE(pair(p.Param1) && pair(p.Param2));
          break;
        // DownForce, Speed and AirSpin end up here, as would a new type that has an entry in
        // WrittenValues but no case of its own.
        default:
          EXPECT_TRUE(pair(p.Param1));
          break;
      }
      EXPECT_TRUE(p.Param5.empty()) << "Param5 is read by nothing";
    }
    // Speed, grip, torque, springs and air control come only from parts.
    for (const char* value :
         {"motorSpeed", "maximumMotorForce", "rotationSpeed", "wheelFriction", "frequency", "dampingRatio"}) {
      EXPECT_TRUE(writers.contains(value)) << "no part sets " << value;
    }
  }
  EXPECT_GE(defaults, 2);
  EXPECT_GE(byAd, 1);
  EXPECT_GE(thrownIn, 1);
  EXPECT_GE(wheelCounts.size(), 3u) << "vehicles with different wheel counts";
  // Ten is the number of types in WrittenValues. Adding one there means raising this count and
  // giving some vehicle such a part.
  EXPECT_EQ(typesUsed.size(), 10u) << "every part type appears somewhere";
  for (const auto& b : w.Tables->GetDataTable<DRVehicleBreakPartConfig>()->GetAllDataRows()) {
    EXPECT_NE(w.Vehicle->GetVehicle(b.VehicleId()), nullptr) << b.Id();
    EXPECT_GT(b.BreakForce(), 0.0f) << b.Id();
    EXPECT_GE(b.BreakCount(), 1) << b.Id();
  }
}

// The vehicle templates and the tables describe the same wheels and loose pieces.
TEST_F(ShippedDataTest, TablesMatchTheVehicleTemplates) {
  // Maps the Id of each breakable-part row to its vehicle. A template's partId is looked up by
  // this Id, not by the row's PartId column.
  std::map<int, int> breakRowVehicle;
  for (const auto& b : w.Tables->GetDataTable<DRVehicleBreakPartConfig>()->GetAllDataRows()) {
    breakRowVehicle[b.Id()] = b.VehicleId();
  }
  std::set<int> piecesSeen;
  for (const VehicleInfo* v : w.Vehicle->GetAllVehicles()) {
    SCOPED_TRACE(v->TemplateName);
    std::ifstream in(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "Templates" / "Vehicle" / (v->TemplateName + ".json"));
    ASSERT_TRUE(in.good()) << "no template for " << v->TemplateName;
    const nlohmann::json doc = nlohmann::json::parse(in);
    const auto& wheels = doc.at("wheels");
    ASSERT_EQ(wheels.size(), v->WheelSize.size());
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      EXPECT_FLOAT_EQ(wheels[i].at("radius").get<float>(), v->WheelSize[i]) << "wheel " << i;
      EXPECT_FLOAT_EQ(wheels[i].at("mass").get<float>(), v->WheelMass[i]) << "wheel " << i;
    }
    // Pieces are optional in a template. The check must come before the loop, because operator[]
    // on a const document requires the key to exist.
    if (!doc.contains("pieces")) continue;
    for (const auto& piece : doc["pieces"]) {
      const int partId = piece.at("partId").get<int>();
      piecesSeen.insert(partId);
      ASSERT_TRUE(breakRowVehicle.contains(partId)) << "piece " << partId << " has no breakable-part row";
      EXPECT_EQ(breakRowVehicle[partId], v->Id) << "piece " << partId;
    }
  }
  // The reverse direction: the loop above finds pieces without a row, this one finds rows that no
  // template uses.
  for (const auto& [id, vehicle] : breakRowVehicle) EXPECT_TRUE(piecesSeen.contains(id)) << "row " << id << " has no piece";
}

TEST_F(ShippedDataTest, FullyUpgradedVehiclesOutdriveNewOnes) {
  for (VehicleInfo* v : w.Vehicle->GetAllVehicles()) {
    SCOPED_TRACE(v->Id);
    const auto fresh = w.Vehicle->PrepareVehicle(*v);
    // A copy, so that raising the levels leaves the original as a new player has it; its Fuel is
    // still read at the end of the loop.
    VehicleInfo maxed = *v;
    for (auto& p : maxed.VehiclePartList) p.Level = p.UsedLevel = p.MaxLevel;
    const auto full = w.Vehicle->PrepareVehicle(maxed);
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(full, nullptr);
    const std::size_t wheels = v->TransmissionCoefficients.size();
    for (const auto* d : {fresh.get(), full.get()}) {
      EXPECT_GT(d->_motorSpeed, 0.0f);
      EXPECT_GT(d->_maximumMotorForce, 0.0f);
      EXPECT_GT(d->_rotationSpeed, 0.0f);
      EXPECT_GT(d->_wheelFriction, 0.0f);
      EXPECT_GT(d->_frequency, 0.0f);
      EXPECT_GT(d->_dampingRatio, 0.0f);
      EXPECT_GT(d->_fuelConsumptionPerSecond, 0.0f);
      EXPECT_GT(d->_motorSpeedAcceleration, 0.0f);
      EXPECT_LE(d->_motorSpeedAcceleration, 1.0f);
      EXPECT_GE(d->_transmissionCoefficients.size(), wheels);
      EXPECT_GE(d->_wheelSize.size(), wheels);
      EXPECT_GE(d->_wheelMass.size(), wheels);
      EXPECT_GE(d->_suspensionAngle.size(), wheels);
    }
    // Turning speed times wheel size is proportional to road speed, so a faster motor on a smaller
    // wheel can still fail. Only wheel 0 is compared.
    EXPECT_GT(full->_motorSpeed * full->_wheelSize[0], fresh->_motorSpeed * fresh->_wheelSize[0]) << "top speed";
    EXPECT_GT(full->_maximumMotorForce, fresh->_maximumMotorForce) << "torque";
    EXPECT_GT(full->_wheelFriction, fresh->_wheelFriction) << "grip";
    EXPECT_GT(full->_rotationSpeed, fresh->_rotationSpeed) << "air control";
    // Compares the ratio rather than the tank alone: 100 fuel at 2.5 per second lasts 40 seconds
    // and 200 at 1.5 about 133, but 200 at 5 would last 40 again and fail.
    EXPECT_GT(full->_fuel / full->_fuelConsumptionPerSecond, fresh->_fuel / fresh->_fuelConsumptionPerSecond)
        << "seconds of driving on one tank";
    EXPECT_EQ(fresh->_fuel, v->Fuel) << "level 1 of the tank is the vehicle's own";
  }
}

TEST_F(ShippedDataTest, EveryNameAndDescriptionHasBothLanguages) {
  // A set, because parts of different vehicles may share a text, and each key must count once for
  // the size comparison at the end.
  std::set<std::string> keys;
  for (const MapInfo* m : w.Map->GetAllMaps()) {
    keys.insert("UI/Map/Name_" + std::to_string(m->Id));
    keys.insert("UI/Map/Desc_" + std::to_string(m->Id));
  }
  for (const VehicleInfo* v : w.Vehicle->GetAllVehicles()) {
    keys.insert(v->Name);
    keys.insert(v->Desc);
    for (const auto& p : v->VehiclePartList) {
      keys.insert(p.PartName);
      keys.insert(p.PartDesc);
    }
  }
  for (const char* language : {"en", "zh"}) {
    SCOPED_TRACE(language);
    std::ifstream in(std::filesystem::path(VELMORA_SOURCE_ASSETS) / "Localization" / language / "progression.json");
    ASSERT_TRUE(in.good());
    const nlohmann::json texts = nlohmann::json::parse(in);
    for (const std::string& key : keys) {
      ASSERT_TRUE(texts.contains(key)) << key;
      EXPECT_FALSE(texts[key].get<std::string>().empty()) << key;
    }
    // Each key was found above, so a larger size can only mean extra texts. This progression.json
    // must therefore hold nothing but the names and descriptions collected here.
    EXPECT_EQ(texts.size(), keys.size()) << "no text for a key the tables do not use";
  }
}

}  // namespace
}  // namespace Velmora
