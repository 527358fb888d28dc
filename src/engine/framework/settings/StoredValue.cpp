/*
 * Converts one settings value between its stored form and the types callers ask for. Each method
 * first looks at which alternative `data` holds. For a string, `isBlob` then separates raw bytes
 * from text. The To methods return nullopt when a value has no clear meaning in the wanted type,
 * and a blob never converts. EncodedBytes accepts every kind but adds no kind or length: integer 0
 * and float 0.0 both give eight zero bytes, so only Kind() tells them apart.
 */
#include "engine/framework/settings/StoredValue.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vengine {
namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number.
std::int32_t ClampToInt32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// Shifting makes the layout independent of the machine's byte order: 258 (0x0102) gives 02 01,
// then six zero bytes.
void AppendLittleEndian(std::string& out, std::uint64_t bits) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFFu));
}

}  // namespace

StoredKind StoredValue::Kind() const {
  if (std::holds_alternative<std::int64_t>(data)) return StoredKind::Int;
  if (std::holds_alternative<double>(data)) return StoredKind::Float;
  return isBlob ? StoredKind::Blob : StoredKind::Text;
}

std::string StoredValue::EncodedBytes() const {
  std::string out;
  if (const auto* i = std::get_if<std::int64_t>(&data)) {
    AppendLittleEndian(out, static_cast<std::uint64_t>(*i));
  } else if (const auto* d = std::get_if<double>(&data)) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, d, sizeof bits);
    AppendLittleEndian(out, bits);
  } else {
    out = std::get<std::string>(data);
  }
  return out;
}

std::optional<std::int32_t> StoredValue::ToInt() const {
  if (const auto* i = std::get_if<std::int64_t>(&data)) return ClampToInt32(*i);
  if (const auto* d = std::get_if<double>(&data)) {
    // NaN would fail both range checks below and reach the cast, which is undefined for it.
    if (std::isnan(*d)) return std::nullopt;
    if (*d >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (*d <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(*d);
  }
  if (isBlob) return std::nullopt;
  const std::string& s = std::get<std::string>(data);
  std::int64_t parsed = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  // Parsing stops at the first character that does not fit, so the `end` check rejects "12abc".
  // Text beyond 64 bits fails through `ec`, while "3000000000" parses and is then clamped.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return ClampToInt32(parsed);
}

std::optional<float> StoredValue::ToFloat() const {
  if (const auto* i = std::get_if<std::int64_t>(&data)) return static_cast<float>(*i);
  if (const auto* d = std::get_if<double>(&data)) return static_cast<float>(*d);
  if (isBlob) return std::nullopt;
  const std::string& s = std::get<std::string>(data);
  float parsed = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return parsed;
}

std::optional<std::string> StoredValue::ToText() const {
  if (const auto* i = std::get_if<std::int64_t>(&data)) return fmt::format("{}", *i);
  // Floats were written from 32-bit floats, so their shortest float text is the faithful one.
  if (const auto* d = std::get_if<double>(&data)) return fmt::format("{}", static_cast<float>(*d));
  if (isBlob) return std::nullopt;
  return std::get<std::string>(data);
}

}  // namespace vengine
