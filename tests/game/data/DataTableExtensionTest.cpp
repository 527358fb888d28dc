/*
 * Checks how table cells are parsed into lists, numbers and small value types, and how a load name
 * is turned into a typed table. The parsers return an optional, and several also explain a refusal
 * through an out-parameter, so the tests look at both the result and the reason. Loading is tried
 * on a table service that has no resource loader: the tables are still created and can be looked
 * up, while their reads fail and are logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/AssetUtil.h"
#include "engine/core/Log.h"
#include "engine/framework/DataTableComponent.h"
#include "engine/framework/datatable/DataTable.h"
#include "game/data/DRVehicleConfig.h"
#include "game/data/DRGlobalConfig.h"
#include "game/data/DRMapConfig.h"
#include "game/data/DataTableExtension.h"

namespace Velmora {
namespace {

// The outermost L stands for the whole cell and each brace pair in the text adds one L inside it,
// so {a} is a list holding a list holding S("a").
NestedList L(std::vector<NestedList::Item> items) { return NestedList{std::move(items)}; }
NestedList::Item S(const char* s) { return std::string(s); }

TEST(DataTableExtensionTest, ParseObjectBuildsNestedLists) {
  struct Case {
    std::string text;
    NestedList expected;
  };
  // Empty items between commas are dropped, at the top and inside braces. A plain item at the top
  // level has to be closed by a comma, which is why "a,b," is accepted here while "a,b" is among
  // the refused texts below; inside braces the closing brace ends the last item.
  const std::vector<Case> cases = {
      {"", L({})},
      {"{1,2,{3,4}}", L({L({S("1"), S("2"), L({S("3"), S("4")})})})},
      {"{a,b,{c,d}}", L({L({S("a"), S("b"), L({S("c"), S("d")})})})},
      {"a,b,", L({S("a"), S("b")})},
      {"{}", L({L({})})},
      {"{{x},y}", L({L({L({S("x")}), S("y")})})},
      {"{a},{b}", L({L({S("a")}), L({S("b")})})},
      {",,{a,,b},", L({L({S("a"), S("b")})})},
  };
  for (const auto& c : cases) {
    std::string reason;
    const auto parsed = DataTableExtension::ParseObject(c.text, &reason);
    ASSERT_TRUE(parsed.has_value()) << c.text << ": " << reason;
    EXPECT_EQ(*parsed, c.expected) << c.text;
    // Writing the list out gives a text that parses back to the same list.
    const auto again = DataTableExtension::ParseObject(parsed->ToText());
    ASSERT_TRUE(again.has_value()) << parsed->ToText();
    // The lists are compared, not the texts: ",,{a,,b}," holds empty items that the list doesn't
    // keep, so the written text can't be expected to match the input.
    EXPECT_EQ(*again, c.expected) << parsed->ToText();
  }
}

TEST(DataTableExtensionTest, ParseObjectRefusesMalformedText) {
  // Covers unbalanced braces, plain items without a closing comma and text directly after a
  // closing brace. The run of 10000 opening braces has to end in an ordinary refusal as well, not
  // in an exhausted stack.
  const std::vector<std::string> bad = {
      "{", "}", "{a", "a", "a,b", "{a}}", "{{a}", "{a}x", "}{", std::string(10000, '{'),
  };
  for (const auto& text : bad) {
    std::string reason;
    EXPECT_FALSE(DataTableExtension::ParseObject(text, &reason).has_value()) << text;
    EXPECT_FALSE(reason.empty()) << text;
  }
}

TEST(DataTableExtensionTest, NumberArrays) {
  // An optional without a value is unequal to any vector, so a refusal fails these comparisons
  // too. Empty text is accepted as an array of no elements.
  EXPECT_EQ(DataTableExtension::ParseFloatArray("1.5,2"), (std::vector<float>{1.5f, 2.0f}));
  EXPECT_EQ(DataTableExtension::ParseFloatArray(""), std::vector<float>{});
  EXPECT_EQ(DataTableExtension::ParseIntArray("-3,0,+7"), (std::vector<std::int32_t>{-3, 0, 7}));
  EXPECT_EQ(DataTableExtension::ParseIntArray(""), std::vector<std::int32_t>{});
  // 1e300 lies outside the float range and 0.1 must match to double precision, so a detour through
  // float would fail here.
  EXPECT_EQ(DataTableExtension::ParseDoubleArray("0.1,1e300"), (std::vector<double>{0.1, 1e300}));
  // Integers are read strictly: no empty elements, spaces, other separators, hexadecimal or
  // fractions. The reason has to quote the whole cell, not just the bad element.
  for (const char* bad : {"1,,2", "1,", ",1", "1, 2", "1;2", "0x10", "1.5"}) {
    std::string reason;
    EXPECT_FALSE(DataTableExtension::ParseIntArray(bad, &reason).has_value()) << bad;
    EXPECT_NE(reason.find(bad), std::string::npos) << reason;
  }
  // inf is refused although common number parsers accept it, and one bad element, as in "1,5e",
  // refuses the entire array.
  for (const char* bad : {"1.5,,2", "1.5 ", "inf", "1,5e", "--1"}) {
    EXPECT_FALSE(DataTableExtension::ParseFloatArray(bad).has_value()) << bad;
  }
  // Unlike the number arrays, a string array keeps an empty element in the middle. Empty text
  // still gives no elements, not one empty string.
  EXPECT_EQ(DataTableExtension::ParseStringArray("a,b,,c"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(DataTableExtension::ParseStringArray(""), std::vector<std::string>{});
}

TEST(DataTableExtensionTest, ValueHelpers) {
  EXPECT_EQ(DataTableExtension::ParseVector2("1,-2"), (TableVector2{1, -2}));
  EXPECT_EQ(DataTableExtension::ParseVector3("0,3,0.5"), (TableVector3{0, 3, 0.5f}));
  EXPECT_EQ(DataTableExtension::ParseVector4("1,2,3,4"), (TableVector4{1, 2, 3, 4}));
  EXPECT_EQ(DataTableExtension::ParseQuaternion("0,0,0,1"), (TableQuaternion{0, 0, 0, 1}));
  EXPECT_EQ(DataTableExtension::ParseRect("0,0,10,5"), (TableRect{0, 0, 10, 5}));
  EXPECT_EQ(DataTableExtension::ParseColor("1,0.5,0,1"), (TableColor{1, 0.5f, 0, 1}));
  // TableColor takes fractions, while TableColor32 takes whole numbers from 0 to 255, so 256 and
  // 1.5 are refused below.
  EXPECT_EQ(DataTableExtension::ParseColor32("255,128,0,255"), (TableColor32{255, 128, 0, 255}));
  // The number of components has to match exactly; missing ones aren't filled in and extra ones
  // aren't ignored.
  EXPECT_FALSE(DataTableExtension::ParseVector2("1").has_value());
  EXPECT_FALSE(DataTableExtension::ParseVector3("1,2,3,4").has_value());
  EXPECT_FALSE(DataTableExtension::ParseRect("1,2,x,4").has_value());
  EXPECT_FALSE(DataTableExtension::ParseColor32("256,0,0,0").has_value());
  EXPECT_FALSE(DataTableExtension::ParseColor32("1.5,0,0,0").has_value());

  using Rows = std::vector<std::vector<std::uint16_t>>;
  EXPECT_EQ(DataTableExtension::ParseUShort2DArray("[1,2],[3,4]"), (Rows{{1, 2}, {3, 4}}));
  EXPECT_EQ(DataTableExtension::ParseUShort2DArray("[65535]"), (Rows{{65535}}));
  EXPECT_EQ(DataTableExtension::ParseUShort2DArray(""), Rows{});
  // Empty brackets are one row without values, while empty text is no rows at all.
  EXPECT_EQ(DataTableExtension::ParseUShort2DArray("[]"), (Rows{{}}));
  // Rows need a comma between them and none after the last. 70000 and -1 fall outside the 16-bit
  // unsigned range and must be refused, not wrapped.
  for (const char* bad : {"[1,2", "1,2", "[1],", "[1]x", "[1][2]", "[70000]", "[-1]", "[[1]]", "[1,,2]"}) {
    std::string reason;
    EXPECT_FALSE(DataTableExtension::ParseUShort2DArray(bad, &reason).has_value()) << bad;
    EXPECT_FALSE(reason.empty()) << bad;
  }
}

TEST(DataTableExtensionTest, LoadDataTableCreatesOnlyTablesWithKnownNames) {
  vengine::ScopedLogCapture log;
  vengine::DataTableComponent service;
  // Refused for an empty name, for more than one underscore, for a class that isn't known and for
  // an empty class part. Such names are skipped silently: no table is created and nothing is
  // logged.
  for (const char* bad : {"", "A_B_C", "ShopConfig", "_VehicleConfig"}) {
    DataTableExtension::LoadDataTable(service, bad, "Assets/Project/DataTables/x.bytes", 1);
  }
  EXPECT_EQ(service.Count(), 0);
  EXPECT_TRUE(log.Lines().empty());

  DataTableExtension::LoadDataTable(service, "VehicleConfig", AssetUtil::GetDataTableAsset("VehicleConfig", true), 7);
  DataTableExtension::LoadDataTable(service, "VehicleConfig_Hard", AssetUtil::GetDataTableAsset("VehicleConfig", true));
  DataTableExtension::LoadDataTable(service, "VehicleConfig", AssetUtil::GetDataTableAsset("VehicleConfig", true));
  // The first and third calls name the same unnamed table, so three calls leave two tables. Both
  // hold the same row type and are told apart by the part after the underscore.
  EXPECT_EQ(service.Count(), 2);
  EXPECT_NE(service.GetDataTable<DRVehicleConfig>(), nullptr);
  ASSERT_NE(service.GetDataTable<DRVehicleConfig>("Hard"), nullptr);
  EXPECT_EQ(service.GetDataTable<DRVehicleConfig>("Hard")->Name(), "Hard");
  // Without a resource loader every read is reported as a failure naming the asset.
  EXPECT_TRUE(log.Contains("Assets/Project/DataTables/VehicleConfig.bytes"));
}

TEST(DataTableExtensionTest, LoadNameRulesResolveRowClassAndTableName) {
  struct Case {
    std::string name;
    bool resolves;
    std::string rowClass;
    std::string tableName;
  };
  // The name is split at the underscore into class and table name. Matching is case-sensitive, the
  // DR prefix is added by the lookup and must not be given, and a trailing underscore means an
  // empty table name.
  const std::vector<Case> cases = {
      {"", false, "", ""},
      {"MapConfig", true, "Velmora.DRMapConfig", ""},
      {"VehiclePartConfig_Hard", true, "Velmora.DRVehiclePartConfig", "Hard"},
      {"GlobalConfig_", true, "Velmora.DRGlobalConfig", ""},
      {"MapConfig_A_B", false, "", ""},
      {"ShopConfig", false, "", ""},
      {"_MapConfig", false, "", ""},
      {"mapconfig", false, "", ""},
      {"DRMapConfig", false, "", ""},
  };
  for (const auto& c : cases) {
    const auto plan = DataTableExtension::ResolveDataTable(c.name);
    ASSERT_EQ(plan.has_value(), c.resolves) << c.name;
    // A refused name has no plan, so the checks below apply to the resolving cases.
    if (!plan) continue;
    EXPECT_EQ(plan->RowClassName, c.rowClass);
    EXPECT_EQ(plan->TableName, c.tableName);
    EXPECT_EQ(plan->Priority, 100);
    // Create builds the table without reading any data, so it has its type and name but no rows
    // yet.
    const auto table = plan->Create();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ("Velmora." + std::string(table->RowTypeName()), c.rowClass);
    EXPECT_EQ(table->Name(), c.tableName);
    EXPECT_EQ(table->Count(), 0u);
    if (c.rowClass == "Velmora.DRMapConfig") {
      // The cast checks the row type and gives null for a different one, which shows that the plan
      // built a table of the right class.
      EXPECT_NE(vengine::AsDataTable<DRMapConfig>(table.get()), nullptr);
      EXPECT_EQ(vengine::AsDataTable<DRGlobalConfig>(table.get()), nullptr);
    }
  }
  // Every table the game loads resolves.
  for (std::string_view name : AssetUtil::GetDataTableNames()) {
    EXPECT_TRUE(DataTableExtension::ResolveDataTable(name).has_value()) << name;
  }
}

}  // namespace
}  // namespace Velmora
