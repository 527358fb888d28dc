#pragma once
// Classic gradient (Perlin) noise in 2D with a fixed permutation: the same input always gives
// the same value, about −1 .. 1, and 0 on every integer lattice point.

namespace Velmora {

float PerlinNoise2D(float x, float y);

}  // namespace Velmora
