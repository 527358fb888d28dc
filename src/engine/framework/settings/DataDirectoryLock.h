#pragma once
// An exclusive lock on a data directory for as long as the object lives, so that two copies of
// the program never write the same progress. It is an advisory lock on the directory itself
// (flock), so no file is created for it and a killed process never leaves it behind.

#include <filesystem>
#include <memory>
#include <string>

namespace vengine {

class DataDirectoryLock {
 public:
  enum class Result { Locked = 0, HeldElsewhere = 1, Unavailable = 2 };

  /// Creates `directory` (and its parents) when missing, then takes the lock without waiting.
  /// Locked: `lock` holds it. HeldElsewhere: another process has it; nothing was changed.
  /// Unavailable: it could not be taken for another reason, named in `problem` (the caller
  /// decides whether to go on unlocked).
  static Result Acquire(const std::filesystem::path& directory, std::unique_ptr<DataDirectoryLock>& lock,
                        std::string& problem);

  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  const std::filesystem::path& Directory() const { return _directory; }

 private:
  DataDirectoryLock(std::filesystem::path directory, int fd) : _directory(std::move(directory)), _fd(fd) {}

  std::filesystem::path _directory;
  int _fd = -1;
};

}  // namespace vengine
