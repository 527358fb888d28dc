#pragma once
// Bounds-checked little-endian reader over a byte span, the counterpart of BinaryWriter.
//
// Every read either succeeds and advances, or fails, leaves the position where the failed
// field started and records a reason (Error()). Reading past the end is a failure, never UB.
//
// Formats:
//  - 7-bit-encoded int: base-128 groups, least significant first, high bit = "another byte
//    follows"; at most 5 bytes. Negative values are their 32-bit two's complement (5 bytes).
//  - float: 4 bytes IEEE single, little-endian.
//  - string: 7-bit-encoded byte count, then that many UTF-8 bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vengine {

class BinaryReader {
 public:
  static constexpr std::string_view InvalidSevenBitIntMessage = "7 bit encoded int is invalid.";

  explicit BinaryReader(std::span<const std::uint8_t> data) : _data(data) {}

  bool Read7BitEncodedInt(std::int32_t& value);
  bool ReadFloat(float& value);
  bool ReadString(std::string& value);
  bool ReadByte(std::uint8_t& value);
  /// A view of the next `count` bytes (valid as long as the underlying data is).
  bool ReadBytes(std::size_t count, std::span<const std::uint8_t>& bytes);

  std::size_t Position() const { return _position; }
  std::size_t Remaining() const { return _data.size() - _position; }
  bool AtEnd() const { return _position >= _data.size(); }
  std::size_t Size() const { return _data.size(); }

  /// Why the last failed read failed ("" if none failed yet). Positions are the caller's to add.
  const std::string& Error() const { return _error; }

 private:
  bool Fail(std::string reason);
  bool Need(std::size_t count, std::string_view what);

  std::span<const std::uint8_t> _data;
  std::size_t _position = 0;
  std::string _error;
};

}  // namespace vengine
