#pragma once
// Ground probe of one body (a wheel): every physics step it looks for any collider of the
// ground layers overlapping an axis-aligned square of side 2 × groundDistance centred on the
// body. Touching at the square's edge counts.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"

namespace Velmora {

class GroundCheck : public vengine::Component {
 public:
  /// Road segments and bridge planks.
  static constexpr std::uint32_t DefaultGroundMask =
      (1u << vengine::Physics2D::kGroundLayer) | (1u << vengine::Physics2D::kBridgeLayer);

  /// Half the side of the square probe, world units.
  float groundDistance = 0.2f;
  std::uint32_t groundMask = DefaultGroundMask;
  /// Result of the latest probe.
  bool IsGrounded = false;

  /// One probe at the object's current position.
  void Probe();

 protected:
  void FixedUpdate() override { Probe(); }
  void OnDisable() override { IsGrounded = false; }
};

}  // namespace Velmora
