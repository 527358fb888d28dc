#pragma once
// The distance ruler at the top of the run: a strip of equal segments (one per 100 m) that
// scrolls left as the vehicle drives, with the next level's flag and the best distance's crown
// riding on it, and the current, best and next-level distances as texts. The segments are
// reused: one that leaves on the left is put back at the right end.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/framework/EventBus.h"

namespace vengine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace vengine

namespace Velmora {

struct MapInfo;

class DistanceProgress : public vengine::Component {
 public:
  static constexpr float MeterPerSegment = 100.0f;
  static constexpr int SegmentCount = 8;
  static constexpr float SegmentWidth = 150.0f;

  /// Builds the ruler under `parent` (anchor and position of its top centre).
  static DistanceProgress* Create(vengine::SceneObject* parent, vengine::Vector2 anchor, vengine::Vector2 position);

  void InitState();
  /// One frame of a started run at `drivenDistance` metres.
  void Advance(float drivenDistance);
  /// The next level lies `levelDistance` metres ahead.
  void OnLevelDistanceChanged(float levelDistance);
  void OnNewRecord();
  /// The map shown (tests); null = the selected map.
  void SetMapInfo(MapInfo* map) { _mapOverride = map; }

  float ScrolledDistance() const { return _vehicleDistance; }
  const std::vector<vengine::RectTransform*>& Segments() const { return _progressItems; }
  vengine::RectTransform* Flag() const { return _rtfFlag; }
  vengine::RectTransform* Crown() const { return _rtfCrown; }
  vengine::SceneObject* MaxDistanceBlock() const { return _maxDistance; }
  vengine::SceneObject* LevelDistanceBlock() const { return _levelDistance; }
  vengine::Text* DistanceText() const { return _txtDistance; }
  bool HasNewRecord() const { return _hasNewRecord; }
  float ItemLength() const { return _itemLen; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Measure();
  float BestDistance() const;
  static float X(vengine::RectTransform* rt);
  static void SetX(vengine::RectTransform* rt, float x);

  vengine::Text* _txtDistance = nullptr;
  vengine::Text* _txtMaxDistance = nullptr;
  vengine::Text* _txtLevelDistance = nullptr;
  vengine::SceneObject* _levelDistance = nullptr;
  vengine::SceneObject* _maxDistance = nullptr;
  vengine::RectTransform* _rtfProgress = nullptr;
  vengine::RectTransform* _rtfFlag = nullptr;
  vengine::RectTransform* _rtfCrown = nullptr;
  std::vector<vengine::RectTransform*> _progressItems;
  float _itemLen = 0.0f;
  float _halfItemLen = 0.0f;
  float _progressWidth = 0.0f;
  int index = 0;
  float _vehicleDistance = 0.0f;
  bool _hasNewRecord = false;
  MapInfo* _mapInfo = nullptr;
  MapInfo* _mapOverride = nullptr;
  bool _measured = false;
  vengine::Subscription _restarted;
  vengine::Subscription _newRecord;
  vengine::Subscription _levelChanged;
};

}  // namespace Velmora
