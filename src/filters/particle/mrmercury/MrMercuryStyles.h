// The twelve animation systems of the liquid-metal drops: where a drop is at the end and the
// start of the shutter, from its origin, its draws and the record of its birth step.
#pragma once

#include <cstdint>

#include "filters/particle/mrmercury/MrMercuryRecords.h"
#include "filters/particle/mrmercury/MrMercuryTables.h"

namespace MrMercuryFilterNS {

// The shutter's end (1) and start (0) as resisted times τ and falls F.
struct DropTimes {
  float tau1 = 0.0f, tau0 = 0.0f;
  float fall1 = 0.0f, fall0 = 0.0f;
};
// τ = T / (resistance × T + 1), F = T × τ × gravity (τ = T and F = T² × gravity without resistance).
DropTimes TimesOf(float T1, float T0, float resistance, float gravity);

// One drop's draws and origin.
struct Drop {
  float r1 = 0.0f, r2 = 0.0f, J = 0.0f, r3 = 0.0f, J2 = 0.0f;
  float px = 0.0f, py = 0.0f;
  float beta = 0.0f, theta = 0.0f;
  float jx = 0.0f, jy = 0.0f;  // the emitter's velocity (jets)
};

struct DropContext {
  const SineTable* sine = nullptr;
  const NoiseTable* noise = nullptr;  // Fractal Explosive
  bool highQuality = false;
  float inverseAspect = 1.0f;
  float diagonal = 0.0f;  // full-resolution diagonal
  float downsampleX = 1.0f;
  float resolution = 1.0f;  // the job's own resolution factor (jets)
};

struct DropPath {
  double x1 = 0.0, y1 = 0.0;  // at τ1
  double x0 = 0.0, y0 = 0.0;  // at τ0
};

// 1–6, 8–11, 13 and 14.
inline bool StyleDraws(int32_t style) {
  return (style >= 1 && style <= 6) || (style >= 8 && style <= 11) || style == 13 || style == 14;
}

// The drop's path; false when it has none (a twirl or vortex divisor of 0, another style, or
// a point that is not finite).
bool PathOf(const DropContext& ctx, int32_t style, const MrMercuryBirthRecord& r, const Drop& d,
            const DropTimes& times, DropPath* path);

}  // namespace MrMercuryFilterNS
