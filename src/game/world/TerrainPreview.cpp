/*
 * Runs the road generator without a game around it: builds a small object tree, moves a follower
 * to the right and ticks the world until the distance, the frame limit or the perFrame callback
 * ends the loop. Segment events update the result's counters before they reach the caller's
 * callback. The preview's objects are destroyed before the function returns.
 */
#include "game/world/TerrainPreview.h"

#include <algorithm>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/world/BridgeController.h"
#include "game/world/RoadSeeds.h"

namespace Velmora {

using vengine::Vector2;

TerrainPreviewResult RunTerrainPreview(vengine::World& world, const GroundSettings& settings, float speed,
                                       float distance, std::function<void(const GroundSegmentEvent&)> onSegment) {
  TerrainPreviewOptions o;
  o.speed = speed;
  o.distance = distance;
  o.onSegment = std::move(onSegment);
  return RunTerrainPreview(world, settings, o);
}

TerrainPreviewResult RunTerrainPreview(vengine::World& world, const GroundSettings& settings,
                                       const TerrainPreviewOptions& options) {
  TerrainPreviewResult result;
  std::unique_ptr<vengine::PhysicsWorld> ownPhysics;
  // A physics world already attached to this world is reused; otherwise one is created that lives
  // until this function returns.
  if (!vengine::PhysicsWorld::Find(&world)) ownPhysics = std::make_unique<vengine::PhysicsWorld>(world);

  vengine::SceneObject* root = world.CreateObject("TerrainPreview");
  vengine::SceneObject* roads = world.CreateObject("Roads", &root->transform());
  vengine::SceneObject* follower = world.CreateObject("Follower", &root->transform());
  auto* bridges = root->AddComponent<BridgeController>();
  auto* ground = roads->AddComponent<GroundController>();
  RoadSeeds seeds(options.seed);
  // The order of the two draws matters: swapping them would give a different road and different
  // bridges for the same seed.
  bridges->SetSeed(seeds.Next());
  ground->SetSeed(seeds.Next());
  ground->SetSettings(settings);
  ground->SetGroundParent(roads);
  if (options.source) ground->SetSegmentSource(options.source);
  int live = 0;
  // The observer holds references to locals of this call, so the controller must not outlive it.
  ground->AddSegmentObserver([&](const GroundSegmentEvent& e) {
    if (e.kind == GroundSegmentEvent::Kind::Created) {
      ++result.segmentsCreated;
      live = e.liveSegments;
    } else {
      ++result.segmentsRemoved;
      live = e.liveSegments;
    }
    result.maxLiveSegments = std::max(result.maxLiveSegments, live);
    if (options.onSegment) options.onSegment(e);
  });
  ground->Init();
  ground->SetFollower(follower);
  result.initialized = ground->Initialized();

  const std::uint32_t groundMask = 1u << vengine::Physics2D::kGroundLayer;
  float x = 0.0f;
  // The frame limit also ends a run whose speed is zero or negative, where x would never reach the
  // distance.
  while (result.frames < options.maxFrames && x < options.distance) {
    x += options.speed * options.frameSeconds;
    float y = 3.0f;
    // The ray covers y from 500 down to -500. A hit puts the follower 2 above the ground, a miss
    // leaves it at 3.
    if (auto hit = vengine::Physics2D::Raycast({x, 500.0f}, {0, -1}, 1000.0f, groundMask)) y = hit.point.y + 2.0f;
    follower->transform().SetPosition(Vector2{x, y});
    if (vengine::Camera* cam = vengine::Camera::Main()) {
      cam->transform().SetPosition(vengine::Vector3{x + 4.0f, y + 1.0f, cam->transform().position().z});
    }
    // The follower moves before the tick, so this frame's updates already see its new position.
    world.Tick(options.frameSeconds);
    ++result.frames;
    result.initialized = result.initialized || ground->Initialized();
    if (options.perFrame && !options.perFrame()) break;
  }
  result.distance = x;

  ground->ResetState();
  world.Destroy(root);
  world.Tick(0.0f);  // flush the preview's objects while the physics world still serves them
  return result;
}

}  // namespace Velmora
