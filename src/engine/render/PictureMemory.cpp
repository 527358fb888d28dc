/*
 * Serves SDL's allocation calls, putting a header before each block so that Release and Realloc
 * can tell heap blocks from mapped ones. Requests of kMappedBytes or more go to MapBlock, which
 * tries the idle list before mmap; UnmapBlock later returns the block to that list or to the
 * system. One mutex guards the idle list and the statistics, and heap blocks touch neither.
 */
#include "engine/render/PictureMemory.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/core/Log.h"

namespace vengine::PictureMemory {
namespace {

// Every block starts with this header; the caller's bytes follow it, 16-byte aligned like malloc's.
struct alignas(16) Header {
  std::size_t length = 0;     // mapped blocks: the whole mapping, header included
  std::size_t requested = 0;  // the caller's bytes
  std::uint32_t magic = 0;
  std::uint32_t mapped = 0;
};
constexpr std::uint32_t kMagic = 0x50494331;  // "PIC1"
constexpr std::size_t kMaxIdleBlocks = 32;

struct Idle {
  void* base = nullptr;
  std::size_t length = 0;
};

struct Pool {
  std::mutex mutex;
  Idle idle[kMaxIdleBlocks];  // oldest first
  std::size_t idleCount = 0;
  Stats stats;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every static destructor that might still free
  return *pool;
}

bool g_installed = false;

std::size_t PageRound(std::size_t n) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 65568 bytes round up to 17 pages, 69632.
  return (n + page - 1) / page * page;
}

// The step is one whole Header, whose size is a multiple of 16, so the payload keeps the block's
// alignment.
void* Payload(Header* h) { return h + 1; }
Header* HeaderOf(void* p) { return static_cast<Header*>(p) - 1; }

/// Drops the oldest idle blocks until the rest fit kIdleBytes (pool locked).
void TrimIdle(Pool& pool) {
  std::size_t drop = 0;
  while (drop < pool.idleCount && pool.stats.idleBytes > kIdleBytes) {
    munmap(pool.idle[drop].base, pool.idle[drop].length);
    pool.stats.idleBytes -= pool.idle[drop].length;
    ++drop;
  }
  if (drop == 0) return;
  std::memmove(pool.idle, pool.idle + drop, (pool.idleCount - drop) * sizeof(Idle));
  pool.idleCount -= drop;
}

void* MapBlock(std::size_t n) {
  const std::size_t need = PageRound(n + sizeof(Header));
  Pool& pool = ThePool();
  void* base = nullptr;
  std::size_t length = need;
  {
    const std::lock_guard<std::mutex> lock(pool.mutex);
    // The smallest kept block that fits without wasting more than a quarter.
    std::size_t best = pool.idleCount;
    for (std::size_t i = 0; i < pool.idleCount; ++i) {
      const std::size_t l = pool.idle[i].length;
      // A need of 80 KiB accepts kept blocks of 80 to 100 KiB; among equal lengths the oldest
      // wins.
      if (l >= need && l - need <= need / 4 && (best == pool.idleCount || l < pool.idle[best].length)) best = i;
    }
    if (best != pool.idleCount) {
      base = pool.idle[best].base;
      length = pool.idle[best].length;
      // Closing the gap keeps the list oldest first, which eviction relies on.
      std::memmove(pool.idle + best, pool.idle + best + 1, (pool.idleCount - best - 1) * sizeof(Idle));
      --pool.idleCount;
      pool.stats.idleBytes -= length;
      ++pool.stats.reuses;
    }
  }
  // mmap runs outside the lock so that other threads need not wait for it. A failed mapping
  // returns before any counter changes.
  const bool fresh = base == nullptr;
  if (fresh) {
    base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
  }
  {
    const std::lock_guard<std::mutex> lock(pool.mutex);
    if (fresh) ++pool.stats.maps;
    pool.stats.liveBytes += length;
  }
  // Stores the real length, which for a reused block can exceed what was needed: munmap and the
  // byte counts must cover the whole mapping.
  auto* h = new (base) Header{length, n, kMagic, 1};
  return Payload(h);
}

void UnmapBlock(Header* h) {
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  pool.stats.liveBytes -= h->length;
  // A block over the whole idle budget could not be kept even alone, so it skips the list instead
  // of pushing the others out.
  if (h->length > kIdleBytes) {
    munmap(h, h->length);
    return;
  }
  if (pool.idleCount == kMaxIdleBlocks) {
    munmap(pool.idle[0].base, pool.idle[0].length);
    pool.stats.idleBytes -= pool.idle[0].length;
    std::memmove(pool.idle, pool.idle + 1, (kMaxIdleBlocks - 1) * sizeof(Idle));
    --pool.idleCount;
  }
  pool.idle[pool.idleCount++] = {h, h->length};
  pool.stats.idleBytes += h->length;
  // The new block is last and fits the budget by itself, so trimming from the front drops only
  // older ones: 3 MiB idle plus 2 MiB freed evicts until at most 4 MiB remain.
  TrimIdle(pool);
}

void* Allocate(std::size_t n) {
  if (n >= kMappedBytes) return MapBlock(n);
  void* raw = std::malloc(n + sizeof(Header));
  if (!raw) return nullptr;
  auto* h = new (raw) Header{0, n, kMagic, 0};
  return Payload(h);
}

void Release(void* p) {
  if (!p) return;
  Header* h = HeaderOf(p);
  SDL_assert(h->magic == kMagic);
  if (h->mapped) {
    UnmapBlock(h);
  } else {
    std::free(h);
  }
}

void* SDLCALL Malloc(std::size_t n) { return Allocate(n); }

void* SDLCALL Calloc(std::size_t count, std::size_t size) {
  // Without this check the product could wrap and yield a block far smaller than the caller
  // expects.
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  void* p = Allocate(count * size);
  // A reused block still holds its former contents, so clearing cannot be left to mmap's zeroed
  // pages.
  if (p) std::memset(p, 0, count * size);
  return p;
}

void* SDLCALL Realloc(void* p, std::size_t n) {
  if (!p) return Allocate(n);
  Header* h = HeaderOf(p);
  SDL_assert(h->magic == kMagic);
  // Heap to heap: the C library moves the header along with the data, so only the size needs
  // updating. On failure the old block stays valid.
  if (!h->mapped && n < kMappedBytes) {
    void* raw = std::realloc(h, n + sizeof(Header));
    if (!raw) return nullptr;
    static_cast<Header*>(raw)->requested = n;
    return Payload(static_cast<Header*>(raw));
  }
  // Shrinking or growing within the mapping stays in place and keeps its full length; a size below
  // kMappedBytes moves to the heap instead.
  if (h->mapped && n + sizeof(Header) <= h->length && n >= kMappedBytes) {
    h->requested = n;
    return p;
  }
  // The block crosses the threshold or outgrows its mapping. The old one is released only after
  // the copy, so a failed allocation leaves the caller's data intact.
  void* q = Allocate(n);
  if (!q) return nullptr;
  std::memcpy(q, p, std::min(n, h->requested));
  Release(p);
  return q;
}

void SDLCALL Free(void* p) { Release(p); }

}  // namespace

bool Install() {
  if (g_installed) return true;
  if (SDL_GetNumAllocations() != 0) {
    static bool told = false;
    if (!told) Log::Info("PictureMemory: SDL allocated before it could be installed; pictures stay in the C heap");
    told = true;
    return false;
  }
  if (SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) != 0) {
    Log::Warningf("PictureMemory: SDL refused the memory functions: {}", SDL_GetError());
    return false;
  }
  g_installed = true;
  return true;
}

bool Installed() { return g_installed; }

Stats Current() {
  Pool& pool = ThePool();
  const std::lock_guard<std::mutex> lock(pool.mutex);
  return pool.stats;
}

}  // namespace vengine::PictureMemory
