// The sphere's built-in reflection environment: a smooth grey noise of a 3D point, made by
// halving a lattice cube around the point 13 times and moving each new corner by a hashed
// amount that halves with the cube.
#pragma once

#include <cstdint>

namespace KRVSphereFilterNS {

// The lattice hash of an integer corner: a value in (-1, 1]. Wrapping unsigned arithmetic
// throughout, so every corner has a defined value.
float LatticeHash(int32_t x, int32_t y, int32_t z);

// The noise at p[0..2], about -1 to 1; continuous above 1/10000 of a unit. Inputs are held
// within ±100000 units (a NaN counts as 0) so the lattice stays in 32 bits.
float fnoise3(const float* p);

}  // namespace KRVSphereFilterNS
