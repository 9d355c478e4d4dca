// The motion of "KRV Vevazidi Radev" particles against references written here from the
// formulas, sharing no code with the pass: the generator, the lattice hash and the fractal
// value, each animation system's positions (and the drops where a system divides by zero),
// the floor (ice, glue, bounce with its segments, the copied random state) and the render's
// cuts, reflection and projection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "filters/particle/vevazidiradev/ParticleWorldMotion.h"
#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "filters/particle/vevazidiradev/RasterParticle.h"

namespace {

using namespace ParticleWorldFilterNS;

// Checks particle motion by building a RasterParticle by hand, running the pass on it and
// comparing the result with a second calculation made here. For the animation systems, Particle
// supplies the input and Reference the expected positions, with ReferenceFractal and ReferenceHash
// beneath it for the fractal systems. For the floor, Falling supplies the input and Path and
// Contact rebuild the segments. CalcAnimation has to run before CalcPostAnimation, which works on
// the positions the former wrote into the particle. Heights grow downward: a larger y is lower,
// and the floor is reached from smaller values.
constexpr double kDeg = 3.141592653589793 / 180.0;

// The tolerance is absolute up to magnitude 1 and relative above it. A NaN makes every comparison
// false, so it fails the check instead of slipping through.
void ExpectNear(const FX_D_Point& have, double x, double y, double z, const std::string& what) {
  const auto close = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
  EXPECT_TRUE(close(have.x, x) && close(have.y, y) && close(have.z, z))
      << what << ": (" << have.x << ", " << have.y << ", " << have.z << ") against (" << x << ", " << y << ", " << z
      << ")";
}

TEST(ParticleWorldGenerator, FirstDrawsFromZero) {
  PWRandom r{0};
  for (int want : {0, 21468, 9988, 22117, 3498, 16927}) EXPECT_EQ(r.Next(), want);
  // Signed draws are single-precision v × (1/32767) × 2 − 1; unsigned v / 32768.
  PWRandom s{0};
  // The first draw from state 0 is 0, which maps to -1. Each call advances the state, so the next
  // lines use the second and third draws of the list above: 21468 gives about 0.3103 and 9988 /
  // 32768 about 0.3048.
  EXPECT_EQ(s.Signed(), -1.0);
  // The float literals matter: the expectation must round in single precision before it is
  // widened, or exact equality would fail.
  EXPECT_EQ(s.Signed(), double(21468.0f * (1.0f / 32767.0f) * 2.0f - 1.0f));
  EXPECT_EQ(s.Unsigned(), 9988.0 / 32768.0);
}

// ---- fractal ----

// The hash from its text in 64-bit arithmetic reduced to 32 bits at each step.
double ReferenceHash(int64_t x, int64_t y, int64_t z) {
  const uint64_t mask = 0xFFFFFFFFull;
  uint64_t h = uint64_t(17 * x + 23 * y + 29 * z) & mask;
  h = (h ^ (h << 13)) & mask;
  // With h below 2^32 the square fits into 64 bits. It is reduced before the multiplication by
  // 15731, so no step loses bits that matter.
  const uint64_t inner = (h * h % (mask + 1) * 15731 + 789221) & mask;
  // The last mask drops the top bit, so n is below 2^31. At the origin h is 0 and n is 1376312589,
  // giving 1 - 1.28179 = -0.28179, the first value tested below.
  const uint64_t n = ((h * inner) % (mask + 1) + 1376312589) & 0x7FFFFFFF;
  return 1.0 - double(n) / double(1u << 30);
}

TEST(ParticleWorldFractal, LatticeHashValues) {
  EXPECT_NEAR(LatticeHash(0, 0, 0), -0.28179, 5e-6);
  EXPECT_NEAR(LatticeHash(10000, 0, 0), 0.17281, 5e-6);
  EXPECT_NEAR(LatticeHash(0, 10000, 0), 0.24449, 5e-6);
  // The inputs include negative coordinates and products such as 17 * 2000000000 that exceed 32
  // bits, where wrapping has to agree exactly.
  for (int64_t x : {int64_t(-1), int64_t(7), int64_t(-123456), int64_t(2000000000)})
    for (int64_t y : {int64_t(0), int64_t(-5000), int64_t(99999)})
      EXPECT_EQ(LatticeHash(uint32_t(x), uint32_t(y), uint32_t(x + y)), ReferenceHash(x, y, x + y)) << x << " " << y;
}

// The fractal value as the text tells it, over an explicit cube of eight corner values whose
// corners are named by their offsets.
double ReferenceFractal(double ux, double uy, double uz, double S, double A) {
  // The angle shifts the z coordinate instead of rotating: 45 degrees move the point by one whole
  // lattice cell.
  const double q[3] = {ux * S, uy * S, uz * S + A / 45.0};
  int64_t T[3], C[3];
  for (int j = 0; j < 3; ++j) {
    T[j] = int64_t(std::trunc(10000.0 * q[j]));
    // The floor is taken before scaling so that negative points get the lower corner of their
    // cell. For q = -0.25, T is -2500 and C is -10000, which keeps T inside the cube of side
    // 10000.
    C[j] = int64_t(std::trunc(10000.0 * std::floor(q[j])));
  }
  // corner[bx][by][bz]
  double corner[2][2][2];
  for (int bx = 0; bx < 2; ++bx)
    for (int by = 0; by < 2; ++by)
      for (int bz = 0; bz < 2; ++bz)
        corner[bx][by][bz] = ReferenceHash(C[0] + 10000 * bx, C[1] + 10000 * by, C[2] + 10000 * bz);
  // Bit 0 of k selects the x side, bit 1 the y side and bit 2 the z side, so flipping a bit moves
  // to the neighbouring corner along that axis.
  const auto at = [&corner](int k) -> double& { return corner[k & 1][(k >> 1) & 1][(k >> 2) & 1]; };
  int64_t s = 10000;
  for (int pass = 0; pass < 14; ++pass) {
    double avg = 0;
    for (int k = 0; k < 8; ++k) avg += at(k);
    avg /= 8;
    // Integer halving gives 5000, 2500, 1250, 625, 312 and so on down to 1 at the thirteenth pass
    // and 0 at the fourteenth, which therefore just averages and returns.
    s /= 2;
    if (pass == 13) return avg;
    const int64_t M[3] = {C[0] + s, C[1] + s, C[2] + s};
    // Selects the octant that contains the point, as the corner index it shares with the cube. The
    // comparison is strict, so a point exactly on the middle plane belongs to the lower half.
    const int o = (T[0] > M[0] ? 1 : 0) | (T[1] > M[1] ? 2 : 0) | (T[2] > M[2] ? 4 : 0);
    const double J = double(s) * 0.0001;
    const auto sign = [o](int j) { return ((o >> j) & 1) != 0 ? 1 : -1; };
    // Corner 7 - o is opposite the kept corner o, and in the smaller cube it is the centre of the
    // old one. Overwriting it now is harmless, because it lies on none of the three faces summed
    // next.
    at(7 - o) = avg + ReferenceHash(M[0], M[1], M[2]) * J;
    // The face centres must be computed before the edge midpoints. Each face sum needs the old
    // corners one step from o, and the edge loop overwrites exactly those. A face centre replaces
    // a corner two steps from o, which neither the other faces nor the edges read.
    for (int j = 0; j < 3; ++j) {
      int64_t F[3] = {M[0], M[1], M[2]};
      F[j] += sign(j) * s;
      double K = 0;
      for (int k = 0; k < 8; ++k)
        if (((k >> j) & 1) == ((o >> j) & 1)) K += at(k);
      at((7 - o) ^ (1 << j)) = K / 4 + ReferenceHash(F[0], F[1], F[2]) * J;
    }
    for (int j = 0; j < 3; ++j) {
      int64_t G[3] = {M[0], M[1], M[2]};
      for (int i = 0; i < 3; ++i)
        if (i != j) G[i] += sign(i) * s;
      // One of the two is the kept corner o and the other its neighbour along axis j, so the mean
      // belongs to the midpoint of that edge.
      const double low = at(o & ~(1 << j)), high = at(o | (1 << j));
      at(o ^ (1 << j)) = (low + high) / 2 + ReferenceHash(G[0], G[1], G[2]) * J;
    }
    // Moves the origin to the low corner of the chosen octant, so that the corner indices keep
    // their meaning in the next pass.
    for (int j = 0; j < 3; ++j)
      if (((o >> j) & 1) != 0) C[j] += s;
  }
  return 0;
}

TEST(ParticleWorldFractal, MatchesTheReferenceOnATable) {
  struct Case {
    double x, y, z, scale, angle;
  };
  const Case cases[] = {{0.1, 0.2, 0.3, 1, 0},     {-0.5, 0.7, -0.1, 0.5, 45},  {0.9, -0.2, 0.3, 10, -90},
                        {0.33, 0.33, -0.33, 2.5, 12}, {-0.8, -0.4, 0.2, 25, 360}, {0.0, 0.0, 0.0, 3, 0}};
  for (const Case& c : cases) {
    const double have = FractalValue(FX_D_Point{c.x, c.y, c.z}, c.scale, c.angle);
    // Exact equality demands the same order of floating-point operations on both sides; regrouping
    // a sum in either version can break it.
    EXPECT_EQ(have, ReferenceFractal(c.x, c.y, c.z, c.scale, c.angle)) << c.x << " " << c.scale;
    // Corner hashes stay within -1 .. 1 and the passes add at most 0.5, 0.25, 0.125 and so on, so
    // values remain below 2 and the limit of 3 leaves room.
    EXPECT_TRUE(std::abs(have) < 3.0);
  }
  // A damaged scale saturates instead of overflowing.
  EXPECT_TRUE(std::isfinite(FractalValue(FX_D_Point{0.5, 0.5, 0.5}, 1e12, 0)));
  EXPECT_TRUE(std::isfinite(FractalValue(FX_D_Point{0.5, 0.5, 0.5}, std::nan(""), 0)));
}

// ---- animation systems ----

RasterParticle Particle(int system, double extra) {
  RasterParticle p;
  p.animSystem = system;
  p.unitDir = {0.3, -0.5, 0.2};
  p.velocity = 0.04;
  p.extra = extra;
  p.extraAngle = -30;
  p.age = 12;
  p.agePrev = 11.3;
  p.random01 = 0.4;
  p.randomAngle = 70;
  p.randomSpread = {0.25, -0.5, 0.75};
  p.axisU = {1, 0, 0};
  p.axisV = {0, 0, 1};
  p.axisDir = {0, 1, 0};
  p.producerMotion = {0.01, -0.02, 0.005};
  p.birthPos = {0.1, -0.2, 0.05};
  p.gravityNow = {0, 0.03, 0};
  p.gravityPrev = {0, 0.025, 0};
  return p;
}

struct Want {
  FX_D_Point pos, prev, dir;
};
FX_D_Point Add(FX_D_Point a, FX_D_Point b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
FX_D_Point Mul(FX_D_Point a, double k) { return {a.x * k, a.y * k, a.z * k}; }
// Straight motion: birth position plus m times the age plus the gravity offset, with m itself as
// the direction. In system 0, m.x is 0.3 * 0.04 = 0.012, so x at age 12 is 0.1 + 0.144 = 0.244.
Want Along(const RasterParticle& p, FX_D_Point m) {
  return {Add(Add(p.birthPos, Mul(m, p.age)), p.gravityNow), Add(Add(p.birthPos, Mul(m, p.agePrev)), p.gravityPrev), m};
}

// System numbers without a case of their own use plain radial motion. Those whose path is a fixed
// vector times the age go through Along; the others evaluate their path separately at both ages.
Want Reference(const RasterParticle& p) {
  const FX_D_Point u = p.unitDir, B = p.birthPos;
  const double v = p.velocity, X = p.extra, A = p.extraAngle, a = p.age, ap = p.agePrev;
  switch (p.animSystem) {
    case 1: {
      const double th = (A + 90) * kDeg;
      // D has length 2. At angle -30, th is 60 degrees and D is (1, 0, 1.732); then e is about
      // 0.354 and f, with X = 0.5, about 0.937.
      const FX_D_Point D{2 * std::cos(th), 0, 2 * std::sin(th)};  // U = x, V = z
      const double e = 1 - std::abs(u.x * D.x + u.y * D.y + u.z * D.z), f = 1 - X * e * e;
      return Along(p, {(f * D.x + 0.1 * u.x) * v, (f * D.y + 0.1 * u.y) * v, (f * D.z + 0.1 * u.z) * v});
    }
    case 2: {
      // The spread opens the cone by up to 90 degrees times X. Here 0.5 * 0.25 gives 11.25
      // degrees, added to -60, so phi is -48.75 degrees; psi then turns the direction around y.
      const double phi = X * p.randomSpread.x * 3.141592653589793 / 2 + (-90 - A) * kDeg, psi = p.randomAngle * kDeg;
      return Along(p, {std::cos(phi) * std::cos(psi) * v, std::sin(phi) * v, std::cos(phi) * std::sin(psi) * v});
    }
    case 4: {
      // Drag makes the distance level off. With c = 0.512 and X = 0.5, age 12 gives 12 * 0.512 /
      // 38, about 0.162, and for growing ages the distance approaches c / X = 1.024.
      const double l = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z), c = 32 * v * p.random01;
      const FX_D_Point d{u.x / l, u.y / l, u.z / l};
      return {Add(Add(B, Mul(d, a * c / (a * X + 32))), p.gravityNow),
              Add(Add(B, Mul(d, ap * c / (ap * X + 32))), p.gravityPrev), d};
    }
    case 5: {
      const auto at = [&](double age) {
        const double th = (A * age / (age * X + 8) + p.randomAngle) * kDeg;
        return FX_D_Point{(u.x * std::cos(th) - u.y * std::sin(th)) * age * v,
                          (u.x * std::sin(th) + u.y * std::cos(th)) * age * v, u.z * age * v};
      };
      // No direction is expected from this system, so motionDir has to stay at zero.
      return {Add(Add(B, at(a)), p.gravityNow), Add(Add(B, at(ap)), p.gravityPrev), {}};
    }
    case 6: {
      const auto at = [&](double age) {
        const double th = (age * A * kDeg + p.randomAngle) * kDeg;
        // The radius starts at X instead of 0: at age 12 it is 12 * 0.04 + 0.5 = 0.98. The path
        // stays in the plane of the birth position, apart from gravity.
        return FX_D_Point{(u.x * std::cos(th) - u.y * std::sin(th)) * (age * v + X),
                          (u.x * std::sin(th) + u.y * std::cos(th)) * (age * v + X), 0};
      };
      return {Add(Add(B, at(a)), p.gravityNow), Add(Add(B, at(ap)), p.gravityPrev), {}};
    }
    case 7: {
      const auto th = [&](double age) { return (A * age / (age * X + 8) + p.randomAngle) * kDeg; };
      const auto at = [&](double age) {
        return FX_D_Point{std::cos(th(age)) * age * v, -3 * age * v, std::sin(th(age)) * age * v};
      };
      // The direction is taken at the previous age and is not scaled by the velocity, unlike the
      // position.
      return {Add(Add(B, at(a)), p.gravityNow), Add(Add(B, at(ap)), p.gravityPrev),
              {std::cos(th(ap)), -3, std::sin(th(ap))}};
    }
    case 8: {
      // With A = -30 and X = 0.5, w is -0.015 per unit of age and R is 0.025. The direction below
      // holds just the circling part at the previous age, without the outward drift.
      const double w = A / 2000, R = X / 20;
      const auto at = [&](double age) {
        const double th = w * age + p.randomAngle;
        return FX_D_Point{u.x * age * v / 4 + R * std::cos(th) * u.z, -R / 2 + u.y * age * v / 4,
                          R * std::sin(th) * u.x + u.z * age * v / 4};
      };
      const double thp = w * ap + p.randomAngle;
      return {Add(Add(B, at(a)), p.gravityNow), Add(Add(B, at(ap)), p.gravityPrev),
              {u.z * R * std::cos(thp), -R / 2, u.x * R * std::sin(thp)}};
    }
    case 10: {
      const FX_D_Point P = p.producerMotion;
      // With random01 at 0.4, k is -1.1 * 8 * 0.04 = -0.352. The negative factor sends the
      // particle against the motion of the producer.
      const double k = (p.random01 - 1.5) * 8 * v, j = p.random01 * X * 0.0625;
      return Along(p, {k * P.x - j * u.x, k * P.y - j * u.y, k * P.z - j * u.z});
    }
    case 11: {
      // The small x part of H keeps the cross product from vanishing when the producer moves
      // exactly along y. n1 and n2 are then unit vectors at right angles to the motion, and psi
      // picks a direction on the circle they span.
      const FX_D_Point P = p.producerMotion, H{-0.0001, 1, 0};
      FX_D_Point n1{P.y * H.z - P.z * H.y, P.z * H.x - P.x * H.z, P.x * H.y - P.y * H.x};
      const double l1 = std::sqrt(n1.x * n1.x + n1.y * n1.y + n1.z * n1.z);
      n1 = {n1.x / l1, n1.y / l1, n1.z / l1};
      FX_D_Point n2{n1.y * P.z - n1.z * P.y, n1.z * P.x - n1.x * P.z, n1.x * P.y - n1.y * P.x};
      const double l2 = std::sqrt(n2.x * n2.x + n2.y * n2.y + n2.z * n2.z);
      n2 = {n2.x / l2, n2.y / l2, n2.z / l2};
      const double psi = p.randomAngle * kDeg, j = p.random01 * X / 128;
      return Along(p, {(n1.x * std::cos(psi) + n2.x * std::sin(psi)) * v - j * u.x,
                       (n1.y * std::cos(psi) + n2.y * std::sin(psi)) * v - j * u.y,
                       (n1.z * std::cos(psi) + n2.z * std::sin(psi)) * v - j * u.z});
    }
    case 13: {
      const double E = ReferenceFractal(u.x, u.y, u.z, X, A);
      return Along(p, {u.x * E * v, u.y * E * v, u.z * E * v});
    }
    case 14: {
      const double E = ReferenceFractal(u.x, u.y, u.z, 10 * X, A);
      // The minus sign and the extra v make y at most -v, so the particle rises whatever its unit
      // direction is.
      return Along(p, {u.x * E * v, -std::abs(u.y * E * v) - v, u.z * E * v});
    }
    default:
      return Along(p, {u.x * v, u.y * v, u.z * v});
  }
}

TEST(ParticleWorldAnimation, EverySystemPlacesItsParticleByItsFormula) {
  const struct {
    int system;
    double extra;
    const char* name;
  } rows[] = {{0, 0.5, "Explosive"}, {1, 0.5, "Direction Axis"}, {2, 0.5, "Cone Axis"},  {4, 0.5, "Viscous"},
              {5, 0.5, "Twirl"},     {6, 0.5, "Twirly"},         {7, 0.5, "Vortex"},     {8, 0.5, "Fire"},
              {10, 0.5, "Jet"},      {11, 0.5, "Jet Sideways"},  {13, 0.37, "Fractal Omni"}};
  // Fractal Uni is absent from the rows because it may drop its particle, which the assertion
  // would report as a failure; it has its own loop below.
  for (const auto& r : rows) {
    RasterParticle p = Particle(r.system, r.extra);
    ASSERT_TRUE(CalcAnimation(p)) << r.name;
    const Want want = Reference(p);
    ExpectNear(p.pos, want.pos.x, want.pos.y, want.pos.z, std::string(r.name) + " pos");
    ExpectNear(p.prevPos, want.prev.x, want.prev.y, want.prev.z, std::string(r.name) + " prevPos");
    ExpectNear(p.motionDir, want.dir.x, want.dir.y, want.dir.z, std::string(r.name) + " motionDir");
  }
  // Fractal Uni keeps only values of at least 0.2: find a kept and a dropped direction.
  int kept = 0, dropped = 0;
  for (int k = 0; k < 40; ++k) {
    RasterParticle p = Particle(14, 0.3);
    p.unitDir = {std::cos(k * 0.4) * 0.6, std::sin(k * 0.7) * 0.6, 0.1 * (k % 5)};
    // The scale 3.0 is ten times the extra value 0.3, as in the formula of system 14.
    const double E = ReferenceFractal(p.unitDir.x, p.unitDir.y, p.unitDir.z, 3.0, p.extraAngle);
    const bool drawn = CalcAnimation(p);
    EXPECT_EQ(drawn, E >= 0.2) << k;
    if (!drawn) {
      ++dropped;
      continue;
    }
    ++kept;
    const Want want = Reference(p);
    ExpectNear(p.pos, want.pos.x, want.pos.y, want.pos.z, "Fractal Uni");
    EXPECT_LT(p.motionDir.y, 0.0) << "upward";
  }
  // Without these counts the loop could pass with one of its two branches never taken.
  EXPECT_GT(kept, 0);
  EXPECT_GT(dropped, 0);
  // Twirl and Vortex drop a particle whose a·X + 8 is 0, Viscous one whose a·X + 32 is 0.
  for (const auto& [system, extra] : {std::pair{5, -8.0 / 12}, std::pair{7, -8.0 / 11.3}, std::pair{4, -32.0 / 12},
                                       std::pair{4, -32.0 / 11.3}}) {
    RasterParticle p = Particle(system, extra);
    EXPECT_FALSE(CalcAnimation(p)) << system << " " << extra;
  }
  // Jet Sideways without producer motion falls back to (1, 1, 1) bases and stays finite.
  RasterParticle still = Particle(11, 0.5);
  still.producerMotion = {};
  EXPECT_TRUE(CalcAnimation(still));
  // Positions that are not finite are dropped.
  RasterParticle damaged = Particle(0, 0.5);
  damaged.velocity = std::nan("");
  EXPECT_FALSE(CalcAnimation(damaged));
}

// ---- floor ----

PWOptionsData Options(int32_t floor, float amount = 0.65f) {
  PWOptionsData o;
  ResetOptions(o);
  o.floorInteraction = floor;
  o.bounceAmount = amount;
  o.gravityDirection = {0, 1, 0};
  return o;
}

// A particle falling from above the floor F = 0.2 under gravity g along y.
RasterParticle Falling(double age) {
  RasterParticle p;
  p.animSystem = 0;
  p.unitDir = {0.5, 0.0, -0.25};
  p.velocity = 0.01;
  p.birthPos = {0.0, -0.1, 0.0};
  p.gravity = 0.0004;
  p.floor = 0.2;
  p.age = age;
  p.agePrev = std::max(0.0, age - 0.7);
  p.shutterSpan = 0.7;
  p.gravityNow = {0, age * age * p.gravity, 0};
  p.gravityPrev = {0, p.agePrev * p.agePrev * p.gravity, 0};
  p.randomState = 12345;
  return p;
}

// The path B + m·t + g·G·t² of a segment.
FX_D_Point Path(FX_D_Point S, FX_D_Point Q, double g, double t) { return {S.x + Q.x * t, S.y + Q.y * t + g * t * t, S.z + Q.z * t}; }

// The contact age of a segment starting at height y with vertical velocity vy.
double Contact(double y, double vy, double g, double F) {
  const double D = 2 * g, h0 = y - F;
  const double w = std::sqrt(std::abs(vy * vy - 2 * D * h0));
  double t = (w - vy) / D;
  if (t < 0) t = (-vy - w) / D;
  return t;
}

TEST(ParticleWorldFloor, IceGlueAndBounce) {
  // Ages 10 and 25 lie before the contact at about 27.39 and must leave the path untouched; age 40
  // lies after it.
  for (double age : {10.0, 25.0, 40.0}) {
    SCOPED_TRACE(age);
    // Ice: stopped at the floor, still sliding in x and z.
    RasterParticle ice = Falling(age);
    ASSERT_TRUE(CalcAnimation(ice));
    const FX_D_Point free = ice.pos;
    const PWOptionsData iceOptions = Options(kFloorIce);
    ASSERT_TRUE(CalcPostAnimation(ice, iceOptions));
    EXPECT_EQ(ice.pos.y, std::min(free.y, 0.2));
    EXPECT_EQ(ice.pos.x, free.x);
    EXPECT_EQ(ice.pos.z, free.z);

    // Glue: at the first contact, which solves B.y + Vm.y·t + g·G.y·t² = F.
    RasterParticle glue = Falling(age);
    ASSERT_TRUE(CalcAnimation(glue));
    // Recorded before the floor step, because that step moves the position back to the floor.
    const bool reached = glue.pos.y >= 0.2;
    ASSERT_TRUE(CalcPostAnimation(glue, Options(kFloorGlue)));
    if (reached) {
      const double t = Contact(-0.1, 0.0, 0.0004, 0.2);
      ExpectNear(glue.pos, 0.005 * t, 0.2, -0.0025 * t, "glue");
      EXPECT_NEAR(-0.1 + 0.0004 * t * t, 0.2, 1e-12);
    }

    // Bounce at 0.65: the segments from the formulas.
    RasterParticle bounce = Falling(age);
    ASSERT_TRUE(CalcAnimation(bounce));
    const bool bounced = bounce.pos.y >= 0.2 || bounce.prevPos.y >= 0.2;
    ASSERT_TRUE(CalcPostAnimation(bounce, Options(kFloorBounce)));
    if (!bounced) continue;
    const double g = 0.0004, F = 0.2;
    FX_D_Point S{0, -0.1, 0}, Q{0.005, 0, -0.0025};
    double t = Contact(S.y, Q.y, g, F);
    FX_D_Point H = Path(S, Q, g, t);
    double r = age;
    for (;;) {
      // The impact velocity is the displacement over the last unit of age before the contact, not
      // the derivative at it. In y this is 0.0004 * (2 * 27.39 - 1), about 0.0215.
      const FX_D_Point before = Path(S, Q, g, t - 1);
      const double k = double(0.65f);  // the option record holds the fraction as a float
      const FX_D_Point W{(H.x - before.x) * k, (H.y - before.y) * k, (H.z - before.z) * k};
      r -= t;
      Q = {W.x, -W.y, W.z};
      // A segment that starts on the floor returns after 2 * |Q.y| / (2 * g). Here Q.y is about
      // -0.0140, so t is about 35. If Q.y does not point upward the result is 0.
      t = (std::abs(Q.y) - Q.y) / std::abs(2 * g);
      // Another bounce is followed only when it ends within the remaining age and both times
      // exceed 1. At age 40 about 12.6 remain, less than 35, so the loop ends after one bounce.
      if (!(r > 1 && r > t && t > 1)) break;
      const FX_D_Point next = Path(H, Q, g, t);
      S = H;
      H = next;
    }
    // The smaller time keeps the particle from passing through the floor at the end of its last
    // segment. At 12.6 into the bounce y is about 0.087, above the floor.
    const double now = t < r ? t : r;
    const FX_D_Point want = Path(H, Q, g, now);
    ExpectNear(bounce.pos, want.x, want.y, want.z, "bounce");
    EXPECT_LE(bounce.pos.y, F + 1e-12);
  }
}

TEST(ParticleWorldFloor, BounceEdgesAndItsCopiedState) {
  // Born on or below the floor: cut.
  RasterParticle low = Falling(30);
  low.birthPos.y = 0.2;
  ASSERT_TRUE(CalcAnimation(low));
  EXPECT_FALSE(CalcPostAnimation(low, Options(kFloorBounce)));
  // Amount 0 with vertical gravity: the next contact time is 0 and the particle disappears.
  RasterParticle dead = Falling(40);
  ASSERT_TRUE(CalcAnimation(dead));
  EXPECT_FALSE(CalcPostAnimation(dead, Options(kFloorBounce, 0.0f)));
  // Spread and random amounts draw from a copy of the state: the particle's own is unchanged,
  // and the same state gives the same bounce.
  PWOptionsData spread = Options(kFloorBounce);
  spread.bounceSpread = 0.5f;
  spread.bounceRandom = 0.5f;
  RasterParticle a = Falling(40), b = Falling(40), c = Falling(40);
  // A different state is needed to show that the random amounts act at all; equal results for a
  // and b alone would also hold if they were ignored.
  c.randomState = 999;
  for (RasterParticle* p : {&a, &b, &c}) {
    ASSERT_TRUE(CalcAnimation(*p));
    ASSERT_TRUE(CalcPostAnimation(*p, spread));
  }
  EXPECT_EQ(a.randomState, 12345u);
  EXPECT_EQ(a.pos.x, b.pos.x);
  EXPECT_EQ(a.pos.z, b.pos.z);
  EXPECT_NE(a.pos.x, c.pos.x) << "another state, another bounce";
  EXPECT_LE(a.pos.y, 0.2 + 1e-12);
}

TEST(ParticleWorldFloor, CutsReflectionAndProjection) {
  PWOptionsData o = Options(kFloorIgnored);
  RasterParticle p;
  p.floor = 0.2;
  p.pos = {0.1, 0.3, 0.0};
  p.prevPos = {0.1, 0.1, 0.0};
  o.renderParticles = 1;  // "Above Floor"
  // Works on a copy because CutCheck may move both positions. Its result is the reverse of the
  // Calc functions: true means that the particle is cut. Here y = 0.3 is below the floor at 0.2,
  // so "Above Floor" cuts it.
  RasterParticle q = p;
  EXPECT_TRUE(CutCheck(q, o));
  o.renderParticles = 2;  // "On or Below Floor"
  q = p;
  EXPECT_FALSE(CutCheck(q, o));
  q.pos.y = 0.1;
  EXPECT_TRUE(CutCheck(q, o));
  o.renderParticles = 0;
  o.renderAnimation = 1;  // "Reflected on Floor": both positions mirrored
  q = p;
  EXPECT_FALSE(CutCheck(q, o));
  // Mirroring maps y to 2 * 0.2 - y, so 0.3 and 0.1 change places.
  EXPECT_NEAR(q.pos.y, 0.1, 1e-15);
  EXPECT_NEAR(q.prevPos.y, 0.3, 1e-15);
  o.renderAnimation = 2;  // "Projected on Floor" along the light
  o.lightDirection = {0.5, -0.5, 0.25};
  q = p;
  q.pos.y = 0.1;
  EXPECT_FALSE(CutCheck(q, o));
  // The step along the light is (0.2 - 0.1) / -0.5 = -0.2, which gives the point (0, 0.2, -0.05).
  ExpectNear(q.pos, 0.1 + (0.2 - 0.1) / -0.5 * 0.5, 0.2, (0.2 - 0.1) / -0.5 * 0.25, "projected");
  // These lights have a y part that is zero, positive or barely negative, so no projection is made
  // and the particle is cut; dividing by such a value would give a huge or undefined step.
  for (double ly : {-0.009, 0.0, 0.5}) {
    o.lightDirection = {0.5, ly, 0.25};
    q = p;
    q.pos.y = 0.1;
    EXPECT_TRUE(CutCheck(q, o)) << ly;
  }
  // "Above Floor" cuts a particle that has reached the floor, even after bouncing back up.
  PWOptionsData above = Options(kFloorBounce);
  above.renderParticles = 1;
  RasterParticle up = Falling(40);
  ASSERT_TRUE(CalcAnimation(up));
  // Confirms that the free path has crossed the floor. The bounce alone would bring the particle
  // back to about y = 0.087, above the floor, so the cut must come from the contact and not from
  // the final height.
  ASSERT_GE(up.pos.y, 0.2);
  EXPECT_FALSE(CalcPostAnimation(up, above));
}

}  // namespace
