/*
 * Opens fonts on demand and caches them by face and clamped pixel size. FaceFor scans the text to
 * choose a face, which can then be passed to Get. The library owns the opened fonts, so callers
 * must not close them.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vengine {

FontLibrary::FontLibrary(FontPaths paths) : _paths(std::move(paths)) {
  if (!TTF_WasInit()) {
    if (TTF_Init() == 0) {
      // Set only when this object started SDL_ttf, so the destructor leaves an initialisation made
      // elsewhere alone.
      _ownsTtf = true;
    } else {
      Log::Errorf("FontLibrary: TTF_Init failed: {}", TTF_GetError());
    }
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [k, f] : _fonts) TTF_CloseFont(f);
  _fonts.clear();
  if (_ownsTtf) TTF_Quit();
}

static bool IsCjkCodePoint(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) ||   // hangul jamo
         (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, ideographs
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         (c >= 0x20000 && c <= 0x2FA1F);
}

bool FontLibrary::NeedsCjk(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = 0;
    // A byte that starts no sequence keeps these values: it counts as not CJK and the scan moves
    // on by one.
    int len = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b >> 5) == 0x6) {
      c = b & 0x1F;
      len = 2;
    } else if ((b >> 4) == 0xE) {
      c = b & 0x0F;
      len = 3;
    } else if ((b >> 3) == 0x1E) {
      c = b & 0x07;
      len = 4;
    }
    // Each continuation byte adds six bits: E4 B8 AD gives 0x4, 0x138, then 0x4E2D, an ideograph.
    // The size check stops at a sequence cut short.
    for (int k = 1; k < len && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if (IsCjkCodePoint(c)) return true;
    i += len;
  }
  return false;
}

FontFace FontLibrary::FaceFor(std::string_view utf8, bool bold) {
  if (NeedsCjk(utf8)) return FontFace::Cjk;
  return bold ? FontFace::Bold : FontFace::Regular;
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize, bool bold) {
  const int size = std::clamp(pixelSize, 4, 512);
  // Only the CJK face has its bold synthesised; for the others the flag changes nothing, as Bold
  // has its own file.
  const bool synthBold = bold && face == FontFace::Cjk;
  const std::pair<int, int> key{static_cast<int>(face) * 2 + (synthBold ? 1 : 0), size};
  if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
  // Sizes follow the window; keep the open set bounded.
  if (_fonts.size() >= 64) {
    // This invalidates every pointer returned earlier, so a font must not be held across a later
    // Get.
    for (auto& [k, f] : _fonts) TTF_CloseFont(f);
    _fonts.clear();
  }
  const std::string& path = face == FontFace::Cjk ? _paths.cjk : (face == FontFace::Bold ? _paths.bold : _paths.regular);
  TTF_Font* font = TTF_OpenFont(path.c_str(), size);
  if (!font) {
    const int idx = static_cast<int>(face);
    // Failures are not cached: each call tries the file again, but logs once per face.
    if (!_warned[idx]) Log::Errorf("FontLibrary: cannot open font '{}': {}", path, TTF_GetError());
    _warned[idx] = true;
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  if (synthBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  _fonts.emplace(key, font);
  return font;
}

}  // namespace vengine
