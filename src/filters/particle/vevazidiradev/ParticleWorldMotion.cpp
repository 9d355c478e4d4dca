/*
 * Places one particle at two ages, age and agePrev, by formulas in the age alone, so nothing is
 * carried over from an earlier render. CalcAnimation has to run first: it fills pos, prevPos and
 * motionDir. CalcPostAnimation then compares both positions with the floor and, for glue and
 * bounce, retraces the flight from birthPos with motionDir as its velocity. CutCheck works last,
 * because it may mirror or project the positions in place. The y axis points down, so a y greater
 * than the floor lies below it.
 */
#include "filters/particle/vevazidiradev/ParticleWorldMotion.h"

#include <algorithm>
#include <cmath>

#include "filters/particle/vevazidiradev/ParticleWorldParamIds.h"
#include "filters/particle/vevazidiradev/ParticleWorldVectors.h"
#include "platform/math/Saturate.h"

namespace ParticleWorldFilterNS {

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

// The common finish: positions along m from the birth point, plus gravity.
void Finish(RasterParticle& p, const FX_D_Point& m) {
  p.pos = p.birthPos + m * p.age + p.gravityNow;
  p.prevPos = p.birthPos + m * p.agePrev + p.gravityPrev;
  // ContactAge and Bounce read this as the velocity, so it has to be the same m, speed included,
  // that placed the particle.
  p.motionDir = m;
}

// Twirl and Vortex's turn at age a; false when a·X + 8 is 0.
bool TwirlAngle(const RasterParticle& p, double a, double& theta) {
  // The turn levels off with age: extraAngle 90 and extra 1 give 90 · 8 / 16 = 45 degrees at age 8
  // and approach 90 for a very old particle. With extra 0 it grows evenly.
  const double k = a * p.extra + 8.0;
  if (k == 0.0) return false;
  theta = (p.extraAngle * a / k + p.randomAngle) * kDeg;
  return true;
}

// A point in units of 1/10000. The 64-bit fields leave room for adding cell offsets to values cut
// to 32 bits; Hash then wraps them to 32 bits, negative ones included.
struct Lattice {
  int64_t x, y, z;
};
double Hash(const Lattice& l) { return LatticeHash(uint32_t(l.x), uint32_t(l.y), uint32_t(l.z)); }
int64_t Axis(const Lattice& l, int j) { return j == 0 ? l.x : j == 1 ? l.y : l.z; }
int64_t& Axis(Lattice& l, int j) { return j == 0 ? l.x : j == 1 ? l.y : l.z; }

}  // namespace

double LatticeHash(uint32_t x, uint32_t y, uint32_t z) {
  uint32_t h = 17u * x + 23u * y + 29u * z;
  h ^= h << 13;
  const uint32_t n = (h * (h * h * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
  // The mask leaves n in 0 .. 2^31 − 1, so dividing by 2^30 spans just under 2. The origin has n =
  // 1376312589 and yields about −0.2818.
  return 1.0 - double(n) / 1073741824.0;
}

// Subdivides the unit cell around the point again and again, keeping the half-size cell that holds
// it and displacing each new corner by a hash of its own position. Equal input therefore gives
// equal output, and neighbouring points share corners.
double FractalValue(const FX_D_Point& u, double scale, double angle) {
  const double q[3] = {u.x * scale, u.y * scale, u.z * scale + angle / 45.0};
  Lattice target{}, cell{};
  for (int j = 0; j < 3; ++j) {
    Axis(target, j) = TruncateToInt32(10000.0 * q[j]);
    Axis(cell, j) = TruncateToInt32(10000.0 * std::floor(q[j]));
  }
  double c[8];
  // Bits 0, 1 and 2 of a corner's index choose the upper side in x, y and z; the index arithmetic
  // below relies on this order.
  for (int k = 0; k < 8; ++k)
    c[k] = Hash({cell.x + 10000 * (k & 1), cell.y + 10000 * (k >> 1 & 1), cell.z + 10000 * (k >> 2 & 1)});
  int64_t s = 10000;
  for (int pass = 1;; ++pass) {
    double avg = 0.0;
    for (double v : c) avg += v;
    avg /= 8.0;
    s >>= 1;
    // By pass 14 the halving has brought s from 10000 down to 0, so 13 subdivisions have been made
    // and the corner average is the result.
    if (pass == 14) return avg;
    const Lattice m{cell.x + s, cell.y + s, cell.z + s};
    // Bit j of o is set when the point lies in the upper half on axis j; a point exactly on the
    // middle plane counts as lower.
    int o = 0;
    for (int j = 0; j < 3; ++j)
      if (Axis(target, j) > Axis(m, j)) o |= 1 << j;
    const double amplitude = double(s) * 0.0001;
    // Old corner o stays a corner of the chosen octant, and the old centre becomes the one
    // opposite it. Overwriting that entry now is harmless, since the face and edge steps below do
    // not read it.
    c[~o & 7] = avg + Hash(m) * amplitude;
    for (int j = 0; j < 3; ++j) {
      Lattice face = m;
      Axis(face, j) += (o >> j & 1) != 0 ? s : -s;
      double sum = 0.0;
      for (int k = 0; k < 8; ++k)
        if ((k >> j & 1) == (o >> j & 1)) sum += c[k];
      // The new corner at the centre of a face takes the mean of that face's four old corners. The
      // entry written differs from o on both other axes, so the sums for the remaining faces still
      // read old values.
      c[(~o ^ (1 << j)) & 7] = sum / 4.0 + Hash(face) * amplitude;
    }
    for (int j = 0; j < 3; ++j) {
      Lattice edge = m;
      for (int i = 0; i < 3; ++i)
        if (i != j) Axis(edge, i) += (o >> i & 1) != 0 ? s : -s;
      // The two ends are old corner o and its neighbour along axis j, neither yet overwritten; the
      // edge's midpoint then replaces the neighbour.
      const double mean = (c[o & ~(1 << j)] + c[o | (1 << j)]) / 2.0;
      c[o ^ (1 << j)] = mean + Hash(edge) * amplitude;
    }
    for (int j = 0; j < 3; ++j)
      if ((o >> j & 1) != 0) Axis(cell, j) += s;
  }
}

bool CalcAnimation(RasterParticle& p) {
  const FX_D_Point& u = p.unitDir;
  const double v = p.velocity, X = p.extra, A = p.extraAngle, a = p.age, ap = p.agePrev;
  const FX_D_Point& B = p.birthPos;
  switch (p.animSystem) {
    case 1: {  // Direction Axis
      const double theta = (A + 90.0) * kDeg;
      // With extraAngle 0 theta is 90 degrees, so D is twice axisV; other angles swing it within
      // the plane of axisU and axisV.
      const FX_D_Point D = p.axisU * (2.0 * std::cos(theta)) + p.axisV * (2.0 * std::sin(theta));
      const double e = 1.0 - std::abs(Dot(u, D));
      const double f = 1.0 - X * e * e;
      Finish(p, (D * f + u * 0.1) * v);
      break;
    }
    case 2: {  // Cone Axis
      // With extra and extraAngle both 0 phi is −90 degrees and every particle leaves along
      // −axisDir. An extraAngle of 30 opens a cone of 30 degrees around that line, and extra
      // scatters particles about its surface.
      const double phi = X * p.randomSpread.x * kPi / 2.0 + (-90.0 - A) * kDeg;
      const double psi = p.randomAngle * kDeg;
      const FX_D_Point m = p.axisU * (std::cos(phi) * std::cos(psi)) + p.axisV * (std::cos(phi) * std::sin(psi)) +
                           p.axisDir * std::sin(phi);
      Finish(p, m * v);
      break;
    }
    case 4: {  // Viscous
      const double length = std::sqrt(Dot(u, u));
      const FX_D_Point d = length == 0.0 ? u : u * (1.0 / length);
      const double k = a * X + 32.0, kp = ap * X + 32.0;
      if (k == 0.0 || kp == 0.0) return false;
      // Drag: the distance is age · 32 · v · random01 / (age · extra + 32). With extra 1, age 32
      // covers half the undragged distance, and the limit is 32 · v · random01 / extra.
      const double c = 32.0 * v * p.random01;
      p.pos = B + d * (a * c / k) + p.gravityNow;
      p.prevPos = B + d * (ap * c / kp) + p.gravityPrev;
      p.motionDir = d;
      break;
    }
    case 5: {  // Twirl
      double theta, thetaPrev;
      if (!TwirlAngle(p, a, theta) || !TwirlAngle(p, ap, thetaPrev)) return false;
      const auto turned = [&u](double t) {
        return FX_D_Point{u.x * std::cos(t) - u.y * std::sin(t), u.x * std::sin(t) + u.y * std::cos(t), u.z};
      };
      p.pos = B + turned(theta) * (a * v) + p.gravityNow;
      p.prevPos = B + turned(thetaPrev) * (ap * v) + p.gravityPrev;
      p.motionDir = FX_D_Point{};
      break;
    }
    case 6: {  // Twirly
      const auto turned = [&u](double t) {
        return FX_D_Point{u.x * std::cos(t) - u.y * std::sin(t), u.x * std::sin(t) + u.y * std::cos(t), 0.0};
      };
      const double theta = (a * A * kPi / 180.0 + p.randomAngle) * kPi / 180.0;
      const double thetaPrev = (ap * A * kPi / 180.0 + p.randomAngle) * kPi / 180.0;
      // extra is a radius already present at age 0, so particles start on a ring around the birth
      // point instead of at it.
      p.pos = B + turned(theta) * (a * v + X) + p.gravityNow;
      p.prevPos = B + turned(thetaPrev) * (ap * v + X) + p.gravityPrev;
      p.motionDir = FX_D_Point{};
      break;
    }
    case 7: {  // Vortex
      double theta, thetaPrev;
      if (!TwirlAngle(p, a, theta) || !TwirlAngle(p, ap, thetaPrev)) return false;
      // The unit direction plays no part here: the radius grows as age · v while the particle
      // climbs three times that amount.
      p.pos = B + FX_D_Point{std::cos(theta), -3.0, std::sin(theta)} * (a * v) + p.gravityNow;
      p.prevPos = B + FX_D_Point{std::cos(thetaPrev), -3.0, std::sin(thetaPrev)} * (ap * v) + p.gravityPrev;
      p.motionDir = FX_D_Point{std::cos(thetaPrev), -3.0, std::sin(thetaPrev)};
      break;
    }
    case 8: {  // Fire
      const double omega = A / 2000.0, R = X / 20.0;
      const auto at = [&](double age) {
        const double theta = omega * age + p.randomAngle;
        return FX_D_Point{u.x * age * v / 4.0 + R * std::cos(theta) * u.z, -R / 2.0 + u.y * age * v / 4.0,
                          R * std::sin(theta) * u.x + u.z * age * v / 4.0};
      };
      p.pos = B + at(a) + p.gravityNow;
      p.prevPos = B + at(ap) + p.gravityPrev;
      const double thetaPrev = omega * ap + p.randomAngle;
      p.motionDir = FX_D_Point{u.z * R * std::cos(thetaPrev), -R / 2.0, u.x * R * std::sin(thetaPrev)};
      break;
    }
    case 10:  // Jet
      // A random01 of 0.5 gives a factor of −8 · v, which throws the particle against the
      // producer's motion.
      Finish(p, p.producerMotion * ((p.random01 - 1.5) * 8.0 * v) - u * (p.random01 * X * 0.0625));
      break;
    case 11: {  // Jet Sideways
      // The small x part keeps the cross product from vanishing when the producer moves exactly
      // along y.
      const FX_D_Point n1 = NormalisedOrOnes(Cross(p.producerMotion, FX_D_Point{-0.0001, 1.0, 0.0}));
      const FX_D_Point n2 = NormalisedOrOnes(Cross(n1, p.producerMotion));
      const double psi = p.randomAngle * kDeg;
      Finish(p, (n1 * std::cos(psi) + n2 * std::sin(psi)) * v - u * (p.random01 * X / 128.0));
      break;
    }
    case 13:  // Fractal Omni
      // The fractal value can be negative, which sends the particle opposite to its unit
      // direction.
      Finish(p, u * (FractalValue(u, X, A) * v));
      break;
    case 14: {  // Fractal Uni
      const double E = FractalValue(u, 10.0 * X, A);
      if (E < 0.2) return false;
      // For positive v the y part is at most −v, so everything rises: E 0.5, u.y 0.4 and v 1 give
      // −1.2.
      Finish(p, FX_D_Point{u.x * E * v, -std::abs(u.y * E * v) - v, u.z * E * v});
      break;
    }
    default:  // Explosive (and the separators, which are never chosen)
      Finish(p, u * v);
      break;
  }
  // A damaged parameter can leave nothing finite to draw.
  return Finite(p.pos) && Finite(p.prevPos);
}

bool CutCheck(RasterParticle& p, const PWOptionsData& o) {
  const double F = p.floor;
  bool cut = false;
  // The cuts judge the position before it is mirrored or projected, and look at pos alone; item 0
  // cuts nothing.
  if (o.renderParticles == 1) cut = p.pos.y > F;
  if (o.renderParticles == 2) cut = p.pos.y < F;
  if (o.renderAnimation == 1) {
    p.pos.y = 2.0 * F - p.pos.y;
    p.prevPos.y = 2.0 * F - p.prevPos.y;
  } else if (o.renderAnimation == 2) {
    const FX_D_Point& L = o.lightDirection;
    cut = cut || p.pos.y > F;
    // Dividing by a y part near zero would throw the shadow far away, and a light from below casts
    // none on the floor.
    if (L.y > -0.01) return true;
    for (FX_D_Point* q : {&p.pos, &p.prevPos}) {
      // Slides the point along the light until its y equals the floor. With y 0, F 0.5 and L
      // (0.577, −0.577, −0.577), k is about −0.867 and the point moves by (−0.5, 0.5, 0.5).
      const double k = (F - q->y) / L.y;
      q->x += k * L.x;
      q->z += k * L.z;
      q->y += k * L.y;
    }
  }
  return cut;
}

namespace {

// The age at which the particle's path B + Vm·t + g·G·t² meets the floor; false: it never
// does going forward (the particle is cut).
bool ContactAge(double by, double vy, double D, double F, double& t) {
  const double h0 = by - F;
  if (D == 0.0) {
    if (vy <= 0.0) return false;
    t = -h0 / vy;
  } else {
    // Roots of h0 + vy · t + D/2 · t² = 0, where h0 is negative above the floor. A fall from rest
    // with h0 −1 and D 2 gives w = 2 and t = 1.
    const double w = std::sqrt(std::abs(vy * vy - 2.0 * D * h0));
    t = (w - vy) / D;
    if (t < 0.0) t = (-vy - w) / D;
  }
  return t > 0.0;
}

bool Bounce(RasterParticle& p, const PWOptionsData& o, double D) {
  const double F = p.floor, g = p.gravity;
  const FX_D_Point& G = o.gravityDirection;
  if (p.birthPos.y - F >= 0.0) return false;  // born on or below the floor
  double t;
  if (!ContactAge(p.birthPos.y, p.motionDir.y, D, F, t)) return false;
  const auto along = [&](const FX_D_Point& start, const FX_D_Point& q, double age) {
    return start + q * age + G * (g * age * age);
  };
  FX_D_Point S = p.birthPos, Q = p.motionDir, H = along(S, Q, t);
  double r = p.age, amount = o.bounceAmount;
  // The draws start from the particle's own randomState, so adding, removing or reordering one
  // changes the bounces after it.
  PWRandom random{p.randomState};
  for (;;) {
    if (o.bounceRandom > 0.0f) amount = (1.0 - (random.Signed() * 0.5 + 0.5) * o.bounceRandom) * o.bounceAmount;
    // Impact velocity is taken as the path covered in the last unit of age. Falling from rest with
    // g · G.y = 1 and contact at t = 3, that is 9 − 4 = 5, before scaling by amount.
    const FX_D_Point Wv = (H - along(S, Q, t - 1.0)) * amount;
    FX_D_Point reflected;
    if (o.bounceSpread > 0.0f) {
      const double spread = o.bounceSpread;
      const double na = random.Signed(), nb = random.Signed(), nc = random.Signed();
      FX_D_Point n{na * spread, nb * spread - (1.0 - spread), nc * spread};
      n.y = -std::abs(n.y);
      const double length = std::sqrt(Dot(n, n));
      n = length == 0.0 ? FX_D_Point{0, -1, 0} : n * (1.0 / length);
      // A tilted normal that faces the same way as the impact could not reflect it, so straight up
      // replaces it.
      if (-Dot(Wv, n) < 0.0) n = FX_D_Point{0, -1, 0};
      reflected = Wv - n * (2.0 * Dot(Wv, n));
      reflected.y = -std::abs(reflected.y);
    } else {
      reflected = FX_D_Point{Wv.x, -Wv.y, Wv.z};
    }
    r -= t;
    Q = reflected;
    if (D == 0.0) {
      t = r;
    } else {
      // Time until the particle is back at floor height: an upward speed of 3 (Q.y = −3) with D =
      // 2 takes 6 / 2 = 3.
      t = (std::abs(Q.y) - Q.y) / std::abs(D);
      if (t < 0.0) t = (-Q.y - std::abs(Q.y)) / std::abs(D);
      if (!(t > 0.0)) return false;  // it no longer leaves the floor
    }
    // Each further round needs a hop longer than 1, and r shrinks by that hop, so the loop ends;
    // shorter hops are not followed.
    if (!(r > 1.0 && r > t && t > 1.0)) break;
    const FX_D_Point next = along(H, Q, t);
    S = H;
    H = next;
  }
  double now = r, before = r - p.shutterSpan;
  // The last hop ended before the render time, so the particle rests where it landed, with no
  // movement between the two positions.
  if (t < r) now = before = t;
  p.pos = along(H, Q, now);
  if (before == now) {
    p.prevPos = p.pos;
  } else {
    p.prevPos = along(H, Q, before);
    // An age before the last contact runs the new arc backwards beneath the floor; mirroring
    // brings the point back above it.
    if (p.prevPos.y > F) p.prevPos.y = 2.0 * F - p.prevPos.y;
  }
  return true;
}

}  // namespace

bool CalcPostAnimation(RasterParticle& p, const PWOptionsData& o) {
  const double F = p.floor, g = p.gravity;
  if (p.pos.y < F && p.prevPos.y < F) return !CutCheck(p, o);
  // Only particles above the floor are wanted, so one that reaches it is dropped before any floor
  // interaction.
  if (o.renderParticles == 1) return false;
  const FX_D_Point& G = o.gravityDirection;
  const double D = 2.0 * g * G.y;
  switch (o.floorInteraction) {
    case kFloorIce:
      // Only y is held, so the particle keeps sliding in x and z.
      p.prevPos.y = std::min(p.prevPos.y, F);
      p.pos.y = std::min(p.pos.y, F);
      break;
    case kFloorGlue: {
      double t;
      if (!ContactAge(p.birthPos.y, p.motionDir.y, D, F, t)) return false;
      const FX_D_Point contact = p.birthPos + p.motionDir * t + G * (g * t * t);
      p.pos = contact;
      if (p.prevPos.y > F) p.prevPos = contact;
      break;
    }
    case kFloorBounce:
      if (!Bounce(p, o, D)) return false;
      break;
    default:
      break;
  }
  // Mirroring or projecting has to follow the floor step, which works in unmirrored coordinates.
  if (o.renderAnimation == 1 || o.renderAnimation == 2) CutCheck(p, o);
  return Finite(p.pos) && Finite(p.prevPos);
}

}  // namespace ParticleWorldFilterNS
