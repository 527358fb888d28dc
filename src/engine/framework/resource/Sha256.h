#pragma once
// SHA-256 of resource files (libsodium's crypto_hash_sha256), as lower-case hex text, and the
// 32-bit hash code the version record carries for the version list (the digest's first four
// bytes, big-endian, as a signed integer).

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vengine {

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Update(const void* data, std::size_t size);
  Digest Final();

  static Digest Of(std::span<const std::uint8_t> bytes);
  static Digest Of(std::string_view bytes);
  static std::string Hex(const Digest& digest);
  static std::string HexOf(std::string_view bytes) { return Hex(Of(bytes)); }
  /// Hash code of a digest: its first four bytes as a big-endian signed 32-bit integer.
  static std::int32_t HashCode(const Digest& digest);
  /// Hex digest of a whole file and its length; nothing when it cannot be read.
  static std::optional<std::string> HexOfFile(const std::filesystem::path& path, std::uint64_t* length = nullptr);
  /// A well-formed digest text: 64 lower-case hex digits.
  static bool IsHex(std::string_view text);

 private:
  alignas(16) std::array<unsigned char, 128> _state{};
  bool _final = false;
};

}  // namespace vengine
