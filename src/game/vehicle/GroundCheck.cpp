/*
 * Marks a wheel as grounded by an unrotated box overlap, 0.4 units wide by default, whatever its
 * spin.
 */
#include "game/vehicle/GroundCheck.h"

#include "engine/core/Transform.h"

namespace Velmora {

void GroundCheck::Probe() {
  const vengine::Vector2 centre = transform().position().XY();
  const float side = 2.0f * groundDistance;
  IsGrounded = vengine::Physics2D::OverlapBox(centre, {side, side}, 0.0f, groundMask) != nullptr;
}

}  // namespace Velmora
