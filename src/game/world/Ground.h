#pragma once
// One road segment: its spline shape, its surface collider and its place in the run's chain.
// Positions of control points are local to the segment object; LeftPos/RightPos are world.

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace vengine {
class ChainCollider2D;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class SplineShape;
class GroundController;

class Ground : public vengine::Component {
 public:
  /// Links the segment's parts (the controller builds segments this way).
  void Setup(SplineShape* shape, vengine::ChainCollider2D* collider, GroundController* controller);

  int id() const { return _id; }
  float bridgeLen() const { return _bridgeLen; }
  SplineShape* shape() const { return _shape; }
  vengine::ChainCollider2D* collider() const { return _collider; }

  /// Control point 0 in world space.
  vengine::Vector3 LeftPos() const;
  /// The last surface point (control point count − 3) in world space.
  vengine::Vector3 RightPos() const;
  vengine::Vector3 RightLocalPos() const;
  int SurfacePointCount() const;
  /// Bridge leading in plus the surface's x extent.
  float Len() const;

  /// Sets the id and local position, bakes the outline and collider, and starts the placement
  /// sequence with the right end's world position.
  void Init(int groundId, vengine::Vector3 position);
  /// As above, first spanning the gap from `lastGroundRightPos` to this LeftPos with a bridge.
  void Init(int groundId, vengine::Vector3 position, vengine::Vector3 lastGroundRightPos);
  /// Replaces the outline with the surface points and two closing points 30 units below.
  void SetPoints(const std::vector<vengine::Vector3>& points, float tangent);
  /// World point of the surface to the left (the previous segment's last-but-one sample), for a
  /// seamless join of the two colliders; used by the next Init.
  void SetLeftNeighbour(std::optional<vengine::Vector2> worldGhost) { _leftGhost = worldGhost; }
  /// Destroys the segment, its oldest bridge, and the items placed for it.
  void Depose();

  static constexpr float kClosingDepth = 30.0f;

 protected:
  void Start() override;

 private:
  vengine::Routine Placement(int groundId, vengine::Vector3 rightPos);

  SplineShape* _shape = nullptr;
  vengine::ChainCollider2D* _collider = nullptr;
  vengine::Ref<GroundController> _controller;
  std::optional<vengine::Vector2> _leftGhost;
  float _bridgeLen = 0.0f;
  int _id = 0;
};

}  // namespace Velmora
