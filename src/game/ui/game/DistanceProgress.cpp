/*
 * Turns the driven distance into x offsets on a clipped strip, where 150 units stand for 100 m and
 * the vehicle's mark stays at x 75. Create builds the objects and then measures them, InitState
 * puts segments, flag and crown at their starting places, and Update feeds Advance while a run is
 * started. Advance moves everything left by the newly covered distance, so positions build up from
 * frame to frame until a reset or a level change places them again. The event subscriptions last
 * from OnEnable to OnDisable.
 */
#include "game/ui/game/DistanceProgress.h"

#include <any>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIStyle.h"
#include "engine/framework/EventComponent.h"
#include "game/app/GameEntry.h"
#include "game/app/events/GameEvents.h"
#include "game/data/GameComponent.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/data/MapUtil.h"
#include "game/run/GameController.h"

namespace Velmora {

DistanceProgress* DistanceProgress::Create(vengine::SceneObject* parent, vengine::Vector2 anchor, vengine::Vector2 position) {
  using namespace vengine;
  // Six segments (900 units) fit in the frame while eight exist (1200 units). A segment is moved
  // once its left edge reaches -150, when the strip still ends at 1050, so the frame's right side
  // stays covered.
  const float width = SegmentWidth * 6;
  SceneObject* root = UIFactory::CreateRect(parent, "DistanceProgress", anchor, position, {width, 190});
  auto* logic = root->AddComponent<DistanceProgress>();

  // The ruler's frame: a dark strip that clips its segments.
  SceneObject* frame = UIFactory::CreateRect(root, "Progress", {0.5f, 1}, {0, 0}, {width, 70});
  auto* bg = frame->AddComponent<Image>("ui/pill_dark");
  bg->type = ImageType::Sliced;
  bg->pixelsPerUnitMultiplier = UIStyle::kSpriteScale;
  bg->raycastTarget = false;
  frame->AddComponent<RectMask2D>();
  logic->_rtfProgress = frame->GetComponent<RectTransform>();
  for (int i = 0; i < SegmentCount; ++i) {
    SceneObject* seg = UIFactory::CreateRect(frame, "Item" + std::to_string(i), {0, 0.5f}, {0, 0}, {SegmentWidth, 70});
    auto* rt = seg->GetComponent<RectTransform>();
    // With the pivot on the left edge, anchoredPosition.x is the segment's left edge, which the
    // wrap test in Advance relies on.
    rt->pivot = {0, 0.5f};
    // A major tick at the segment's right end (a whole 100 m), a minor one halfway.
    Image* major = UIFactory::CreateImage(seg, "Major", "ui/white", {1, 0}, {0, 10}, {6, 40}, Color{1, 1, 1, 0.85f});
    major->raycastTarget = false;
    Image* minor = UIFactory::CreateImage(seg, "Minor", "ui/white", {0.5f, 0}, {0, 10}, {4, 22}, Color{1, 1, 1, 0.5f});
    minor->raycastTarget = false;
    // The list must run from left to right: InitState spaces the segments by list position and
    // Advance takes the next list entry as the next one to leave.
    logic->_progressItems.push_back(rt);
  }
  Image* flag = UIFactory::CreateImage(frame, "Flag", "icon/flag", {0, 0.5f}, {0, 6}, {72, 72});
  flag->raycastTarget = false;
  logic->_rtfFlag = flag->rectTransform();
  logic->_rtfFlag->pivot = {0.5f, 0.5f};
  Image* crown = UIFactory::CreateImage(frame, "Crown", "icon/crown", {0, 0.5f}, {0, 6}, {68, 68});
  crown->raycastTarget = false;
  logic->_rtfCrown = crown->rectTransform();
  logic->_rtfCrown->pivot = {0.5f, 0.5f};
  // The driving vehicle's mark at distance 0 of the strip.
  Image* marker = UIFactory::CreateImage(frame, "Marker", "ui/white", {0, 0.5f}, {SegmentWidth / 2, 0}, {8, 70}, Hex(0xFFC933));
  marker->raycastTarget = false;

  logic->_txtDistance = UIFactory::CreateText(root, "Distance", "0m", 64, {0.5f, 1}, {0, -78}, {360, 84}, TextLook::Title);
  logic->_txtDistance->raycastTarget = false;
  logic->_maxDistance = UIFactory::CreateRect(root, "MaxDistance", {0, 1}, {0, -86}, {260, 64});
  UIFactory::CreateImage(logic->_maxDistance, "Icon", "icon/crown", {0, 0.5f}, {0, 0}, {56, 56})->raycastTarget = false;
  logic->_txtMaxDistance =
      UIFactory::CreateText(logic->_maxDistance, "Text", "", 38, {0, 0.5f}, {64, 0}, {190, 56}, TextLook::Gold);
  logic->_levelDistance = UIFactory::CreateRect(root, "LevelDistance", {1, 1}, {0, -86}, {260, 64});
  UIFactory::CreateImage(logic->_levelDistance, "Icon", "icon/flag", {1, 0.5f}, {0, 0}, {56, 56})->raycastTarget = false;
  logic->_txtLevelDistance =
      UIFactory::CreateText(logic->_levelDistance, "Text", "", 38, {1, 0.5f}, {-64, 0}, {190, 56}, TextLook::Label);
  logic->_txtMaxDistance->raycastTarget = false;
  logic->_txtLevelDistance->raycastTarget = false;
  // Only now do the fields hold the built objects, so the sizes can be read and the start layout
  // placed; an InitState from an earlier OnEnable would have found them null.
  logic->Measure();
  logic->InitState();
  return logic;
}

float DistanceProgress::X(vengine::RectTransform* rt) { return rt ? rt->anchoredPosition.x : 0.0f; }

void DistanceProgress::SetX(vengine::RectTransform* rt, float x) {
  if (rt) rt->anchoredPosition = {x, rt->anchoredPosition.y};
}

void DistanceProgress::Measure() {
  // An empty list returns without setting _measured, so a call made before the segments exist does
  // not block the real measurement later.
  if (_measured || _progressItems.empty()) return;
  _measured = true;
  _progressWidth = _rtfProgress ? _rtfProgress->sizeDelta.x : 0.0f;
  _itemLen = _progressItems.empty() || !_progressItems[0] ? 0.0f : _progressItems[0]->sizeDelta.x;
  _halfItemLen = _itemLen / 2.0f;
  index = static_cast<int>(_progressItems.size()) - 1;
}

void DistanceProgress::Start() { Measure(); }

void DistanceProgress::OnEnable() {
  Measure();
  if (GameEntry::Event) {
    _restarted = GameEntry::Event->Subscribe<VLM::GameRestartedEventArgs>(
        [this](const vengine::EventSender&, const VLM::GameRestartedEventArgs&) { InitState(); });
    _newRecord = GameEntry::Event->Subscribe<VLM::DrivenDistanceNewRecordEventArgs>(
        [this](const vengine::EventSender&, const VLM::DrivenDistanceNewRecordEventArgs&) { OnNewRecord(); });
    _levelChanged = GameEntry::Event->Subscribe<VLM::LevelDistanceChangedEventArgs>(
        [this](const vengine::EventSender&, const VLM::LevelDistanceChangedEventArgs&) {
          // The override wins over the map chosen by the last InitState. With neither, 0 is passed
          // and the flag lands on the vehicle's mark at x 75.
          const MapInfo* map = _mapOverride ? _mapOverride : _mapInfo;
          OnLevelDistanceChanged(map ? static_cast<float>(map->LevelDistance) : 0.0f);
        });
  }
  InitState();
}

void DistanceProgress::OnDisable() {
  // Dropping the subscriptions here keeps the handlers, which capture this, from running while the
  // component is disabled; OnEnable subscribes anew.
  _restarted.Reset();
  _newRecord.Reset();
  _levelChanged.Reset();
}

float DistanceProgress::BestDistance() const { return _mapInfo ? _mapInfo->MaxDistance : 0.0f; }

void DistanceProgress::InitState() {
  if (_txtDistance) _txtDistance->text = MapUtil::GetDistanceText(0.0f);
  // The last list entry is the rightmost segment again, in step with the positions set below.
  index = static_cast<int>(_progressItems.size()) - 1;
  _vehicleDistance = 0.0f;
  _hasNewRecord = false;
  // Segment 0 starts at -75 and segment 1 at 75, so the major tick at segment 0's right end falls
  // exactly on the mark for distance 0.
  for (std::size_t i = 0; i < _progressItems.size(); ++i) SetX(_progressItems[i], _itemLen * static_cast<float>(i) - _halfItemLen);
  // The map is looked up again on each reset, so a newly selected map takes effect at the next
  // restart or enable.
  _mapInfo = _mapOverride ? _mapOverride : (GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr);
  const float best = BestDistance();
  const int next = _mapInfo ? _mapInfo->NextLevelDistance : 0;
  const int level = _mapInfo ? _mapInfo->LevelDistance : 0;
  // The best distance gets its text block only above 350 m; the crown below has its own test and
  // can show for a shorter best.
  if (_maxDistance) _maxDistance->SetActive(best > 350.0f);
  if (best > 350.0f && _txtMaxDistance) _txtMaxDistance->text = MapUtil::GetDistanceText(best);
  if (_levelDistance) _levelDistance->SetActive(next > level);
  if (next > level && _txtLevelDistance) _txtLevelDistance->text = MapUtil::GetDistanceText(static_cast<float>(next));
  if (_rtfFlag) {
    // A level at 500 m gives 75 + 150 * 500 / 100 = 825, inside the 900 wide frame; one at 600 m
    // gives 975 and stays hidden until Advance scrolls it in.
    const float x = _halfItemLen + _itemLen * static_cast<float>(next) / MeterPerSegment;
    SetX(_rtfFlag, x);
    _rtfFlag->sceneObject().SetActive(x <= _progressWidth);
  }
  if (_rtfCrown) {
    const float x = _halfItemLen + best * _itemLen / MeterPerSegment;
    SetX(_rtfCrown, x);
    _rtfCrown->sceneObject().SetActive(best > 0.0f && x <= _progressWidth);
  }
}

void DistanceProgress::Update() {
  GameController* run = GameEntry::Game ? GameEntry::Game->GamePlay() : nullptr;
  if (!run || run->State() != GameState::Started) return;
  Advance(run->DrivenDistance());
}

void DistanceProgress::Advance(float drivenDistance) {
  if (_txtDistance) _txtDistance->text = MapUtil::GetDistanceText(drivenDistance);
  float a = 0.0f;
  // _vehicleDistance keeps the furthest point reached. Rolling back lowers the distance text, but
  // the strip stands still until that point is passed again.
  if (drivenDistance > _vehicleDistance) {
    a = (drivenDistance - _vehicleDistance) * _itemLen / MeterPerSegment;
    _vehicleDistance = drivenDistance;
  }
  if (_rtfFlag) {
    SetX(_rtfFlag, X(_rtfFlag) - a);
    // A marker waiting beyond the right edge is switched on once it reaches the frame. One leaving
    // on the left stays active and is clipped by the mask.
    if (!_rtfFlag->sceneObject().activeSelf() && X(_rtfFlag) <= _progressWidth) _rtfFlag->sceneObject().SetActive(true);
  }
  if (_rtfCrown) {
    SetX(_rtfCrown, X(_rtfCrown) - a);
    // Without the _hasNewRecord test the crown hidden by OnNewRecord would come back on the next
    // frame.
    if (!_rtfCrown->sceneObject().activeSelf() && BestDistance() > 0.0f && X(_rtfCrown) <= _progressWidth && !_hasNewRecord) {
      _rtfCrown->sceneObject().SetActive(true);
    }
  }
  if (a == 0.0f || _progressItems.empty()) return;
  // Shift the whole strip first, then move the segments that left on the left to the right
  // end, each behind the one placed last, so the strip stays seamless.
  for (auto* rt : _progressItems) SetX(rt, X(rt) - a);
  const int count = static_cast<int>(_progressItems.size());
  for (int i = 0; i < count; ++i) {
    vengine::RectTransform* rt = _progressItems[static_cast<std::size_t>(i)];
    if (X(rt) > -_itemLen) continue;
    // After 50 m the shift is 75: segment 0 goes from -75 to -150 and wraps, segment 7 stands at
    // 900, so segment 0 is put at 1050.
    SetX(rt, X(_progressItems[static_cast<std::size_t>(index)]) + _itemLen);
    // The segment just moved is now the rightmost: after segment 0 wraps behind segment 7, index
    // goes from 7 to 0.
    index = (index + 1) % count;
  }
}

void DistanceProgress::OnLevelDistanceChanged(float levelDistance) {
  if (!_rtfFlag) return;
  // The distance counts from the vehicle's mark, not from the start of the run, so what has
  // already scrolled by is not subtracted: 300 m gives 75 + 450 = 525.
  const float x = _halfItemLen + _itemLen * levelDistance / MeterPerSegment;
  SetX(_rtfFlag, x);
  _rtfFlag->sceneObject().SetActive(x <= _progressWidth);
}

void DistanceProgress::OnNewRecord() {
  if (_rtfCrown) _rtfCrown->sceneObject().SetActive(false);
  // Stays set until the next InitState, so the crown remains hidden for the rest of the run.
  _hasNewRecord = true;
}

}  // namespace Velmora
