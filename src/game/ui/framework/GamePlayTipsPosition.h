#pragma once
// Where a gameplay tip appears on the screen.

namespace Velmora {

enum class GamePlayTipsPosition {
  TopLeft = 0,
  Top = 1,
  TopRight = 2,
  Center = 3,
  BottomLeft = 4,
  Bottom = 5,
  BottomRight = 6,
};

}  // namespace Velmora
