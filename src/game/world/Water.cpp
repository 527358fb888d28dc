/*
 * Builds a tiled water mesh, hands it to a renderer on the same object and moves its top row of
 * vertices along a sine each frame. Start keeps the undisturbed mesh in _mesh, and Update writes
 * only to the renderer's copy, using the rest heights as its base.
 */
#include "game/world/Water.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer2D.h"

namespace Velmora {

using vengine::Vector2;
using vengine::Vector3;

WaterMesh BuildWaterMesh(int width, int height, float tileSize) {
  WaterMesh m;
  width = std::max(1, width);
  height = std::max(1, height);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  m.vertices.reserve(static_cast<std::size_t>(4 * width * height));
  for (int i = 0; i < width; ++i) {
    for (int j = 0; j < height; ++j) {
      const float x0 = static_cast<float>(i), y0 = static_cast<float>(j);
      const Vector2 corners[4] = {{x0, y0}, {x0, y0 + 1}, {x0 + 1, y0 + 1}, {x0 + 1, y0}};
      // Tiles are numbered column by column and share no vertices: with height 2, tile (1, 0)
      // starts at vertex 8.
      const int base = 4 * (i * height + j);
      for (const Vector2& c : corners) {
        m.vertices.push_back({c.x * tileSize, c.y * tileSize, 0.0f});
        m.uv.push_back({c.x / w, c.y / h});
      }
      m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return m;
}

void Water::SetGrid(int width, int height, float tileSize) {
  _width = std::max(1, width);
  _height = std::max(1, height);
  // The negated form of this test also turns a NaN size into 0.01.
  _tileSize = tileSize > 0.0f ? tileSize : 0.01f;
}

void Water::SetWave(float amplitude, float frequency, float waveSpeed) {
  _amplitude = amplitude;
  _frequency = frequency;
  _waveSpeed = waveSpeed;
  // Update reads the material, so a new wave shows in the next frame without rebuilding the mesh.
  _material = {_amplitude, _frequency, _waveSpeed};
}

void Water::Start() {
  _mesh = BuildWaterMesh(_width, _height, _tileSize);
  _material = {_amplitude, _frequency, _waveSpeed};
  _renderer = sceneObject().GetComponent<vengine::MeshRenderer2D>();
  if (!_renderer) _renderer = sceneObject().AddComponent<vengine::MeshRenderer2D>();
  _renderer->SetSortingLayer(vengine::SortingLayer::Ground);
  _renderer->SetOrderInLayer(_sortingOrder);
  _renderer->vertices.clear();
  const vengine::Color top = vengine::Hex(0x4FA3E0, 0.85f), deep = vengine::Hex(0x1F5E99, 0.9f);
  for (std::size_t k = 0; k < _mesh.vertices.size(); ++k) {
    // v is 0 at the bottom and 1 at the surface, so the colour fades from deep to top.
    const float v = _mesh.uv[k].y;
    _renderer->vertices.push_back({_mesh.vertices[k].XY(), vengine::Color::Lerp(deep, top, v), _mesh.uv[k]});
  }
  _renderer->indices = _mesh.triangles;
  _renderer->RecalculateBounds();
}

void Water::Update() {
  if (!_renderer || _material.amplitude == 0.0f) return;
  // The surface row rises and falls: phase runs along the surface (frequency per unit of the
  // texture's width) and with time (speed in radians per second).
  const float t = vengine::Time::time();
  for (std::size_t k = 0; k < _mesh.vertices.size() && k < _renderer->vertices.size(); ++k) {
    // Only vertices on the surface have v = 1; the margin absorbs rounding.
    if (_mesh.uv[k].y < 0.999f) continue;
    const float phase = _material.frequency * _mesh.uv[k].x + _material.speed * t;
    // Starting from the rest height keeps offsets from adding up over frames. With the defaults
    // the surface rests at 2 and moves between 1.7 and 2.3.
    _renderer->vertices[k].position.y = _mesh.vertices[k].y + _material.amplitude * std::sin(phase);
  }
}

}  // namespace Velmora
