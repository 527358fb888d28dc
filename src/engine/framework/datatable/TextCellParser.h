#pragma once
// Number and list syntax of text data-table cells.
//
//  - int: optional '+' or '-', then decimal digits; must fit a signed 32-bit int.
//  - float / double: optional sign, decimal digits with an optional '.' fraction and an
//    optional exponent ("1", "-2.5", ".5", "3.", "1e-3", "+4E2"); must be finite and in range.
//  - No spaces, no thousands separators, no hex, no "inf"/"nan"; anything left over is an error.
//  - int / float arrays: empty text is an empty array; otherwise pieces split at ',' and each
//    parsed as above (so an empty piece, as in "1,,2" or "1,", is an error).
// On failure the functions return false with a reason naming the offending text and leave
// the output untouched.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vengine {

class TextCellParser {
 public:
  static bool ParseInt(std::string_view text, std::int32_t& value, std::string& reason);
  static bool ParseFloat(std::string_view text, float& value, std::string& reason);
  static bool ParseDouble(std::string_view text, double& value, std::string& reason);
  static bool ParseIntArray(std::string_view text, std::vector<std::int32_t>& values, std::string& reason);
  static bool ParseFloatArray(std::string_view text, std::vector<float>& values, std::string& reason);

  /// Splits at `separator`; an empty text gives no pieces, "a," gives "a" and "".
  static std::vector<std::string_view> Split(std::string_view text, char separator);
  /// Removes every leading and trailing occurrence of `c`.
  static std::string_view Trim(std::string_view text, char c);
};

}  // namespace vengine
