#pragma once
// A flat water surface: a grid of square tiles whose top row waves. The wave is ours (the
// material parameters amplitude, frequency and speed drive a sine along the surface); the grid
// layout is fixed: tile (i, j) owns vertices 4 × (i × height + j) .. +3.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vengine {
class MeshRenderer2D;
}

namespace Velmora {

struct WaterMesh {
  std::vector<vengine::Vector3> vertices;
  std::vector<vengine::Vector2> uv;
  std::vector<int> triangles;
};

/// The material parameters "_Amplitude", "_Frequency" and "_Speed".
struct WaterMaterial {
  float amplitude = 0.0f;
  float frequency = 0.0f;
  float speed = 0.0f;
  /// By parameter name ("_Amplitude", "_Frequency", "_Speed"); 0 for any other name.
  float GetFloat(std::string_view name) const {
    if (name == "_Amplitude") return amplitude;
    if (name == "_Frequency") return frequency;
    if (name == "_Speed") return speed;
    return 0.0f;
  }
};

/// Builds the `width` × `height` grid of tiles of side `tileSize`.
WaterMesh BuildWaterMesh(int width, int height, float tileSize);

class Water : public vengine::Component {
 public:
  int width() const { return _width; }
  int height() const { return _height; }
  float tileSize() const { return _tileSize; }
  /// Grid size; values below 1 tile are raised to 1. Takes effect when the water starts.
  void SetGrid(int width, int height, float tileSize);
  void SetWave(float amplitude, float frequency, float waveSpeed);
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  const WaterMesh& mesh() const { return _mesh; }
  const WaterMaterial& material() const { return _material; }

 protected:
  void Start() override;
  void Update() override;

 private:
  int _width = 5;
  int _height = 1;
  float _tileSize = 2.0f;
  float _amplitude = 0.3f;
  float _frequency = 10.0f;
  float _waveSpeed = 10.0f;
  int _sortingOrder = 9;
  WaterMesh _mesh;
  WaterMaterial _material;
  vengine::MeshRenderer2D* _renderer = nullptr;
};

}  // namespace Velmora
