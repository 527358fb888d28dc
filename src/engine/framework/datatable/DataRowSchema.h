/*
 * Ties column names to pointers to members and moves rows between text, bytes and fields by
 * walking that column list in order. The factory functions build the columns, the schema visits
 * each member pointer to choose the matching parse, read or write call, and the row base forwards
 * its virtual methods to the schema its derived class supplies. The schema holds no row state, so
 * one constant object serves a whole row class. Both parsers fill fields as they go and stop at
 * the first failure, with earlier columns already changed.
 */
#pragma once
// The column schema of a row class: the one place a row declares its columns, in file order.
// The text parser, the binary parser and the binary writer are all driven by it, so the two
// encodings cannot drift apart.
//
//   static const DataRowSchema<DRFoo> schema{{
//       DataColumn("Id", &DRFoo::_id),            // the first column is always the int id
//       DataColumn("Name", &DRFoo::_name),
//       DataColumn("Weights", &DRFoo::_weights),  // std::vector<float> -> FloatArray
//       NestedColumn("Sp", &DRFoo::_sp, &DRFoo::_spText),
//   }};
//
// Text form: one line, cells split at '\t', each cell trimmed of leading/trailing '"', exactly
// one cell per column. Binary form, fields in column order: int = 7-bit-encoded int, float = 4
// bytes little-endian, string = 7-bit-encoded length + UTF-8 bytes, arrays = 7-bit-encoded
// count + elements, nested list = its text as a string. A binary row must use up its bytes.

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "engine/framework/datatable/BinaryReader.h"
#include "engine/framework/datatable/BinaryWriter.h"
#include "engine/framework/datatable/DataRowBase.h"
#include "engine/framework/datatable/NestedList.h"
#include "engine/framework/datatable/ParseError.h"
#include "engine/framework/datatable/TextCellParser.h"

namespace vengine {

enum class ColumnType { Int = 0, Float = 1, String = 2, IntArray = 3, FloatArray = 4, Nested = 5 };

std::string_view ColumnTypeName(ColumnType type);

// A nested column fills two members from one cell. The writer reads only Text, so code that edits
// Tree directly must also update Text, or the old list is written.
template <class Row>
struct NestedBinding {
  NestedList Row::*Tree;
  std::string Row::*Text;  ///< the cell as written, kept so the binary form stores it unchanged
};

// Binding decides how the column is parsed and written; Type must name the same kind, which the
// factory functions below ensure. Name is only a view, so its characters must outlive the schema,
// as string literals do.
template <class Row>
struct ColumnDescriptor {
  using Field = std::variant<std::int32_t Row::*, float Row::*, std::string Row::*, std::vector<std::int32_t> Row::*,
                             std::vector<float> Row::*, NestedBinding<Row>>;
  std::string_view Name;
  ColumnType Type;
  Field Binding;
};

// Overload resolution picks the column type from the member's declared type, so a member with no
// matching overload, such as a double, doesn't compile.
template <class Row>
ColumnDescriptor<Row> DataColumn(std::string_view name, std::int32_t Row::*field) {
  return {name, ColumnType::Int, field};
}
template <class Row>
ColumnDescriptor<Row> DataColumn(std::string_view name, float Row::*field) {
  return {name, ColumnType::Float, field};
}
template <class Row>
ColumnDescriptor<Row> DataColumn(std::string_view name, std::string Row::*field) {
  return {name, ColumnType::String, field};
}
template <class Row>
ColumnDescriptor<Row> DataColumn(std::string_view name, std::vector<std::int32_t> Row::*field) {
  return {name, ColumnType::IntArray, field};
}
template <class Row>
ColumnDescriptor<Row> DataColumn(std::string_view name, std::vector<float> Row::*field) {
  return {name, ColumnType::FloatArray, field};
}
template <class Row>
ColumnDescriptor<Row> NestedColumn(std::string_view name, NestedList Row::*tree, std::string Row::*text) {
  return {name, ColumnType::Nested, NestedBinding<Row>{tree, text}};
}

template <class Row>
class DataRowSchema {
 public:
  DataRowSchema(std::initializer_list<ColumnDescriptor<Row>> columns) : _columns(columns) {
    // Id reads the first binding as an int member without asking, so this must hold for each
    // schema; the assert checks it only where NDEBUG is not defined.
    assert(!_columns.empty() && _columns.front().Type == ColumnType::Int && "the first column is the int id");
  }

  std::span<const ColumnDescriptor<Row>> Columns() const { return _columns; }
  std::size_t ColumnCount() const { return _columns.size(); }

  std::int32_t Id(const Row& row) const { return row.*std::get<std::int32_t Row::*>(_columns.front().Binding); }

  bool ParseText(Row& row, std::string_view line, ParseError& error) const {
    const auto cells = TextCellParser::Split(line, '\t');
    // The cell count is settled before any cell is parsed, so a row of the wrong width leaves the
    // fields alone. With two cells for three columns, cells.size() is 2, which is also the index
    // of the first column without a cell.
    if (cells.size() < _columns.size()) {
      const auto& missing = _columns[cells.size()];
      return error.Fail(static_cast<int>(cells.size()), std::string(missing.Name),
                        fmt::format("missing cell: the row has {} cells, the table has {} columns", cells.size(),
                                    _columns.size()));
    }
    if (cells.size() > _columns.size()) {
      return error.Fail(static_cast<int>(_columns.size()), "(extra)",
                        fmt::format("the row has {} cells, the table has only {} columns", cells.size(),
                                    _columns.size()));
    }
    for (std::size_t c = 0; c < _columns.size(); ++c) {
      const auto& column = _columns[c];
      // Trimming follows the split, so quotes don't protect a tab inside a cell; they are only
      // stripped from its ends.
      const std::string_view cell = TextCellParser::Trim(cells[c], '"');
      std::string reason;
      if (!ParseTextCell(row, column, cell, reason)) {
        return error.Fail(static_cast<int>(c), std::string(column.Name), std::move(reason));
      }
    }
    return true;
  }

  // error.ByteOffset arrives holding where data starts in the whole input, and a failure adds the
  // position within data to it. With data at byte 10 and the bad field at 3, the error says 13.
  bool ParseBytes(Row& row, std::span<const std::uint8_t> data, ParseError& error) const {
    BinaryReader reader(data);
    for (std::size_t c = 0; c < _columns.size(); ++c) {
      const auto& column = _columns[c];
      // Taken before the read, so the error points to the start of the field even when an array
      // fails partway.
      const std::size_t fieldStart = reader.Position();
      std::string reason;
      if (!ReadField(row, column, reader, reason)) {
        error.ByteOffset += fieldStart;
        return error.Fail(static_cast<int>(c), std::string(column.Name), std::move(reason));
      }
    }
    // Leftover bytes mean the record and the schema disagree, for example when the record was
    // written with one more column, so the row is rejected.
    if (!reader.AtEnd()) {
      error.ByteOffset += reader.Position();
      return error.Fail(fmt::format("{} unused bytes after the last column '{}'", reader.Remaining(),
                                    _columns.back().Name));
    }
    return true;
  }

  // Must mirror ReadField branch by branch, as the bytes carry no column names or types: a changed
  // encoding here needs the same change there.
  void Write(const Row& row, BinaryWriter& writer) const {
    for (const auto& column : _columns) {
      // The lambda is compiled once for each alternative of the variant, and if constexpr keeps
      // just the branch that fits the member type; the last else is the nested binding.
      std::visit(
          [&](const auto& field) {
            using F = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<F, std::int32_t Row::*>) {
              writer.Write7BitEncodedInt(row.*field);
            } else if constexpr (std::is_same_v<F, float Row::*>) {
              writer.WriteFloat(row.*field);
            } else if constexpr (std::is_same_v<F, std::string Row::*>) {
              writer.WriteString(row.*field);
            } else if constexpr (std::is_same_v<F, std::vector<std::int32_t> Row::*>) {
              writer.Write7BitEncodedInt(static_cast<std::int32_t>((row.*field).size()));
              for (std::int32_t v : row.*field) writer.Write7BitEncodedInt(v);
            } else if constexpr (std::is_same_v<F, std::vector<float> Row::*>) {
              writer.Write7BitEncodedInt(static_cast<std::int32_t>((row.*field).size()));
              for (float v : row.*field) writer.WriteFloat(v);
            } else {
              writer.WriteString(row.*(field.Text));
            }
          },
          column.Binding);
    }
  }

 private:
  static bool ParseTextCell(Row& row, const ColumnDescriptor<Row>& column, std::string_view cell,
                            std::string& reason) {
    return std::visit(
        [&](const auto& field) -> bool {
          using F = std::decay_t<decltype(field)>;
          if constexpr (std::is_same_v<F, std::int32_t Row::*>) {
            return TextCellParser::ParseInt(cell, row.*field, reason);
          } else if constexpr (std::is_same_v<F, float Row::*>) {
            return TextCellParser::ParseFloat(cell, row.*field, reason);
          } else if constexpr (std::is_same_v<F, std::string Row::*>) {
            row.*field = std::string(cell);
            return true;
          } else if constexpr (std::is_same_v<F, std::vector<std::int32_t> Row::*>) {
            return TextCellParser::ParseIntArray(cell, row.*field, reason);
          } else if constexpr (std::is_same_v<F, std::vector<float> Row::*>) {
            return TextCellParser::ParseFloatArray(cell, row.*field, reason);
          } else {
            // The tree is parsed first, so a malformed cell changes neither Tree nor Text and the
            // two stay in step.
            if (!NestedList::Parse(cell, row.*(field.Tree), reason)) return false;
            row.*(field.Text) = std::string(cell);
            return true;
          }
        },
        column.Binding);
  }

  // Reads an array's element count and rejects a bad one before the caller sizes a vector by it.
  // elementMinBytes is the least room one element can take: 1 for a 7-bit-encoded int, 4 for a
  // float.
  static bool ReadCount(BinaryReader& reader, std::size_t elementMinBytes, std::int32_t& count, std::string& reason) {
    if (!reader.Read7BitEncodedInt(count)) {
      reason = reader.Error();
      return false;
    }
    if (count < 0) {
      reason = fmt::format("negative element count {}", count);
      return false;
    }
    // With 10 bytes left, floats allow 10 / 4 = 2 elements, so a count of 3 fails here. Dividing
    // the bytes avoids the overflow that multiplying the count could bring.
    if (static_cast<std::size_t>(count) > reader.Remaining() / elementMinBytes) {
      reason = fmt::format("{} elements cannot fit in the {} bytes left", count, reader.Remaining());
      return false;
    }
    return true;
  }

  // Reads one field at the reader's position. Arrays are gathered in a local vector and moved into
  // the row once complete, so a failure partway keeps the old array.
  static bool ReadField(Row& row, const ColumnDescriptor<Row>& column, BinaryReader& reader, std::string& reason) {
    const bool ok = std::visit(
        [&](const auto& field) -> bool {
          using F = std::decay_t<decltype(field)>;
          if constexpr (std::is_same_v<F, std::int32_t Row::*>) {
            return reader.Read7BitEncodedInt(row.*field);
          } else if constexpr (std::is_same_v<F, float Row::*>) {
            return reader.ReadFloat(row.*field);
          } else if constexpr (std::is_same_v<F, std::string Row::*>) {
            return reader.ReadString(row.*field);
          } else if constexpr (std::is_same_v<F, std::vector<std::int32_t> Row::*>) {
            std::int32_t count = 0;
            if (!ReadCount(reader, 1, count, reason)) return false;
            std::vector<std::int32_t> values(static_cast<std::size_t>(count));
            for (auto& v : values) {
              if (!reader.Read7BitEncodedInt(v)) return false;
            }
            row.*field = std::move(values);
            return true;
          } else if constexpr (std::is_same_v<F, std::vector<float> Row::*>) {
            std::int32_t count = 0;
            if (!ReadCount(reader, 4, count, reason)) return false;
            std::vector<float> values(static_cast<std::size_t>(count));
            for (auto& v : values) {
              if (!reader.ReadFloat(v)) return false;
            }
            row.*field = std::move(values);
            return true;
          } else {
            std::string text;
            if (!reader.ReadString(text)) return false;
            if (!NestedList::Parse(text, row.*(field.Tree), reason)) return false;
            row.*(field.Text) = std::move(text);
            return true;
          }
        },
        column.Binding);
    // A failed reader call leaves reason empty, so its text is fetched here; ReadCount and
    // NestedList::Parse set their own reason, which must not be overwritten.
    if (!ok && reason.empty()) reason = reader.Error();
    return ok;
  }

  std::vector<ColumnDescriptor<Row>> _columns;
};

/// Base of schema-driven rows: `Derived` provides `static const DataRowSchema<Derived>& Schema()`
/// and may provide `bool AfterParse(ParseError&)` to build derived state once all cells are read.
template <class Derived>
class SchemaDataRow : public DataRowBase {
 public:
  std::int32_t Id() const override { return Derived::Schema().Id(Self()); }

  bool ParseDataRow(std::string_view textLine, ParseError& error) override {
    // AfterParse isn't virtual: the call goes through Derived, so a version declared there hides
    // the default below. The && keeps it from running on a half-filled row, and a false result
    // from it fails the row.
    return Derived::Schema().ParseText(Self(), textLine, error) && Self().AfterParse(error);
  }
  bool ParseDataRow(std::span<const std::uint8_t> bytes, ParseError& error) override {
    return Derived::Schema().ParseBytes(Self(), bytes, error) && Self().AfterParse(error);
  }
  void WriteDataRow(BinaryWriter& writer) const override { Derived::Schema().Write(Self(), writer); }

  // This class adds no fields to compare; the operator lets a derived row default its own
  // comparison, which compares its bases too.
  bool operator==(const SchemaDataRow&) const = default;

 protected:
  bool AfterParse(ParseError&) { return true; }

 private:
  // Valid only when Derived is the class that inherits from SchemaDataRow<Derived>; naming another
  // class there makes the cast undefined behavior.
  Derived& Self() { return static_cast<Derived&>(*this); }
  const Derived& Self() const { return static_cast<const Derived&>(*this); }
};

}  // namespace vengine
