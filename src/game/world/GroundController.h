#pragma once
// The endless road of a run: fixed segments loaded as assets first, then segments generated from
// the map's height formula, laid out to the right. At most two segments live: the one being
// driven and its successor. A successor is requested once the follower passes the middle of the
// oldest segment; the oldest goes once the follower is `_leftDistance` past its right end.
//
// Wiring (run code):
//   SetSettings(map values) → Init() → wait for Initialized() → SetFollower(vehicle root)
//   SetAdvancePredicate([]{ return state == Started; })  (segments change only while it holds)
//   AddPlacementHook(routine per new segment: fuel, gold, milestones, in that order)
//   AddDeposeHook(per removed segment id) and AddResetHook(counters back to 1, milestone reset)

#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "engine/core/ComponentSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/world/GroundSegmentAsset.h"
#include "game/world/GroundSettings.h"

namespace vengine {
class SceneObject;
class Transform;
}  // namespace vengine

namespace Velmora {

class Ground;

/// What placement code learns about a new segment.
struct GroundPlacement {
  int groundId = 0;
  /// World position of the segment's right end (its last surface point).
  vengine::Vector3 rightPos;
  /// The surface samples in world space, left to right.
  std::vector<vengine::Vector2> surface;
  vengine::Ref<Ground> ground;
};

/// A segment created or removed, for observers such as the terrain preview.
struct GroundSegmentEvent {
  enum class Kind { Created = 0, Removed = 1 };
  Kind kind = Kind::Created;
  int groundId = 0;
  bool fixed = false;
  float leftX = 0.0f;
  float rightX = 0.0f;
  float rightY = 0.0f;  // height of the segment's right end
  int surfacePointCount = 0;
  int liveSegments = 0;
  int runningPointIndex = 0;
};

class GroundController : public vengine::ComponentSingleton<GroundController> {
 public:
  using PlacementHook = std::function<vengine::Routine(GroundPlacement)>;

  void SetSettings(const GroundSettings& settings) { _settings = settings; }
  const GroundSettings& settings() const { return _settings; }
  void SetSegmentSource(GroundSegmentSource source) { _source = std::move(source); }
  void SetGroundParent(vengine::SceneObject* parent) { _groundParent = parent; }
  /// World units past the oldest segment's right end before it is removed.
  float leftDistance() const { return _leftDistance; }
  void SetLeftDistance(float distance) { _leftDistance = distance; }
  /// Uniform random float in [lo, hi], both ends included (formula roughness).
  void SetRandom(std::function<float(float lo, float hi)> random) { _random = std::move(random); }
  void SetSeed(std::uint32_t seed) { _rng.seed(seed); }
  /// Segments are created and removed only while this returns true (default: always).
  void SetAdvancePredicate(std::function<bool()> predicate) { _advance = std::move(predicate); }

  void AddPlacementHook(PlacementHook hook) { _placementHooks.push_back(std::move(hook)); }
  void AddDeposeHook(std::function<void(int groundId)> hook) { _deposeHooks.push_back(std::move(hook)); }
  void AddResetHook(std::function<void()> hook) { _resetHooks.push_back(std::move(hook)); }
  void AddSegmentObserver(std::function<void(const GroundSegmentEvent&)> observer) {
    _observers.push_back(std::move(observer));
  }

  /// Resets the run's terrain state, sets gravity and starts loading fixed segment 1.
  void Init();
  void SetFollower(vengine::SceneObject* follower) { _follower = follower; }
  bool Initialized() const { return _initialized; }
  /// Destroys every live segment and runs the reset hooks; Init starts a new chain afterwards.
  void ResetState();

  /// a · sin(x · b + c) + u · x · f with u uniform in [d, e].
  float GetYPos(float x, float a, float b, float c, float d, float e, float f);

  // Read-outs (tests, developer view).
  const std::vector<vengine::Ref<Ground>>& spawnList() const { return _spawnList; }
  int pointCount() const { return _pointCount; }
  int customIndex() const { return _customIndex; }
  int nextGroundId() const { return _groundId; }
  bool isSpawned() const { return _isSpawned; }
  vengine::Vector3 startPoint() const { return _startPoint; }

  /// One creation/removal check (LateUpdate runs it each frame).
  void UpdatePos();

 protected:
  void LateUpdate() override;

 private:
  friend class Ground;

  void SpawnGround();
  void SpawnCustomGround();
  void SpawnAlgorithmGround();
  Ground* CreateSegment(int groundId, bool fixed);
  void Place(Ground& ground, bool fixed);
  /// Makes the grass bands of two segments that meet end on one shared edge at the seam.
  static void JoinBands(Ground& left, Ground& right);
  float Random(float lo, float hi);
  void Notify(GroundSegmentEvent::Kind kind, const Ground& g, bool fixed);
  vengine::Routine RunPlacement(GroundPlacement placement);
  void OnDeposed(int groundId);
  void PruneSpawnList();

  GroundSettings _settings;
  GroundSegmentSource _source;
  vengine::Ref<vengine::SceneObject> _groundParent;
  vengine::Ref<vengine::SceneObject> _follower;
  vengine::Vector3 _startPoint;
  float _leftDistance = 40.0f;
  bool _isSpawned = false;
  bool _initialized = false;
  std::vector<vengine::Ref<Ground>> _spawnList;
  std::vector<vengine::Vector3> pointList;
  int _customIndex = 1;
  int _groundId = 1;
  int _pointCount = 0;
  int _generation = 0;  // bumps on Init/ResetState: late asset answers of an old chain are dropped
  std::mt19937 _rng{0x5EEDu};
  std::function<float(float, float)> _random;
  std::function<bool()> _advance;
  std::vector<PlacementHook> _placementHooks;
  std::vector<std::function<void(int)>> _deposeHooks;
  std::vector<std::function<void()>> _resetHooks;
  std::vector<std::function<void(const GroundSegmentEvent&)>> _observers;
};

}  // namespace Velmora
