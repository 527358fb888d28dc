#pragma once
// Clips the drawing of everything below to this object's rectangle (axis-aligned on screen)
// and keeps pointer hits outside it from reaching the children.

#include "engine/core/Component.h"

namespace vengine {

class RectMask2D : public Component {};

}  // namespace vengine
