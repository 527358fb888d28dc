/*
 * Takes a flock on a directory through a descriptor that the resulting object owns, so the lock
 * lasts until that object is destroyed.
 */
#include "engine/framework/settings/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace vengine {
namespace fs = std::filesystem;

DataDirectoryLock::Result DataDirectoryLock::Acquire(const fs::path& directory, std::unique_ptr<DataDirectoryLock>& lock,
                                                     std::string& problem) {
  // Releases a lock the caller still holds here: flock conflicts between separate opens even
  // within one process, so the old descriptor would block the new one.
  lock.reset();
  std::error_code ec;
  // A folder that exists is left exactly as it is; only a missing one is made.
  if (!fs::is_directory(directory, ec)) {
    fs::create_directories(directory, ec);
    if (ec) {
      problem = fmt::format("cannot create {}: {}", directory.string(), ec.message());
      return Result::Unavailable;
    }
  }
  // Without O_CLOEXEC a program started from this process would inherit the descriptor and could
  // keep the lock alive.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem = fmt::format("cannot open {}: {}", directory.string(), std::generic_category().message(errno));
    return Result::Unavailable;
  }
  int rc;
  do {
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; only an interrupting signal leads
    // to another try.
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldElsewhere;
    problem = fmt::format("cannot lock {}: {}", directory.string(), std::generic_category().message(error));
    return Result::Unavailable;
  }
  lock.reset(new DataDirectoryLock(directory, fd));
  return Result::Locked;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (_fd >= 0) ::close(_fd);  // closing releases the lock
}

}  // namespace vengine
