#pragma once
// A picture kept in main memory with premultiplied alpha, blended by the CPU straight into the
// software renderer's output, turned and scaled on the fly (nearest source pixel).
//
// For translucent art that turns and changes size every frame (the ghost): SDL's software blits
// fall off their fast paths for a scaled or tinted draw and blend pixel by pixel through a generic
// routine, and keeping turned copies at the screen's size costs megabytes. Here the picture's
// look (colour, translucency) is baked into its pixels once, nothing else is kept, and a draw
// touches only the screen pixels the turned picture covers.
//
//   BlendedPicture ghost = BlendedPicture::FromCanvas(canvas);
//   BlendPicture(surface, clip, ghost, {pivotOnScreen, {0.5f, 0.5f}, {120, 60}, 15.0f});

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace vengine {

class PixelCanvas;

class BlendedPicture {
 public:
  BlendedPicture() = default;
  /// The canvas's straight-alpha pixels, premultiplied; the clear border around them is not kept.
  static BlendedPicture FromCanvas(const PixelCanvas& canvas);
  /// `width` x `height` straight-alpha 0xAARRGGBB pixels, row after row, premultiplied; the clear
  /// border around them is not kept.
  static BlendedPicture FromArgb(const std::uint32_t* pixels, int width, int height);

  /// The whole picture's size (what a placement's pivot and size refer to).
  int width() const { return _width; }
  int height() const { return _height; }
  /// The part of the picture that is kept: everything outside it is clear.
  const SDL_Rect& kept() const { return _kept; }
  bool Empty() const { return _pixels.empty(); }
  /// The kept part's pixels, 0xAARRGGBB with the colour already multiplied by alpha, row after row.
  const std::vector<std::uint32_t>& pixels() const { return _pixels; }
  /// Each kept row's first and one-past-last pixel that is not clear (equal when the row is clear).
  struct RowSpan {
    std::int32_t first = 0, end = 0;
  };
  const std::vector<RowSpan>& rows() const { return _rows; }
  std::size_t MemoryBytes() const {
    return _pixels.capacity() * sizeof(std::uint32_t) + _rows.capacity() * sizeof(RowSpan);
  }

 private:
  int _width = 0;
  int _height = 0;
  SDL_Rect _kept{};
  std::vector<std::uint32_t> _pixels;
  std::vector<RowSpan> _rows;
};

/// Where and how a BlendedPicture lands on screen.
struct PicturePlacement {
  Vector2 anchor;               // screen pixel where the picture's pivot lands
  Vector2 pivot{0.5f, 0.5f};    // normalised inside the picture, (0, 0) = top left
  Vector2 size;                 // on screen before the turn, pixels; negative = mirrored
  float angle = 0.0f;           // degrees, counter-clockwise on screen, around the pivot
  float opacity = 1.0f;         // multiplies the picture's own alpha
};

/// Blends `picture` over `target` (32-bit, 0xAARRGGBB or 0x00RRGGBB layout) inside `clip`, the
/// source-over rule of premultiplied alpha (what SDL's blend mode gives straight alpha). Returns
/// the number of screen pixels visited. @warning `target` must not be locked by another writer.
std::int64_t BlendPicture(SDL_Surface* target, const SDL_Rect& clip, const BlendedPicture& picture,
                          const PicturePlacement& placement);

/// Whether blends go eight pixels at a time where the CPU can (the default); off, pixel by pixel.
/// The two give the same picture (tests compare them).
void SetWideBlending(bool enabled);

}  // namespace vengine
