/*
 * Each write appends to the end of one shared byte vector, so the order of calls fixes the layout,
 * and strings reuse the integer encoding for their length.
 */
#include "engine/framework/datatable/BinaryWriter.h"

#include <bit>
#include <stdexcept>

namespace vengine {

void BinaryWriter::Write7BitEncodedInt(std::int32_t value) {
  // Unsigned, so the shift brings in zeros and the loop ends: 300 becomes AC 02, while -1 takes
  // five bytes, FF FF FF FF 0F.
  auto v = static_cast<std::uint32_t>(value);
  while (v >= 0x80u) {
    _bytes.push_back(static_cast<std::uint8_t>(v | 0x80u));
    v >>= 7;
  }
  _bytes.push_back(static_cast<std::uint8_t>(v));
}

void BinaryWriter::WriteFloat(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  _bytes.push_back(static_cast<std::uint8_t>(bits));
  _bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
  _bytes.push_back(static_cast<std::uint8_t>(bits >> 16));
  _bytes.push_back(static_cast<std::uint8_t>(bits >> 24));
}

void BinaryWriter::WriteString(std::string_view value) {
  if (value.size() > 0x7FFFFFFFu) throw std::length_error("string too long for a 7-bit-encoded length");
  Write7BitEncodedInt(static_cast<std::int32_t>(value.size()));
  const auto* p = reinterpret_cast<const std::uint8_t*>(value.data());
  _bytes.insert(_bytes.end(), p, p + value.size());
}

}  // namespace vengine
