#pragma once
// What the terrain needs to know about the selected map. Filled by the run code from the map
// catalogue's record; the terrain never reads the catalogue itself.

namespace Velmora {

struct GroundSettings {
  int mapId = 1;
  /// Number of fixed (authored) segments at the start of a run; at least 1.
  int segmentCount = 1;
  /// Vertical gravity of the physics world, signed (the table carries the sign).
  float gravity = -9.81f;
  /// Surface points per generated segment; at least 2.
  int pointCount = 60;
  /// Tangent length of the generated outline's control points.
  float curveSmoothness = 0.5f;
  /// X distance between generated surface points.
  float xSpacing = 2.0f;
  // Height of point n: coefA * sin(coefB * n + coefC) + coefF * (u * n), u uniform in [coefD, coefE].
  float coefA = 0.0f;
  float coefB = 0.0f;
  float coefC = 0.0f;
  float coefD = 0.0f;
  float coefE = 0.0f;
  float coefF = 0.0f;
  /// Plank bridges span a gap before every segment after the first.
  bool hasBridge = false;
};

}  // namespace Velmora
