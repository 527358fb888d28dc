/*
 * Writes the bytes to a temporary file, syncs it and renames it over the target, with the first
 * failure reported and the temporary removed.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace vengine {

namespace {

// Reads errno, so call it before anything else can overwrite the value.
std::string ErrnoText() { return std::generic_category().message(errno); }

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& problem) {
  // Kept in the target's folder because rename cannot cross file systems; the process id separates
  // concurrent processes.
  const std::filesystem::path temporary = path.string() + fmt::format(".tmp-{}", ::getpid());
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    problem = fmt::format("cannot create {} ({})", temporary.string(), ErrnoText());
    return false;
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  bool ok = written == bytes.size() && ::fsync(fd) == 0;
  if (!ok) problem = fmt::format("cannot write {} ({})", temporary.string(), ErrnoText());
  // A close error is reported only if no earlier problem was.
  if (::close(fd) != 0 && ok) {
    problem = fmt::format("cannot write {} ({})", temporary.string(), ErrnoText());
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    problem = fmt::format("cannot rename {} to {} ({})", temporary.string(), path.string(), ErrnoText());
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The replacement already stands, so a failed folder sync does not change the result.
  int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace vengine
