#pragma once
// One value as it sits in a settings row: SQLite keeps ints as INTEGER, floats as REAL and
// strings (including JSON text of objects) as TEXT in the untyped `value` column. Reads convert
// between kinds where the meaning is clear: numbers into each other, decimal text into numbers,
// numbers into their decimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace vengine {

/// The kind byte of a stored value; the numbers are SQLite's own type codes and are part of the
/// tamper-protection encoding, so they never change.
enum class StoredKind : std::uint8_t { Int = 1, Float = 2, Text = 3, Blob = 4 };

struct StoredValue {
  std::variant<std::int64_t, double, std::string> data;
  /// Only set for a column SQLite reports as BLOB (never written by us).
  bool isBlob = false;

  StoredKind Kind() const;
  /// The exact bytes of the value in a fixed layout (little-endian 8 bytes for numbers).
  std::string EncodedBytes() const;

  /// Int of an int; float truncated towards zero and clamped to the int range; decimal text parsed.
  std::optional<std::int32_t> ToInt() const;
  std::optional<float> ToFloat() const;
  /// Text of a string; the decimal text of a number.
  std::optional<std::string> ToText() const;
};

}  // namespace vengine
