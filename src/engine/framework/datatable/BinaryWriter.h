/*
 * Collects encoded values in one growing byte vector that the caller reads in place or takes over
 * at the end.
 */
#pragma once
// Appends values in the encodings BinaryReader reads back (see BinaryReader.h).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vengine {

class BinaryWriter {
 public:
  void Write7BitEncodedInt(std::int32_t value);
  void WriteFloat(float value);
  void WriteString(std::string_view value);
  void WriteByte(std::uint8_t value) { _bytes.push_back(value); }
  void WriteBytes(std::span<const std::uint8_t> bytes) { _bytes.insert(_bytes.end(), bytes.begin(), bytes.end()); }

  const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(_bytes); }
  std::size_t Size() const { return _bytes.size(); }
  // Keeps the vector's capacity, so a writer cleared between rows can fill the same memory again.
  void Clear() { _bytes.clear(); }

 private:
  std::vector<std::uint8_t> _bytes;
};

}  // namespace vengine
