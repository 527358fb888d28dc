/*
 * Turns the frames of a run into a timed recording of the vehicle and offers the best earlier run
 * as the ghost to race. Step drives the work: it notices a restart, binds the vehicle through
 * BeginRecording, samples when one is due and calls Finish when the run ends. Finish weighs the
 * recording against the best one and parks a winner in _better, which becomes _ghost only at the
 * next restart. Gap and PassedGhostEnd go through Ghost(), so the setting and the part count are
 * judged in one place.
 */
#include "game/run/GhostController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/framework/SettingComponent.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/app/GameEntry.h"
#include "game/data/MapComponent.h"
#include "game/data/MapInfo.h"
#include "game/data/VehicleComponent.h"
#include "game/data/VehicleInfo.h"
#include "game/run/GameController.h"
#include "game/run/GhostRenderer.h"
#include "game/run/GhostStore.h"
#include "game/vehicle/VehicleArt.h"
#include "game/vehicle/VehicleEntity.h"

namespace Velmora {
namespace {

// The size test comes first because the subtraction would wrap for a string shorter than the
// suffix.
bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Captures what the renderer needs to draw the part without the vehicle. A part that follows a
// circle collider takes its size from it: radius 0.5 gives a 1.02 unit square.
GhostPartLook LookOf(vengine::SceneObject& part, VehicleSpriteRenderer& art) {
  GhostPartLook look;
  look.sprite = art.sprite;
  look.define = art.define;
  look.order = art.orderInLayer();
  look.wheel = EndsWith(art.sprite, "/wheel");
  if (vengine::CircleCollider2D* circle = art.followRadius.get()) {
    const float d = circle->radius() * 2.0f * 1.02f;  // as the wheel's own renderer sizes itself
    look.size = {d, d};
  } else {
    look.size = art.size;
  }
  // The scale keeps its sign, so a mirrored part reaches the renderer as a negative size and is
  // drawn flipped.
  const vengine::Vector3 scale = part.transform().lossyScale();
  look.scale = {scale.x, scale.y};
  return look;
}

}  // namespace

GhostController::GhostController() = default;
GhostController::~GhostController() = default;

void GhostController::Link(GameController* run, GhostRenderer* renderer) {
  _run = run;
  _renderer = renderer;
  if (_renderer) _renderer->Link(this);
}

void GhostController::SetStore(std::unique_ptr<GhostStore> store) { _store = std::move(store); }

// Rounds before choosing the sign, so -0.4 reads "+0" and not a minus zero, while -0.6 reads "−1".
std::string GhostController::GapText(float metres) {
  const long rounded = std::lround(metres);
  if (rounded < 0) return fmt::format("\u2212{}", -rounded);
  return fmt::format("+{}", rounded);
}

// The pointer leads into _ghost, so it must not be kept across Race, Start or a Step that restarts
// the run.
const GhostRecording* GhostController::Ghost() const {
  return _enabled && _partsMatch && _ghost && !_ghost->Empty() ? &*_ghost : nullptr;
}

float GhostController::RunTime() const { return _runTime; }

std::optional<float> GhostController::Gap() const {
  const GhostRecording* ghost = Ghost();
  if (!ghost) return std::nullopt;
  // With 120 m driven at 10 s against the ghost's 108 m the gap is +12. Past the ghost's last
  // sample its distance stands still, so the gap then follows the player alone.
  return _drivenDistance - ghost->DistanceAt(_runTime);
}

bool GhostController::PassedGhostEnd() const {
  const GhostRecording* ghost = Ghost();
  return ghost && _drivenDistance > ghost->FinalDistance();
}

void GhostController::Race(GhostRecording ghost) {
  _ghost = std::move(ghost);
  // Before a vehicle is bound there is nothing to compare with, so the ghost counts as matching
  // until BeginRecording checks it.
  _partsMatch = _parts.empty() || _ghost->PartCount() == _parts.size();
}

void GhostController::Start() {
  if (!_store) _store = GhostStore::ForGame();
  const MapInfo* map = GameEntry::Map ? GameEntry::Map->GetSelectedMapInfo() : nullptr;
  const VehicleInfo* vehicle = GameEntry::Vehicle ? GameEntry::Vehicle->GetSelectedVehicle() : nullptr;
  _mapId = map ? map->Id : 0;
  _vehicleId = vehicle ? vehicle->Id : 0;
  // Id 0 stands for nothing selected; such a run starts without a stored ghost.
  if (_store && _mapId > 0 && _vehicleId > 0) _ghost = _store->Load(_mapId, _vehicleId);
  PrepareRace();
}

// Clears one attempt's state but leaves _ghost and _better alone, so the caller must settle which
// ghost is raced. The empty recording together with a false _finished also keeps Step from taking
// the next frame for another restart.
void GhostController::PrepareRace() {
  _enabled = !GameEntry::Setting || GameEntry::Setting->GetBool(EnabledKey, true);
  _recording = GhostRecording();
  _vehicle.reset();
  _parts.clear();
  _finished = false;
  _nextSample = 0.0f;
  _lastTime = 0.0f;
  _lastDistance = 0.0f;
}

void GhostController::BeginRecording(VehicleEntity& vehicle) {
  // The parts in recording order: the chassis, its wheels in the order they were built, the
  // driver's body and head. Breakable pieces are left out.
  _vehicle = &vehicle;
  _parts.clear();
  std::vector<GhostPartLook> looks;
  vengine::SceneObject& root = vehicle.sceneObject();
  auto add = [&](vengine::SceneObject& part) {
    auto* art = part.GetComponent<VehicleSpriteRenderer>();
    if (!art) return;
    // _parts and looks grow together, and the recording uses the same index, so pose i always
    // belongs to look i.
    _parts.emplace_back(&part);
    looks.push_back(LookOf(part, *art));
  };
  // The chassis goes first because the renderer reads part 0 of the last sample to place the flag.
  add(root);
  for (vengine::Transform* child : root.transform().children()) {
    auto* art = child->sceneObject().GetComponent<VehicleSpriteRenderer>();
    if (art && EndsWith(art->sprite, "/wheel")) add(child->sceneObject());
  }
  for (const char* name : {"driver-body", "driver-head"}) {
    if (vengine::Transform* child = root.transform().Find(name)) add(child->sceneObject());
  }
  if (_parts.size() < GhostRecording::MinParts || _parts.size() > GhostRecording::MaxParts) {
    vengine::Log::Warningf("Ghost: vehicle {} has {} drawn parts; its runs are not recorded", _vehicleId, _parts.size());
    _parts.clear();
    // Marks the attempt as closed so that Step returns early instead of binding the vehicle and
    // warning again every frame.
    _finished = true;
    return;
  }
  _recording = GhostRecording(_mapId, _vehicleId, _parts.size());
  _poses.resize(_parts.size());
  _partsMatch = !_ghost || _ghost->PartCount() == _parts.size();
  if (!_partsMatch) {
    vengine::Log::Warningf("Ghost: the ghost of map {} and vehicle {} has {} parts, the vehicle now {}; it is not shown",
                           _mapId, _vehicleId, _ghost->PartCount(), _parts.size());
  }
  if (_renderer) _renderer->SetLooks(std::move(looks));
}

// Takes the distance from _lastDistance, so Step has to update that before it calls here.
void GhostController::Sample(float time, bool replaceLast) {
  for (std::size_t i = 0; i < _parts.size(); ++i) {
    vengine::SceneObject* part = _parts[i].get();
    if (!part) continue;  // gone with the vehicle: it stays where it was last seen
    const vengine::Vector3 p = part->transform().position();
    // The body's angle is not wrapped: a wheel's spin keeps its direction between two samples.
    auto* body = part->GetComponent<vengine::Rigidbody2D>();
    _poses[i] = {p.x, p.y, body ? body->rotation() : part->transform().rotation()};
  }
  if (replaceLast && !_recording.Empty()) {
    _recording.ReplaceLast(time, _lastDistance, _poses);
  } else {
    _recording.Append(time, _lastDistance, _poses);
  }
}

void GhostController::LateUpdate() {
  if (_run) Step(_run->State(), _run->GameTime(), _run->DrivenDistance(), _run->Vehicle());
}

// The order matters: a restart is settled before the vehicle is looked at, and time and distance
// are stored before a sample is taken from them.
void GhostController::Step(GameState state, float t, float drivenDistance, VehicleEntity* vehicle) {
  _runTime = t;
  _drivenDistance = drivenDistance;
  // A restart in place starts the run's clock again: the attempt before it is over.
  if ((_finished || !_recording.Empty()) && (t < _lastTime || state == GameState::None || state == GameState::Restarted)) {
    Finish();
    if (_better) {
      _ghost = std::move(_better);
      // Moving from an optional leaves it engaged, so without the reset Finish would compare later
      // runs with an emptied recording.
      _better.reset();
    }
    PrepareRace();
  }
  if (_finished || state == GameState::None || !vehicle) return;
  // PrepareRace empties _vehicle, so this binds on the first frame of each attempt, and again if
  // the vehicle object is swapped.
  if (_vehicle.get() != vehicle) BeginRecording(*vehicle);
  if (_parts.empty()) return;
  _lastTime = t;
  // Rolling back does not shorten the run: the furthest distance so far is what gets recorded and
  // judged.
  _lastDistance = std::max(_lastDistance, drivenDistance);
  if (state == GameState::GameOver || state == GameState::Interrupted) {
    // The final pose, at the moment the run ended.
    Sample(t, !_recording.Empty() && t - _recording.Duration() < _recording.Interval() * 0.5f);
    Finish();
    return;
  }
  if (t + 1e-4f >= _nextSample) {
    Sample(t, false);
    // The next due time lies on the interval's grid, so late frames do not add up: t = 0.234 gives
    // 0.3. The small term makes 0.29997 count as 0.3 and yields 0.4. The interval is read after
    // Sample, since a full recording doubles it there.
    _nextSample = (std::floor(t / _recording.Interval() + 1e-3f) + 1.0f) * _recording.Interval();
  }
}

void GhostController::Finish() {
  // Game over, a restart and leaving can all arrive here for one attempt; only the first call
  // counts.
  if (_finished) return;
  _finished = true;
  if (_recording.Empty() || _recording.FinalDistance() < MinDistance) return;
  // A stored ghost made with another number of parts cannot be raced; any run replaces it.
  const GhostRecording* best = _better ? &*_better : (_ghost && _partsMatch ? &*_ghost : nullptr);
  // A tie keeps the older ghost.
  if (best && _recording.FinalDistance() <= best->FinalDistance()) return;
  // Saving comes before the move, which takes the samples out of _recording.
  if (_store) _store->Save(_recording);
  _better = std::move(_recording);
  _recording = GhostRecording();
}

void GhostController::OnDestroy() {
  // Leaving the run closes its recording too.
  Finish();
  ComponentSingleton<GhostController>::OnDestroy();
}

}  // namespace Velmora
