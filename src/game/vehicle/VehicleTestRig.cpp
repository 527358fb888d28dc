#include "game/vehicle/VehicleTestRig.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/framework/datatable/DataTable.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/data/DRMapConfig.h"
#include "game/data/DRVehicleBreakPartConfig.h"
#include "game/data/DRVehicleConfig.h"
#include "game/data/DRVehiclePartConfig.h"
#include "game/data/VehicleComponent.h"
#include "game/vehicle/Autopilot.h"
#include "game/vehicle/BreakablePartController.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/ISupportable.h"
#include "game/vehicle/VehicleDriveablePart.h"
#include "game/vehicle/VehicleEntity.h"
#include "game/vehicle/VehicleState.h"
#include "game/vehicle/VehicleTemplate.h"
#include "game/world/BridgeController.h"
#include "game/world/GroundController.h"

namespace Velmora {

namespace {

template <typename Row>
bool LoadTable(vengine::DataTable<Row>& table, const char* name, std::string& error) {
  const std::filesystem::path path = std::filesystem::path(VELMORA_SOURCE_ASSETS) / "DataTables" / (std::string(name) + ".txt");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = fmt::format("{}: cannot be read", path.string());
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const auto result = table.ParseText(ss.str());
  if (!result) {
    error = fmt::format("{}: {}", path.string(), result.Message());
    return false;
  }
  return true;
}

struct ShippedTables {
  vengine::DataTable<DRVehicleConfig> vehicles;
  vengine::DataTable<DRVehiclePartConfig> parts;
  vengine::DataTable<DRVehicleBreakPartConfig> breakParts;
  vengine::DataTable<DRMapConfig> maps;
  bool Load(std::string& error) {
    return LoadTable(vehicles, "VehicleConfig", error) && LoadTable(parts, "VehiclePartConfig", error) &&
           LoadTable(breakParts, "VehicleBreakPartConfig", error) && LoadTable(maps, "MapConfig", error);
  }
};

std::shared_ptr<VehicleData> Prepare(const ShippedTables& t, int vehicleId, bool maxLevel, std::string& error) {
  const DRVehicleConfig* row = t.vehicles.GetDataRow(vehicleId);
  if (!row) {
    error = fmt::format("vehicle {} is not in the VehicleConfig table", vehicleId);
    return nullptr;
  }
  VehicleInfo info;
  info.Id = row->Id();
  info.TemplateName = row->TemplateName();
  info.Fuel = row->Fuel();
  info.FuelConsumptionPerSecond = row->FuelConsumptionPerSecond();
  info.TransmissionCoefficients = row->TransmissionCoefficients();
  info.DownForce = row->DownForce();
  info.MotorSpeedAcceleration = row->MotorSpeedAcceleration();
  info.SuspensionAnchor = row->SuspensionAnchor();
  info.SuspensionAngle = row->SuspensionAngle();
  info.WheelSize = row->WheelSize();
  info.WheelMass = row->WheelMass();
  info.Scale = row->Scale();
  for (const DRVehiclePartConfig* p : t.parts.GetDataRows([&](const DRVehiclePartConfig& r) { return r.VehicleId() == vehicleId; })) {
    VehiclePartInfo part;
    part.Id = p->Id();
    part.VehicleId = p->VehicleId();
    part.VehiclePartType = static_cast<VehiclePartType>(p->PartType());
    part.MaxLevel = p->MaxLevel();
    part.Level = part.UsedLevel = maxLevel ? p->MaxLevel() : 1;
    part.Param1 = p->Param1();
    part.Param2 = p->Param2();
    part.Param3 = p->Param3();
    part.Param4 = p->Param4();
    part.Param5 = p->Param5();
    info.VehiclePartList.push_back(std::move(part));
  }
  VehicleComponent catalogue;
  auto data = catalogue.PrepareVehicle(info);
  if (!data) error = fmt::format("vehicle {}: its part data could not be turned into parameters", vehicleId);
  return data;
}

}  // namespace

std::shared_ptr<VehicleData> PrepareShippedVehicle(int vehicleId, bool maxLevel, std::string& error) {
  ShippedTables tables;
  if (!tables.Load(error)) return nullptr;
  return Prepare(tables, vehicleId, maxLevel, error);
}

VehicleTestRigResult RunVehicleTestRig(vengine::World& world, const VehicleTestRigOptions& options) {
  VehicleTestRigResult result;
  ShippedTables tables;
  if (!tables.Load(result.error)) return result;
  const DRMapConfig* map = tables.maps.GetDataRow(options.mapId);
  if (!map) {
    result.error = fmt::format("map {} is not in the MapConfig table", options.mapId);
    return result;
  }
  auto data = Prepare(tables, options.vehicleId, options.maxLevel, result.error);
  if (!data) return result;

  std::unique_ptr<vengine::PhysicsWorld> ownPhysics;
  if (!vengine::PhysicsWorld::Find(&world)) ownPhysics = std::make_unique<vengine::PhysicsWorld>(world);
  vengine::Physics2D::IgnoreLayerCollision(vengine::Physics2D::kPlayerLayer, vengine::Physics2D::kPlayerLayer);

  // The road.
  vengine::SceneObject* root = world.CreateObject("VehicleTestRig");
  vengine::SceneObject* roads = world.CreateObject("Roads", &root->transform());
  root->AddComponent<BridgeController>();
  auto* ground = roads->AddComponent<GroundController>();
  GroundSettings settings;
  settings.mapId = map->Id();
  settings.segmentCount = map->MapSegmentCount();
  settings.gravity = map->Gravity();
  settings.pointCount = map->PointCount();
  settings.curveSmoothness = map->CurveSmoothness();
  settings.xSpacing = map->Xspacing();
  settings.coefA = map->CoefA();
  settings.coefB = map->CoefB();
  settings.coefC = map->CoefC();
  settings.coefD = map->CoefD();
  settings.coefE = map->CoefE();
  settings.coefF = map->CoefF();
  settings.hasBridge = map->HasBridge() == 1;
  ground->SetSettings(settings);
  ground->SetGroundParent(roads);
  ground->SetSeed(static_cast<std::uint32_t>(options.seed));
  ground->Init();
  for (int i = 0; i < 10 && !ground->Initialized(); ++i) world.Tick(0.0f);
  if (!ground->Initialized()) {
    result.error = fmt::format("the road of map {} could not be laid", options.mapId);
    world.Destroy(root);
    world.Tick(0.0f);
    return result;
  }

  // The vehicle, dropped at the map's start.
  vengine::SceneObject* vehicle = nullptr;
  const auto& initPos = map->VehicleInitPos();
  const vengine::Vector3 start{initPos.size() > 0 ? initPos[0] : 0.0f, initPos.size() > 1 ? initPos[1] : 3.0f, 0.0f};
  data->SetPosition(start);
  CarController* car = nullptr;
  VehicleEntity* entity = nullptr;
  VehicleState* readout = nullptr;
  std::string error;
  vehicle = VehicleTemplate::BuildFromFile(world, data->_templateName, error);
  if (!vehicle) {
    result.error = error;
    world.Destroy(root);
    world.Tick(0.0f);
    return result;
  }
  std::vector<VehicleBreakPartInfo> breakRecords;
  for (const DRVehicleBreakPartConfig* r :
       tables.breakParts.GetDataRows([&](const DRVehicleBreakPartConfig& b) { return b.VehicleId() == options.vehicleId; })) {
    breakRecords.push_back({r->Id(), r->VehicleId(), r->BreakForce(), r->BreakCount()});
  }
  vehicle->transform().SetPosition(start);
  vehicle->transform().SetLocalScale(data->Scale());
  if (options.useEntity) {
    entity = vehicle->AddComponent<VehicleEntity>();
    entity->OnInit({});
    if (auto* breakables = vehicle->GetComponent<BreakablePartController>()) breakables->Init(breakRecords);
    entity->OnShow(std::any(std::static_pointer_cast<EntityData>(data)));
  } else {
    car = vehicle->AddComponent<CarController>();
    car->_data = data;
    if (auto* breakables = vehicle->GetComponent<BreakablePartController>()) breakables->Init(breakRecords);
    readout = root->AddComponent<VehicleState>();
    readout->_carController = car;
    readout->_startPoint = start.XY();
  }
  ground->SetFollower(vehicle);

  Autopilot pilot(options.seed);
  const float topSpeed = VehicleDriveablePart::TopSpeed(data->_motorSpeed, data->_wheelSize.empty() ? 0.0f : data->_wheelSize[0]);
  float nextReadout = 1.0f;
  float bestX = start.x;
  const float startTime = vengine::Time::time();
  auto* body = vehicle->GetComponent<vengine::Rigidbody2D>();
  auto* wheels = vehicle->GetComponent<ISupportable>();
  while (result.frames < static_cast<int>(options.maxSeconds / options.frameSeconds)) {
    if (options.autopilot && result.frames > 0) {
      if (entity) Autopilot::Apply(*entity, pilot.Drive(*entity, options.frameSeconds));
      else Autopilot::Apply(*car, pilot.Drive(*car, topSpeed, options.frameSeconds));
    } else if (options.manualPedals) {
      const auto [gas, brake] = options.manualPedals();
      const AutopilotPedals pedals{gas, brake};
      if (entity) Autopilot::Apply(*entity, pedals);
      else Autopilot::Apply(*car, pedals);
    }
    world.Tick(options.frameSeconds);
    ++result.frames;
    if (vengine::Camera* cam = vengine::Camera::Main()) {
      const vengine::Vector3 p = vehicle->transform().position();
      cam->transform().SetPosition(vengine::Vector3{p.x + 3.0f, p.y + 1.0f, cam->transform().position().z});
    }
    const float t = vengine::Time::time() - startTime;
    result.seconds = t;
    bestX = std::max(bestX, vehicle->transform().position().x);
    if (body) result.topSpeed = std::max(result.topSpeed, body->velocity().Length());
    if (wheels && !wheels->AnyOnGround()) result.airTime += options.frameSeconds;
    if (body) {
      const vengine::Vector2 p = body->position();
      const auto road = vengine::Physics2D::Raycast({p.x, p.y + 60.0f}, {0, -1}, 120.0f, 1u << vengine::Physics2D::kGroundLayer);
      if (road && road.point.y > p.y + 0.02f) ++result.framesUnderRoad;
    }
    if (readout && t + 1e-4f >= nextReadout) {
      nextReadout += 1.0f;
      if (options.onReadout) options.onReadout(readout->Text());
    }
    if (options.perFrame && !options.perFrame(*vehicle)) break;
    const bool dead = entity ? entity->IsDead() : car->IsDead();
    if (dead) {
      result.outOfFuel = data->_remainFuel <= 0.0f;
      result.driverDown = entity ? entity->IsDriverDown() : car->IsDriverDown();
      break;
    }
  }
  result.distance = (bestX - start.x) * VehicleState::DistanceMultiplier;
  result.ok = true;
  if (car) car->Stop();
  if (entity) entity->Stop();
  ground->ResetState();
  world.Destroy(vehicle);
  world.Destroy(root);
  world.Tick(0.0f);
  return result;
}

}  // namespace Velmora
