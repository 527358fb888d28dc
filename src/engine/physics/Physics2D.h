#pragma once
// Layers, the layer collision matrix and world queries of the physics world of the running World.
//
// Layers are the scene object's layer index (0..31). Each collider's fixtures get category bit
// 1 << layer and the mask of its layer's row in the collision matrix, so an ignored layer pair
// never makes contacts. Queries take a layer mask (bit i = layer i).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace vengine {

class PhysicsWorld;

class Physics2D {
 public:
  // Built-in layer numbers; names may be added with SetLayerName.
  static constexpr int kDefaultLayer = 0;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kWaterLayer = 4;
  static constexpr int kUILayer = 5;
  static constexpr int kGroundLayer = 8;
  static constexpr int kPlayerLayer = 9;
  static constexpr int kCollectableLayer = 10;
  static constexpr int kBridgeLayer = 11;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
  /// What ray casts and overlaps test by default: everything but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

  // --- Layers --------------------------------------------------------------------------------
  /// -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  /// Empty for an unnamed layer.
  static std::string LayerToName(int layer);
  static void SetLayerName(int layer, std::string name);
  /// The mask of the named layers; unknown names log a warning and add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);

  // --- Collision matrix (global, applied to every physics world at once) -----------------------
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Layers that colliders on `layer` collide with.
  static std::uint32_t GetLayerCollisionMask(int layer);
  /// Every layer collides with every layer again.
  static void ResetCollisionMatrix();

  /// Whether queries report trigger colliders (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // --- Queries on the physics world of World::Current() ----------------------------------------
  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);

  /// Closest collider along the ray in the mask; no hit for a zero direction or distance <= 0.
  /// Shapes that contain the origin are not reported.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e6f,
                              std::uint32_t layerMask = kDefaultRaycastLayers);
  /// First collider found overlapping the box (centre, full size, rotation in degrees); touching counts.
  static Collider2D* OverlapBox(Vector2 point, Vector2 size, float angle,
                                std::uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                std::uint32_t layerMask = kDefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 point, float radius,
                                   std::uint32_t layerMask = kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   std::uint32_t layerMask = kDefaultRaycastLayers);
  /// Collider containing the point (edges and chains contain nothing).
  static Collider2D* OverlapPoint(Vector2 point, std::uint32_t layerMask = kDefaultRaycastLayers);

 private:
  static PhysicsWorld* CurrentWorld();
};

}  // namespace vengine
