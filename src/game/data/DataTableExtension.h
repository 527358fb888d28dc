#pragma once
// Cell parsers of the data tables and the rule that turns a table name into its row class.
//
// Separators: tab between cells, ',' inside a cell; the only trim character is '"'. Numbers use
// the syntax of vengine::TextCellParser (decimal, '.' fraction, optional sign and exponent,
// no spaces). Every parser returns std::nullopt on malformed text, with the reason in `*reason`
// when given; none of them throws or reads out of range.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/framework/datatable/DataTableBase.h"
#include "engine/framework/datatable/NestedList.h"

namespace vengine {
class DataTableComponent;
}

namespace Velmora {

using NestedList = vengine::NestedList;

/// Small value records the helpers produce (comma-separated float components).
struct TableVector2 { float x = 0, y = 0; bool operator==(const TableVector2&) const = default; };
struct TableVector3 { float x = 0, y = 0, z = 0; bool operator==(const TableVector3&) const = default; };
struct TableVector4 { float x = 0, y = 0, z = 0, w = 0; bool operator==(const TableVector4&) const = default; };
struct TableQuaternion { float x = 0, y = 0, z = 0, w = 1; bool operator==(const TableQuaternion&) const = default; };
struct TableRect { float x = 0, y = 0, width = 0, height = 0; bool operator==(const TableRect&) const = default; };
struct TableColor { float r = 0, g = 0, b = 0, a = 1; bool operator==(const TableColor&) const = default; };
struct TableColor32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const TableColor32&) const = default;
};

/// What a table name resolves to: the row class, the table's own name (empty when unnamed)
/// and a factory for an empty table of that row class.
struct DataTableLoadPlan {
  std::string RowClassName;  ///< e.g. "Velmora.DRMapConfig"
  std::string TableName;     ///< second piece of the name, or empty
  int Priority = 0;          ///< load priority of data-table assets
  std::function<std::unique_ptr<vengine::DataTableBase>(std::string tableName)> CreateTable;

  std::unique_ptr<vengine::DataTableBase> Create() const { return CreateTable(TableName); }
};

class DataTableExtension {
 public:
  static constexpr char DataSplitSeparator = '\t';
  static constexpr char DataTrimSeparator = '"';
  static constexpr std::string_view RowClassPrefix = "Velmora.DR";

  // --- Name rules --------------------------------------------------------------------------
  /// The plan for loading `dataTableName`, or none when the load must do nothing: an empty
  /// name, more than two pieces at '_', or no row class "Velmora.DR" + first piece.
  static std::optional<DataTableLoadPlan> ResolveDataTable(std::string_view dataTableName);
  /// Creates the table `dataTableName` names in the data table service (or takes the one already
  /// there) and asks the service to read it from `dataTableAssetName` at data-table priority;
  /// success and failure arrive as the service's load events carrying `userData`. Does nothing
  /// when the name does not resolve (see ResolveDataTable).
  static void LoadDataTable(vengine::DataTableComponent& dataTableComponent, std::string_view dataTableName,
                            std::string_view dataTableAssetName, std::any userData = {});
  /// An empty table of the row class named `rowClassName` ("Velmora.DRMapConfig"), or null.
  static std::unique_ptr<vengine::DataTableBase> CreateDataTable(std::string_view rowClassName,
                                                                 std::string tableName = {});
  /// The row classes this game knows, in table load order.
  static std::span<const std::string_view> RowClassNames();

  // --- Cell parsers used by the tables -------------------------------------------------------
  static std::optional<std::vector<std::int32_t>> ParseIntArray(std::string_view text, std::string* reason = nullptr);
  static std::optional<std::vector<float>> ParseFloatArray(std::string_view text, std::string* reason = nullptr);
  static std::optional<NestedList> ParseObject(std::string_view text, std::string* reason = nullptr);

  // --- Further helpers of the same kind ----------------------------------------------------
  static std::optional<std::vector<std::string>> ParseStringArray(std::string_view text, std::string* reason = nullptr);
  static std::optional<std::vector<double>> ParseDoubleArray(std::string_view text, std::string* reason = nullptr);
  static std::optional<TableVector2> ParseVector2(std::string_view text, std::string* reason = nullptr);
  static std::optional<TableVector3> ParseVector3(std::string_view text, std::string* reason = nullptr);
  static std::optional<TableVector4> ParseVector4(std::string_view text, std::string* reason = nullptr);
  static std::optional<TableQuaternion> ParseQuaternion(std::string_view text, std::string* reason = nullptr);
  static std::optional<TableRect> ParseRect(std::string_view text, std::string* reason = nullptr);
  /// "r,g,b,a" floats.
  static std::optional<TableColor> ParseColor(std::string_view text, std::string* reason = nullptr);
  /// "r,g,b,a" ints 0 .. 255.
  static std::optional<TableColor32> ParseColor32(std::string_view text, std::string* reason = nullptr);
  /// Rows written as "[a,b],[c,d]" with values 0 .. 65535; "" gives no rows, "[]" one empty row.
  static std::optional<std::vector<std::vector<std::uint16_t>>> ParseUShort2DArray(std::string_view text,
                                                                                    std::string* reason = nullptr);
};

}  // namespace Velmora
