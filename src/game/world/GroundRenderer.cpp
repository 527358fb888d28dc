#include "game/world/GroundRenderer.h"

#include <cstdint>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/world/SplineShape.h"

namespace Velmora {

using vengine::RectF;
using vengine::Vector2;
using vengine::Vertex;

GroundRenderer::GroundRenderer() { SetSortingLayer(vengine::SortingLayer::Ground); }

namespace {

void Triangle(std::vector<Vertex>& vertices, std::vector<int>& indices, Vector2 a, Vector2 b, Vector2 c,
              vengine::Color color) {
  // One without area (a flat span's wedge, the pointed end of the deeper earth's edge) is left
  // out: the renderer pays for each triangle it is handed.
  const Vector2 u = b - a, v = c - a;
  if (std::fabs(u.x * v.y - u.y * v.x) <= 0.01f) return;
  const int d = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {{a, color, {}}, {b, color, {}}, {c, color, {}}});
  indices.insert(indices.end(), {d, d + 1, d + 2});
}

}  // namespace

SplineShape* GroundRenderer::Shape() const { return GetComponent<SplineShape>(); }

bool GroundRenderer::GetWorldBounds(RectF& bounds) const {
  SplineShape* shape = Shape();
  if (!shape || shape->geometry().outline.empty()) return false;
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}, mx{-mn.x, -mn.y};
  for (Vector2 p : shape->geometry().outline) {
    const Vector2 w = transform().TransformPoint(p);
    mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
    mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
  }
  bounds = RectF::FromMinMax(mn, mx);
  return true;
}

void GroundRenderer::UseMapPalette(int mapId) {
  struct Palette {
    std::uint32_t top, edge, dirt, deep;
  };
  static constexpr Palette kPalettes[] = {
      {0x5DB342, 0x3E8A2C, 0x8A5A35, 0x6B4226},  // 1 Countryside
      {0xEBCB7E, 0xC9A052, 0xC28D52, 0x9C6B3C},  // 2 Desert
      {0xC4C8D0, 0x8F95A0, 0x6F737D, 0x4F535C},  // 3 Moon
      {0x52B45E, 0x357F3F, 0x7E5A3A, 0x5E4128},  // 4 River
      {0x86A56C, 0x5D7A4B, 0x7C6C60, 0x5A4D44},  // 5 Mountain
  };
  const Palette& p = kPalettes[mapId >= 1 && mapId <= 5 ? mapId - 1 : 0];
  grassColor = vengine::Hex(p.top);
  grassEdgeColor = vengine::Hex(p.edge);
  dirtColor = vengine::Hex(p.dirt);
  deepDirtColor = vengine::Hex(p.deep);
}

void GroundRenderer::Draw(vengine::RenderContext& ctx) {
  SplineShape* shape = Shape();
  if (!shape) return;
  const GroundGeometry& g = shape->geometry();
  const std::size_t n = g.surface.size();
  if (n < 2 || g.edgeVertices.size() != 2 * n) return;
  const vengine::Camera& cam = ctx.camera;
  const RectF view = cam.ViewRect();
  const vengine::Transform& t = transform();
  const Vector2 screen = cam.viewportSize();
  _vertices.clear();
  _indices.clear();
  _dirt.clear();
  _deep.clear();
  _deepSlants.clear();
  _bands.clear();
  // Rows below every column's deeper earth are one wide fill, and so are rows that are dirt in
  // every column: the columns themselves only fill what differs (a narrow fill costs per row).
  float deepBelowAll = 0.0f, dirtFromAll = 0.0f, dirtToAll = screen.y, minX = screen.x, maxX = 0.0f;

  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vector2 a = t.TransformPoint(g.surface[i]);
    const Vector2 b = t.TransformPoint(g.surface[i + 1]);
    if (std::max(a.x, b.x) < view.x || std::min(a.x, b.x) > view.xMax()) continue;
    const Vector2 sa = cam.WorldToScreen(a), sb = cam.WorldToScreen(b);
    const Vector2 ea = cam.WorldToScreen(t.TransformPoint(g.edgeVertices[2 * i + 1]));
    const Vector2 eb = cam.WorldToScreen(t.TransformPoint(g.edgeVertices[2 * i + 3]));
    // Dirt span from the lower edge of the grass band down to the bottom of the screen. Where
    // the band dips below the screen at one end the span reaches the screen's bottom there.
    const float ya = std::min(ea.y, screen.y), yb = std::min(eb.y, screen.y);
    const float top = std::max(ya, yb);
    const float left = std::min(sa.x, sb.x), right = std::max(sa.x, sb.x);
    if (std::min(ya, yb) < screen.y) {
      // The deeper earth starts a fixed share of the way down from the grass at each end; between
      // the ends its edge runs straight, so it follows the road instead of stepping per segment.
      const float deepA = ya + (screen.y - ya) * 0.45f, deepB = yb + (screen.y - yb) * 0.45f;
      const float deepTop = std::min(deepA, deepB), deepBottom = std::max(deepA, deepB);
      _deep.push_back({left, deepBottom, right - left + 1.0f, screen.y - deepBottom + 1.0f});
      deepBelowAll = std::max(deepBelowAll, deepBottom);
      dirtFromAll = std::max(dirtFromAll, top);
      minX = std::min(minX, left);
      maxX = std::max(maxX, right + 1.0f);
      // The slant's upper end, straight across from its lower one: with the slant it bounds the
      // dirt's sliver above and the deeper earth's below. Each is one triangle: as quads they had
      // a doubled corner, and the software renderer left the triangle beside the empty one out.
      const Vector2 slantA{sa.x, deepA}, slantB{sb.x, deepB};
      const Vector2 acrossUp = deepA < deepB ? Vector2{sb.x, deepA} : Vector2{sa.x, deepB};
      const Vector2 acrossDown = deepA < deepB ? Vector2{sa.x, deepB} : Vector2{sb.x, deepA};
      if (deepTop > top) {
        // Dirt as a span from the band's lower end to the slant's upper end, a wedge above it up
        // to the band and a sliver below it down to the slant.
        _dirt.push_back({left, top, right - left + 1.0f, deepTop - top + 1.0f});  // overlaps: no seam row
        dirtToAll = std::min(dirtToAll, deepTop + 1.0f);
        const Vector2 wedgeCorner = ya < yb ? Vector2{ea.x, top} : Vector2{eb.x, top};
        Triangle(_vertices, _indices, ea, eb, wedgeCorner, dirtColor);
        if (deepBottom - deepTop > 0.5f) Triangle(_vertices, _indices, slantA, slantB, acrossUp, dirtColor);
      } else {
        // A span so steep that one end's slant lies above the other end's band: the dirt is the
        // strip between the band and the slant (one triangle where an end lies below the screen).
        const Vector2 bandA{ea.x, ya}, bandB{eb.x, yb};
        if (deepA - ya > 0.01f) Triangle(_vertices, _indices, bandA, slantB, slantA, dirtColor);
        if (deepB - yb > 0.01f) Triangle(_vertices, _indices, bandA, bandB, slantB, dirtColor);
      }
      // After every dirt piece: a neighbour's dirt may reach below this slant.
      if (deepBottom - deepTop > 0.5f) _deepSlants.insert(_deepSlants.end(), {slantA, slantB, acrossDown});
    }
    // The grass band goes on over all.
    _bands.insert(_bands.end(),
                  {{sa, grassColor, {}}, {sb, grassColor, {}}, {eb, grassEdgeColor, {}}, {ea, grassEdgeColor, {}}});
  }
  if (!_deep.empty()) {
    // Whole rows only, so the wide fills and the columns meet without a gap.
    const float deepRow = std::ceil(deepBelowAll), dirtFrom = std::ceil(dirtFromAll), dirtTo = std::floor(dirtToAll);
    const bool dirtBand = dirtTo - dirtFrom >= 8.0f;
    const std::size_t columns = dirtBand ? _dirt.size() : 0;
    for (std::size_t i = 0; i < columns; ++i) {
      // Above and below the shared band; the band itself is filled once.
      // The renderer fills rows from the truncated top for the truncated height: the pieces
      // keep exactly the rows the whole column had.
      RectF& r = _dirt[i];
      const float y0 = std::trunc(r.y), y1 = y0 + std::trunc(r.h);
      if (y0 < dirtFrom && y1 > dirtTo) {
        const RectF below{r.x, dirtTo, r.w, y1 - dirtTo};
        r.y = y0;
        r.h = dirtFrom - y0;
        _dirt.push_back(below);
      } else if (y0 >= dirtFrom && y1 <= dirtTo) {
        r.h = 0.0f;
      }
    }
    if (dirtBand) _dirt.push_back({minX, dirtFrom, maxX - minX, dirtTo - dirtFrom});
    std::erase_if(_dirt, [](const RectF& r) { return r.h <= 0.0f; });
    for (RectF& r : _deep) {
      r.y = std::trunc(r.y);
      r.h = std::max(0.0f, deepRow - r.y);
    }
    std::erase_if(_deep, [](const RectF& r) { return r.h <= 0.0f; });
    _deep.push_back({minX, deepRow, maxX - minX, screen.y - deepRow + 1.0f});
    ctx.renderer.FillRects(_dirt, dirtColor);
    ctx.renderer.FillRects(_deep, deepDirtColor);
  }
  // Dirt first, then the deeper earth's slants, then the grass band on top.
  for (std::size_t k = 0; k + 3 <= _deepSlants.size(); k += 3) {
    Triangle(_vertices, _indices, _deepSlants[k], _deepSlants[k + 1], _deepSlants[k + 2], deepDirtColor);
  }
  for (std::size_t k = 0; k + 4 <= _bands.size(); k += 4) {
    const int d = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), _bands.begin() + static_cast<std::ptrdiff_t>(k),
                     _bands.begin() + static_cast<std::ptrdiff_t>(k + 4));
    _indices.insert(_indices.end(), {d, d + 1, d + 2, d, d + 2, d + 3});
  }
  if (!_vertices.empty()) ctx.renderer.DrawGeometry(_vertices, _indices, nullptr);
}

}  // namespace Velmora
