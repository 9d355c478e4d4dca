// Euler angles to a rotation matrix and back.
#include <cmath>

#include "gl/state/AngleSnap.h"
#include "gl/state/Angles.h"
#include "gl/state/Matrices.h"

namespace OGL_KRV6_AE {

namespace {
using namespace anglesnap;

// Multiplying by this factor happens in float, so the angles carry float rounding before any
// trigonometry is done on them.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kMaxDistance = 97200.0f;  // 3 * 180^2

// Elementary rotations (column vectors, multiplied from the left). Y turns about -Y.
m33f RotX(float c, float s) { return m33f(1, 0, 0, 0, c, -s, 0, s, c); }
m33f RotY(float c, float s) { return m33f(c, 0, -s, 0, 1, 0, s, 0, c); }
m33f RotZ(float c, float s) { return m33f(c, -s, 0, s, c, 0, 0, 0, 1); }

// The product with kDegToRad is rounded to float before the double cosine and sine are taken, so
// 90 degrees gives a cosine near -4e-8, not 0. Matrices built from these values therefore have to
// be compared with a tolerance, as Rebuilds does.
void SinCos(float degrees, float& c, float& s) {
  const double r = static_cast<double>(degrees * kDegToRad);
  c = static_cast<float>(std::cos(r));
  s = static_cast<float>(std::sin(r));
}

float NormSnap(float radians) { return SnapRadians(NormaliseRadians(radians)); }

float Atan2(float p, float q) { return static_cast<float>(std::atan2(static_cast<double>(p), static_cast<double>(q))); }

// A candidate as its middle and outer angles (radians); placed into x, y, z by the order.
struct Candidate {
  float middle, a, b;
};

// The middle angle goes to the axis in the middle of the order's name: {0.5, 1, 2} becomes (1,
// 0.5, 2) for XYZ and (0.5, 1, 2) for ZXY. GeneralOuter and SpecialOuter fill a and b by this same
// layout, so a change here must be made there too.
p3f Place(const Candidate& c, RotationOrder order) {
  switch (order) {
    case XYZ: return p3f(c.a, c.middle, c.b);  // A = x, middle y, B = z
    case ZXY: return p3f(c.middle, c.a, c.b);  // middle x, A = y, B = z
    case YZX: return p3f(c.a, c.b, c.middle);  // A = x, B = y, middle z
    case XZY: return p3f(c.a, c.b, c.middle);
    case ZYX: return p3f(c.a, c.middle, c.b);
    case YXZ: return p3f(c.middle, c.a, c.b);
  }
  return p3f(c.a, c.middle, c.b);
}

// The range is half open: 90 is outside, 270 is inside, and a negative or NaN angle is outside.
bool InRange(float v) { return v > 90.0f && v <= 270.0f; }

// Expects degrees, since the bounds are degrees. In the general case the middle angle decides and
// the two outer ones change sign; in the special case the outer angles decide. A sign that does
// not suit the matrix is caught afterwards by Rebuilds.
void ApplySignRule(p3f& e, RotationOrder order, bool special) {
  if (!special) {
    switch (order) {
      case ZXY:
      case YXZ:
        if (e.x >= 90.0f && e.x <= 180.0f) e.y = -e.y, e.z = -e.z;
        break;
      case XYZ:
      case ZYX:
        if (e.y >= 90.0f && e.y <= 180.0f) e.x = -e.x, e.z = -e.z;
        break;
      case YZX:
      case XZY:
        if (e.z >= 90.0f && e.z <= 270.0f) e.x = -e.x, e.y = -e.y;
        break;
    }
    return;
  }
  switch (order) {
    case XYZ:
      if (InRange(e.x)) e.z = -e.z;
      break;
    case ZXY:
      if (InRange(e.z)) e.y = -e.y;
      break;
    case YZX:
    case XZY:
      if (InRange(e.x)) e.y = -e.y;
      break;
    case YXZ:
      if (InRange(e.y)) e.z = -e.z;
      break;
    case ZYX: {
      // Both tests are taken before either angle is negated, because a negated angle would no
      // longer be in range. With x = 180 and z = 30 only z changes, to -30.
      const bool x = InRange(e.x), z = InRange(e.z);
      if (x && z)
        e.x = -e.x, e.z = -e.z;
      else if (x)
        e.z = -e.z;
      else if (z)
        e.x = -e.x;
      break;
    }
  }
}

// Builds the matrix of e, in degrees, and compares all nine entries with m, each to within 1e-4.
// The comparison is written negated so that a NaN entry counts as a mismatch.
bool Rebuilds(const p3f& e, RotationOrder order, const m33f& m) {
  const m33f r = m33f::angle(e, order);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (!(std::fabs(r[i][j] - m[i][j]) < 1e-4f)) return false;
  return true;
}

// The middle angle's arcsine for each order.
float MiddleAngle(const m33f& m, RotationOrder order) {
  // For each order one matrix entry is plus or minus the sine of the middle angle alone; for XYZ
  // m[0][2] is -sin(y), hence the minus. The arcsine covers only -90 to 90 degrees, and an entry
  // beyond 1 in magnitude gives NaN.
  auto asin = [](float v) { return static_cast<float>(std::asin(static_cast<double>(v))); };
  switch (order) {
    case XYZ: return -asin(m[0][2]);
    case ZXY: return asin(m[2][1]);
    case YZX: return asin(m[1][0]);
    case XZY: return -asin(m[0][1]);
    case ZYX: return asin(m[2][0]);
    case YXZ: return -asin(m[1][2]);
  }
  return 0.0f;
}

// The outer angles of the general case for a middle value mu: both entries divided by mu.
void GeneralOuter(const m33f& m, RotationOrder order, float mu, float& a, float& b) {
  // Only the sign of mu matters to the arctangent: a negative mu turns the angle by half a turn.
  // For XYZ the first pair is sin(x)cos(y) and cos(x)cos(y), so the common cosine cancels up to
  // its sign.
  auto at = [mu](float p, float q) { return NormSnap(Atan2(p / mu, q / mu)); };
  switch (order) {
    case XYZ: a = at(-m[1][2], m[2][2]), b = at(-m[0][1], m[0][0]); return;
    case ZXY: a = at(m[2][0], m[2][2]), b = at(-m[0][1], m[1][1]); return;
    case YZX: a = at(-m[1][2], m[1][1]), b = at(m[2][0], m[0][0]); return;
    case XZY: a = at(m[2][1], m[1][1]), b = at(-m[0][2], m[0][0]); return;
    case ZYX: a = at(m[2][1], m[2][2]), b = at(m[1][0], m[0][0]); return;
    case YXZ: a = at(-m[0][2], m[2][2]), b = at(m[1][0], m[1][1]); return;
  }
}

// Near a zero middle angle the middle factor is almost the identity, so the outer angles are read
// from the product of the other two rotations without dividing by mu.
void SpecialOuter(const m33f& m, RotationOrder order, float& a, float& b) {
  auto at = [](float p, float q) { return NormSnap(Atan2(p, q)); };
  switch (order) {
    case XYZ:
      a = at(-m[1][2], m[2][2]);
      // With y = 0, m[1][0] and m[1][1] are cos(x)sin(z) and cos(x)cos(z). Both vanish when x is a
      // quarter or three-quarter turn, so z is then taken from row 2, where the factor is sin(x).
      b = (a == kHalfPi || a == kThreeHalfPi) ? at(m[2][0], m[2][1]) : at(m[1][0], m[1][1]);
      return;
    case ZXY: a = at(-m[0][2], m[0][0]), b = at(-m[0][1], m[1][1]); return;
    case YZX: a = at(-m[1][2], m[1][1]), b = at(-m[0][2], m[2][2]); return;
    case XZY: a = at(m[2][1], m[1][1]), b = at(m[2][0], m[2][2]); return;
    case ZYX: a = at(-m[1][2], m[1][1]), b = at(-m[0][1], m[1][1]); return;
    case YXZ: a = at(-m[0][2], m[2][2]), b = at(-m[0][1], m[0][0]); return;
  }
}
}  // namespace

// The factors stand in the order's own sequence, so for column vectors the rightmost turn acts
// first: XYZ turns by z, then y, then x.
m33f m33f::angle(const p3f& e, RotationOrder order) {
  float cx, sx, cy, sy, cz, sz;
  SinCos(e.x, cx, sx);
  SinCos(e.y, cy, sy);
  SinCos(e.z, cz, sz);
  const m33f x = RotX(cx, sx), y = RotY(cy, sy), z = RotZ(cz, sz);
  switch (order) {
    case XYZ: return x * y * z;
    case ZXY: return z * x * y;
    case YZX: return y * z * x;
    case XZY: return x * z * y;
    case ZYX: return z * y * x;
    case YXZ: return y * x * z;
  }
  return m33f();
}

// Builds eight candidate triples from the matrix entries, converts them to degrees, keeps those
// that rebuild the matrix and picks the one nearest the reference.
p3f m33f::to_closest_euler(const p3f& reference, RotationOrder order) const {
  // The outer-angle helpers assign nothing for an unknown order, so such an order has to leave
  // before they are called.
  if (order < XYZ || order > YXZ) return p3f();
  const m33f& m = *this;
  Candidate c[8];
  const float theta = NormSnap(MiddleAngle(m, order));
  // The negated test also sends a NaN theta to the special case, which uses the fixed middle
  // angles 0 and pi instead of theta.
  const bool special = !(std::fabs(static_cast<double>(theta)) >= 1e-4);
  if (!special) {
    // Theta and pi minus theta have the same sine, so the arcsine cannot tell them apart: a sine
    // of 0.5 fits both 30 and 150 degrees. Both are tried.
    const double theta2d = static_cast<double>(kPi) - static_cast<double>(theta);
    const float theta2 = static_cast<float>(theta2d);
    float a1, b1, a2, b2;
    GeneralOuter(m, order, theta, a1, b1);
    GeneralOuter(m, order, theta2, a2, b2);
    const bool sharesOuter = order == YZX || order == XZY;
    const float a2c = sharesOuter ? Companion(a1) : Companion(a2);
    const float b2c = sharesOuter ? Companion(b1) : Companion(b2);
    if (sharesOuter) a2 = a1;
    // Bit 0 of i selects the companion of a and bit 1 that of b, so i = 2 gives a1 with the
    // companion of b1. The two groups together fill all eight entries.
    for (int i = 0; i < 4; ++i) {
      c[i] = {theta, (i & 1) ? Companion(a1) : a1, (i & 2) ? Companion(b1) : b1};
      c[4 + i] = {theta2, (i & 1) ? a2c : a2, (i & 2) ? b2c : b2};
    }
  } else {
    float a, b;
    SpecialOuter(m, order, a, b);
    const float ac = Companion(a), bc = Companion(b);
    if (order == YZX || order == XZY) {
      const Candidate list[8] = {{0, a, b},   {0, ac, b},   {0, a, bc},   {0, ac, bc},
                                 {kPi, a, b}, {kPi, a, bc}, {kPi, ac, b}, {kPi, ac, bc}};
      for (int i = 0; i < 8; ++i) c[i] = list[i];
    } else {
      const float s = order == XYZ ? -1.0f : 1.0f;  // order 0 negates A in its pi group
      const Candidate list[8] = {{0, a, b},       {0, a, bc},       {0, ac, b},       {0, ac, bc},
                                 {kPi, s * a, b}, {kPi, s * a, bc}, {kPi, s * ac, b}, {kPi, s * ac, bc}};
      for (int i = 0; i < 8; ++i) c[i] = list[i];
    }
  }

  p3f degrees[8];
  bool valid[8];
  for (int i = 0; i < 8; ++i) {
    p3f e = Place(c[i], order);
    e.x *= kRadToDeg;
    e.y *= kRadToDeg;
    e.z *= kRadToDeg;
    clamp_deg(e.x);
    clamp_deg(e.y);
    clamp_deg(e.z);
    // The sign rule must follow the conversion and the clamping, and Rebuilds must see its result,
    // so that the triple tested is the one that can be returned.
    ApplySignRule(e, order, special);
    degrees[i] = e;
    valid[i] = Rebuilds(e, order, m);
  }

  int chosen = -1;
  float best = kMaxDistance;
  for (int i = 0; i < 8; ++i) {
    if (!valid[i]) continue;
    const float d = degrees[i].euler_distance_sq(reference);
    // The strict comparison keeps the earliest of equally distant candidates, so the order of the
    // candidate lists decides ties.
    if (d < best) best = d, chosen = i;
  }
  // No valid candidate closer than the largest distance: the nearest valid one, else the
  // nearest of all; a triple of non-numbers gives zeros.
  for (int pass = 0; chosen < 0 && pass < 2; ++pass) {
    float nearest = INFINITY;
    for (int i = 0; i < 8; ++i) {
      if (pass == 0 && !valid[i]) continue;
      const float d = degrees[i].euler_distance_sq(reference);
      if (d < nearest) nearest = d, chosen = i;
    }
  }
  p3f result = chosen < 0 ? p3f() : degrees[chosen];
  // A single NaN or infinite component discards the whole triple before it is adjusted towards the
  // reference.
  if (!std::isfinite(result.x) || !std::isfinite(result.y) || !std::isfinite(result.z)) result = p3f();
  result = result.closest_deg_octave(reference);
  result.tag = 0;
  return result;
}

}  // namespace OGL_KRV6_AE
