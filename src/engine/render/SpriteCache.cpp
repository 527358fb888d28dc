/*
 * Turns named definitions into SDL textures on demand and keeps painted pixels on disk between
 * launches. Get and GetGrey find an entry and, when its texture is missing, call Build, which
 * takes pixels from the bake file or has Paint make them, then hands the surface to Upload. Baked
 * reads the bake file's index once; newly painted pixels wait in memory with _bakeDirty set until
 * FlushBake has WriteBake rewrite the file. Redefining a sprite or invalidating textures drops
 * what was built, and the next Get takes the same path again.
 */
#include "engine/render/SpriteCache.h"

#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace vengine {
namespace {
// Shared by all caches in the process, so two caches cannot hand out the same build number. It
// starts at 1 because 0 marks a sprite that no cache built.
std::atomic<std::uint64_t> g_nextBuild{1};

// --- The bake file ----------------------------------------------------------------------------
// "VSPB", format, the program version, then per sprite: name, width, height and its ARGB8888
// pixels, row after row. Integers are 32-bit little-endian as this machine writes them.

constexpr char kBakeMagic[4] = {'V', 'S', 'P', 'B'};
// Raise this whenever the layout below changes: ReadBake drops a file with another number, and its
// sprites are painted again.
constexpr std::uint32_t kBakeFormat = 1;
// ReadBake treats a larger side as damage. At the limit one picture takes 8192 × 8192 × 4 =
// 268,435,456 bytes, which bounds the buffer LoadPixels allocates for a sprite read from the file.
constexpr std::uint32_t kMaxBakedSide = 8192;

struct BakedSprite {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // 0 means the sprite has no place in a file yet. Real pixels cannot start there, since the
  // header comes first.
  std::uint64_t offset = 0;  // of its pixels in the file
  std::string pixels;        // painted since the file was written: width × height × 4 bytes
  std::size_t bytes() const { return static_cast<std::size_t>(width) * height * 4; }
};
using BakedSprites = std::unordered_map<std::string, BakedSprite>;

bool ReadU32(std::istream& in, std::uint32_t& out) {
  return static_cast<bool>(in.read(reinterpret_cast<char*>(&out), 4));
}

/// Where the sprites of a bake file written by this program lie in it (their pixels stay on disk
/// until a sprite is built); nothing for a missing, foreign, older or damaged file (it is painted
/// over).
BakedSprites ReadBake(std::ifstream& in, const std::filesystem::path& file, const std::string& version) {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file, ec);
  if (ec || !in) return {};
  char magic[4] = {};
  std::uint32_t format = 0, length = 0, count = 0;
  // The length must equal that of our own version before a string of that length is allocated, so
  // a foreign file cannot ask for a huge buffer here.
  if (!in.read(magic, 4) || std::memcmp(magic, kBakeMagic, 4) != 0 || !ReadU32(in, format) || format != kBakeFormat ||
      !ReadU32(in, length) || length != version.size()) {
    return {};
  }
  std::string stamp(length, '\0');
  if (!in.read(stamp.data(), length) || stamp != version || !ReadU32(in, count)) return {};
  BakedSprites sprites;
  auto damaged = [&] {
    Log::Warningf("SpriteCache: the bake file {} is cut short or damaged; every picture is painted anew", file.string());
    return BakedSprites{};
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string name;
    BakedSprite sprite;
    // Checked before the resize: a damaged length can be as high as 4294967295, and no name can be
    // longer than the file holding it.
    if (!ReadU32(in, length) || length > size) return damaged();
    name.resize(length);
    if (!in.read(name.data(), length) || !ReadU32(in, sprite.width) || !ReadU32(in, sprite.height) || sprite.width == 0 ||
        sprite.height == 0 || sprite.width > kMaxBakedSide || sprite.height > kMaxBakedSide) {
      return damaged();
    }
    sprite.offset = static_cast<std::uint64_t>(in.tellg());
    // Seeking past the end of a file can succeed, so the comparison with the file size is what
    // catches pixels that were cut short.
    if (sprite.offset + sprite.bytes() > size || !in.seekg(static_cast<std::streamoff>(sprite.bytes()), std::ios::cur)) {
      return damaged();
    }
    sprites.emplace(std::move(name), std::move(sprite));
  }
  // The last sprite must end exactly at the end of the file; leftover bytes discard the whole
  // index.
  if (static_cast<std::uint64_t>(in.tellg()) != size) return {};
  return sprites;
}

/// The sprite's pixels: painted this launch, or read from the file at its place.
bool LoadPixels(std::ifstream& in, const BakedSprite& sprite, std::string& out) {
  if (!sprite.pixels.empty()) {
    out = sprite.pixels;
    return true;
  }
  if (!in.is_open() || sprite.offset == 0) return false;
  // A failed earlier read leaves the stream in an error state in which seekg would do nothing, so
  // the state is cleared first.
  in.clear();
  out.resize(sprite.bytes());
  return in.seekg(static_cast<std::streamoff>(sprite.offset)) &&
         in.read(out.data(), static_cast<std::streamsize>(out.size()));
}

void WriteU32(std::ostream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); }

/// Writes the whole file next to its place and moves it there, so that a reader never meets half
/// a file; the sprites' pixels come from memory or from the file being replaced (`in`), one at a
/// time. On success every sprite's offset is its place in the new file and none keeps pixels in
/// memory. A failure only costs the next launch its head start.
bool WriteBake(const std::filesystem::path& file, const std::string& version, BakedSprites& sprites, std::ifstream& in) {
  // The suffix is added to the full name, which keeps the temporary file in the same directory and
  // the later rename within one file system.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  // New offsets are collected here and applied after the rename. If writing fails, the sprites
  // keep their old offsets and in-memory pixels, which still match the old file.
  std::vector<std::pair<BakedSprite*, std::uint64_t>> placed;
  {
    std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
    o.write(kBakeMagic, 4);
    WriteU32(o, kBakeFormat);
    WriteU32(o, static_cast<std::uint32_t>(version.size()));
    o << version;
    const std::streampos countAt = o.tellp();
    // A placeholder: sprites whose pixels cannot be loaded are skipped, so the true count is known
    // after the loop and written over this one.
    WriteU32(o, 0);
    std::uint32_t count = 0;
    std::string pixels;
    for (auto& [name, sprite] : sprites) {
      if (!LoadPixels(in, sprite, pixels) || pixels.size() != sprite.bytes()) continue;  // painted again next launch
      WriteU32(o, static_cast<std::uint32_t>(name.size()));
      o << name;
      WriteU32(o, sprite.width);
      WriteU32(o, sprite.height);
      placed.emplace_back(&sprite, static_cast<std::uint64_t>(o.tellp()));
      o.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
      ++count;
    }
    o.seekp(countAt);
    WriteU32(o, count);
    if (!o.flush()) {
      Log::Warningf("SpriteCache: cannot write the bake file {}; pictures are painted again next launch", temporary.string());
      o.close();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    Log::Warningf("SpriteCache: cannot put the bake file in place at {}: {}", file.string(), ec.message());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // Skipped sprites have no place in the new file, so they leave the index too. Erasing from an
  // unordered_map leaves pointers to the other elements valid, which is why the pointers in
  // `placed` can still be used below.
  for (auto it = sprites.begin(); it != sprites.end();) {
    const bool written = std::any_of(placed.begin(), placed.end(), [&](const auto& p) { return p.first == &it->second; });
    it = written ? std::next(it) : sprites.erase(it);
  }
  for (auto& [sprite, offset] : placed) {
    sprite->offset = offset;
    sprite->pixels.clear();
    sprite->pixels.shrink_to_fit();
  }
  // The stream still reads the replaced file, while the offsets now refer to the new one, so it
  // must be reopened before LoadPixels is called again.
  in.close();
  in.clear();
  in.open(file, std::ios::binary);
  return true;
}

std::string ReadProgramVersion() {
  std::string id;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) -> int {
        // The first object is the program itself.
        auto& out = *static_cast<std::string*>(data);
        // Walks the program's note segments for the GNU build id. Each byte becomes two hex
        // digits, so 0xa7 adds "a7" and a 20-byte id gives 40 digits.
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
          const unsigned char* end = at + ph.p_memsz;
          while (at + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(at);
            const unsigned char* name = at + sizeof(ElfW(Nhdr));
            // Name and description are each padded to a multiple of 4 bytes: a size of 5 takes 8,
            // a size of 4 stays 4.
            const unsigned char* desc = name + ((note->n_namesz + 3u) & ~3u);
            // A note reaching beyond its segment ends the walk of this segment, before its
            // description is read.
            if (desc + note->n_descsz > end) break;
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
              static constexpr char kHex[] = "0123456789abcdef";
              out = "build-id:";
              for (std::uint32_t k = 0; k < note->n_descsz; ++k) {
                out += kHex[desc[k] >> 4];
                out += kHex[desc[k] & 15];
              }
              return 1;
            }
            at = desc + ((note->n_descsz + 3u) & ~3u);
          }
        }
        // A nonzero result stops dl_iterate_phdr, so the shared libraries after the program are
        // not searched, even when no build id was found.
        return 1;
      },
      &id);
  if (!id.empty()) return id;
  struct stat st {};
  if (::stat("/proc/self/exe", &st) == 0) {
    return "exe:" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
  }
  return {};  // unknown: nothing is ever taken from a bake file
}

}  // namespace

// Defined here while the header just declares it, so the constructor and destructor that handle
// the unique_ptr to it must be in this file as well.
struct SpriteCache::BakeStore {
  std::ifstream file;  // the bake file as read (or last written)
  BakedSprites sprites;
};

const std::string& SpriteCache::ProgramVersion() {
  // Worked out on the first call and kept for the life of the process.
  static const std::string version = ReadProgramVersion();
  return version;
}

void SpriteCache::Define(std::string name, SpriteDefinition definition) {
  Entry& e = _entries[std::move(name)];
  e.definition = std::move(definition);
  // Paint prefers a kept surface to the draw callback, so an image left from an earlier definition
  // would hide the new one.
  e.surface.reset();
  e.texture.Reset();
  e.greyTexture.Reset();
  // Lets a failure of the new definition be logged again.
  e.warned = false;
}

void SpriteCache::DefineFromSurface(std::string name, SurfacePtr surface, Insets border, Vector2 pivot,
                                    float pixelsPerUnit) {
  Entry& e = _entries[std::move(name)];
  // Clears any earlier draw callback. With a null surface the entry then has nothing to draw, and
  // Has reports false.
  e.definition = {};
  if (surface) {
    e.definition.width = surface->w;
    e.definition.height = surface->h;
  }
  e.definition.border = border;
  e.definition.pivot = pivot;
  e.definition.pixelsPerUnit = pixelsPerUnit;
  e.surface = std::move(surface);
  e.texture.Reset();
  e.greyTexture.Reset();
  e.warned = false;
}

bool SpriteCache::Has(std::string_view name) const {
  auto it = _entries.find(std::string(name));
  // Finding the entry is not enough: Get leaves empty entries behind for unknown names.
  return it != _entries.end() && (it->second.definition.draw || it->second.surface);
}

static bool IsOpaque(SDL_Surface* surface) {
  // A format without an alpha mask cannot hold transparency, so no pixel needs reading.
  if (!surface->format->Amask) return true;
  SDL_LockSurface(surface);
  bool opaque = true;
  for (int y = 0; y < surface->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] & surface->format->Amask) != surface->format->Amask) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(surface);
  return opaque;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer) : _renderer(renderer) {}

// Runs while _baked still exists, so sprites painted since the last flush reach the file.
SpriteCache::~SpriteCache() { FlushBake(); }

void SpriteCache::SetBakeFile(std::filesystem::path file) {
  // Pending pixels belong to the old path and must be written before it changes. Dropping _baked
  // afterwards makes the next Baked call read the new file.
  FlushBake();
  _bakeFile = std::move(file);
  _baked.reset();
}

SpriteCache::BakeStore* SpriteCache::Baked() {
  if (_bakeFile.empty() || ProgramVersion().empty()) return nullptr;
  if (!_baked) {
    _baked = std::make_unique<BakeStore>();
    _baked->file.open(_bakeFile, std::ios::binary);
    _baked->sprites = ReadBake(_baked->file, _bakeFile, ProgramVersion());
    // The store is kept even when nothing could be read, because it also collects the sprites
    // painted from now on.
    if (_baked->sprites.empty()) _baked->file.close();
  }
  return _baked.get();
}

void SpriteCache::FlushBake() {
  if (!_bakeDirty || !_baked) return;
  WriteBake(_bakeFile, ProgramVersion(), _baked->sprites, _baked->file);
  // Cleared even when writing failed, so the same failure is not repeated at each flush. The
  // pixels stay in memory and are tried again once another painted sprite sets the flag.
  _bakeDirty = false;
}

bool SpriteCache::Build(Entry& e, bool grey, std::string_view name) {
  // Grey variants and image sprites stay out of the file: it stores one picture per name, and that
  // is the coloured one from the draw callback.
  const bool bakeable = !grey && e.definition.draw && !e.surface && e.definition.bakeable;
  BakeStore* baked = bakeable ? Baked() : nullptr;
  if (baked) {
    auto found = baked->sprites.find(std::string(name));
    // A definition whose size has changed since the file was written no longer matches and is
    // painted instead.
    if (found != baked->sprites.end() && found->second.width == static_cast<std::uint32_t>(e.definition.width) &&
        found->second.height == static_cast<std::uint32_t>(e.definition.height)) {
      const BakedSprite& b = found->second;
      std::string pixels;
      SurfacePtr surface;
      if (LoadPixels(baked->file, b, pixels)) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(b.width), static_cast<int>(b.height), 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
      }
      if (surface) {
        SDL_LockSurface(surface.get());
        // Stored rows are packed at width × 4 bytes, while a surface may pad its rows up to its
        // pitch, so they are copied one by one. For a picture 30 pixels wide, row 2 starts at byte
        // 240 of the stored pixels.
        for (std::uint32_t y = 0; y < b.height; ++y) {
          std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                      pixels.data() + static_cast<std::size_t>(y) * b.width * 4, static_cast<std::size_t>(b.width) * 4);
        }
        SDL_UnlockSurface(surface.get());
        // When this or an earlier step fails, control falls through to painting below.
        if (Upload(e, false, name, std::move(surface))) {
          ++_bakedCount;
          return true;
        }
      }
    }
  }
  SurfacePtr surface = Paint(e, grey, name);
  // Counts the attempt, whether or not a bake file is set and whether or not the painting
  // succeeded.
  if (bakeable) ++_paintedBakeable;
  // The pixels are copied before Upload takes the surface, so they are kept for the file even if
  // the texture cannot be made.
  if (baked && surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    BakedSprite b;
    b.width = static_cast<std::uint32_t>(surface->w);
    b.height = static_cast<std::uint32_t>(surface->h);
    b.pixels.resize(static_cast<std::size_t>(b.width) * b.height * 4);
    SDL_LockSurface(surface.get());
    for (std::uint32_t y = 0; y < b.height; ++y) {
      std::memcpy(b.pixels.data() + static_cast<std::size_t>(y) * b.width * 4,
                  static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                  static_cast<std::size_t>(b.width) * 4);
    }
    SDL_UnlockSurface(surface.get());
    // Replaces any entry of another size. The new one has offset 0 and its pixels in memory, which
    // LoadPixels uses first.
    baked->sprites[std::string(name)] = std::move(b);
    _bakeDirty = true;
  }
  return Upload(e, grey, name, std::move(surface));
}

SurfacePtr SpriteCache::Paint(Entry& e, bool grey, std::string_view name) {
  const SpriteDefinition& d = e.definition;
  SurfacePtr surface;
  if (e.surface) {
    if (grey) {
      // RGBA32 puts the bytes in memory as red, green, blue, alpha on any machine, which the row[x
      // * 4] to row[x * 4 + 3] reads below depend on.
      SurfacePtr rgba(SDL_ConvertSurfaceFormat(e.surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
      if (rgba) {
        PixelCanvas canvas(rgba->w, rgba->h);
        SDL_LockSurface(rgba.get());
        std::vector<Color>& px = canvas.mutablePixels();
        for (int y = 0; y < rgba->h; ++y) {
          const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
          for (int x = 0; x < rgba->w; ++x) {
            px[static_cast<std::size_t>(y) * rgba->w + x] = Color::FromBytes(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
          }
        }
        SDL_UnlockSurface(rgba.get());
        canvas.Desaturate();
        surface = canvas.ToSurface();
      }
    } else {
      // A copy, because Upload consumes the surface it gets while the entry's own must remain for
      // later rebuilds.
      surface.reset(SDL_DuplicateSurface(e.surface.get()));
    }
  } else if (d.draw && d.width > 0 && d.height > 0) {
    PixelCanvas canvas(d.width, d.height);
    d.draw(canvas);
    if (grey) canvas.Desaturate();
    surface = canvas.ToSurface();
  }
  if (!surface) {
    // The flag is shared by both variants and by Upload, so a sprite that keeps failing is logged
    // once until it is defined again.
    if (!e.warned) Log::Warningf("SpriteCache: sprite '{}' has nothing to draw or its surface failed: {}", name, SDL_GetError());
    e.warned = true;
    return nullptr;
  }
  // Textures in the layout of the output (ARGB): the software renderer then copies, stretches and
  // blends them on its fast paths instead of converting every pixel of every draw.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (SurfacePtr argb{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)}) surface = std::move(argb);
  }
  return surface;
}

bool SpriteCache::Upload(Entry& e, bool grey, std::string_view name, SurfacePtr surface) {
  if (!surface) return false;
  const SpriteDefinition& d = e.definition;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(_renderer, surface.get());
  if (!tex) {
    if (!e.warned) Log::Warningf("SpriteCache: texture for sprite '{}' failed: {}", name, SDL_GetError());
    e.warned = true;
    return false;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  Sprite s;
  s.texture = tex;
  s.opaque = IsOpaque(surface.get());
  s.region = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
  s.border = d.border;
  s.pivot = d.pivot;
  s.pixelsPerUnit = d.pixelsPerUnit;
  // Relaxed order is enough: the number has to be unique, and no other data is published through
  // it.
  s.build = g_nextBuild.fetch_add(1, std::memory_order_relaxed);
  if (grey) {
    e.greyTexture = Texture(tex);
    e.greySprite = s;
  } else {
    e.texture = Texture(tex);
    e.sprite = s;
  }
  // Counts coloured and grey textures alike, from the bake file or painted, including rebuilds.
  ++_buildCount;
  return true;
}

const Sprite* SpriteCache::Get(std::string_view name) {
  auto it = _entries.find(std::string(name));
  if (it == _entries.end()) {
    // Warn once per unknown name.
    Entry& e = _entries[std::string(name)];
    // The empty entry remembers the warning. A second request finds it, has nothing to paint and
    // returns nullptr without logging.
    e.warned = true;
    Log::Warningf("SpriteCache: no sprite named '{}'", name);
    return nullptr;
  }
  Entry& e = it->second;
  if (!e.texture && !Build(e, false, name)) return nullptr;
  // The pointer stays good when more sprites are defined, since an unordered_map does not move its
  // elements when it grows.
  return &e.sprite;
}

const Sprite* SpriteCache::GetGrey(std::string_view name) {
  auto it = _entries.find(std::string(name));
  // Get logs the unknown name and returns nullptr, so both variants share one warning.
  if (it == _entries.end()) return Get(name);
  Entry& e = it->second;
  if (!e.greyTexture && !Build(e, true, name)) return nullptr;
  return &e.greySprite;
}

std::vector<std::string> SpriteCache::Names() const {
  std::vector<std::string> out;
  for (const auto& [k, e] : _entries) {
    // Leaves out the empty entries made for unknown names.
    if (e.definition.draw || e.surface) out.push_back(k);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int SpriteCache::BuildAll() {
  // Restarted here, so the count covers this run and any sprites built on demand after it.
  _bakedCount = 0;
  int failed = 0;
  for (auto& [name, e] : _entries) {
    if (!e.definition.draw && !e.surface) continue;
    // Sprites that already have a texture are left alone, and grey variants still wait for
    // GetGrey.
    if (!e.texture && !Build(e, false, name)) ++failed;
  }
  // What this launch painted is there for the next one.
  FlushBake();
  return failed;
}

void SpriteCache::InvalidateTextures() {
  for (auto& [k, e] : _entries) {
    e.texture.Reset();
    e.greyTexture.Reset();
    // Callers may still hold pointers to these sprites, so the texture is nulled rather than left
    // pointing at one that is gone. The next Get or GetGrey fills it in again.
    e.sprite.texture = nullptr;
    e.greySprite.texture = nullptr;
  }
}

int SpriteCache::builtTextureCount() const {
  int n = 0;
  // A sprite with both variants built counts as 2.
  for (const auto& [k, e] : _entries) n += (e.texture ? 1 : 0) + (e.greyTexture ? 1 : 0);
  return n;
}

}  // namespace vengine
