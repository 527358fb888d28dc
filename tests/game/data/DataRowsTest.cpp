/*
 * Checks the typed rows of the game's data tables in their text form and their binary form. The
 * first tests feed short literal rows and pin down the byte layout, parameter lookup, value rules
 * and error positions. The later tests read real tables from two asset folders given by macros:
 * one test parses text and compiled bytes of the same table and compares the rows, and the last
 * loads the compiled tables and compares them with one another, using wheel counts gathered from
 * the vehicle table to judge the part tables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/framework/datatable/DataTable.h"
#include "game/app/AssetUtil.h"
#include "game/data/DRGlobalConfig.h"
#include "game/data/DRMapConfig.h"
#include "game/data/DRVehicleBreakPartConfig.h"
#include "game/data/DRVehicleConfig.h"
#include "game/data/DRVehiclePartConfig.h"

namespace Velmora {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps line ends and table bytes unchanged. A file that can't be opened records a
// failure but does not stop the test: the caller receives an empty string and has to notice that
// itself.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path SourceTable(std::string_view name) {
  return std::filesystem::path(VELMORA_SOURCE_ASSETS) / "DataTables" / (std::string(name) + ".txt");
}
std::filesystem::path CompiledTable(std::string_view name) {
  return std::filesystem::path(VELMORA_GENERATED_ASSETS) / "DataTables" / (std::string(name) + ".bytes");
}

TEST(DataRowsTest, BreakPartRowWritesLengthThenVarintsAndALittleEndianFloatAndReadsBack) {
  vengine::DataTable<DRVehicleBreakPartConfig> table;
  ASSERT_TRUE(table.ParseText("3\t7\t2\t1.5\t4\n"));
  // The leading 0x08 counts the eight bytes after it. The integers 3, 7, 2 and 4 are below 128, so
  // each takes one varint byte, and 1.5f is 0x3FC00000, stored lowest byte first as 00 00 C0 3F.
  const Bytes expected = {0x08, 0x03, 0x07, 0x02, 0x00, 0x00, 0xC0, 0x3F, 0x04};
  EXPECT_EQ(table.ToBytes(), expected);

  vengine::DataTable<DRVehicleBreakPartConfig> binary;
  // Reads the literal bytes, not the writer's output, so a mistake shared by writer and reader
  // can't cancel out.
  const auto result = binary.ParseBytes(expected);
  ASSERT_TRUE(result) << result.Message();
  const auto* row = binary.GetDataRow(3);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->PartId(), 7);
  EXPECT_EQ(row->VehicleId(), 2);
  EXPECT_EQ(row->BreakForce(), 1.5f);
  EXPECT_EQ(row->BreakCount(), 4);
}

TEST(DataRowsTest, VehiclePartParamsByIdAndIndex) {
  vengine::DataTable<DRVehiclePartConfig> table;
  // The last five cells are Param1 to Param5: 100,300, then a quoted 1,2 whose quotes must not
  // reach the values, then an empty cell, then 4, then 5,6,7.
  const auto result = table.ParseText("11\tn\ti\td\t1\t5\t1.5\t1\t100,300\t\"1,2\"\t\t4\t5,6,7\n");
  ASSERT_TRUE(result) << result.Message();
  const DRVehiclePartConfig& part = table.GetAllDataRows().front();
  EXPECT_EQ(DRVehiclePartConfig::ParamCount, 5);
  EXPECT_EQ(part.GetParam(1), (std::vector<float>{100, 300}));
  EXPECT_EQ(part.GetParam(2), (std::vector<float>{1, 2}));
  EXPECT_TRUE(part.GetParam(3).empty());
  EXPECT_EQ(part.GetParam(5), part.Param5());
  // Ids run from 1 and indexes from 0. Comparing addresses proves that both lookups return the
  // same stored vector, not equal copies.
  for (int i = 0; i < DRVehiclePartConfig::ParamCount; ++i) EXPECT_EQ(&part.GetParamAt(i), &part.GetParam(i + 1));

  // Passes when the call throws std::out_of_range with exactly this text. An exception of another
  // type is not caught here, so it leaves the lambda and fails the test.
  const auto expectThrow = [](auto&& call, const std::string& message) {
    try {
      call();
      ADD_FAILURE() << "no exception, expected " << message;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(e.what(), message);
    }
  };
  expectThrow([&] { part.GetParam(0); }, "GetParam with invalid id '0'.");
  expectThrow([&] { part.GetParam(6); }, "GetParam with invalid id '6'.");
  expectThrow([&] { part.GetParamAt(-1); }, "GetParamAt with invalid index '-1'.");
  expectThrow([&] { part.GetParamAt(5); }, "GetParamAt with invalid index '5'.");

  // A copied row keeps its own parameters.
  DRVehiclePartConfig copy = part;
  // Compares addresses because the values are equal right after a copy. A lookup that still
  // pointed into the original row would pass a value check and dangle once that row was gone.
  EXPECT_EQ(&copy.GetParam(1), &copy.Param1());
}

TEST(DataRowsTest, PartWithMaxLevelBelowTwoIsRefused) {
  vengine::DataTable<DRVehiclePartConfig> table;
  // The cells are well formed, and empty parameter cells are allowed, so the refusal comes from
  // the value rule on MaxLevel and not from the syntax.
  const auto result = table.ParseText("11\tn\ti\td\t1\t1\t1\t1\t100,300\t\t\t\t\n");
  ASSERT_FALSE(result);
  EXPECT_EQ(result.Error().ColumnName, "MaxLevel");
  EXPECT_EQ(result.Error().Line, 1);
}

TEST(DataRowsTest, BadRowInAGameTableNamesTableLineAndColumn) {
  vengine::DataTable<DRMapConfig> table;
  std::string text = ReadFile(SourceTable("MapConfig"));
  // Corrupt the UnlockGold cell (column 7) of the last row.
  const std::size_t lastRow = text.rfind('\n', text.size() - 2) + 1;
  std::size_t cell = lastRow;
  // Each step moves past one tab. Seven steps skip columns 0 to 6 and leave cell at the first
  // character of column 7.
  for (int k = 0; k < 7; ++k) cell = text.find('\t', cell) + 1;
  text.insert(cell, "x");
  // The reported line is 1-based and counts every newline before the row, headings included. The
  // insertion came after lastRow, so that offset still holds.
  const int lastLine = static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lastRow), '\n')) + 1;
  const auto result = table.ParseText(text);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.Error().Table, "DRMapConfig");
  EXPECT_EQ(result.Error().Line, lastLine);
  EXPECT_EQ(result.Error().ColumnIndex, 7);
  EXPECT_EQ(result.Error().ColumnName, "UnlockGold");
}

// Builds one table three ways, from source text, from the compiled file and from freshly written
// bytes, and expects equal rows. A failed ASSERT leaves this helper alone, so the caller goes on
// to the next table.
template <class Row>
void ExpectTextAndBinaryFormsAgree(std::string_view name) {
  SCOPED_TRACE(std::string(name));
  vengine::DataTable<Row> fromText;
  const auto text = fromText.ParseText(ReadFile(SourceTable(name)));
  ASSERT_TRUE(text) << text.Message();
  // Two empty tables would compare equal, so at least one row is required before the comparisons
  // mean anything.
  ASSERT_GT(fromText.Count(), 0u);

  // The build's compiled asset.
  const std::string compiled = ReadFile(CompiledTable(name));
  vengine::DataTable<Row> fromAsset;
  const auto asset = fromAsset.ParseBytes(std::span(reinterpret_cast<const std::uint8_t*>(compiled.data()), compiled.size()));
  ASSERT_TRUE(asset) << asset.Message();
  EXPECT_EQ(fromAsset.GetAllDataRows(), fromText.GetAllDataRows());

  // And a fresh round trip through the writer.
  vengine::DataTable<Row> roundTrip;
  // The rows are compared after decoding, not the bytes with the compiled file, so two encodings
  // that read back alike both pass.
  const auto bytes = fromText.ToBytes();
  ASSERT_TRUE(roundTrip.ParseBytes(bytes));
  EXPECT_EQ(roundTrip.GetAllDataRows(), fromText.GetAllDataRows());
}

TEST(DataRowsTest, ShippedTablesParseToEqualRowsInBothForms) {
  ExpectTextAndBinaryFormsAgree<DRGlobalConfig>("GlobalConfig");
  ExpectTextAndBinaryFormsAgree<DRVehicleConfig>("VehicleConfig");
  ExpectTextAndBinaryFormsAgree<DRVehiclePartConfig>("VehiclePartConfig");
  ExpectTextAndBinaryFormsAgree<DRMapConfig>("MapConfig");
  ExpectTextAndBinaryFormsAgree<DRVehicleBreakPartConfig>("VehicleBreakPartConfig");
}

// Loads a compiled table under its asset path. As the function returns a value it can't use
// ASSERT, so after a parse failure the caller still receives the table in whatever state it is.
template <class Row>
vengine::DataTable<Row> LoadShipped(std::string_view name) {
  vengine::DataTable<Row> table;
  const std::string compiled = ReadFile(CompiledTable(name));
  const auto result = table.ParseAsset(AssetUtil::GetDataTableAsset(name, true),
                                       std::span(reinterpret_cast<const std::uint8_t*>(compiled.data()), compiled.size()));
  EXPECT_TRUE(result) << result.Message();
  return table;
}

// The shipped data must satisfy what the catalogues and the physics rely on.
TEST(DataRowsTest, ShippedTablesAreConsistent) {
  const auto global = LoadShipped<DRGlobalConfig>("GlobalConfig");
  ASSERT_NE(global.GetDataRow(1), nullptr);
  EXPECT_EQ(global.GetDataRow(1)->InitedCurrency().size(), 2u);

  const auto maps = LoadShipped<DRMapConfig>("MapConfig");
  ASSERT_NE(maps.GetDataRow(1), nullptr);
  EXPECT_EQ(maps.GetDataRow(1)->UnlockGold(), 0);
  for (const auto& m : maps.GetAllDataRows()) {
    SCOPED_TRACE(m.Id());
    EXPECT_EQ(m.VehicleInitPos().size(), 3u);
    EXPECT_EQ(m.CameraInitPos().size(), 3u);
    EXPECT_GE(m.MapSegmentCount(), 1);
    EXPECT_LT(m.Gravity(), 0.0f);
    EXPECT_GT(m.PointCount(), 1);
    EXPECT_GT(m.LevelDistance(), 0);
    // Equal coefficients are allowed; CoefD above CoefE is not.
    EXPECT_LE(m.CoefD(), m.CoefE());
  }

  const auto vehicles = LoadShipped<DRVehicleConfig>("VehicleConfig");
  const auto defaults = vehicles.GetDataRows([](const DRVehicleConfig& v) { return v.IsUnlock() == 1; });
  EXPECT_FALSE(defaults.empty());
  // Wheel count by vehicle id, taken from the length of TransmissionCoefficients. The part checks
  // below depend on it, so the vehicles have to be read first.
  std::map<int, std::size_t> wheels;
  for (const auto& v : vehicles.GetAllDataRows()) {
    SCOPED_TRACE(v.Id());
    const std::size_t n = v.TransmissionCoefficients().size();
    EXPECT_GE(n, 2u);
    // These arrays are per wheel like the coefficients, so all four must have the same length.
    EXPECT_EQ(v.SuspensionAngle().size(), n);
    EXPECT_EQ(v.WheelSize().size(), n);
    EXPECT_EQ(v.WheelMass().size(), n);
    wheels[v.Id()] = n;
  }

  const auto parts = LoadShipped<DRVehiclePartConfig>("VehiclePartConfig");
  // Parameters each part type interpolates (1-based), and those that replace a per-wheel array.
  const std::map<int, std::vector<int>> interpolated = {{1, {1, 2, 3, 4}}, {2, {1, 2, 3}}, {3, {1}}, {6, {1, 2}},
                                                         {7, {1}}, {8, {1, 2}}, {9, {1, 2}}, {10, {1}}};
  // A part of type 3 on a two-wheeled vehicle therefore needs two values in Param1 as
  // interpolation ends, and two each in Param2 and Param3, one per wheel.
  const std::map<int, std::vector<int>> perWheel = {{2, {4}}, {3, {2, 3}}};
  for (const auto& p : parts.GetAllDataRows()) {
    SCOPED_TRACE(p.Id());
    // Stops the test on an unknown vehicle, because the wheels[] lookups below would otherwise
    // insert a count of 0 and compare against it.
    ASSERT_TRUE(wheels.contains(p.VehicleId()));
    EXPECT_GE(p.MaxLevel(), 2);
    EXPECT_GE(p.PartType(), 1);
    EXPECT_LE(p.PartType(), 10);
    if (auto it = interpolated.find(p.PartType()); it != interpolated.end()) {
      for (int id : it->second) EXPECT_EQ(p.GetParam(id).size(), 2u) << "Param" << id;
    }
    if (auto it = perWheel.find(p.PartType()); it != perWheel.end()) {
      for (int id : it->second) EXPECT_EQ(p.GetParam(id).size(), wheels[p.VehicleId()]) << "Param" << id;
    }
    if (p.PartType() == 4) {
      // Type 4 stores two values per wheel in Param1, so a two-wheeled vehicle needs four.
      EXPECT_EQ(p.Param1().size(), 2 * wheels[p.VehicleId()]);
    }
  }

  const auto breakParts = LoadShipped<DRVehicleBreakPartConfig>("VehicleBreakPartConfig");
  for (const auto& b : breakParts.GetAllDataRows()) {
    EXPECT_TRUE(wheels.contains(b.VehicleId())) << b.Id();
    EXPECT_GT(b.BreakForce(), 0.0f) << b.Id();
  }
}

}  // namespace
}  // namespace Velmora
