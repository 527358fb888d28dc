/*
 * Hashes bytes with libsodium and turns digests into text or a number. An instance is fed by
 * Update calls and closed by one Final; the static helpers run that sequence on a local instance.
 * HexOfFile streams a file through it in chunks, so memory use does not grow with the file.
 */
#include "engine/framework/resource/Sha256.h"

#include <sodium.h>

#include <cassert>
#include <fstream>
#include <vector>

namespace vengine {

// The class keeps the hash state as raw bytes; a larger libsodium state would be written past
// their end.
static_assert(sizeof(crypto_hash_sha256_state) <= 128, "SHA-256 state does not fit its storage");

namespace {
crypto_hash_sha256_state* State(std::array<unsigned char, 128>& storage) {
  return reinterpret_cast<crypto_hash_sha256_state*>(storage.data());
}
}  // namespace

Sha256::Sha256() {
  [[maybe_unused]] const int ready = sodium_init();
  assert(ready >= 0);
  crypto_hash_sha256_init(State(_state));
}

void Sha256::Update(const void* data, std::size_t size) {
  assert(!_final);
  crypto_hash_sha256_update(State(_state), static_cast<const unsigned char*>(data), size);
}

Sha256::Digest Sha256::Final() {
  assert(!_final);
  Digest d{};
  crypto_hash_sha256_final(State(_state), d.data());
  // The state cannot be used again once finalised; the flag lets the asserts here and in Update
  // catch reuse.
  _final = true;
  return d;
}

Sha256::Digest Sha256::Of(std::span<const std::uint8_t> bytes) {
  Sha256 h;
  h.Update(bytes.data(), bytes.size());
  return h.Final();
}

Sha256::Digest Sha256::Of(std::string_view bytes) {
  Sha256 h;
  h.Update(bytes.data(), bytes.size());
  return h.Final();
}

std::string Sha256::Hex(const Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (std::uint8_t b : digest) {
    // High nibble first: 0xA7 gives 'a', then '7', so 32 bytes make 64 characters.
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

std::int32_t Sha256::HashCode(const Digest& digest) {
  // Widening to unsigned before the shift keeps a top byte of 0x80 or more out of a sign bit: FF
  // FF FF FE becomes 0xFFFFFFFE and is returned as -2.
  const std::uint32_t v = (std::uint32_t{digest[0]} << 24) | (std::uint32_t{digest[1]} << 16) |
                          (std::uint32_t{digest[2]} << 8) | std::uint32_t{digest[3]};
  return static_cast<std::int32_t>(v);
}

std::optional<std::string> Sha256::HexOfFile(const std::filesystem::path& path, std::uint64_t* length) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 h;
  std::vector<char> buffer(64 * 1024);
  std::uint64_t total = 0;
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = in.gcount();
    // The last read usually falls short and fails the stream, yet its bytes still count: a file of
    // 70000 bytes arrives as 65536 and then 4464.
    if (got > 0) {
      h.Update(buffer.data(), static_cast<std::size_t>(got));
      total += static_cast<std::uint64_t>(got);
    }
  }
  // Reaching the end sets only the eof and fail bits. A bad bit means a read error, so no digest
  // of a partial file is returned and `length` stays untouched.
  if (in.bad()) return std::nullopt;
  if (length) *length = total;
  return Hex(h.Final());
}

bool Sha256::IsHex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace vengine
