/*
 * Turns table names into typed, empty tables and cell text into typed values. A name is split and
 * prefixed, looked up in one static list of row classes, and becomes a plan whose factory
 * LoadDataTable() uses before asking the component to read the asset. The cell parsers keep no
 * state: they split or scan the text, convert the pieces through TextCellParser, and return either
 * a complete value or nothing. Failures pass through one helper, so a caller may leave out the
 * reason pointer.
 */
#include "game/data/DataTableExtension.h"

#include <fmt/format.h>

#include <array>

#include "engine/framework/DataTableComponent.h"
#include "engine/framework/datatable/DataTable.h"
#include "engine/framework/datatable/TextCellParser.h"
#include "game/app/AssetUtil.h"
#include "game/data/DRGlobalConfig.h"
#include "game/data/DRMapConfig.h"
#include "game/data/DRVehicleBreakPartConfig.h"
#include "game/data/DRVehicleConfig.h"
#include "game/data/DRVehiclePartConfig.h"

namespace Velmora {
namespace {

using vengine::TextCellParser;

// Pairs a full row class name with its table factory. A plain function pointer and a view of a
// string literal let the list be constexpr.
struct RowClass {
  std::string_view Name;
  std::unique_ptr<vengine::DataTableBase> (*Create)(std::string tableName);
};

// Gives the table types one common signature, so that their factories fit RowClass::Create.
template <class Row>
std::unique_ptr<vengine::DataTableBase> MakeTable(std::string tableName) {
  return std::make_unique<vengine::DataTable<Row>>(std::move(tableName));
}

// Adding a row class means a new entry here, a larger array size and a matching entry in
// kRowClassNames.
constexpr std::array<RowClass, 5> kRowClasses{{
    {"Velmora.DRGlobalConfig", &MakeTable<DRGlobalConfig>},
    {"Velmora.DRVehicleConfig", &MakeTable<DRVehicleConfig>},
    {"Velmora.DRVehiclePartConfig", &MakeTable<DRVehiclePartConfig>},
    {"Velmora.DRMapConfig", &MakeTable<DRMapConfig>},
    {"Velmora.DRVehicleBreakPartConfig", &MakeTable<DRVehicleBreakPartConfig>},
}};

// Repeats the names as a contiguous array because RowClassNames() returns a span, which needs
// storage that outlives the call.
constexpr std::array<std::string_view, 5> kRowClassNames{
    kRowClasses[0].Name, kRowClasses[1].Name, kRowClasses[2].Name, kRowClasses[3].Name, kRowClasses[4].Name};

// Matches the full name exactly, including case. The returned pointer refers to the static list,
// so it stays valid; null means the name is unknown.
const RowClass* FindRowClass(std::string_view name) {
  for (const auto& rc : kRowClasses) {
    if (rc.Name == name) return &rc;
  }
  return nullptr;
}

// T appears only in the return type and cannot be deduced, so callers spell it out. The reason is
// written on failure only; after a success the caller's string keeps its old content.
template <typename T>
std::optional<T> Fail(std::string* reason, std::string why) {
  if (reason) *reason = std::move(why);
  return std::nullopt;
}

// Exactly N comma-separated floats.
template <std::size_t N>
std::optional<std::array<float, N>> ParseComponents(std::string_view text, std::string* reason,
                                                    std::string_view what) {
  const auto pieces = TextCellParser::Split(text, ',');
  // Checked before any number is parsed, so a wrong count is reported first. For "1,2" and N = 3
  // the reason reads "'1,2' has 2 components, a Vector3 needs 3".
  if (pieces.size() != N) {
    return Fail<std::array<float, N>>(
        reason, fmt::format("'{}' has {} components, a {} needs {}", text, pieces.size(), what, N));
  }
  std::array<float, N> values{};
  for (std::size_t k = 0; k < N; ++k) {
    std::string why;
    if (!TextCellParser::ParseFloat(pieces[k], values[k], why)) {
      // The component number counts from 0, so a bad second component is reported as component 1.
      return Fail<std::array<float, N>>(reason, fmt::format("component {} of '{}': {}", k, text, why));
    }
  }
  return values;
}

// Parses into 32 bits first so that the range can be tested before narrowing. Otherwise 65536
// would wrap to 0 and -1 to 65535. On failure the value is left unchanged.
bool ParseUShort(std::string_view text, std::uint16_t& value, std::string& why) {
  std::int32_t v = 0;
  if (!TextCellParser::ParseInt(text, v, why)) return false;
  if (v < 0 || v > 65535) {
    why = fmt::format("{} is outside 0 .. 65535", v);
    return false;
  }
  value = static_cast<std::uint16_t>(v);
  return true;
}

}  // namespace

// --- Name rules ------------------------------------------------------------------------------

std::optional<DataTableLoadPlan> DataTableExtension::ResolveDataTable(std::string_view dataTableName) {
  // Rejected before the split, because pieces[0] is read below without a size check.
  if (dataTableName.empty()) return std::nullopt;
  const auto pieces = TextCellParser::Split(dataTableName, '_');
  if (pieces.size() > 2) return std::nullopt;
  // "VehicleConfig" becomes "Velmora.DRVehicleConfig" with an empty table name, "MapConfig_Second"
  // becomes "Velmora.DRMapConfig" with table name "Second", and "A_B_C" has already been refused
  // for its three pieces.
  std::string rowClassName = std::string(RowClassPrefix) + std::string(pieces[0]);
  const RowClass* rowClass = FindRowClass(rowClassName);
  if (rowClass == nullptr) return std::nullopt;
  DataTableLoadPlan plan;
  // Moving the string is harmless to rowClass, which points into the static list and not into this
  // text.
  plan.RowClassName = std::move(rowClassName);
  plan.TableName = pieces.size() > 1 ? std::string(pieces[1]) : std::string();
  plan.Priority = AssetPriority::DataTableAsset;
  plan.CreateTable = rowClass->Create;
  return plan;
}

void DataTableExtension::LoadDataTable(vengine::DataTableComponent& dataTableComponent, std::string_view dataTableName,
                                       std::string_view dataTableAssetName, std::any userData) {
  const auto plan = ResolveDataTable(dataTableName);
  if (!plan) return;
  // Created before the lookup because the table itself supplies the row type name used as the key.
  // If the component already has such a table, this new one is discarded on return.
  auto table = plan->Create();
  // Copied into a string of its own, so the key does not depend on the table that is moved away
  // below.
  const std::string rowType(table->RowTypeName());
  vengine::DataTableBase* target = dataTableComponent.GetDataTableBase(rowType, plan->TableName);
  // Ownership passes to the component here and the local pointer becomes null, so the read below
  // must go through target.
  if (!target) target = dataTableComponent.AddDataTable(std::move(table));
  dataTableComponent.ReadData(target, std::string(dataTableAssetName), plan->Priority, std::move(userData));
}

// Expects the full name with its prefix: "Velmora.DRMapConfig" works, while the short "MapConfig"
// that ResolveDataTable() accepts gives null.
std::unique_ptr<vengine::DataTableBase> DataTableExtension::CreateDataTable(std::string_view rowClassName,
                                                                            std::string tableName) {
  const RowClass* rowClass = FindRowClass(rowClassName);
  return rowClass ? rowClass->Create(std::move(tableName)) : nullptr;
}

std::span<const std::string_view> DataTableExtension::RowClassNames() { return kRowClassNames; }

// --- Cell parsers ----------------------------------------------------------------------------

std::optional<std::vector<std::int32_t>> DataTableExtension::ParseIntArray(std::string_view text,
                                                                           std::string* reason) {
  std::vector<std::int32_t> values;
  std::string why;
  // Values parsed before the bad element are dropped with the local vector, so callers see a whole
  // array or none.
  if (!TextCellParser::ParseIntArray(text, values, why)) return Fail<std::vector<std::int32_t>>(reason, why);
  return values;
}

std::optional<std::vector<float>> DataTableExtension::ParseFloatArray(std::string_view text, std::string* reason) {
  std::vector<float> values;
  std::string why;
  if (!TextCellParser::ParseFloatArray(text, values, why)) return Fail<std::vector<float>>(reason, why);
  return values;
}

std::optional<NestedList> DataTableExtension::ParseObject(std::string_view text, std::string* reason) {
  NestedList list;
  std::string why;
  if (!NestedList::Parse(text, list, why)) return Fail<NestedList>(reason, why);
  return list;
}

// Has no failure path, so the reason is never written. Pieces are copied into strings, which lets
// the result outlive the text, and are kept as split, without trimming here.
std::optional<std::vector<std::string>> DataTableExtension::ParseStringArray(std::string_view text,
                                                                             std::string* reason) {
  std::vector<std::string> values;
  for (std::string_view piece : TextCellParser::Split(text, ',')) values.emplace_back(piece);
  return values;
}

std::optional<std::vector<double>> DataTableExtension::ParseDoubleArray(std::string_view text, std::string* reason) {
  std::vector<double> values;
  const auto pieces = TextCellParser::Split(text, ',');
  // Indexed rather than range-based so that the reason can name the failing element, counted from
  // 0.
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    double v = 0;
    std::string why;
    if (!TextCellParser::ParseDouble(pieces[k], v, why)) {
      return Fail<std::vector<double>>(reason, fmt::format("element {} of '{}': {}", k, text, why));
    }
    values.push_back(v);
  }
  return values;
}

std::optional<TableVector2> DataTableExtension::ParseVector2(std::string_view text, std::string* reason) {
  const auto c = ParseComponents<2>(text, reason, "Vector2");
  if (!c) return std::nullopt;
  return TableVector2{(*c)[0], (*c)[1]};
}

std::optional<TableVector3> DataTableExtension::ParseVector3(std::string_view text, std::string* reason) {
  const auto c = ParseComponents<3>(text, reason, "Vector3");
  if (!c) return std::nullopt;
  return TableVector3{(*c)[0], (*c)[1], (*c)[2]};
}

std::optional<TableVector4> DataTableExtension::ParseVector4(std::string_view text, std::string* reason) {
  const auto c = ParseComponents<4>(text, reason, "Vector4");
  if (!c) return std::nullopt;
  return TableVector4{(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
}

// Takes x, y, z, w in that order. All four must be written, so the default w of 1 never fills a
// gap, and the result is not normalized.
std::optional<TableQuaternion> DataTableExtension::ParseQuaternion(std::string_view text, std::string* reason) {
  const auto c = ParseComponents<4>(text, reason, "Quaternion");
  if (!c) return std::nullopt;
  return TableQuaternion{(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
}

// The last two numbers are width and height, not a second corner; negative sizes are accepted.
std::optional<TableRect> DataTableExtension::ParseRect(std::string_view text, std::string* reason) {
  const auto c = ParseComponents<4>(text, reason, "Rect");
  if (!c) return std::nullopt;
  return TableRect{(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
}

// Components are not clamped to 0 .. 1, and alpha has to be written even when it is 1.
std::optional<TableColor> DataTableExtension::ParseColor(std::string_view text, std::string* reason) {
  const auto c = ParseComponents<4>(text, reason, "Color");
  if (!c) return std::nullopt;
  return TableColor{(*c)[0], (*c)[1], (*c)[2], (*c)[3]};
}

std::optional<TableColor32> DataTableExtension::ParseColor32(std::string_view text, std::string* reason) {
  const auto pieces = TextCellParser::Split(text, ',');
  if (pieces.size() != 4) {
    return Fail<TableColor32>(reason, fmt::format("'{}' has {} components, a Color32 needs 4", text, pieces.size()));
  }
  std::array<std::uint8_t, 4> v{};
  for (std::size_t k = 0; k < 4; ++k) {
    std::int32_t component = 0;
    std::string why;
    if (!TextCellParser::ParseInt(pieces[k], component, why)) {
      return Fail<TableColor32>(reason, fmt::format("component {} of '{}': {}", k, text, why));
    }
    // Tested while still 32 bits wide; a cast alone would turn 256 into 0.
    if (component < 0 || component > 255) {
      return Fail<TableColor32>(reason, fmt::format("component {} of '{}' is outside 0 .. 255", k, text));
    }
    v[k] = static_cast<std::uint8_t>(component);
  }
  return TableColor32{v[0], v[1], v[2], v[3]};
}

// Scans left to right, one bracketed row per pass, with i at the first unread character. For
// "[1,2],[3]" the first pass ends with i = 5, the second skips the comma, reads the row at 6 and
// stops at 9, the end of the text.
std::optional<std::vector<std::vector<std::uint16_t>>> DataTableExtension::ParseUShort2DArray(std::string_view text,
                                                                                               std::string* reason) {
  using Result = std::vector<std::vector<std::uint16_t>>;
  Result rows;
  std::size_t i = 0;
  while (i < text.size()) {
    // Commas are required between rows only, so one before the first row fails the '[' test below.
    if (!rows.empty()) {
      if (text[i] != ',') return Fail<Result>(reason, fmt::format("expected ',' at position {} of '{}'", i, text));
      ++i;
    }
    // The bounds test catches a trailing comma: in "[1]," i becomes 4, the length of the text, and
    // the reason names position 4.
    if (i >= text.size() || text[i] != '[') {
      return Fail<Result>(reason, fmt::format("expected '[' at position {} of '{}'", i, text));
    }
    const std::size_t close = text.find(']', i + 1);
    if (close == std::string_view::npos) {
      return Fail<Result>(reason, fmt::format("'[' at position {} of '{}' is not closed", i, text));
    }
    const std::string_view inner = text.substr(i + 1, close - i - 1);
    // The search above stops at the first ']', so "[1,[2]" would otherwise pass "1,[2" on as row
    // content. The reported position is that of the outer bracket.
    if (inner.find('[') != std::string_view::npos) {
      return Fail<Result>(reason, fmt::format("nested '[' inside the row at position {} of '{}'", i, text));
    }
    std::vector<std::uint16_t> row;
    const auto pieces = TextCellParser::Split(inner, ',');
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      std::uint16_t v = 0;
      std::string why;
      if (!ParseUShort(pieces[k], v, why)) {
        // rows.size() is the zero-based number of the current row, since the row is appended only
        // after all its elements parse.
        return Fail<Result>(reason, fmt::format("row {}, element {} of '{}': {}", rows.size(), k, text, why));
      }
      row.push_back(v);
    }
    rows.push_back(std::move(row));
    i = close + 1;
  }
  return rows;
}

}  // namespace Velmora
