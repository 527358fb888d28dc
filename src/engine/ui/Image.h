#pragma once
// A sprite from the SpriteCache (or a plain colour without one), tinted by its colour:
//   Simple  the sprite stretched over the rectangle (optionally keeping its aspect)
//   Sliced  nine-slice with the sprite's border, corners at one sprite pixel per canvas unit
//   Filled  a horizontal, vertical or radial part of the sprite (progress bars, cooldowns)
// `grey` draws the sprite's grey variant (the disabled look).

#include <string>

#include "engine/ui/Graphic.h"

namespace vengine {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(std::string spriteName) : sprite(std::move(spriteName)) {}

  std::string sprite;  // empty = plain colour
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool grey = false;
  bool flipX = false;  // mirrored left-right (Simple and Filled)
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top (clockwise).
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  /// Sliced border scale: corner pixels per canvas unit (2 = half-size corners).
  float pixelsPerUnitMultiplier = 1.0f;

  /// Sizes the rectangle to the sprite's pixels (in canvas units).
  void SetNativeSize(class Renderer& renderer);
  /// The same with the current renderer.
  void SetNativeSize();

  void DrawGraphic(UIDrawContext& context) override;
};

}  // namespace vengine
