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
  // Rows below every column's deeper earth are one wide fill, and so are rows that are dirt in
  // every column: the columns themselves only fill what differs (a narrow fill costs per row).
  float deepBelowAll = 0.0f, dirtFromAll = 0.0f, dirtToAll = screen.y, minX = screen.x, maxX = 0.0f;

  // A quad as two triangles, leaving out a triangle without area (a flat span's wedge, the
  // pointed end of the deeper earth's edge): the renderer pays for each triangle it is handed.
  auto quad = [this](int q) {
    auto keep = [this](int i0, int i1, int i2) {
      const Vector2 p = _vertices[static_cast<std::size_t>(i0)].position, u = _vertices[static_cast<std::size_t>(i1)].position - p,
                    v = _vertices[static_cast<std::size_t>(i2)].position - p;
      if (std::fabs(u.x * v.y - u.y * v.x) > 0.01f) _indices.insert(_indices.end(), {i0, i1, i2});
    };
    keep(q, q + 1, q + 2);
    keep(q, q + 2, q + 3);
  };

  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vector2 a = t.TransformPoint(g.surface[i]);
    const Vector2 b = t.TransformPoint(g.surface[i + 1]);
    if (std::max(a.x, b.x) < view.x || std::min(a.x, b.x) > view.xMax()) continue;
    const Vector2 sa = cam.WorldToScreen(a), sb = cam.WorldToScreen(b);
    const Vector2 ea = cam.WorldToScreen(t.TransformPoint(g.edgeVertices[2 * i + 1]));
    const Vector2 eb = cam.WorldToScreen(t.TransformPoint(g.edgeVertices[2 * i + 3]));
    // Dirt span from the lower edge of the grass band down to the bottom of the screen.
    const float top = std::max(ea.y, eb.y);
    const float left = std::min(sa.x, sb.x), right = std::max(sa.x, sb.x);
    if (top < screen.y) {
      // The deeper earth starts a fixed share of the way down from the grass at each end; between
      // the ends its edge runs straight, so it follows the road instead of stepping per segment.
      const float deepA = ea.y + (screen.y - ea.y) * 0.45f, deepB = eb.y + (screen.y - eb.y) * 0.45f;
      const float deepTop = std::max(top, std::min(deepA, deepB)), deepBottom = std::max(deepA, deepB);
      _dirt.push_back({left, top, right - left + 1.0f, deepTop - top + 1.0f});  // overlaps: no seam row
      _deep.push_back({left, deepBottom, right - left + 1.0f, screen.y - deepBottom + 1.0f});
      deepBelowAll = std::max(deepBelowAll, deepBottom);
      dirtFromAll = std::max(dirtFromAll, top);
      dirtToAll = std::min(dirtToAll, deepTop + 1.0f);
      minX = std::min(minX, left);
      maxX = std::max(maxX, right + 1.0f);
      if (deepBottom - deepTop > 0.5f) {
        const int d = static_cast<int>(_vertices.size());
        _vertices.push_back({{sa.x, deepTop}, dirtColor, {}});
        _vertices.push_back({{sb.x, deepTop}, dirtColor, {}});
        _vertices.push_back({{sb.x, deepB}, dirtColor, {}});
        _vertices.push_back({{sa.x, deepA}, dirtColor, {}});
        _vertices.push_back({{sa.x, deepA}, deepDirtColor, {}});
        _vertices.push_back({{sb.x, deepB}, deepDirtColor, {}});
        _vertices.push_back({{sb.x, deepBottom + 1.0f}, deepDirtColor, {}});
        _vertices.push_back({{sa.x, deepBottom + 1.0f}, deepDirtColor, {}});
        quad(d);
        quad(d + 4);
      }
    }
    // Wedge between the band's lower edge and the span top, then the grass band.
    const int base = static_cast<int>(_vertices.size());
    _vertices.push_back({ea, dirtColor, {}});
    _vertices.push_back({eb, dirtColor, {}});
    _vertices.push_back({{eb.x, top}, dirtColor, {}});
    _vertices.push_back({{ea.x, top}, dirtColor, {}});
    quad(base);
    const int gb = static_cast<int>(_vertices.size());
    _vertices.push_back({sa, grassColor, {}});
    _vertices.push_back({sb, grassColor, {}});
    _vertices.push_back({eb, grassEdgeColor, {}});
    _vertices.push_back({ea, grassEdgeColor, {}});
    quad(gb);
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
  if (!_indices.empty()) ctx.renderer.DrawGeometry(_vertices, _indices, nullptr);
}

}  // namespace Velmora
