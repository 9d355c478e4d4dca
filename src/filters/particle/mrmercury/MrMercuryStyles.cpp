/*
 * Turns one drop's draws and birth record into two positions, one for the shutter's end and one
 * for its start. TimesOf comes first, since PathOf takes its resisted times and falls as input.
 * PathOf then chooses a formula by style and computes both moments with it, slot 0 being the end
 * and slot 1 the start. Nothing is kept between calls; the lookup tables and scales arrive in the
 * DropContext.
 */
#include "filters/particle/mrmercury/MrMercuryStyles.h"

#include <cmath>

namespace MrMercuryFilterNS {

// With resistance 0.1, an age of 10 becomes 10 / 2 = 5, and however old the drop, the result stays
// below 10. With gravity 2 the fall is then 10 × 5 × 2 = 100. Ages and resistance of zero or more
// keep the divisor at 1 or above.
DropTimes TimesOf(float T1, float T0, float resistance, float gravity) {
  DropTimes t;
  t.tau1 = T1 / (resistance * T1 + 1.0f);
  t.tau0 = T0 / (resistance * T0 + 1.0f);
  t.fall1 = T1 * t.tau1 * gravity;
  t.fall0 = T0 * t.tau0 * gravity;
  return t;
}

namespace {

struct Lookups {
  // Only style 2 reads the noise table, so noise may be null for the others.
  const DropContext& c;
  float S(double phi) const { return SineAt(*c.sine, phi, c.highQuality); }
  float C(double phi) const { return CosineAt(*c.sine, phi, c.highQuality); }
  float N(double psi) const { return NoiseAt(*c.noise, psi, c.highQuality); }
};

}  // namespace

bool PathOf(const DropContext& ctx, int32_t style, const MrMercuryBirthRecord& r, const Drop& d,
            const DropTimes& times, DropPath* path) {
  const Lookups L{ctx};
  const float ia = ctx.inverseAspect;
  const float tau[2] = {times.tau1, times.tau0};
  const float fall[2] = {times.fall1, times.fall0};
  double X[2] = {0.0, 0.0}, Y[2] = {0.0, 0.0};
  auto radial = [&](float phi, float s) {
    const float sn = L.S(phi), cs = L.C(phi);
    for (int k = 0; k < 2; ++k) {
      X[k] = d.px + s * sn * ia * tau[k];
      Y[k] = d.py + s * cs * tau[k] + fall[k];
    }
  };
  const float vel = r.velocity, extra = r.extra;
  // The sine table has 512 entries per turn, so 256 is half a turn, and r1 = 1 with extra = 1 adds
  // a quarter turn of spread.
  const float dirPhi = d.beta + 256.0f + d.r1 * extra * 128.0f;
  switch (style) {
    case 1:
      radial(d.theta, vel * d.r3);
      break;
    case 2:
      // Extra blends two speeds: 0 uses r3 alone, 2 uses the noise alone. Theta is halved because
      // the noise table has 256 entries against the sine's 512.
      radial(d.theta, vel * (L.N(d.theta / 2.0f) / 32768.0f * extra / 2.0f + d.r3 * (1.0f - extra / 2.0f)));
      break;
    case 3:
    case 4: {
      float beta = d.beta;
      if (style == 4) {
        beta = (1.0f - d.r3) * beta;
        // Drops with an odd whole part of theta turn the other way, so 37.6 reverses and 38.2 does
        // not.
        if (std::fmod(std::trunc(double(d.theta)), 2.0) != 0.0) beta = -beta;
      }
      for (int k = 0; k < 2; ++k) {
        const float div = extra * tau[k] + 16.0f;
        // A negative extra can reach this: extra = -1 with a resisted time of 16 gives 0, and the
        // drop has no path.
        if (div == 0.0f) return false;
        const float phi = d.theta + beta * tau[k] / div;
        const float s = vel * d.r3 * tau[k];
        X[k] = d.px + s * L.S(phi) * ia;
        Y[k] = d.py + fall[k] + s * L.C(phi);
      }
      break;
    }
    case 5:
      for (int k = 0; k < 2; ++k) {
        const float div = extra * tau[k] + 8.0f;
        if (div == 0.0f) return false;
        const float phi = d.theta + d.beta * tau[k] / div;
        // The fall sets the sideways swing here instead of the drop in y, so without gravity the
        // drop keeps its column.
        X[k] = d.px + 2.0f * fall[k] * L.S(phi) * ia;
        Y[k] = d.py - (8.0f + d.r3) * vel / 16.0f * tau[k];
      }
      break;
    case 6: {
      const float sTheta = L.S(d.theta), cTheta = L.C(d.theta);
      for (int k = 0; k < 2; ++k) {
        const float phi = (d.beta / 20.0f + 10.0f) * tau[k] + d.J2;
        X[k] = d.px + ((1.0f + d.r3) * L.S(phi) * ctx.diagonal * extra * ctx.downsampleX / 512.0f +
                       vel * sTheta / 8.0f) *
                          tau[k] * ia;
        Y[k] = d.py - (0.5f + cTheta) * vel / 8.0f * tau[k] - fall[k];
      }
      break;
    }
    case 8:
      radial(dirPhi, vel * d.r3);
      break;
    case 9:
      radial(dirPhi, vel);
      break;
    case 10:
      radial(dirPhi, d.r2 < 0.0f ? -(vel * d.r3) : vel * d.r3);
      break;
    case 11:
      radial(dirPhi, d.r2 < 0.0f ? -vel : vel);
      break;
    case 13:
    case 14: {
      float a = 0.0f, b = 0.0f;
      if (extra != 0.0f) {
        const float w = extra * d.r3 / 4.0f;
        a = L.S(d.theta) * w;
        b = L.C(d.theta) * w;
      }
      for (int k = 0; k < 2; ++k) {
        if (style == 13) {
          const float q = (d.r3 - 1.5f) / (16.0f * ctx.resolution);
          X[k] = d.px + (d.jx * q + a) * vel * ia * tau[k];
          Y[k] = d.py + (d.jy * q + b) * vel * tau[k] + fall[k];
        } else {
          // Style 14 uses the emitter's velocity turned by a quarter, (-jy, jx), with the sign of
          // r1 choosing the side; style 13 goes along the velocity itself.
          const float q = d.r1 / (32.0f * ctx.resolution);
          X[k] = d.px + (a - d.jy * q) * vel * ia * tau[k];
          Y[k] = d.py + (d.jx * q + b) * vel * tau[k] + fall[k];
        }
      }
      break;
    }
    default:
      return false;
  }
  path->x1 = X[0];
  path->y1 = Y[0];
  path->x0 = X[1];
  path->y0 = Y[1];
  // The path is already filled when this test fails, so callers must go by the result and not by
  // its contents.
  return std::isfinite(path->x1) && std::isfinite(path->y1) && std::isfinite(path->x0) && std::isfinite(path->y0);
}

}  // namespace MrMercuryFilterNS
