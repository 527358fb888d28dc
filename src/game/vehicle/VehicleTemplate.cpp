#include "game/vehicle/VehicleTemplate.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/framework/EntityComponent.h"
#include "engine/framework/ResourceComponent.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/vehicle/SuspensionStrut.h"
#include "game/app/VelmoraLogger.h"
#include "game/data/VehicleData.h"
#include "game/vehicle/BreakablePart.h"
#include "game/vehicle/BreakablePartController.h"
#include "game/vehicle/DeadFromHeadHit.h"
#include "game/vehicle/GroundCheck.h"
#include "game/vehicle/VehicleArt.h"
#include "game/vehicle/VehicleFuel.h"
#include "game/vehicle/VehicleFuelEngine.h"
#include "game/vehicle/VehicleRig.h"
#include "game/vehicle/VehicleSuspension.h"
#include "game/vehicle/VehicleTire.h"
#include "game/vehicle/VehicleTransmission.h"
#include "game/vehicle/WheelDust.h"

namespace Velmora {

using nlohmann::json;
using vengine::SceneObject;
using vengine::Vector2;

namespace {

/// Thrown inside the builder only, caught in Build: names the field that was wrong.
struct TemplateError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) { throw TemplateError{path + ": " + what}; }

const json& Field(const json& j, const char* key, const std::string& path) {
  if (!j.is_object() || !j.contains(key)) Fail(path, fmt::format("missing \"{}\"", key));
  return j.at(key);
}

float Number(const json& j, const std::string& path) {
  if (!j.is_number()) Fail(path, "expected a number");
  const float v = j.get<float>();
  if (!std::isfinite(v)) Fail(path, "expected a finite number");
  return v;
}

float NumberOr(const json& j, const char* key, float fallback, const std::string& path) {
  return j.contains(key) ? Number(j.at(key), path + "." + key) : fallback;
}

float Positive(const json& j, const char* key, const std::string& path) {
  const float v = Number(Field(j, key, path), path + "." + key);
  if (!(v > 0.0f)) Fail(path + "." + key, "must be above 0");
  return v;
}

Vector2 Vec(const json& j, const std::string& path) {
  if (!j.is_array() || j.size() != 2) Fail(path, "expected [x, y]");
  return {Number(j[0], path + "[0]"), Number(j[1], path + "[1]")};
}

Vector2 VecOr(const json& j, const char* key, Vector2 fallback, const std::string& path) {
  return j.contains(key) ? Vec(j.at(key), path + "." + key) : fallback;
}

std::string Text(const json& j, const char* key, const std::string& path) {
  const json& v = Field(j, key, path);
  if (!v.is_string() || v.get<std::string>().empty()) Fail(path + "." + key, "expected a non-empty text");
  return v.get<std::string>();
}

void MarkPlayer(SceneObject& o) {
  o.SetTag(VehicleTemplate::PlayerTag);
  o.SetLayer(vengine::Physics2D::kPlayerLayer);
}

vengine::HingeJoint2D* AddHinge(SceneObject& o, vengine::Rigidbody2D* to, const json& j, const std::string& path) {
  auto* hinge = o.AddComponent<vengine::HingeJoint2D>();
  hinge->SetAnchor(VecOr(j, "anchor", {}, path));
  hinge->SetConnectedBody(to);
  if (j.contains("limits")) {
    const Vector2 l = Vec(j.at("limits"), path + ".limits");
    hinge->SetLimits({l.x, l.y});
    hinge->SetUseLimits(true);
  }
  return hinge;
}

SceneObject* BuildTree(vengine::World& world, const json& doc, const std::string& where) {
  const std::string name = Text(doc, "name", where);
  // The pieces of one vehicle overlap by design (driver in the seat, wheels in the arches): the
  // vehicle's own colliders never collide with each other.
  vengine::Physics2D::IgnoreLayerCollision(vengine::Physics2D::kPlayerLayer, vengine::Physics2D::kPlayerLayer);
  const std::string art = doc.contains("art") ? Text(doc, "art", where) : name;
  SceneObject* root = world.CreateObject(name);
  try {
    MarkPlayer(*root);
    auto* rig = root->AddComponent<VehicleRig>();
    rig->templateName = name;
    rig->art = art;

    // Body: the chassis and its convex pieces.
    const std::string bp = where + ".body";
    const json& body = Field(doc, "body", where);
    auto* rb = root->AddComponent<vengine::Rigidbody2D>();
    rb->SetAngularDrag(NumberOr(body, "angularDrag", 0.05f, bp));
    const json& pieces = Field(body, "pieces", bp);
    if (!pieces.is_array() || pieces.empty()) Fail(bp + ".pieces", "expected at least one convex piece");
    std::vector<std::vector<Vector2>> shape;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string pp = fmt::format("{}.pieces[{}]", bp, i);
      if (!pieces[i].is_array() || pieces[i].size() < 3 || pieces[i].size() > 8) Fail(pp, "expected 3 to 8 points");
      std::vector<Vector2> piece;
      for (std::size_t k = 0; k < pieces[i].size(); ++k) piece.push_back(Vec(pieces[i][k], fmt::format("{}[{}]", pp, k)));
      shape.push_back(std::move(piece));
    }
    auto* poly = root->AddComponent<vengine::PolygonCollider2D>();
    poly->SetDensity(Positive(body, "density", bp));
    auto material = std::make_shared<vengine::PhysicsMaterial2D>();
    material->friction = NumberOr(body, "friction", 0.4f, bp);
    poly->SetSharedMaterial(material);
    poly->SetPieces(shape);
    if (poly->fixtureCount() == 0) Fail(bp + ".pieces", "no piece could be built (each must be convex with an area)");
    if (body.contains("centerOfMass")) rb->SetCenterOfMass(Vec(body.at("centerOfMass"), bp + ".centerOfMass"));
    VehicleArt::AddBodyArt(*root, art, shape);

    // Parts on the root. The order is the order the vehicle finds and sets them up in.
    auto* tire = root->AddComponent<VehicleTire>();
    auto* suspension = root->AddComponent<VehicleSuspension>();
    root->AddComponent<VehicleTransmission>();
    root->AddComponent<VehicleFuelEngine>();
    root->AddComponent<VehicleFuel>();
    root->AddComponent<BreakablePartController>();

    // Wheels, in wheel order.
    const json& wheels = Field(doc, "wheels", where);
    if (!wheels.is_array() || wheels.empty()) Fail(where + ".wheels", "expected at least one wheel");
    std::vector<vengine::WheelJoint2D*> joints;
    std::vector<WheelDust*> effects;
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      const json& w = wheels[i];
      const std::string wp = fmt::format("{}.wheels[{}]", where, i);
      const Vector2 pos = Vec(Field(w, "position", wp), wp + ".position");
      const float radius = Positive(w, "radius", wp);
      SceneObject* wheel = world.CreateObject(Text(w, "name", wp), &root->transform());
      MarkPlayer(*wheel);
      wheel->transform().SetLocalPosition(pos);
      auto* wheelBody = wheel->AddComponent<vengine::Rigidbody2D>();
      wheelBody->SetMass(NumberOr(w, "mass", 1.0f, wp));
      // Rolling resistance: a wheel left to itself slows down, so a parked vehicle stays parked.
      wheelBody->SetAngularDrag(NumberOr(w, "rollingDrag", 0.5f, wp));
      auto* circle = wheel->AddComponent<vengine::CircleCollider2D>();
      circle->SetRadius(radius);
      auto* probe = wheel->AddComponent<GroundCheck>();
      probe->groundDistance = NumberOr(w, "probe", radius + 0.06f, wp);
      rig->probes.push_back({probe, probe->groundDistance});
      WheelDust* dust = w.value("dust", true) ? wheel->AddComponent<WheelDust>() : nullptr;
      if (dust) dust->radius = radius;
      VehicleArt::AddWheelArt(*wheel, art);

      auto* joint = root->AddComponent<vengine::WheelJoint2D>();
      joint->SetConnectedAnchor({0.0f, 0.0f});
      joint->SetAnchor(pos);
      joint->SetSuspension({0.7f, 4.0f, 90.0f});
      joint->SetConnectedBody(wheelBody);
      SuspensionStrut::Create(*root, *joint, *wheel, pos, radius, art);
      rig->wheels.emplace_back(joint);
      rig->anchors.push_back({joint, pos});
      joints.push_back(joint);
      effects.push_back(dust);
    }
    tire->SetWheels(joints, effects);
    suspension->SetWheels(joints);

    // Driver: the body hangs on the chassis, the head on the body.
    const std::string dp = where + ".driver";
    const json& driver = Field(doc, "driver", where);
    vengine::Rigidbody2D* hangOn = rb;
    if (driver.contains("body")) {
      const json& d = driver.at("body");
      const std::string p = dp + ".body";
      SceneObject* torso = world.CreateObject("driver-body", &root->transform());
      MarkPlayer(*torso);
      torso->transform().SetLocalPosition(Vec(Field(d, "position", p), p + ".position"));
      auto* torsoBody = torso->AddComponent<vengine::Rigidbody2D>();
      const Vector2 size = Vec(Field(d, "size", p), p + ".size");
      if (!(size.x > 0 && size.y > 0)) Fail(p + ".size", "must be above 0");
      auto* box = torso->AddComponent<vengine::BoxCollider2D>();
      box->SetSize(size);
      torsoBody->SetMass(Positive(d, "mass", p));
      auto* hinge = AddHinge(*torso, rb, d, p);
      rig->anchors.push_back({hinge, hinge->anchor()});
      VehicleArt::AddDriverBodyArt(*torso, art, size);
      hangOn = torsoBody;
    }
    {
      const std::string p = dp + ".head";
      const json& h = Field(driver, "head", dp);
      SceneObject* head = world.CreateObject("driver-head", &root->transform());
      MarkPlayer(*head);
      head->transform().SetLocalPosition(Vec(Field(h, "position", p), p + ".position"));
      auto* headBody = head->AddComponent<vengine::Rigidbody2D>();
      const float radius = Positive(h, "radius", p);
      auto* circle = head->AddComponent<vengine::CircleCollider2D>();
      circle->SetRadius(radius);
      headBody->SetMass(Positive(h, "mass", p));
      auto* hinge = AddHinge(*head, hangOn, h, p);
      rig->anchors.push_back({hinge, hinge->anchor()});
      head->AddComponent<DeadFromHeadHit>();
      VehicleArt::AddHeadArt(*head, art, radius);
    }

    // Breakable pieces, in chain order.
    if (doc.contains("pieces")) {
      const json& list = doc.at("pieces");
      if (!list.is_array()) Fail(where + ".pieces", "expected a list");
      for (std::size_t i = 0; i < list.size(); ++i) {
        const json& j = list[i];
        const std::string p = fmt::format("{}.pieces[{}]", where, i);
        SceneObject* piece = world.CreateObject(Text(j, "name", p), &root->transform());
        MarkPlayer(*piece);
        piece->transform().SetLocalPosition(Vec(Field(j, "position", p), p + ".position"));
        auto* pieceBody = piece->AddComponent<vengine::Rigidbody2D>();
        Vector2 artSize;
        if (j.contains("circle")) {
          const float r = Number(j.at("circle"), p + ".circle");
          if (!(r > 0)) Fail(p + ".circle", "must be above 0");
          piece->AddComponent<vengine::CircleCollider2D>()->SetRadius(r);
          artSize = {2 * r, 2 * r};
        } else {
          artSize = Vec(Field(j, "box", p), p + ".box");
          if (!(artSize.x > 0 && artSize.y > 0)) Fail(p + ".box", "must be above 0");
          piece->AddComponent<vengine::BoxCollider2D>()->SetSize(artSize);
        }
        pieceBody->SetMass(Positive(j, "mass", p));
        // A welded hinge: no turning until it lets go.
        auto* hinge = piece->AddComponent<vengine::HingeJoint2D>();
        hinge->SetConnectedBody(rb);
        hinge->SetLimits({0.0f, 0.0f});
        hinge->SetUseLimits(true);
        rig->anchors.push_back({hinge, hinge->anchor()});
        auto* breakable = piece->AddComponent<BreakablePart>();
        if (!j.contains("partId") || !j.at("partId").is_number_integer()) Fail(p + ".partId", "expected a whole number");
        breakable->PartId = j.at("partId").get<int>();
        breakable->SetThrow(VecOr(j, "throwForce", {}, p), NumberOr(j, "throwTorque", 0.0f, p));
        breakable->SetDisappearTime(NumberOr(j, "disappearTime", 5.0f, p));
        VehicleArt::AddPieceArt(*piece, art, j.value("art", std::string("box")), artSize);
      }
    }
    return root;
  } catch (...) {
    world.Destroy(root);
    throw;
  }
}

}  // namespace

SceneObject* VehicleTemplate::Build(vengine::World& world, std::string_view text, const std::string& where,
                                    std::string& error) {
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    error = where + ": not valid JSON";
    return nullptr;
  }
  try {
    return BuildTree(world, doc, where);
  } catch (const TemplateError& e) {
    error = e.message;
  } catch (const json::exception& e) {
    error = fmt::format("{}: {}", where, e.what());
  }
  return nullptr;
}

namespace {

/// The template's text through the launch's resource loader, and the asset it came from; false
/// with `error` when there is none.
bool ReadTemplateFile(const std::string& templateName, std::string& text, std::string& where, std::string& error) {
  where = std::string(VehicleTemplate::AssetFolder) + templateName + ".json";
  return vengine::ResourceComponent::RegisteredOrEditor().ReadAllText(where, text, error);
}

VehicleLook LookOf(const json& doc, const std::string& where) {
  VehicleLook look;
  look.art = doc.contains("art") ? Text(doc, "art", where) : Text(doc, "name", where);
  const std::string bp = where + ".body";
  const json& pieces = Field(Field(doc, "body", where), "pieces", bp);
  if (!pieces.is_array() || pieces.empty()) Fail(bp + ".pieces", "expected at least one convex piece");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string pp = fmt::format("{}.pieces[{}]", bp, i);
    if (!pieces[i].is_array() || pieces[i].size() < 3) Fail(pp, "expected 3 to 8 points");
    std::vector<Vector2> piece;
    for (std::size_t k = 0; k < pieces[i].size(); ++k) piece.push_back(Vec(pieces[i][k], fmt::format("{}[{}]", pp, k)));
    look.body.push_back(std::move(piece));
  }
  const json& wheels = Field(doc, "wheels", where);
  if (!wheels.is_array() || wheels.empty()) Fail(where + ".wheels", "expected at least one wheel");
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const std::string wp = fmt::format("{}.wheels[{}]", where, i);
    look.wheels.push_back({Vec(Field(wheels[i], "position", wp), wp + ".position"), Positive(wheels[i], "radius", wp)});
  }
  const std::string dp = where + ".driver";
  const json& driver = Field(doc, "driver", where);
  if (driver.contains("body")) {
    const json& d = driver.at("body");
    look.hasDriverBody = true;
    look.driverPosition = Vec(Field(d, "position", dp + ".body"), dp + ".body.position");
    look.driverSize = Vec(Field(d, "size", dp + ".body"), dp + ".body.size");
  }
  const json& h = Field(driver, "head", dp);
  look.headPosition = Vec(Field(h, "position", dp + ".head"), dp + ".head.position");
  look.headRadius = Positive(h, "radius", dp + ".head");
  if (doc.contains("pieces") && doc.at("pieces").is_array()) {
    for (std::size_t i = 0; i < doc.at("pieces").size(); ++i) {
      const json& j = doc.at("pieces")[i];
      const std::string p = fmt::format("{}.pieces[{}]", where, i);
      VehicleLook::Piece piece;
      piece.position = Vec(Field(j, "position", p), p + ".position");
      if (j.contains("circle")) {
        const float r = Number(j.at("circle"), p + ".circle");
        piece.size = {2 * r, 2 * r};
      } else {
        piece.size = Vec(Field(j, "box", p), p + ".box");
      }
      piece.art = j.value("art", std::string("box"));
      look.pieces.push_back(std::move(piece));
    }
  }
  return look;
}

}  // namespace

SceneObject* VehicleTemplate::BuildFromFile(vengine::World& world, const std::string& templateName, std::string& error) {
  std::string text, where;
  if (!ReadTemplateFile(templateName, text, where, error)) return nullptr;
  return Build(world, text, where, error);
}

bool VehicleTemplate::ReadLook(const std::string& templateName, VehicleLook& look, std::string& error) {
  std::string text, where;
  if (!ReadTemplateFile(templateName, text, where, error)) return false;
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = where + ": not valid JSON";
    return false;
  }
  try {
    look = LookOf(doc, where);
    return true;
  } catch (const TemplateError& e) {
    error = e.message;
  } catch (const json::exception& e) {
    error = fmt::format("{}: {}", where, e.what());
  }
  return false;
}

void VehicleTemplate::RegisterFactory() {
  // Registering again puts the game's factory back over any other one for the folder.
  vengine::EntityComponent::RegisterTemplateFactory(
      AssetFolder, [](vengine::World& world, std::string_view assetName, const vengine::AssetLoadResult& asset,
                      std::string& error) -> SceneObject* {
        return Build(world, asset.Text(), std::string(assetName), error);
      });
}

void VehicleTemplate::ApplyScale(SceneObject& root) {
  VehicleRig* rig = root.GetComponent<VehicleRig>();
  if (!rig) return;
  vengine::Vector3 s = root.transform().localScale();
  if (s.z == 0.0f) root.transform().SetLocalScale({s.x, s.y, 1.0f});  // planar: z carries nothing
  const float scale = std::fabs(root.transform().lossyScale().x);
  if (scale <= 0.0f) return;
  // Every body to where its object now is, so joints rebuild between the right poses.
  for (vengine::Rigidbody2D* body : root.GetComponentsInChildren<vengine::Rigidbody2D>(true)) {
    body->SetPosition(body->transform().position().XY());
    body->SetRotation(body->transform().rotation());
  }
  if (std::fabs(scale - rig->appliedScale) < 1e-6f) return;
  for (vengine::Collider2D* c : root.GetComponentsInChildren<vengine::Collider2D>(true)) c->Rebuild();
  for (auto& a : rig->anchors) {
    if (vengine::Joint2D* joint = a.joint.get()) joint->SetAnchor(a.anchor * scale);
  }
  for (auto& p : rig->probes) {
    if (GroundCheck* probe = p.probe.get()) probe->groundDistance = p.distance * scale;
  }
  rig->appliedScale = scale;
}

bool VehicleTemplate::CheckData(const SceneObject& root, const VehicleData& data, std::string_view where) {
  const VehicleRig* rig = root.GetComponent<VehicleRig>();
  const std::size_t wheels = rig ? rig->wheels.size() : 0;
  const auto check = [&](const std::vector<float>& values, const char* field) {
    if (values.size() >= wheels) return true;
    VelmoraLogger::LogError("Vehicle", fmt::format("{} (vehicle {}): {} has {} values for {} wheels; the missing wheels "
                                                   "get no drive and keep their template size and mass",
                                                   where, data.TypeId(), field, values.size(), wheels));
    return false;
  };
  bool ok = check(data._transmissionCoefficients, "TransmissionCoefficients");
  ok = check(data._wheelSize, "WheelSize") && ok;
  ok = check(data._wheelMass, "WheelMass") && ok;
  ok = check(data._suspensionAngle, "SuspensionAngle") && ok;
  return ok;
}

}  // namespace Velmora
