#pragma once
// Smooth seeded value noise for the painters' textures: clouds, grass, water, stone. Portable
// integer hashing, so that every machine draws the same texture.

#include <cmath>
#include <cstdint>

namespace Quiltra::Gen {

inline double LatticeValue(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return (h & 0xFFFFFF) / double(0xFFFFFF) * 2 - 1;
}

// Value noise in [-1, 1] with a smooth (cubic) blend between lattice points one unit apart.
inline double ValueNoise(double x, double y, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
    double c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
    return a + (b - a) * tx + (c + (d - c) * tx - a - (b - a) * tx) * ty;
}

// Three octaves, roughly in [-1, 1].
inline double Fbm(double x, double y, uint32_t seed) {
    return 0.57 * ValueNoise(x, y, seed) + 0.29 * ValueNoise(x * 2.03 + 17.1, y * 2.03 - 5.3, seed + 1) +
           0.14 * ValueNoise(x * 4.1 - 9.7, y * 4.1 + 3.1, seed + 2);
}

} // namespace Quiltra::Gen
