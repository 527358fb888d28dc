#pragma once
// Rendered text as textures, cached by (string, face, size, outline, gradient, wrap) with a
// least-recently-used bound on entries and on bytes. Text is rasterised in white so one texture serves every colour;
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
  /// The pictures together hold at most about this many bytes (a counter that changes every
  /// frame leaves one picture per value behind; about a hundred HUD-sized texts fit). Texts drawn
  /// in the current frame are never dropped for it, so a frame that needs more still draws.
  static constexpr std::size_t kDefaultBudgetBytes = 6u * 1024 * 1024;

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t capacity = 512);
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The rendered string, or nullptr for an empty string or when rendering failed.
  const TextImage* Get(std::string_view text, const TextStyle& style);
  /// Size of the fill in pixels (0, 0 for empty text).
  Vector2 Measure(std::string_view text, const TextStyle& style);

  void Clear();
  /// Starts frame `frame` (the renderer's count): texts asked for from now on are this frame's.
  void BeginFrame(std::uint64_t frame) { _frame = frame; }
  /// Keeps `picture` as `image`'s composed picture for the colours under `key` (see TextImage),
  /// replacing the one it had, and counts its bytes against the budget.
  void KeepComposed(const TextImage& image, Texture picture, std::uint64_t key, Vector2 origin);
  /// The same for the picture blended straight onto the software output.
  void KeepBlended(const TextImage& image, BlendedPicture picture, std::uint64_t key, Vector2 origin);
  /// Drops the composed pictures last drawn before frame `before` (the texts stay).
  void DropComposed(std::uint64_t before);
  void SetCapacity(std::size_t capacity);
  void SetBudgetBytes(std::size_t bytes);
  std::size_t size() const { return _lru.size(); }
  std::size_t capacity() const { return _capacity; }
  std::size_t budgetBytes() const { return _budgetBytes; }
  /// Bytes of every picture held now: fills, outlines and composed pictures (4 per pixel).
  std::size_t bytes() const { return _bytes; }
  int renderCount() const { return _renderCount; }

 private:
  struct Node {
    std::string key;
    TextImage image;
    std::uint64_t lastFrame = 0;
  };
  std::string MakeKey(std::string_view text, const TextStyle& style) const;
  bool Render(std::string_view text, const TextStyle& style, TextImage& out);
  /// Drops the least recently used texts until both bounds hold, never `keep` and never one of
  /// this frame's for the byte bound.
  void Trim(const Node* keep);
  /// Puts `picture` in one of a text's kept slots, its bytes counted in place of the old one's.
  template <typename Picture>
  void Keep(Picture& slot, std::uint64_t& slotKey, Vector2& slotOrigin, Picture picture, std::uint64_t key,
            Vector2 origin);
  void PopBack();

  SDL_Renderer* _renderer;
  FontLibrary& _fonts;
  std::size_t _capacity;
  std::size_t _budgetBytes = kDefaultBudgetBytes;
  std::size_t _bytes = 0;
  std::uint64_t _frame = 0;
  std::list<Node> _lru;  // front = most recently used
  std::unordered_map<std::string, std::list<Node>::iterator> _index;
  int _renderCount = 0;
};

}  // namespace vengine
