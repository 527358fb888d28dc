#pragma once
// Rendered text as textures, cached by (string, face, size, outline, gradient, wrap) with a
// least-recently-used bound. Text is rasterised in white so one texture serves every colour;
// a vertical gradient is baked in. Outline and shadow are drawn from a second, outlined
// rasterisation of the same string.

#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/BlendedPicture.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace vengine {

enum class TextAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

struct TextStyle {
  float size = 32.0f;  // pixel height of the font
  bool bold = false;
  Color color = Color::White();
  float outlineWidth = 0.0f;  // pixels; 0 = none
  Color outlineColor = Color::Black();
  bool shadow = false;
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.45f};
  Vector2 shadowOffset{2.0f, 3.0f};  // pixels, y down
  bool gradient = false;
  Color gradientTop = Color::White();
  Color gradientBottom = Color::Black();
  int wrapWidth = 0;  // pixels; 0 = one line (explicit '\n' still breaks when wrapping)
  TextAlign lineAlign = TextAlign::Left;  // alignment of wrapped lines inside the block
};

struct TextImage {
  Texture fill;     // white glyphs, or the baked gradient
  Texture outline;  // white outlined glyphs, when outlineWidth > 0
  int width = 0;    // size of the fill
  int height = 0;
  int outlinePx = 0;
  // Kept by the renderer for drawing: shadow, outline and fill composed into one picture for the
  // colours under `composedFor` (0 = none yet); `composedOrigin` is its top-left from the fill's.
  mutable Texture composed;
  mutable std::uint64_t composedFor = 0;
  mutable Vector2 composedOrigin{};
  mutable std::uint64_t composedFrame = 0;  // the renderer's frame it was last drawn in
  // The same composed picture premultiplied, for blending straight into a software renderer's
  // output when drawn at its own size; `blendedOrigin` is its top-left from the fill's.
  mutable BlendedPicture blended;
  mutable std::uint64_t blendedFor = 0;
  mutable Vector2 blendedOrigin{};
};

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity = 512);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The rendered string, or nullptr for an empty string or when rendering failed.
  const TextImage* Get(std::string_view text, const TextStyle& style);
  /// Size of the fill in pixels (0, 0 for empty text).
  Vector2 Measure(std::string_view text, const TextStyle& style);

  void Clear();
  /// Drops the composed pictures last drawn before frame `before` (the texts stay).
  void DropComposed(std::uint64_t before);
  void SetCapacity(std::size_t capacity);
  std::size_t size() const { return _lru.size(); }
  std::size_t capacity() const { return _capacity; }
  int renderCount() const { return _renderCount; }

 private:
  struct Node {
    std::string key;
    TextImage image;
  };
  std::string MakeKey(std::string_view text, const TextStyle& style) const;
  bool Render(std::string_view text, const TextStyle& style, TextImage& out);

  SDL_Renderer* _renderer;
  FontLibrary& _fonts;
  std::size_t _capacity;
  std::list<Node> _lru;  // front = most recently used
  std::unordered_map<std::string, std::list<Node>::iterator> _index;
  int _renderCount = 0;
};

}  // namespace vengine
