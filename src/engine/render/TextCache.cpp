/*
 * Rasterises a string the first time it is asked for and hands back the stored picture afterwards.
 * Get looks the key up in _index; a hit moves its node to the front of _lru, and a miss renders,
 * stores and then trims from the back. _bytes mirrors the pictures held in the nodes, so code that
 * adds, replaces or frees one must adjust it too. The frame number from BeginFrame shields current
 * texts from the byte bound, but not from the bound on entries.
 */
#include "engine/render/TextCache.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vengine {

namespace {
std::size_t Bytes(const Texture& t) { return static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 4; }

std::size_t Bytes(const BlendedPicture& b) { return b.MemoryBytes(); }

// Entries are added and removed with this same sum. The counter is unsigned, so a picture changed
// without adjusting _bytes would make a later subtraction wrap round.
std::size_t ImageBytes(const TextImage& image) {
  return Bytes(image.fill) + Bytes(image.outline) + Bytes(image.composed) +
         Bytes(image.blended);
}
}  // namespace

// At least one entry is allowed, because Get returns the front node right after trimming.
TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity)
    : _renderer(renderer), _fonts(fonts), _capacity(std::max<std::size_t>(capacity, 1)) {}

// Sizes are rounded as in Render, so 31.6 and 32.4 share one entry. Plain "Play" at 32 px gives
// "32|0|0|0|0|0|Play". The text goes last, so a '|' inside it cannot be mistaken for a field
// separator. Fill, outline and shadow colours are left out because they do not alter the white
// raster; gradient colours are baked in and must be part of the key.
std::string TextCache::MakeKey(std::string_view text, const TextStyle& s) const {
  const int size = static_cast<int>(std::lround(s.size));
  const int outline = static_cast<int>(std::lround(s.outlineWidth));
  std::string key = fmt::format("{}|{}|{}|{}|{}|{}", size, s.bold ? 1 : 0, outline, s.wrapWidth,
                                static_cast<int>(s.lineAlign), s.gradient ? 1 : 0);
  if (s.gradient) {
    const Rgba8 t = ToRgba8(s.gradientTop), b = ToRgba8(s.gradientBottom);
    key += fmt::format("|{},{},{},{}|{},{},{},{}", t.r, t.g, t.b, t.a, b.r, b.g, b.b, b.a);
  }
  key += '|';
  key.append(text);
  return key;
}

static SurfacePtr RenderWhite(TTF_Font* font, std::string_view text, int wrapWidth, TextAlign align) {
  // A string_view need not end in a null character, which SDL_ttf requires, hence the copy.
  const std::string s(text);
  const SDL_Color white{255, 255, 255, 255};
  if (wrapWidth > 0) {
    // Alignment is state kept on the font, so it is set before each wrapped render rather than
    // inherited from the last one.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    return SurfacePtr(TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(wrapWidth)));
  }
  return SurfacePtr(TTF_RenderUTF8_Blended(font, s.c_str(), white));
}

static void BakeGradient(SDL_Surface* surface, Color top, Color bottom) {
  SDL_LockSurface(surface);
  const int h = surface->h;
  for (int y = 0; y < h; ++y) {
    // The first row gets exactly the top colour and the last exactly the bottom: with h = 5 the
    // factors are 0, 0.25, 0.5, 0.75 and 1. A single row would divide by zero, so it takes the top
    // colour.
    const Color c = Color::Lerp(top, bottom, h > 1 ? static_cast<float>(y) / (h - 1) : 0.0f);
    // The pitch is in bytes and may exceed the width times four, so the row is found by bytes
    // before the cast to 32-bit pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
      // Scaling the existing alpha, rather than replacing it, keeps the smooth glyph edges.
      row[x] = SDL_MapRGBA(surface->format, static_cast<Uint8>(r * c.r), static_cast<Uint8>(g * c.g),
                           static_cast<Uint8>(b * c.b), static_cast<Uint8>(a * Mathf::Clamp01(c.a)));
    }
  }
  SDL_UnlockSurface(surface);
}

bool TextCache::Render(std::string_view text, const TextStyle& style, TextImage& out) {
  const FontFace face = FontLibrary::FaceFor(text, style.bold);
  const int size = static_cast<int>(std::lround(style.size));
  TTF_Font* font = _fonts.Get(face, size, style.bold);
  if (!font) return false;
  SurfacePtr fill = RenderWhite(font, text, style.wrapWidth, style.lineAlign);
  if (!fill) {
    Log::Warningf("TextCache: rendering '{}' at {} px failed: {}", text, size, TTF_GetError());
    return false;
  }
  if (style.gradient) BakeGradient(fill.get(), style.gradientTop, style.gradientBottom);
  out.width = fill->w;
  out.height = fill->h;
  out.fill = Texture(SDL_CreateTextureFromSurface(_renderer, fill.get()));
  if (!out.fill) return false;
  SDL_SetTextureBlendMode(out.fill.get(), SDL_BLENDMODE_BLEND);
  const int outline = static_cast<int>(std::lround(style.outlineWidth));
  if (outline > 0) {
    TTF_SetFontOutline(font, outline);
    // The stroke adds its width on both sides, so the wrap limit grows to match: 200 px with a 3
    // px outline becomes 206. This helps the lines break where the fill's do.
    SurfacePtr stroked = RenderWhite(font, text, style.wrapWidth > 0 ? style.wrapWidth + 2 * outline : 0, style.lineAlign);
    // The outline is also font state; left on, it would thicken the next fill and enlarge sizes
    // measured with this font.
    TTF_SetFontOutline(font, 0);
    if (stroked) {
      out.outline = Texture(SDL_CreateTextureFromSurface(_renderer, stroked.get()));
      if (out.outline) SDL_SetTextureBlendMode(out.outline.get(), SDL_BLENDMODE_BLEND);
      out.outlinePx = outline;
    }
  }
  ++_renderCount;
  return true;
}

// The pointer refers into a list node, so it survives reordering but not eviction or Clear. Sizes
// below 1 also give nullptr, and a failed render is not remembered, so the next call tries again.
const TextImage* TextCache::Get(std::string_view text, const TextStyle& style) {
  if (text.empty() || style.size < 1.0f) return nullptr;
  std::string key = MakeKey(text, style);
  if (auto it = _index.find(key); it != _index.end()) {
    _lru.splice(_lru.begin(), _lru, it->second);
    it->second->lastFrame = _frame;
    return &it->second->image;
  }
  TextImage image;
  if (!Render(text, style, image)) return nullptr;
  _bytes += ImageBytes(image);
  // The node keeps its own copy of the key so that PopBack can find the index entry from the
  // list's tail.
  _lru.push_front(Node{key, std::move(image), _frame});
  _index.emplace(std::move(key), _lru.begin());
  Trim(&_lru.front());
  return &_lru.front().image;
}

void TextCache::PopBack() {
  _bytes -= ImageBytes(_lru.back().image);
  // The index entry goes first, while the node that owns the key still exists.
  _index.erase(_lru.back().key);
  _lru.pop_back();
}

// Hits and new entries go to the front with the current frame number, so once the tail belongs to
// this frame the byte bound has nothing older to drop and the loop ends, even over budget.
void TextCache::Trim(const Node* keep) {
  while (!_lru.empty() && &_lru.back() != keep) {
    const bool overCount = _lru.size() > _capacity;
    const bool overBytes = _bytes > _budgetBytes && _lru.back().lastFrame != _frame;
    if (!overCount && !overBytes) break;
    PopBack();
  }
}

template <typename Picture>
void TextCache::Keep(Picture& slot, std::uint64_t& slotKey, Vector2& slotOrigin, Picture picture, std::uint64_t key,
                     Vector2 origin) {
  // The old picture is subtracted before the move overwrites it; afterwards its size would be
  // lost.
  _bytes -= Bytes(slot);
  slot = std::move(picture);
  slotKey = key;
  slotOrigin = origin;
  _bytes += Bytes(slot);
  Trim(nullptr);  // this frame's texts, the one kept among them, stay
}

void TextCache::KeepComposed(const TextImage& image, Texture picture, std::uint64_t key, Vector2 origin) {
  Keep(image.composed, image.composedFor, image.composedOrigin, std::move(picture), key, origin);
}

void TextCache::KeepBlended(const TextImage& image, BlendedPicture picture, std::uint64_t key, Vector2 origin) {
  Keep(image.blended, image.blendedFor, image.blendedOrigin, std::move(picture), key, origin);
}

Vector2 TextCache::Measure(std::string_view text, const TextStyle& style) {
  if (text.empty()) return {};
  // An unwrapped size comes from the font alone, so measuring neither rasterises nor adds an
  // entry. Wrapped text has to be rendered through Get to learn its height.
  if (style.wrapWidth <= 0) {
    TTF_Font* font = _fonts.Get(FontLibrary::FaceFor(text, style.bold), static_cast<int>(std::lround(style.size)), style.bold);
    int w = 0, h = 0;
    if (font && TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) == 0) return {static_cast<float>(w), static_cast<float>(h)};
    return {};
  }
  const TextImage* image = Get(text, style);
  return image ? Vector2{static_cast<float>(image->width), static_cast<float>(image->height)} : Vector2{};
}

void TextCache::Clear() {
  _index.clear();
  _lru.clear();
  _bytes = 0;
}

void TextCache::SetCapacity(std::size_t capacity) {
  _capacity = std::max<std::size_t>(capacity, 1);
  Trim(nullptr);
}

void TextCache::SetBudgetBytes(std::size_t bytes) {
  _budgetBytes = bytes;
  Trim(nullptr);
}

// With `before` = 100, pictures last drawn in frame 99 go and those of frame 100 stay.
// composedFrame decides for both kinds, and a zeroed key marks the slot as empty.
void TextCache::DropComposed(std::uint64_t before) {
  for (Node& node : _lru) {
    if (node.image.composedFrame >= before) continue;
    if (node.image.composed) {
      _bytes -= Bytes(node.image.composed);
      node.image.composed.Reset();
      node.image.composedFor = 0;
    }
    if (node.image.blendedFor != 0) {
      _bytes -= Bytes(node.image.blended);
      node.image.blended = {};
      node.image.blendedFor = 0;
    }
  }
}

}  // namespace vengine
