#pragma once
// Where SDL keeps the pixels of pictures (textures, surfaces, the software renderer's scratch
// surfaces). The renderer's caches make and drop pictures of many sizes all run long (a zoom
// brings a new size of each backdrop layer every few frames); in the C heap those blocks leave
// holes that later, smaller allocations pin, and the process grows run after run. Large blocks
// are therefore mapped on their own pages: a freed one is kept for a while for the next picture
// of about its size (no page faults when a scratch surface comes back every frame) and otherwise
// goes back to the system. Small blocks go to the C heap as before.
//
// Install must come before SDL allocates anything (Platform::Init calls it before SDL_Init);
// when SDL already holds memory it changes nothing and says so.

#include <cstddef>

namespace vengine::PictureMemory {

/// Blocks at least this large are mapped on their own pages.
inline constexpr std::size_t kMappedBytes = 64 * 1024;
/// Freed mapped blocks kept for reuse, at most this many bytes together.
inline constexpr std::size_t kIdleBytes = 4 * 1024 * 1024;

/// Puts SDL's allocations here; true when they are (now or already), false when SDL had
/// allocated before (those blocks could not be told apart).
bool Install();
bool Installed();

struct Stats {
  std::size_t liveBytes = 0;  // mapped blocks in use
  std::size_t idleBytes = 0;  // mapped blocks freed and kept for reuse
  std::size_t maps = 0;       // blocks mapped from the system so far
  std::size_t reuses = 0;     // allocations served by a kept block
};
Stats Current();

}  // namespace vengine::PictureMemory
