#pragma once
// Lets a frame-loop system that outlives nothing by contract still be destroyed safely after
// its World: a hidden persistent object tells the link when the world tears down, and the
// system only unregisters from a world that is still alive.

#include <memory>

namespace vengine {

class World;
class SceneObject;

class WorldLink {
 public:
  explicit WorldLink(World& world);
  ~WorldLink();
  WorldLink(const WorldLink&) = delete;
  WorldLink& operator=(const WorldLink&) = delete;

  /// False once the world has started destroying its objects (its destructor).
  bool alive() const { return *_alive; }
  World& world() const { return _world; }

 private:
  World& _world;
  std::shared_ptr<bool> _alive;
  SceneObject* _probe = nullptr;
};

}  // namespace vengine
