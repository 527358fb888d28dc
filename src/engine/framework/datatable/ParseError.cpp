/*
 * Records a failure and turns it into one sentence, leaving out location parts that are still at
 * their unset values.
 */
#include "engine/framework/datatable/ParseError.h"

#include <fmt/format.h>

namespace vengine {

// Leaves Table, Line, Record and ByteOffset alone, so a table can set the location before the row
// parser runs.
bool ParseError::Fail(int columnIndex, std::string columnName, std::string reason) {
  ColumnIndex = columnIndex;
  ColumnName = std::move(columnName);
  Reason = std::move(reason);
  return false;
}

std::string ParseError::ToString() const {
  std::string text = fmt::format("Data table '{}'", Table.empty() ? std::string("?") : Table);
  if (Line > 0) text += fmt::format(", line {}", Line);
  if (Record >= 0) text += fmt::format(", record {} at byte {}", Record, ByteOffset);
  if (ColumnIndex >= 0) {
    text += fmt::format(", column {}", ColumnIndex);
    if (!ColumnName.empty()) text += fmt::format(" '{}'", ColumnName);
  }
  text += ": ";
  text += Reason;
  if (!Reason.empty() && Reason.back() != '.') text += '.';
  return text;
}

}  // namespace vengine
