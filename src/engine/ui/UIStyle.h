#pragma once
// The game's look, drawn in code: rounded panels with soft shadows, big bevelled buttons in
// four colours, bold outlined text, and the icon set. Every picture is a named sprite in the
// renderer's SpriteCache (drawn once, rebuilt after a device reset):
//
//   ui/panel          light rounded card with a soft shadow (sliced; shadow outside the rect)
//   ui/panel_dark     dark translucent card (sliced, same insets)
//   ui/button_green, ui/button_orange, ui/button_blue, ui/button_grey   bevelled (sliced)
//   ui/pill, ui/pill_dark, ui/circle, ui/white, ui/knob, ui/check, ui/toggle_off, ui/toggle_on,
//   ui/sky, ui/hills, ui/vignette, ui/glow
//   icon/coin, icon/gem, icon/fuel, icon/pause, icon/settings, icon/map, icon/lock,
//   icon/crown, icon/flag, icon/close, icon/play, icon/video
//
// Sprites are drawn at twice their size in canvas units (pixelsPerUnitMultiplier 2 on sliced
// images) so they stay sharp on high-DPI screens.

#include <string_view>

#include "engine/render/RenderTypes.h"

namespace vengine {

class SpriteCache;

enum class ButtonColor { Green = 0, Orange = 1, Blue = 2, Grey = 3 };

class UIStyle {
 public:
  /// Defines every sprite above (cheap: nothing is drawn until first use).
  static void RegisterSprites(SpriteCache& cache);
  static std::string_view ButtonSprite(ButtonColor color);
  /// The darker tone of a button colour, used for its label outline.
  static Color ButtonShade(ButtonColor color);

  // Palette.
  static constexpr Color Ink = Hex(0x22304A);        // outlines, dark text
  static constexpr Color BodyText = Hex(0x3A4A66);
  static constexpr Color Gold = Hex(0xFFC933);
  static constexpr Color GemPink = Hex(0xFF4FA3);
  static constexpr Color PanelTop = Hex(0xFFFFFF);
  static constexpr Color PanelBottom = Hex(0xE6EEF8);

  /// Units the panel sprite's shadow reaches outside the panel (images are grown by this).
  static constexpr float kPanelShadow = 14.0f;
  /// Sprite pixels per canvas unit of the sliced sprites.
  static constexpr float kSpriteScale = 2.0f;
};

}  // namespace vengine
