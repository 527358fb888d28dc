#pragma once
// Where and why a data-table row failed to parse.
//
// A row parser fills the column and the reason; the table adds its own name and the row's
// location (1-based line for text, 0-based record index and byte offset for binary).

#include <cstddef>
#include <string>

namespace vengine {

struct ParseError {
  std::string Table;            ///< table label, e.g. "DRMapConfig" or "DRMapConfig (named)"
  int Line = 0;                 ///< 1-based text line; 0 when not a text row
  int Record = -1;              ///< 0-based binary record index; -1 when not a binary row
  std::size_t ByteOffset = 0;   ///< binary rows: absolute offset of the failing field, or of the record
  int ColumnIndex = -1;         ///< 0-based column; -1 when the error concerns the whole row
  std::string ColumnName;       ///< the column's name, e.g. "UnlockGold"
  std::string Reason;           ///< what was wrong

  /// Sets column and reason; returns false so row parsers can `return error.Fail(...)`.
  bool Fail(int columnIndex, std::string columnName, std::string reason);
  bool Fail(std::string reason) { return Fail(-1, {}, std::move(reason)); }

  /// "Data table 'DRMapConfig', line 4, column 7 'UnlockGold': 'abc' is not an int."
  std::string ToString() const;
};

}  // namespace vengine
