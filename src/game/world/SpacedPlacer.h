#pragma once
// What the fuel, gold and milestone placers share: spots at a fixed spacing from the run's
// start, placed per ground segment as the segment is created and given back when it goes.
//
// Spot k (1-based) lies at x = distance × k + start x. `Generate` places every spot due on a
// new segment (after 0.3 s of game time, nothing at all when none is due); `Depose` returns
// every object registered for a segment; `ResetState` starts the numbering at 1 again.

#include <map>
#include <vector>

#include "engine/core/ComponentSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace Velmora {

template <typename Derived>
class SpacedPlacer : public vengine::ComponentSingleton<Derived> {
 public:
  /// Spacing in world units (the run's displayed metres divided by its distance multiplier).
  float distance = 1.0f;
  /// Length of the downward ground ray and its start height above the segment's right end.
  float groundDistance = 20.0f;
  float rayPosY = 50.0f;
  /// Start x of the run (spot 0).
  float startX = 0.0f;

  int Count() const { return _count; }
  void ResetState() { _count = 1; }

  vengine::Routine Generate(int groundId, vengine::Vector3 rightEdge) {
    float x = NextX();
    if (rightEdge.x < x) co_return;
    co_await vengine::Wait(0.3f);
    while (x <= rightEdge.x) {
      PlaceSpot(groundId, x, rightEdge);
      x = NextX();
    }
  }

  void Depose(int groundId) {
    auto it = _placed.find(groundId);
    if (it == _placed.end()) return;
    std::vector<vengine::Ref<vengine::SceneObject>> objects = std::move(it->second);
    _placed.erase(it);
    for (auto& ref : objects) {
      if (vengine::SceneObject* o = ref.get()) DeposeObject(*o);
    }
  }

  /// Objects currently registered for a segment (tests, debugging).
  int PlacedCount(int groundId) const {
    auto it = _placed.find(groundId);
    return it == _placed.end() ? 0 : static_cast<int>(it->second.size());
  }

 protected:
  float NextX() const { return distance * static_cast<float>(_count) + startX; }
  /// Places the spot at x and advances the count.
  virtual void PlaceSpot(int groundId, float x, vengine::Vector3 rightEdge) = 0;
  /// Gives one placed object back to its pool.
  virtual void DeposeObject(vengine::SceneObject& object) = 0;

  void Register(int groundId, vengine::SceneObject* object) { _placed[groundId].emplace_back(object); }
  /// Removes the object from every segment's list.
  void Unregister(const vengine::SceneObject* object) {
    for (auto& [id, list] : _placed) {
      std::erase_if(list, [&](const vengine::Ref<vengine::SceneObject>& r) { return r.get() == object || !r; });
    }
  }

  int _count = 1;

 private:
  std::map<int, std::vector<vengine::Ref<vengine::SceneObject>>> _placed;
};

}  // namespace Velmora
