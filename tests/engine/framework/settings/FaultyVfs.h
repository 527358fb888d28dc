#pragma once
// A SQLite VFS wrapped around the default one, registered as the new default, so that the store
// (which opens its database without naming a VFS) meets a failing disk. It forwards everything;
// armed, it counts the write, truncate and sync calls on every file (database, WAL, journal) and
// fails the Nth, or fails opening the way a full disk or a file without permissions does.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace vengine::testing {

// The faulty VFS: forwards everything to the default VFS, counts xWrite / xTruncate / xSync on
// every file (database, WAL, journal) and fails the armed operation.

enum class FaultMode { Off = 0, Count = 1, FailOnce = 2, FailFromThenOn = 3 };

/// Faults of a launch rather than of a write: what a full disk, a read-only file or a file of
/// another owner does to opening the database (the tests run as root, where permissions do not bite).
enum class OpenFault {
  None = 0,
  SharedMemoryFails = 1,  ///< the -shm file cannot be sized: a full disk at launch ("disk I/O error")
  MainReadOnly = 2,       ///< the database opens read-only, as a file without write permission does
  MainCannotOpen = 3,     ///< the database cannot be opened at all, as a file of another owner
};

struct FaultState {
  FaultMode mode = FaultMode::Off;
  int operations = 0;  ///< write-side operations seen since the last Arm
  int failAt = -1;     ///< 0-based index of the operation that fails
  int failures = 0;    ///< how many operations were failed
  int failCode = SQLITE_IOERR_WRITE;
  OpenFault openFault = OpenFault::None;  ///< how the main database or its -shm opens (a launch)

  void Arm(FaultMode m, int at = -1, int code = SQLITE_IOERR_WRITE) {
    mode = m;
    openFault = OpenFault::None;
    operations = 0;
    failAt = at;
    failures = 0;
    failCode = code;
  }
  /// Whether this operation fails; counts it.
  bool Fails() {
    if (mode == FaultMode::Off) return false;
    const int index = operations++;
    const bool fail = (mode == FaultMode::FailOnce && index == failAt) ||
                      (mode == FaultMode::FailFromThenOn && index >= failAt);
    if (fail) ++failures;
    return fail;
  }
};

inline FaultState g_fault;
/// Syncs of the database file itself (a checkpoint's) asked for on one thread: the test's own,
/// to tell them from a worker's.
inline std::atomic<std::thread::id> g_watchedThread{};  // read by the checkpointer thread too
inline std::atomic<int> g_databaseSyncsOnWatchedThread{0};
inline sqlite3_vfs* g_real = nullptr;
inline sqlite3_vfs g_faulty{};
inline sqlite3_io_methods g_methods{};

struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;  ///< lives right after this struct, in the same allocation
  bool mainDatabase;   ///< the database file, not its WAL or journal
};

inline sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

inline int FaultClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
inline int FaultRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
inline int FaultWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  if (g_fault.Fails()) return g_fault.failCode == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_WRITE;
  return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
inline int FaultTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (g_fault.Fails()) return g_fault.failCode == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
inline int FaultSync(sqlite3_file* f, int flags) {
  if (reinterpret_cast<FaultFile*>(f)->mainDatabase && std::this_thread::get_id() == g_watchedThread.load()) {
    ++g_databaseSyncsOnWatchedThread;
  }
  if (g_fault.Fails()) return g_fault.failCode == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_FSYNC;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int FaultFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
inline int FaultLock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
inline int FaultUnlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
inline int FaultCheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
inline int FaultFileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
inline int FaultSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int FaultDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
inline int FaultShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (g_fault.openFault == OpenFault::SharedMemoryFails) return SQLITE_IOERR_SHMSIZE;
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
inline int FaultShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
inline void FaultShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
inline int FaultShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
inline int FaultFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), o, n, out); }
inline int FaultUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

inline int FaultOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapper = reinterpret_cast<FaultFile*>(file);
  wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
  std::memset(wrapper->real, 0, static_cast<size_t>(g_real->szOsFile));
  wrapper->base.pMethods = nullptr;
  wrapper->mainDatabase = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
    if (g_fault.openFault == OpenFault::MainCannotOpen) return SQLITE_CANTOPEN;
    if (g_fault.openFault == OpenFault::MainReadOnly) {
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
  }
  int rc = g_real->xOpen(g_real, name, wrapper->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open: mirror the real file.
  wrapper->base.pMethods = wrapper->real->pMethods ? &g_methods : nullptr;
  return rc;
}

inline void InstallFaultyVfs() {
  if (g_real) return;
  g_real = sqlite3_vfs_find(nullptr);
  ASSERT_NE(g_real, nullptr);
  g_faulty = *g_real;
  g_faulty.zName = "velmora-faulty";
  g_faulty.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_real->szOsFile;
  g_faulty.xOpen = FaultOpen;
  g_faulty.pNext = nullptr;
  g_methods = sqlite3_io_methods{3,
                                 FaultClose,
                                 FaultRead,
                                 FaultWrite,
                                 FaultTruncate,
                                 FaultSync,
                                 FaultFileSize,
                                 FaultLock,
                                 FaultUnlock,
                                 FaultCheckReservedLock,
                                 FaultFileControl,
                                 FaultSectorSize,
                                 FaultDeviceCharacteristics,
                                 FaultShmMap,
                                 FaultShmLock,
                                 FaultShmBarrier,
                                 FaultShmUnmap,
                                 FaultFetch,
                                 FaultUnfetch};
  // The new default: the store opens its database without naming a VFS.
  ASSERT_EQ(sqlite3_vfs_register(&g_faulty, 1), SQLITE_OK);
}

/// Disarms the VFS when it goes out of scope, however the test ends.
struct FaultScope {
  FaultScope() { InstallFaultyVfs(); }
  ~FaultScope() { g_fault.Arm(FaultMode::Off); }
};

}  // namespace vengine::testing
