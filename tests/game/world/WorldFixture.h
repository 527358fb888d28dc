/*
 * Sets up a ticking World with physics whose ground controller gets its segments from the `assets`
 * map. The constructor installs a source that counts each request by name and answers with a copy
 * of the entry, or an empty optional for an unknown name. With `deferred` set, answers queue in
 * `pending` until Answer() runs them, so a test chooses how many steps pass before a segment
 * arrives.
 */
#pragma once
// A World with physics, a ground controller fed from in-memory segment assets, and helpers.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/BridgeController.h"
#include "game/world/Ground.h"
#include "game/world/GroundController.h"
#include "game/world/GroundSegmentAsset.h"

namespace Velmora::testing {

/// A fixed segment: `count` flat surface points from x0 spaced `dx` at height y, closed 30 below.
inline GroundSegmentData FlatSegment(float x0, int count, float dx, float y, vengine::Vector3 position = {}) {
  GroundSegmentData d;
  d.position = position;
  for (int i = 0; i < count; ++i) {
    SplineControlPoint p;
    p.position = {x0 + dx * static_cast<float>(i), y, 0};
    d.points.push_back(p);
  }
  // The closing points run right to left to carry the outline on: x0 0, count 3, dx 10, y 2 gives
  // (0,2), (10,2), (20,2), then (20,-28), (0,-28).
  SplineControlPoint a, b;
  a.position = {x0 + dx * static_cast<float>(count - 1), y - 30.0f, 0};
  b.position = {x0, y - 30.0f, 0};
  d.points.push_back(a);
  d.points.push_back(b);
  return d;
}

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture() : physics(std::make_unique<vengine::PhysicsWorld>(world)) {
    root = world.CreateObject("GameRoot");
    bridges = root->AddComponent<BridgeController>();
    ground = root->AddComponent<GroundController>();
    ground->SetSegmentSource([this](const std::string& name, auto done) {
      ++requests[name];
      auto it = assets.find(name);
      std::optional<GroundSegmentData> data;
      if (it != assets.end()) data = it->second;
      if (deferred) {
        pending.push_back([done, data] { done(data); });
      } else {
        done(data);
      }
    });
    follower = world.CreateObject("Follower");
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Tick(0.02f);
  }
  void MoveFollower(float x) {
    follower->transform().SetPosition(vengine::Vector2{x, 5.0f});
    Step();
  }
  void Answer() {
    while (!pending.empty()) {
      // Taken off the queue before it runs, since a callback may queue further requests; the loop
      // answers those too.
      auto f = pending.front();
      pending.pop_front();
      f();
    }
  }
  Ground* Live(std::size_t i) const { return ground->spawnList().at(i).get(); }

  // Declared before `physics`, which is built on it, so it is constructed first and outlives it.
  vengine::World world;
  std::unique_ptr<vengine::PhysicsWorld> physics;
  vengine::SceneObject* root = nullptr;
  vengine::SceneObject* follower = nullptr;
  BridgeController* bridges = nullptr;
  GroundController* ground = nullptr;
  std::map<std::string, GroundSegmentData> assets;
  std::map<std::string, int> requests;
  bool deferred = false;
  std::deque<std::function<void()>> pending;
};

}  // namespace Velmora::testing
