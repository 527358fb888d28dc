/*
 * Turns recordings into sealed files and back. Save encodes a recording, appends a MAC over those
 * bytes and passes the result to an atomic write. Load goes the other way and stops at the first
 * check that fails: file kind and size, then the MAC, then the decoding, then the ids inside. Both
 * build the path and the MAC's purpose from the same two ids, so a change to PathOf or Purpose
 * cuts the game off from ghosts already stored.
 */
#include "game/run/GhostStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/framework/settings/SecureKeyValueStore.h"
#include "game/app/StartScene.h"

namespace Velmora {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText() { return std::generic_category().message(errno); }

// On false, `problem` holds the tail of a sentence, which Load's `ignore` puts after the path.
bool ReadWhole(const fs::path& path, std::string& out, std::string& problem) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    problem = fmt::format("cannot be read ({})", ErrnoText());
    return false;
  }
  struct stat info {};
  // Asks the open descriptor and not the path, so the kind and size checked are those of the very
  // file that is read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a regular file";
    ::close(fd);
    return false;
  }
  // Checked before the buffer is sized from it: 1048576 bytes still pass, one more is refused.
  if (static_cast<std::uintmax_t>(info.st_size) > GhostStore::MaxFileBytes) {
    problem = fmt::format("holds {} bytes, more than a ghost can ({})", info.st_size, GhostStore::MaxFileBytes);
    ::close(fd);
    return false;
  }
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t total = 0;
  // read() may deliver less than asked or be interrupted by a signal, so it repeats until the
  // buffer is full. End of file or an error ends the loop, and the buffer is cut to what arrived;
  // Load's MAC check then judges the short content.
  while (total < out.size()) {
    ssize_t n = ::read(fd, out.data() + total, out.size() - total);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(total);
  return true;
}


}  // namespace

GhostStore::GhostStore(std::shared_ptr<vengine::SecureKeyValueStore> store) : _store(std::move(store)) {
  assert(_store);
}

std::unique_ptr<GhostStore> GhostStore::ForGame() {
  auto store = StartScene::Store();
  return store ? std::make_unique<GhostStore>(std::move(store)) : nullptr;
}

fs::path GhostStore::Folder() const { return _store->DatabasePath().parent_path() / FolderName; }

fs::path GhostStore::PathOf(int mapId, int vehicleId) const {
  return Folder() / fmt::format("map_{}_vehicle_{}.ghost", mapId, vehicleId);
}

// Map 3 and vehicle 2 give "ghost/3/2", so a file renamed to another map is checked under a
// different purpose than it was sealed with.
std::string GhostStore::Purpose(int mapId, int vehicleId) { return fmt::format("ghost/{}/{}", mapId, vehicleId); }

std::optional<GhostRecording> GhostStore::Load(int mapId, int vehicleId) const {
  const fs::path path = PathOf(mapId, vehicleId);
  std::error_code ec;
  // Does not follow a link, so a dangling one goes on to ReadWhole and is logged, while a missing
  // file returns without a warning.
  if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
  std::string bytes, problem;
  auto ignore = [&](const std::string& why) {
    vengine::Log::Warningf("Ghost: {} {}; it is ignored", path.string(), why);
    return std::nullopt;
  };
  if (!ReadWhole(path, bytes, problem)) return ignore(problem);
  constexpr std::size_t macSize = vengine::SecureKeyValueStore::MacSize;
  if (bytes.size() < macSize) return ignore(fmt::format("is truncated ({} bytes)", bytes.size()));
  const std::string_view body = std::string_view(bytes).substr(0, bytes.size() - macSize);
  const std::string_view mac = std::string_view(bytes).substr(bytes.size() - macSize);
  // Comes before Decode, so bytes that fail the check do not reach the decoder.
  if (!_store->VerifyFileMac(Purpose(mapId, vehicleId), body, mac)) {
    return ignore("failed its integrity check (altered, truncated, or written under another device key)");
  }
  std::optional<GhostRecording> ghost = GhostRecording::Decode(body, problem);
  if (!ghost) return ignore(problem);
  if (ghost->MapId() != mapId || ghost->VehicleId() != vehicleId) {
    return ignore(fmt::format("holds the run of map {} and vehicle {}", ghost->MapId(), ghost->VehicleId()));
  }
  return ghost;
}

bool GhostStore::Save(const GhostRecording& recording) const {
  // A session that keeps its progress in memory leaves the data folder as it found it.
  if (!_store->IsPersistent()) {
    vengine::Log::Warningf("Ghost: progress is not being saved this session; the new ghost is not stored either");
    return false;
  }
  const fs::path path = PathOf(recording.MapId(), recording.VehicleId());
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    vengine::Log::Errorf("Ghost: cannot create {} ({})", path.parent_path().string(), ec.message());
    return false;
  }
  std::string bytes = recording.Encode();
  // The MAC covers the encoded bytes alone; it is computed before the append changes `bytes`.
  bytes += _store->FileMac(Purpose(recording.MapId(), recording.VehicleId()), bytes);
  std::string problem;
  if (!vengine::WriteFileAtomically(path, bytes, problem)) {
    vengine::Log::Errorf("Ghost: the new ghost was not stored: {}", problem);
    return false;
  }
  return true;
}

}  // namespace Velmora
