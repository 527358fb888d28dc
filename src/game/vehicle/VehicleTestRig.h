#pragma once
// The vehicle test scene: one vehicle of the shipped tables (parts at level 1 or all at their
// maximum) on a map's road, driven by the autopilot (or by pedals the caller sets), with the
// VehicleState read-out. Runs the World itself with fixed frames until the vehicle is dead (out
// of fuel or driver down) or the time limit.
//
//   velmora --headless --test-rig --vehicle 1 --map 1 --autopilot      prints the read-out each second

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/data/VehicleData.h"

namespace vengine {
class World;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class CarController;
class VehicleEntity;

struct VehicleTestRigOptions {
  int vehicleId = 1;
  int mapId = 1;
  bool autopilot = true;
  /// Every part at its maximum level instead of level 1.
  bool maxLevel = false;
  /// Drive the game's VehicleEntity (down force, spin reversal, items) instead of the rig's
  /// CarController.
  bool useEntity = false;
  std::uint64_t seed = 1;
  float maxSeconds = 600.0f;
  float frameSeconds = 1.0f / 60.0f;
  /// The read-out text once per simulated second.
  std::function<void(const std::string&)> onReadout;
  /// Without the autopilot: the pedals held this frame (a keyboard, a test); none when empty.
  std::function<std::pair<bool, bool>()> manualPedals;
  /// After every frame; return false to stop (the windowed program presents here).
  std::function<bool(vengine::SceneObject& vehicle)> perFrame;
};

struct VehicleTestRigResult {
  bool ok = false;
  std::string error;
  /// Best displayed distance (metres, 1.31 per world unit of x).
  float distance = 0.0f;
  float seconds = 0.0f;
  bool outOfFuel = false;
  bool driverDown = false;
  int frames = 0;
  /// Seconds with no wheel on the ground.
  float airTime = 0.0f;
  float topSpeed = 0.0f;
  /// Frames in which the body's origin was under the road surface (it sank or tunnelled).
  int framesUnderRoad = 0;
};

/// The VehicleData of a vehicle of the shipped tables with every part at level 1 or at its max.
std::shared_ptr<VehicleData> PrepareShippedVehicle(int vehicleId, bool maxLevel, std::string& error);

VehicleTestRigResult RunVehicleTestRig(vengine::World& world, const VehicleTestRigOptions& options);

}  // namespace Velmora
