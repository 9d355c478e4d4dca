// How a "KRV Vevazidi Radev" particle moves from its birth to the render time: its animation
// system (closed-form in its age), the floor (ice, glue or bounce) and the render's cuts,
// reflection and projection. Pure functions of one particle and the option record.
#pragma once

#include <cstdint>

#include "filters/particle/vevazidiradev/PWOptionsData.h"
#include "filters/particle/vevazidiradev/RasterParticle.h"

namespace ParticleWorldFilterNS {

// The fractal lattice's hash of a point in units of 1/10000, in 32-bit wrap-around arithmetic:
// a value in (−1, 1].
double LatticeHash(uint32_t x, uint32_t y, uint32_t z);
// The fractal value of the Fractal systems at (u × scale) with the z offset angle ÷ 45.
double FractalValue(const FX_D_Point& u, double scale, double angle);

// Places the particle by its system: pos, prevPos and motionDir. False when the particle is
// dropped (a division by zero, Fractal Uni below 0.2, a position that is not finite).
bool CalcAnimation(RasterParticle& p);
// The floor; false when the particle is cut.
bool CalcPostAnimation(RasterParticle& p, const PWOptionsData& options);
// The render's cuts, and the reflection or projection onto the floor; true when cut.
bool CutCheck(RasterParticle& p, const PWOptionsData& options);

}  // namespace ParticleWorldFilterNS
