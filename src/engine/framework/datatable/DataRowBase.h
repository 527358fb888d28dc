#pragma once
// One row of a data table. Every row has an integer id, unique within its table.
//
// A row parses itself from one text line (tab-separated cells, already split off the file,
// no line terminator) or from the bytes of one binary record (without its length prefix),
// and writes itself back in the binary form. On failure a parser fills `error` with the
// column and the reason and returns false; the row's contents are then unspecified and the
// table discards it.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/framework/datatable/BinaryWriter.h"
#include "engine/framework/datatable/ParseError.h"

namespace vengine {

class DataRowBase {
 public:
  virtual ~DataRowBase() = default;

  virtual std::int32_t Id() const = 0;
  virtual bool ParseDataRow(std::string_view textLine, ParseError& error) = 0;
  virtual bool ParseDataRow(std::span<const std::uint8_t> bytes, ParseError& error) = 0;
  /// Appends the row data (no length prefix) in the binary form.
  virtual void WriteDataRow(BinaryWriter& writer) const = 0;

  bool operator==(const DataRowBase&) const = default;
};

}  // namespace vengine
