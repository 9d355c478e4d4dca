/*
 * Supplies the arithmetic the refraction shaders use around sampling: normals are brought to unit
 * length before the read, then a light changes red, green and blue, and the cut edge scales alpha.
 * Intermediate sums are largely kept in double or unit-range float and converted to the build's
 * channel type at the end. LightByModelA also advances the noise of the light it is given.
 */
#include "lighting/BlobRIPLighting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "lighting/AELights.h"
#include "lighting/KRVLight.h"
#include "platform/math/Saturate.h"

namespace blobrip {

namespace {

using Traits = PixelTraits<Pix>;
using Channel = Traits::Channel;
constexpr double kWhite = double(Traits::kWhite);

// The product of two floats is exact in double, and its range neither overflows nor vanishes for
// finite nonzero components.
double Dot(const Vector3& a, const Vector3& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A colour value in this build's channel: rounded, limited to what the channel holds, NaN 0.
Channel ToChannel(double v) {
  if constexpr (Traits::kIsInteger) {
    constexpr double top = double(std::numeric_limits<Channel>::max());
    // The negated test catches NaN as well as negatives. The limit is applied before the cast,
    // since converting an out-of-range double to an integer is undefined. It is the type's
    // maximum, not kWhite.
    if (!(v > 0.0)) return 0;
    return Channel(v >= top ? top : v + 0.5 >= top ? top : std::floor(v + 0.5));
  } else {
    return float(v);
  }
}

}  // namespace

Vector3 UnitNormal(Vector3 n) {
  const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
  // A component of 1e20 squares to infinity in float and one of 1e-30 to zero; both go to the
  // double branch. A zero vector fails both tests and is returned as it is.
  if (squared > 0.0f && squared < std::numeric_limits<float>::infinity()) {
    const float scale = 1.0f / std::sqrt(squared);
    n = {n.x * scale, n.y * scale, n.z * scale};
  } else if (n.x != 0.0f || n.y != 0.0f || n.z != 0.0f) {
    // Slopes whose squares overflow or vanish in single precision are scaled in double.
    const double length = std::sqrt(Dot(n, n));
    n = {float(n.x / length), float(n.y / length), float(n.z / length)};
  }
  return Finite(n) ? n : Vector3{0.0f, 0.0f, 1.0f};
}

Vector3 UnitNormalInDouble(Vector3 n, double zeroScale) {
  const double length = std::sqrt(Dot(n, n));
  const double scale = length > 0.0 ? 1.0 / length : zeroScale;
  n = {float(n.x * scale), float(n.y * scale), float(n.z * scale)};
  return Finite(n) ? n : Vector3{0.0f, 0.0f, 1.0f};
}

void LightByHostLights(const AELights& lights, Pix& colour, const Vector3& n, int x, int y, float m) {
  if (lights.Count() == 0) return;
  const float unit = Traits::kIsInteger ? float(1.0 / kWhite) : 1.0f;
  const OpaquePixFloat surface{float(colour.red) * unit, float(colour.green) * unit, float(colour.blue) * unit};
  OpaquePixFloat sum{};
  for (int i = 0; i < lights.Count(); ++i) {
    OpaquePixFloat one{};
    float highlight = 0.0f;
    // Every light receives the same unlit surface colour, so lights add up rather than shade one
    // another's result.
    lights.Light(i).RenderLight(one, surface, n, x, y, highlight);
    sum.red += one.red;
    sum.green += one.green;
    sum.blue += one.blue;
  }
  // With m = 0.5, a surface of 0.4 lit to 0.9 ends at 0.65.
  if (m != 0.0f) {
    sum.red = surface.red + (sum.red - surface.red) * (1.0f - m);
    sum.green = surface.green + (sum.green - surface.green) * (1.0f - m);
    sum.blue = surface.blue + (sum.blue - surface.blue) * (1.0f - m);
  }
  if constexpr (Traits::kIsInteger) {
    const auto level = [](float v) { return ToChannel(double(v > 1.0f ? 1.0f : v > 0.0f ? v : 0.0f) * kWhite); };
    colour.red = level(sum.red);
    colour.green = level(sum.green);
    colour.blue = level(sum.blue);
  } else {
    colour.red = sum.red;
    colour.green = sum.green;
    colour.blue = sum.blue;
  }
}

void LightByModelA(KRVLight& light, Pix& colour, const Vector3& n, const Vector3& l, float m) {
  const KRVLightParams& p = light.Params();
  const double nl = Dot(n, l), lit = 1.0 - double(m);
  // This is the z component of the light direction mirrored about a unit normal, so the highlight
  // peaks when the reflection points along z. Negative values must not reach pow, which gives NaN
  // for a fractional exponent.
  const double r = 2.0 * nl * n.z - l.z;
  const double h = r >= 0.0 ? std::pow(r, double(p.mSpecularPower)) : 0.0;
  const float t = float(0.5 * m + p.mAmbient * lit + (nl > 0.0 ? nl : 0.0) * p.mDiffuse * lit +
                        p.mSpecular * lit * h);
  // Drawn before any early return, so each call takes exactly one noise step.
  const uint32_t dither = light.NextNoiseBits();
  // A brightness of 0.5 is neutral and maps to 0; m = 1 yields exactly that, leaving only the
  // dither of -1 for 0 to +1 for 32767.
  float v = float(double(t) * 512.0 - 256.0);
  v = float(v + double(dither) * (1.0 / 32767.0) * 2.0 - 1.0);
  const int32_t k = TruncateToInt32(v);
  Channel* channels[3] = {&colour.red, &colour.green, &colour.blue};
  if (v > 0.0f) {
    // Steps of 0 and 1 leave the colour alone, which absorbs the dither around neutral.
    if (k <= 1) return;
    // With t = 0.75 and no dither, k is 128 and f about 0.502, so an 8-bit channel of 100 rises to
    // 178. Channels already above white are left as they are.
    const double f = k / 255.0;
    for (Channel* c : channels)
      if (double(*c) <= kWhite) *c = ToChannel(f > 1.0 ? kWhite : double(*c) * (1.0 - f) + f * kWhite);
  } else if (v < 0.0f) {
    const double f = -double(k) / 255.0;
    for (Channel* c : channels) {
      if (f > 1.0) {
        if constexpr (Traits::kIsInteger)
          *c = 0;
        else if (*c >= 0.0f)
          *c = 0.0f;
      } else if (*c > 0) {
        *c = ToChannel(double(*c) * (1.0 - f));
      }
    }
  }
}

void CutOutEdge(Pix& colour, float g0, float g1, float g2, float level) {
  if (!(level > g0 || level > g1 || level > g2)) return;
  // Heights 0, 2 and 4 with level 1 give hi = 3, lo = -1 and a share of 0.75, so an 8-bit alpha of
  // 255 is truncated to 191.
  const float hi = float(double(std::fmax(g0, std::fmax(g1, g2))) - level);
  const float lo = float(double(std::fmin(g0, std::fmin(g1, g2))) - level);
  const float span = hi - lo;
  if (span == 0.0f) return;
  // Heights that are not finite give no share rather than a NaN alpha.
  float share = hi / span;
  share = share > 0.0f ? std::min(share, 1.0f) : 0.0f;
  if constexpr (Traits::kIsInteger)
    colour.alpha = Channel(TruncateToInt32(double(colour.alpha) * share));
  else
    colour.alpha *= share;
}

}  // namespace blobrip
