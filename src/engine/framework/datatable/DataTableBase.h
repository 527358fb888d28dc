#pragma once
// A data table of any row type, as the data table service holds it.
//
// Parsing replaces the whole table on success and leaves it untouched on failure
// (all-or-nothing). Text form: UTF-8, one row per line ('\n', an optional '\r' before it is
// dropped), lines starting with '#' are comments, an empty line is an error (one final line
// terminator at the end of the file is fine). Binary form: records of a 7-bit-encoded length n
// followed by n bytes of row data, until the end of the data. Ids must be unique.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/framework/datatable/DataRowBase.h"
#include "engine/framework/datatable/ParseError.h"

namespace vengine {

class ParseResult {
 public:
  static ParseResult Success() { return ParseResult(); }
  static ParseResult Failure(ParseError error) {
    ParseResult r;
    r._ok = false;
    r._error = std::move(error);
    return r;
  }

  bool Ok() const { return _ok; }
  explicit operator bool() const { return _ok; }
  const ParseError& Error() const { return _error; }
  std::string Message() const { return _ok ? std::string() : _error.ToString(); }

 private:
  bool _ok = true;
  ParseError _error;
};

class DataTableBase {
 public:
  virtual ~DataTableBase() = default;

  /// The table's own name; empty for an unnamed table (the usual case).
  const std::string& Name() const { return _name; }
  /// The row class, e.g. "DRMapConfig".
  virtual std::string_view RowTypeName() const = 0;
  /// The row class's C++ type (what the data table service keys tables by).
  virtual std::type_index RowType() const = 0;
  /// What errors call the table: the row class, plus "/name" for a named table.
  std::string Label() const;

  virtual std::size_t Count() const = 0;
  virtual bool HasDataRow(std::int32_t id) const = 0;
  virtual const DataRowBase* GetDataRowBase(std::int32_t id) const = 0;

  virtual ParseResult ParseText(std::string_view text) = 0;
  virtual ParseResult ParseBytes(std::span<const std::uint8_t> bytes) = 0;
  /// Binary when the asset name ends in ".bytes", text otherwise.
  ParseResult ParseAsset(std::string_view assetName, std::span<const std::uint8_t> data);
  static bool IsBinaryAsset(std::string_view assetName);

  /// The binary form of the current rows, in file order.
  virtual std::vector<std::uint8_t> ToBytes() const = 0;

 protected:
  explicit DataTableBase(std::string name) : _name(std::move(name)) {}

 private:
  std::string _name;
};

}  // namespace vengine
