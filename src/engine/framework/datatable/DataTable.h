/*
 * Parses a whole text or binary input into a staging area and moves the result into the table only
 * when each row has parsed and each id is new. Rows sit in one vector in input order, and a map
 * leads from an id to a position in that vector, so the two are replaced together. Pointers handed
 * out by the lookups point into the vector and stop being valid once a later parse succeeds.
 * Writing goes the other way, one row at a time with its length in front.
 */
#pragma once
// A typed data table: rows of one row class in file order, looked up by id.
//
// T must derive from DataRowBase, be default-constructible and copyable, and provide
// `static std::string_view RowTypeName()`.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/framework/datatable/BinaryReader.h"
#include "engine/framework/datatable/BinaryWriter.h"
#include "engine/framework/datatable/DataTableBase.h"

namespace vengine {

template <class T>
concept DataRowType = std::derived_from<T, DataRowBase> && std::default_initializable<T> && std::copyable<T> &&
                      requires {
                        { T::RowTypeName() } -> std::convertible_to<std::string_view>;
                      };

template <DataRowType T>
class DataTable final : public DataTableBase {
 public:
  explicit DataTable(std::string name = {}) : DataTableBase(std::move(name)) {}

  std::string_view RowTypeName() const override { return T::RowTypeName(); }
  std::type_index RowType() const override { return typeid(T); }
  std::size_t Count() const override { return _rows.size(); }
  bool HasDataRow(std::int32_t id) const override { return _index.contains(id); }
  const DataRowBase* GetDataRowBase(std::int32_t id) const override { return GetDataRow(id); }

  /// The row with this id, or null.
  const T* GetDataRow(std::int32_t id) const {
    const auto it = _index.find(id);
    return it == _index.end() ? nullptr : &_rows[it->second];
  }
  /// All rows in file order.
  const std::vector<T>& GetAllDataRows() const { return _rows; }
  /// The rows for which `pred(row)` holds, in file order.
  template <class Pred>
  std::vector<const T*> GetDataRows(Pred&& pred) const {
    std::vector<const T*> result;
    for (const T& row : _rows) {
      if (pred(row)) result.push_back(&row);
    }
    return result;
  }

  ParseResult ParseText(std::string_view text) override {
    Staging staging(*this);
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first cell or hide a
    // leading '#'.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t start = 0;
    int lineNumber = 0;
    // After a final line terminator start equals the size, so no empty line is seen there. An
    // empty input makes no pass at all and yields an empty table.
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      // Counts comment lines too, so the number matches the line in the input.
      ++lineNumber;
      if (line.ends_with('\r')) line.remove_suffix(1);
      ParseError error;
      error.Line = lineNumber;
      if (line.empty()) {
        error.Fail("empty line");
        return staging.Failure(std::move(error));
      }
      if (line.front() == '#') continue;
      T row;
      if (!row.ParseDataRow(line, error)) return staging.Failure(std::move(error));
      if (!staging.Add(std::move(row), lineNumber, error, "line")) return staging.Failure(std::move(error));
    }
    staging.Commit();
    return ParseResult::Success();
  }

  ParseResult ParseBytes(std::span<const std::uint8_t> bytes) override {
    Staging staging(*this);
    BinaryReader reader(bytes);
    int record = 0;
    while (!reader.AtEnd()) {
      ParseError error;
      error.Record = record;
      error.ByteOffset = reader.Position();
      std::int32_t length = 0;
      if (!reader.Read7BitEncodedInt(length)) {
        error.Fail(fmt::format("record length: {}", reader.Error()));
        return staging.Failure(std::move(error));
      }
      if (length < 0 || static_cast<std::size_t>(length) > reader.Remaining()) {
        error.Fail(fmt::format("record length {} runs past the end of the data ({} bytes left)", length,
                               reader.Remaining()));
        return staging.Failure(std::move(error));
      }
      std::span<const std::uint8_t> data;
      reader.ReadBytes(static_cast<std::size_t>(length), data);
      // Moves the offset past the prefix to the row data, since the row parser adds its own
      // position to it. With a one-byte prefix at 0 and length 5, the reader stands at 6 and the
      // offset is 1.
      error.ByteOffset = reader.Position() - data.size();
      T row;
      if (!row.ParseDataRow(data, error)) return staging.Failure(std::move(error));
      error.ByteOffset = reader.Position() - data.size();
      if (!staging.Add(std::move(row), record, error, "record")) return staging.Failure(std::move(error));
      ++record;
    }
    staging.Commit();
    return ParseResult::Success();
  }

  std::vector<std::uint8_t> ToBytes() const override {
    BinaryWriter out;
    BinaryWriter row;
    for (const T& r : _rows) {
      // Each row goes through a scratch writer first, because its length precedes it and is known
      // only once it is written.
      row.Clear();
      r.WriteDataRow(row);
      out.Write7BitEncodedInt(static_cast<std::int32_t>(row.Size()));
      out.WriteBytes(row.Bytes());
    }
    return out.TakeBytes();
  }

 private:
  // Rows parsed so far; only swapped into the table once the whole input parsed.
  class Staging {
   public:
    explicit Staging(DataTable& table) : _table(table) {}

    /// Stamps the table's label on an error about to be returned (built only on failure).
    ParseResult Failure(ParseError&& error) const {
      error.Table = _table.Label();
      return ParseResult::Failure(std::move(error));
    }

    // The map gets the position the row is about to take, so the row must be appended next. _where
    // runs parallel to _rows and holds the line or record number of each row.
    bool Add(T&& row, int where, ParseError& error, std::string_view unit) {
      const std::int32_t id = row.Id();
      const auto [it, inserted] = _index.emplace(id, _rows.size());
      if (!inserted) {
        error.Fail(0, "Id", fmt::format("duplicate id {}: {} {} and {} {} have the same id", id, unit,
                                        _where[it->second], unit, where));
        return false;
      }
      _rows.push_back(std::move(row));
      _where.push_back(where);
      return true;
    }

    // Both moves belong together, as the index holds positions in exactly these rows. The staging
    // object is spent afterwards.
    void Commit() {
      _table._rows = std::move(_rows);
      _table._index = std::move(_index);
    }

   private:
    DataTable& _table;
    std::vector<T> _rows;
    std::vector<int> _where;
    std::unordered_map<std::int32_t, std::size_t> _index;
  };

  std::vector<T> _rows;
  std::unordered_map<std::int32_t, std::size_t> _index;
};

/// The typed view of a table the service holds as DataTableBase; null when it holds other rows.
template <DataRowType T>
const DataTable<T>* AsDataTable(const DataTableBase* table) {
  // dynamic_cast maps a null table to null as well, so callers have one result to test.
  return dynamic_cast<const DataTable<T>*>(table);
}
template <DataRowType T>
DataTable<T>* AsDataTable(DataTableBase* table) {
  return dynamic_cast<DataTable<T>*>(table);
}

}  // namespace vengine
