/*
 * Converts text cells to numbers and arrays of numbers, and cuts text into pieces. A number must
 * use up its whole text, and the output is assigned only after that, so a failed parse leaves the
 * caller's value as it was. Arrays split on commas and run the single-number parser on each piece.
 * Split and Trim return views into the text they are given, which must outlive them.
 */
#include "engine/framework/datatable/TextCellParser.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace vengine {
namespace {

// Shape check for the decimal syntax above; from_chars alone would also accept "inf", "nan"
// and hex-float forms in some modes.
bool IsDecimalNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" fail.
  std::size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

template <typename F>
bool ParseReal(std::string_view text, F& value, std::string& reason, std::string_view typeName) {
  if (text.empty()) {
    reason = fmt::format("empty cell where a {} is expected", typeName);
    return false;
  }
  if (!IsDecimalNumber(text)) {
    reason = fmt::format("'{}' is not a {}", text, typeName);
    return false;
  }
  // from_chars takes no leading '+', so it is dropped; the shape check has already refused "+-5".
  std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  F parsed{};
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  if (ec == std::errc::result_out_of_range || (ec == std::errc{} && !std::isfinite(parsed))) {
    reason = fmt::format("'{}' is out of range for a {}", text, typeName);
    return false;
  }
  if (ec != std::errc{} || end != digits.data() + digits.size()) {
    reason = fmt::format("'{}' is not a {}", text, typeName);
    return false;
  }
  value = parsed;
  return true;
}

// An empty text has no pieces and gives an empty array. No element may be blank: "1,,3" fails at
// element 1 with the empty-cell reason, and a trailing comma fails too.
template <typename T, typename ParseOne>
bool ParseArray(std::string_view text, std::vector<T>& values, std::string& reason, ParseOne parseOne) {
  std::vector<T> result;
  const auto pieces = TextCellParser::Split(text, ',');
  result.reserve(pieces.size());
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    T v{};
    std::string why;
    if (!parseOne(pieces[k], v, why)) {
      reason = fmt::format("element {} of '{}': {}", k, text, why);
      return false;
    }
    result.push_back(v);
  }
  values = std::move(result);
  return true;
}

}  // namespace

bool TextCellParser::ParseInt(std::string_view text, std::int32_t& value, std::string& reason) {
  if (text.empty()) {
    reason = "empty cell where an int is expected";
    return false;
  }
  std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  // With the '+' gone from "+-5", from_chars would accept "-5", so a second sign is refused here.
  if (digits.empty() || digits.front() == '+' || (digits.front() == '-' && text.front() == '+')) {
    reason = fmt::format("'{}' is not an int", text);
    return false;
  }
  std::int32_t parsed = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed, 10);
  if (ec == std::errc::result_out_of_range) {
    reason = fmt::format("'{}' is out of range for an int", text);
    return false;
  }
  // from_chars stops at the first character that doesn't fit: "12a" gives 12 with end at 'a', so
  // the end must be checked as well.
  if (ec != std::errc{} || end != digits.data() + digits.size()) {
    reason = fmt::format("'{}' is not an int", text);
    return false;
  }
  value = parsed;
  return true;
}

bool TextCellParser::ParseFloat(std::string_view text, float& value, std::string& reason) {
  return ParseReal(text, value, reason, "float");
}

bool TextCellParser::ParseDouble(std::string_view text, double& value, std::string& reason) {
  return ParseReal(text, value, reason, "double");
}

bool TextCellParser::ParseIntArray(std::string_view text, std::vector<std::int32_t>& values, std::string& reason) {
  return ParseArray(text, values, reason, &TextCellParser::ParseInt);
}

bool TextCellParser::ParseFloatArray(std::string_view text, std::vector<float>& values, std::string& reason) {
  return ParseArray(text, values, reason, &TextCellParser::ParseFloat);
}

// Gives one piece more than there are separators, blanks included: "a,,b" split at ',' gives three
// and "a," gives two. Empty text is the exception and gives none, which the array parser relies
// on.
std::vector<std::string_view> TextCellParser::Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    // After a final separator start equals the size; find then returns npos and substr gives the
    // last, empty piece.
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Strips each leading and trailing c, paired or not, so a text made only of c becomes empty.
std::string_view TextCellParser::Trim(std::string_view text, char c) {
  while (!text.empty() && text.front() == c) text.remove_prefix(1);
  while (!text.empty() && text.back() == c) text.remove_suffix(1);
  return text;
}

}  // namespace vengine
