/*
 * Decodes primitive values from a byte span, moving the position forward only when a whole field
 * has been read. The public reads check the remaining length through Need or their own test, and
 * report problems through Fail, which stores the reason and returns false. ReadString builds on
 * Read7BitEncodedInt for its length and rewinds past it if the text cannot be read.
 */
#include "engine/framework/datatable/BinaryReader.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace vengine {

bool BinaryReader::Fail(std::string reason) {
  _error = std::move(reason);
  return false;
}

bool BinaryReader::Need(std::size_t count, std::string_view what) {
  // Compares with what is left instead of adding count to the position, so a huge count cannot
  // overflow.
  if (Remaining() >= count) return true;
  return Fail(fmt::format("unexpected end of data reading {} (needs {} bytes, {} left)", what, count, Remaining()));
}

bool BinaryReader::Read7BitEncodedInt(std::int32_t& value) {
  std::uint32_t result = 0;
  // Reads through a local index, so a failure leaves both the position and value unchanged.
  std::size_t p = _position;
  for (int shift = 0; shift < 35; shift += 7) {
    if (p >= _data.size()) {
      return Fail("unexpected end of data inside a 7-bit-encoded int");
    }
    const std::uint8_t b = _data[p++];
    // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    result |= static_cast<std::uint32_t>(b & 0x7Fu) << shift;
    if ((b & 0x80u) == 0) {
      _position = p;
      value = static_cast<std::int32_t>(result);
      return true;
    }
  }
  return Fail(std::string(InvalidSevenBitIntMessage));
}

bool BinaryReader::ReadFloat(float& value) {
  if (!Need(4, "a float")) return false;
  // Built by shifts, so the result does not depend on the host's byte order: 00 00 80 3F gives
  // 0x3F800000, which is 1.0.
  const std::uint32_t bits = static_cast<std::uint32_t>(_data[_position]) |
                             (static_cast<std::uint32_t>(_data[_position + 1]) << 8) |
                             (static_cast<std::uint32_t>(_data[_position + 2]) << 16) |
                             (static_cast<std::uint32_t>(_data[_position + 3]) << 24);
  value = std::bit_cast<float>(bits);
  _position += 4;
  return true;
}

bool BinaryReader::ReadString(std::string& value) {
  const std::size_t start = _position;
  std::int32_t length = 0;
  if (!Read7BitEncodedInt(length)) return false;
  if (length < 0) {
    _position = start;
    return Fail(fmt::format("negative string length {}", length));
  }
  if (Remaining() < static_cast<std::size_t>(length)) {
    // Taken before rewinding, so the message counts the bytes after the length prefix: a prefix of
    // 5 followed by 3 bytes reports 3 left.
    const std::size_t left = Remaining();
    _position = start;
    return Fail(fmt::format("string of {} bytes runs past the end of the data ({} bytes left)", length, left));
  }
  value.assign(reinterpret_cast<const char*>(_data.data() + _position), static_cast<std::size_t>(length));
  _position += static_cast<std::size_t>(length);
  return true;
}

bool BinaryReader::ReadByte(std::uint8_t& value) {
  if (!Need(1, "a byte")) return false;
  value = _data[_position++];
  return true;
}

// Hands out a view without copying; a count of 0 succeeds even at the end of the data.
bool BinaryReader::ReadBytes(std::size_t count, std::span<const std::uint8_t>& bytes) {
  if (!Need(count, "a block of bytes")) return false;
  bytes = _data.subspan(_position, count);
  _position += count;
  return true;
}

}  // namespace vengine
