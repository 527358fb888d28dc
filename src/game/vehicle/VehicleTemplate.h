#pragma once
// Vehicle templates: JSON assets "Assets/Project/Templates/Vehicle/<Name>.json" turned into a
// scene object tree. Units are the vehicle's own (metres at scale 1), y up, origin at the body's
// reference point.
//
//   { "name": "Jeep", "art": "Jeep",
//     "body":   { "density": 6, "friction": 0.4, "angularDrag": 0.05, "centerOfMass": [0, -0.1],
//                 "pieces": [ [[x, y], ...], ... ] },              convex pieces, 3..8 points each
//     "wheels": [ { "name": "BackWheel", "position": [x, y], "radius": 0.5, "mass": 1,
//                   "probe": 0.56, "rollingDrag": 0.5, "dust": true }, ... ],          in wheel order (indexes the data arrays)
//     "driver": { "body": { "position": [x, y], "size": [w, h], "mass": 0.4, "anchor": [x, y],
//                           "limits": [min, max] },
//                 "head": { "position": [x, y], "radius": 0.2, "mass": 0.15, "anchor": [x, y],
//                           "limits": [min, max] } },              the head hangs on the body
//     "pieces": [ { "name": "SpareTire", "partId": 1, "position": [x, y], "circle": 0.2 | "box": [w, h],
//                   "mass": 0.2, "throwForce": [x, y], "throwTorque": 200, "disappearTime": 5,
//                   "art": "spare" }, ... ] }                     breakable pieces, in chain order
//
// The root gets the body, VehicleTire, VehicleSuspension, VehicleTransmission, VehicleFuelEngine,
// VehicleFuel and BreakablePartController; the wheel joints sit on the root. Children: the wheels
// (own bodies, circle colliders, GroundCheck, WheelDust), "driver-body" and "driver-head" (own
// bodies, hinges, the head watcher), the pieces. Every collider carries tag "Player" and layer
// "Player", and building a vehicle makes the "Player" layer ignore itself (a vehicle's parts
// overlap); the art is drawn in code (VehicleArt).

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace vengine {
class World;
class SceneObject;
}  // namespace vengine

namespace Velmora {

class VehicleData;
struct VehicleLook;

class VehicleTemplate {
 public:
  static constexpr const char* AssetFolder = "Assets/Project/Templates/Vehicle/";
  static constexpr const char* PlayerTag = "Player";

  /// Registers the template factory with the entity manager, replacing any other one for the folder.
  static void RegisterFactory();
  /// Builds the tree; null (with `error` naming `where` and the field) on bad input.
  static vengine::SceneObject* Build(vengine::World& world, std::string_view text, const std::string& where,
                                     std::string& error);
  /// Reads "Assets/Project/Templates/Vehicle/<name>.json" through the resource loader of the
  /// current mode and builds it.
  static vengine::SceneObject* BuildFromFile(vengine::World& world, const std::string& templateName, std::string& error);

  /// Reads only what the vehicle looks like from the template named `templateName` (the same
  /// file and fields the run builds from). False, with `error` naming the file and field, on bad input.
  static bool ReadLook(const std::string& templateName, VehicleLook& look, std::string& error);

  /// Brings bodies, shapes, anchors and probes in line with the root's current scale (the
  /// entity sets the scale from the data after the tree was built). Call before the parts' set-up.
  static void ApplyScale(vengine::SceneObject& root);
  /// Logs an error naming the vehicle when a per-wheel array of `data` is shorter than the wheels.
  static bool CheckData(const vengine::SceneObject& root, const VehicleData& data, std::string_view where);
};

}  // namespace Velmora
