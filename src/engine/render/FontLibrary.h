#pragma once
// The game's fonts: DejaVu Sans (regular and bold) for Latin text and WenQuanYi Micro Hei for
// Chinese, Japanese and Korean. A string with any East Asian code point is drawn entirely with
// the CJK face so mixed strings ("Gold 金币") keep one baseline.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace vengine {

enum class FontFace { Regular = 0, Bold = 1, Cjk = 2 };

struct FontPaths {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  std::string cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

class FontLibrary {
 public:
  explicit FontLibrary(FontPaths paths = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// True when the UTF-8 string holds a code point the Latin face does not carry (CJK
  /// ideographs, kana, hangul, full-width forms, CJK punctuation).
  static bool NeedsCjk(std::string_view utf8);
  static FontFace FaceFor(std::string_view utf8, bool bold);

  /// The face at a pixel size (clamped to 4..512), opened on first use; nullptr (logged once
  /// per face) when the font file cannot be opened. Bold on the CJK face is synthesised.
  TTF_Font* Get(FontFace face, int pixelSize, bool bold);
  int openFontCount() const { return static_cast<int>(_fonts.size()); }

 private:
  FontPaths _paths;
  std::map<std::pair<int, int>, TTF_Font*> _fonts;  // (face * 2 + bold, size)
  bool _warned[3] = {false, false, false};
  bool _ownsTtf = false;
};

}  // namespace vengine
