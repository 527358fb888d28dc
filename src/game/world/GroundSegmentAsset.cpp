/*
 * Converts a road segment between JSON text and GroundSegmentData, and wraps loading in a
 * callback. Parsing goes top down, segment first, then points, then scenery, and stops at the
 * first bad field with a message that carries the path to it, such as "points[3]". The writer
 * leaves out what the reader can fill in from defaults, so the two have to change together. Both
 * public sources share one loading routine and differ in how they find the resource component.
 */
#include "game/world/GroundSegmentAsset.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/framework/ResourceComponent.h"
#include "game/app/VelmoraLogger.h"

namespace Velmora {

using nlohmann::json;
using vengine::Vector3;

namespace {

// Returns false only when parsing has to stop. An absent optional key returns true and leaves
// `out` at the value the caller gave it, while a key that is present is checked in full even when
// it is optional.
bool ReadVector(const json& j, const char* key, Vector3& out, bool required, std::string& error, const std::string& at) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (required) error = fmt::format("{}: missing \"{}\"", at, key);
    return !required;
  }
  if (!it->is_array() || it->size() < 2 || it->size() > 3) {
    error = fmt::format("{}: \"{}\" must be an array of 2 or 3 numbers", at, key);
    return false;
  }
  // The third slot starts at 0, so a two-number array is a point in the plane: [3, 4] becomes (3,
  // 4, 0).
  float v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_number()) {
      error = fmt::format("{}: \"{}\"[{}] is not a number", at, key, i);
      return false;
    }
    v[i] = (*it)[i].get<float>();
  }
  // Assigned after the whole array has passed, so a failed read leaves `out` unchanged.
  out = {v[0], v[1], v[2]};
  return true;
}

json Array(Vector3 v) { return json::array({v.x, v.y, v.z}); }

// Shared by ReadPiece and WritePiece so that both use the same spelling. A Kind without an entry
// here could not be read, and would be written without its "kind".
constexpr std::pair<SceneryPiece::Kind, const char*> kKinds[] = {{SceneryPiece::Kind::GoldRing, "goldRing"},
                                                                 {SceneryPiece::Kind::GoldArc, "goldArc"},
                                                                 {SceneryPiece::Kind::SpinningSign, "spinningSign"}};

// An absent key keeps the default already in `out`. The bounds are inclusive, and a number written
// with a decimal point, such as 8.0, is refused because the JSON library stores it as a float.
bool ReadCount(const json& j, const char* key, int lo, int hi, int& out, std::string& error, const std::string& at) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number_integer() || it->get<int>() < lo || it->get<int>() > hi) {
    error = fmt::format("{}: \"{}\" must be a whole number from {} to {}", at, key, lo, hi);
    return false;
  }
  out = it->get<int>();
  return true;
}

bool ReadPiece(const json& p, const std::string& at, SceneryPiece& out, std::string& error) {
  if (!p.is_object()) {
    error = at + ": not an object";
    return false;
  }
  const std::string kind = p.value("kind", std::string());
  const auto* k = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& e) { return kind == e.second; });
  if (k == std::end(kKinds)) {
    error = fmt::format("{}: \"kind\" '{}' is not goldRing, goldArc or spinningSign", at, kind);
    return false;
  }
  out.kind = k->first;
  if (!ReadVector(p, "position", out.position, true, error, at)) return false;
  // An arc needs all three of its points. For the other kinds "middle" and "end" may be absent,
  // but a malformed one still fails the piece.
  const bool arc = out.kind == SceneryPiece::Kind::GoldArc;
  if (!ReadVector(p, "middle", out.middle, arc, error, at)) return false;
  if (!ReadVector(p, "end", out.end, arc, error, at)) return false;
  if (!ReadCount(p, "coins", 1, 64, out.coins, error, at)) return false;
  if (!ReadCount(p, "value", 5, 500, out.value, error, at)) return false;
  // The range check above lets through numbers that are no coin: 50 lies between 5 and 500 and is
  // refused here.
  if (out.value != 5 && out.value != 25 && out.value != 100 && out.value != 500) {
    error = fmt::format("{}: \"value\" {} is not a coin (5, 25, 100 or 500)", at, out.value);
    return false;
  }
  if (auto r = p.find("radius"); r != p.end()) {
    // The test runs on the float, so a positive number too small for a float becomes 0 and is
    // refused as well.
    if (!r->is_number() || !(r->get<float>() > 0.0f)) {
      error = fmt::format("{}: \"radius\" must be a positive number", at);
      return false;
    }
    out.radius = r->get<float>();
  }
  return true;
}

// Writes the fields that the kind uses. Anything else held in the piece is dropped, so a sign that
// is written and read back has the struct's default coins, value and radius.
json WritePiece(const SceneryPiece& s) {
  json o;
  for (const auto& [kind, name] : kKinds) {
    if (kind == s.kind) o["kind"] = name;
  }
  o["position"] = Array(s.position);
  if (s.kind == SceneryPiece::Kind::GoldArc) {
    o["middle"] = Array(s.middle);
    o["end"] = Array(s.end);
  }
  // The JSON library stores numbers as doubles, so 1.6f is written as 1.600000023841858, which
  // reads back as the same float.
  if (s.kind == SceneryPiece::Kind::GoldRing) o["radius"] = s.radius;
  if (s.kind != SceneryPiece::Kind::SpinningSign) {
    o["coins"] = s.coins;
    o["value"] = s.value;
  }
  return o;
}

}  // namespace

// For map 2 and number 3 this gives "Env/Map_2/Ground_3". The folder in front and the ".json"
// behind are added by ReadThrough.
std::string GroundAssetName(int mapId, int number) { return fmt::format("Env/Map_{0}/Ground_{1}", mapId, number); }

std::optional<GroundSegmentData> ParseGroundSegment(const std::string& text, const std::string& where, std::string& error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is handled by the check below.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = fmt::format("{}: not a JSON object", where);
    return std::nullopt;
  }
  GroundSegmentData d;
  d.name = j.value("name", std::string());
  if (!ReadVector(j, "position", d.position, true, error, where)) return std::nullopt;
  auto pts = j.find("points");
  if (pts == j.end() || !pts->is_array()) {
    error = fmt::format("{}: missing \"points\" array", where);
    return std::nullopt;
  }
  // The last two points close the shape under the road, so four is the smallest count that still
  // leaves a surface line of two points.
  if (pts->size() < 4) {
    error = fmt::format("{}: \"points\" holds {} control points; a segment needs at least 2 surface and 2 closing points",
                        where, pts->size());
    return std::nullopt;
  }
  for (std::size_t i = 0; i < pts->size(); ++i) {
    const json& p = (*pts)[i];
    const std::string at = fmt::format("{}: points[{}]", where, i);
    if (!p.is_object()) {
      error = at + ": not an object";
      return std::nullopt;
    }
    SplineControlPoint cp;
    if (!ReadVector(p, "position", cp.position, true, error, at)) return std::nullopt;
    if (!ReadVector(p, "left", cp.leftTangent, false, error, at)) return std::nullopt;
    if (!ReadVector(p, "right", cp.rightTangent, false, error, at)) return std::nullopt;
    // A point without "mode" is linear. The range is checked before the cast so that no number
    // outside the enum gets into the spline data.
    const int mode = p.value("mode", 0);
    if (mode < 0 || mode > 2) {
      error = fmt::format("{}: \"mode\" {} is not 0 (linear), 1 (continuous) or 2 (broken)", at, mode);
      return std::nullopt;
    }
    cp.mode = static_cast<TangentMode>(mode);
    d.points.push_back(cp);
  }
  // No "scenery" key is a valid segment with an empty list, but one bad piece rejects the whole
  // segment.
  if (auto sc = j.find("scenery"); sc != j.end()) {
    if (!sc->is_array()) {
      error = fmt::format("{}: \"scenery\" must be an array", where);
      return std::nullopt;
    }
    for (std::size_t i = 0; i < sc->size(); ++i) {
      SceneryPiece piece;
      if (!ReadPiece((*sc)[i], fmt::format("{}: scenery[{}]", where, i), piece, error)) return std::nullopt;
      d.scenery.push_back(piece);
    }
  }
  return d;
}

// The JSON library keeps object keys sorted, so the order of the assignments below does not affect
// the text, and equal data gives equal output on a single line.
std::string WriteGroundSegment(const GroundSegmentData& data) {
  json scenery = json::array();
  for (const SceneryPiece& s : data.scenery) scenery.push_back(WritePiece(s));
  json j;
  j["name"] = data.name;
  j["position"] = Array(data.position);
  json pts = json::array();
  for (const SplineControlPoint& p : data.points) {
    json o;
    o["position"] = Array(p.position);
    o["mode"] = static_cast<int>(p.mode);
    // Linear points are written without tangents, so tangent values stored on such a point are
    // lost when it is saved.
    if (p.mode != TangentMode::Linear) {
      o["left"] = Array(p.leftTangent);
      o["right"] = Array(p.rightTangent);
    }
    pts.push_back(std::move(o));
  }
  j["points"] = std::move(pts);
  // An empty list is left out, which the parser reads back as no scenery.
  if (!scenery.empty()) j["scenery"] = std::move(scenery);
  return j.dump() + "\n";
}

namespace {

// The loader runs on each request and not when the source is built, so the component is looked up
// at the moment of loading. `done` is called once per request, before the call returns, and a
// failed read or parse is logged first and then answered with nullopt.
GroundSegmentSource ReadThrough(std::function<vengine::ResourceComponent*()> loader) {
  return [loader = std::move(loader)](const std::string& name, std::function<void(std::optional<GroundSegmentData>)> done) {
    const std::string asset = fmt::format("Assets/Project/{}.json", name);
    std::string text, error;
    if (loader()->ReadAllText(asset, text, error)) {
      auto data = ParseGroundSegment(text, asset, error);
      if (!data) VelmoraLogger::LogError("Ground", error);
      done(std::move(data));
      return;
    }
    VelmoraLogger::LogError("Ground", error);
    done(std::nullopt);
  };
}

}  // namespace

GroundSegmentSource ResourceGroundSegmentSource(vengine::ResourceComponent& resources) {
  // Captures a reference, not a copy, so each request reads through the caller's own component.
  return ReadThrough([&resources] { return &resources; });
}

GroundSegmentSource DefaultGroundSegmentSource() {
  return ReadThrough([] { return &vengine::ResourceComponent::RegisteredOrEditor(); });
}

}  // namespace Velmora
