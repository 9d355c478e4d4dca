/*
 * Computes the geometry, texture position and light of the ball's front for eight neighbouring
 * pixels at once, in single precision. FrontKernel follows the same steps as FrontGeometry,
 * TextureAt and Light in the scalar renderer, so a change to a formula there has to be made here
 * too. The helpers above it wrap AVX2 instructions and supply the arctangent, arccosine and power
 * that the instruction set lacks. Sampling, reflection and the back half are left to the caller,
 * which reads the lanes marked in the hit mask.
 */
#include "filters/threed/sphere/SphereFrontKernel.h"

#include <immintrin.h>

#include <initializer_list>

#include "platform/cpu/CpuFeatures.h"

namespace KRVSphereFilterNS {

// Has to be true before FrontKernel is called, since a processor without AVX2 can't run its
// instructions. It stands ahead of the Avx2Begin.h include, outside the AVX2 section.
bool FrontKernelAvailable() { return CpuHasAvx2(); }

#include "platform/cpu/Avx2Begin.h"

namespace {

using V = __m256;

V Set(float v) { return _mm256_set1_ps(v); }
V Add(V a, V b) { return _mm256_add_ps(a, b); }
V Sub(V a, V b) { return _mm256_sub_ps(a, b); }
V Mul(V a, V b) { return _mm256_mul_ps(a, b); }
V Div(V a, V b) { return _mm256_div_ps(a, b); }
// When either operand is NaN, this and Max return the second one. The callers put the constant
// limit second in their clamps, so a NaN lane ends at the limit.
V Min(V a, V b) { return _mm256_min_ps(a, b); }
V Max(V a, V b) { return _mm256_max_ps(a, b); }
// The blend looks only at each lane's top bit, which is enough for the all-ones or all-zeros masks
// the comparisons produce.
V Select(V mask, V whenSet, V otherwise) { return _mm256_blendv_ps(otherwise, whenSet, mask); }
// The ordered comparisons are false for NaN, so such a lane drops out of the hit mask.
V Less(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
V Greater(V a, V b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
V Abs(V a) { return _mm256_andnot_ps(Set(-0.0f), a); }
// Coefficients run from the highest power down, and there must be at least one: {2, 3, 4} at x = 2
// gives (2 * 2 + 3) * 2 + 4 = 18.
V Poly(V x, std::initializer_list<float> c) {
  V r = Set(*c.begin());
  for (auto it = c.begin() + 1; it != c.end(); ++it) r = Add(Mul(r, x), Set(*it));
  return r;
}

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPi = 3.14159265358979323846f;

// atan with the argument folded into [0, tan(pi/8)]; about 1e-7 relative.
V Atan(V x) {
  const V sign = _mm256_and_ps(x, Set(-0.0f));
  V a = Abs(x);
  const V big = Greater(a, Set(2.414213562373095f)), mid = _mm256_andnot_ps(big, Greater(a, Set(0.4142135623730950f)));
  const V offset = Select(big, Set(kHalfPi), Select(mid, Set(kHalfPi / 2.0f), Set(0.0f)));
  // Above tan(3 pi/8) the value is pi/2 + atan(-1/a), in the middle range pi/4 + atan((a - 1) / (a
  // + 1)). For a = 1 the second argument is 0 and the result pi/4. All branches are computed in
  // every lane, so a division by 0 in an unselected one does no harm.
  a = Select(big, Div(Set(-1.0f), a), Select(mid, Div(Sub(a, Set(1.0f)), Add(a, Set(1.0f))), a));
  const V z = Mul(a, a);
  const V p = Poly(z, {8.05374449538e-2f, -1.38776856032e-1f, 1.99777106478e-1f, -3.33329491539e-1f});
  const V r = Add(offset, Add(Mul(Mul(p, z), a), a));
  return _mm256_or_ps(r, sign);
}

// acos of x in [-1, 1] through asin on the nearer half.
V Acos(V x) {
  const V a = Abs(x);
  const V far = Greater(a, Set(0.5f));
  // Beyond 1 the square root below would get a negative number, so the caller clamps x first. For
  // x = -1, z and the arcsine are 0 and the far branch gives pi; x = -0.5 takes the near branch
  // and gives about 2.094.
  const V z = Select(far, Mul(Set(0.5f), Sub(Set(1.0f), a)), Mul(a, a));
  const V s = Select(far, _mm256_sqrt_ps(z), a);
  const V p = Poly(z, {4.2163199048e-2f, 2.4181311049e-2f, 4.5470025998e-2f, 7.4953002686e-2f, 1.6666752422e-1f});
  const V asinPart = Add(Mul(Mul(s, z), p), s);  // asin(a) near, asin(sqrt z) far
  const V negative = Less(x, Set(0.0f));
  // near: pi/2 - asin(x); far: 2 asin(sqrt z) for x > 0, pi - that for x < 0.
  const V nearValue = Sub(Set(kHalfPi), _mm256_or_ps(asinPart, _mm256_and_ps(x, Set(-0.0f))));
  const V twice = Add(asinPart, asinPart);
  const V farValue = Select(negative, Sub(Set(kPi), twice), twice);
  return Select(far, farValue, nearValue);
}

// base^power for base in (0, 1] and a finite power above 0, as exp(power log base); 0 where
// the result is below the float range.
V PowUnit(V base, float power) {
  // log: base = m 2^e with m in [sqrt(1/2), sqrt(2)).
  const __m256i bits = _mm256_castps_si256(base);
  // Subtracting 126 matches a mantissa in [0.5, 1): 0.25 becomes 0.5 * 2^-1. The plain shift
  // relies on a clear sign bit, hence on a positive base.
  __m256i exponent = _mm256_sub_epi32(_mm256_srli_epi32(bits, 23), _mm256_set1_epi32(126));
  V m = _mm256_castsi256_ps(_mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi32(0x007FFFFF)),
                                            _mm256_set1_epi32(0x3F000000)));  // [0.5, 1)
  const V small = Less(m, Set(0.707106781186547524f));
  exponent = _mm256_sub_epi32(exponent, _mm256_and_si256(_mm256_castps_si256(small), _mm256_set1_epi32(1)));
  // Doubles mantissas below sqrt(1/2), with the exponent lowered to match, then subtracts 1,
  // because the polynomial approximates log(1 + m) around 0. The 0.25 from above ends as exponent
  // -2 and m = 0.
  m = Select(small, Sub(Add(m, m), Set(1.0f)), Sub(m, Set(1.0f)));
  const V e = _mm256_cvtepi32_ps(exponent);
  const V z = Mul(m, m);
  V y = Mul(Mul(Poly(m, {7.0376836292e-2f, -1.1514610310e-1f, 1.1676998740e-1f, -1.2420140846e-1f, 1.4249322787e-1f,
                         -1.6668057665e-1f, 2.0000714765e-1f, -2.4999993993e-1f, 3.3333331174e-1f}),
                m),
            z);
  // ln 2 is split into 0.693359375 and a small negative remainder. The first part has few bits, so
  // its product with a whole exponent is exact and little precision is lost.
  y = Add(y, Mul(Set(-2.12194440e-4f), e));
  y = Sub(y, Mul(Set(0.5f), z));
  const V logBase = Add(Add(m, y), Mul(Set(0.693359375f), e));

  // exp of power * log(base), at most 0.
  V x = Mul(Set(power), logBase);
  const V underflow = Less(x, Set(-87.0f));
  // The limit keeps fx at -126 or above, so the biased exponent built below is at least 1 and the
  // scale stays a normal number. The lanes concerned are cleared to 0 at the end.
  x = Max(x, Set(-87.0f));
  const V fx = _mm256_floor_ps(Add(Mul(x, Set(1.44269504088896341f)), Set(0.5f)));
  x = Sub(x, Mul(fx, Set(0.693359375f)));
  x = Sub(x, Mul(fx, Set(-2.12194440e-4f)));
  const V xx = Mul(x, x);
  const V p = Poly(x, {1.9875691500e-4f, 1.3981999507e-3f, 8.3334519073e-3f, 4.1665795894e-2f, 1.6666665459e-1f,
                       5.0000001201e-1f});
  const V r = Add(Add(Mul(p, xx), x), Set(1.0f));
  const __m256i scale = _mm256_slli_epi32(_mm256_add_epi32(_mm256_cvttps_epi32(fx), _mm256_set1_epi32(127)), 23);
  return _mm256_andnot_ps(underflow, Mul(r, _mm256_castsi256_ps(scale)));
}

V Dot(V ax, V ay, V az, float bx, float by, float bz) {
  return Add(Add(Mul(ax, Set(bx)), Mul(ay, Set(by))), Mul(az, Set(bz)));
}

}  // namespace

// first is a destination column and is scaled here, while y must already be in layer units. All
// eight lanes are computed whether or not they hit the ball.
void FrontKernel(const FrontKernelSetup& k, int first, float y, FrontLanes& out) {
  const float f = static_cast<float>(first);
  const V column = _mm256_setr_ps(f, f + 1, f + 2, f + 3, f + 4, f + 5, f + 6, f + 7);
  const V dx = Sub(Mul(column, Set(k.invScaleX)), Set(k.centerX));
  const V dy = Set(y - k.centerY);
  const V rho2 = Add(Mul(dx, dx), Mul(dy, dy));
  const V inRim = Greater(rho2, Set(k.rimInnerSq));
  const V e = Select(inRim, Mul(Sub(Set(k.rimOuterSq), rho2), Set(k.invRimWidth)), Set(1.0f));
  // The same fade range as in FrontGeometry: lanes at 0 or below, above 1, or NaN are misses.
  V hit = _mm256_and_ps(Greater(e, Set(0.0f)), _mm256_cmp_ps(e, Set(1.0f), _CMP_LE_OQ));

  const V lengthSq = Add(rho2, Set(k.eyeSq));
  const V inv = Div(Set(1.0f), _mm256_sqrt_ps(lengthSq));
  const V rx = Mul(dx, inv), ry = Mul(dy, inv), rz = Mul(Set(k.eye), inv);
  const V b = Mul(Set(-k.twoEye), rz);
  // b^2 - ((2E)^2 - r^2) rewritten as r^2 - (2E)^2 (rx^2 + ry^2): the same value without the
  // cancellation of two large terms, which single precision would pay for in the normal.
  const V disc = Sub(Set(k.radiusSq), Mul(Set(k.twoEye * k.twoEye), Div(rho2, lengthSq)));
  hit = _mm256_and_ps(hit, Greater(disc, Set(0.0f)));
  // A missed lane can have a negative discriminant; clamping it to 0 keeps the square root from
  // producing NaN.
  const V w = _mm256_sqrt_ps(Max(disc, Set(0.0f)));
  const V t = Sub(Sub(Set(0.0f), b), w);
  const V nx = Mul(Mul(rx, t), Set(k.invRadius)), ny = Mul(Mul(ry, t), Set(k.invRadius));
  const V nz = Mul(Sub(Mul(rz, t), Set(k.twoEye)), Set(k.invRadius));

  // The texture's longitude and latitude.
  const float* R = k.rotation;
  V across = Dot(nx, ny, nz, R[8], R[5], R[2]);
  const V up = Min(Max(Dot(nx, ny, nz, R[7], R[4], R[1]), Set(-1.0f)), Set(1.0f));
  const V along = Dot(nx, ny, nz, R[6], R[3], R[0]);
  const V farSide = Less(across, Set(0.0f));
  // Prevents a division by 0, using the same substitute as the scalar Longitude.
  across = Select(_mm256_cmp_ps(across, Set(0.0f), _CMP_EQ_OQ), Set(0.00001f), across);
  const V lon = Add(Add(Mul(Atan(Div(along, across)), Set(0.159154943092f)), Set(0.25f)),
                    _mm256_and_ps(farSide, Set(0.5f)));
  const V lat = Acos(up);
  const V texY = Mul(Mul(Sub(Set(1.0f), Mul(lat, Set(0.318309886184f))), Set(k.texMaxY)), Set(k.scaleY));
  const V xt = Mul(lon, Set(k.texMaxX));
  const V radial = Add(Mul(nx, nx), Mul(ny, ny));
  const V g = Add(Mul(radial, radial), Set(0.5f));
  const V w0 = Mul(Set(0.5f), Mul(Set(k.texScaleX), Add(Mul(up, up), g)));
  // The same limits as HoldFootprint, so that both paths cut the footprint alike at the seam.
  const V hi = Max(Set(0.01f), Min(Add(xt, w0), Set(k.texMaxX - 0.001f)));
  const V lo = Max(Set(0.0f), Min(Sub(xt, w0), Set(k.texMaxX - 0.001f - 0.01f)));

  // The light at the front.
  const V nd = Max(Set(0.0f), Dot(nx, ny, nz, k.light[0], k.light[1], k.light[2]));
  V shine = Set(0.0f);
  if (k.withSpecular) {
    const V kd = Mul(Set(2.0f), Add(Add(Mul(rx, nx), Mul(ry, ny)), Mul(rz, nz)));
    const V vx = Sub(Mul(nx, kd), rx), vy = Sub(Mul(ny, kd), ry), vz = Sub(Mul(nz, kd), rz);
    const V base = Sub(Set(0.0f), Dot(vx, vy, vz, k.light[0], k.light[1], k.light[2]));
    const V lit = Greater(base, Set(0.0f));
    // PowUnit accepts only a base in (0, 1]. Unlit lanes are given 1 and masked to 0 afterwards,
    // and rounding just above 1 is cut off.
    shine = _mm256_and_ps(lit, PowUnit(Select(lit, Min(base, Set(1.0f)), Set(1.0f)), k.specPower));
  }
  const V total = Add(Add(Mul(nd, Set(k.diffuse)), Mul(shine, Set(k.specular))), Set(k.ambient));
  const V level = Sub(Mul(total, Set(512.0f)), Set(256.0f));

  // Bit i of the mask belongs to column first + i.
  out.hit = uint32_t(_mm256_movemask_ps(hit));
  // These stores need 32-byte aligned arrays in FrontLanes. They fill missed lanes too, whose
  // contents mean nothing.
  _mm256_store_ps(out.e, e);
  _mm256_store_ps(out.rayX, rx);
  _mm256_store_ps(out.rayY, ry);
  _mm256_store_ps(out.rayZ, rz);
  _mm256_store_ps(out.normalX, nx);
  _mm256_store_ps(out.normalY, ny);
  _mm256_store_ps(out.normalZ, nz);
  _mm256_store_ps(out.b, b);
  _mm256_store_ps(out.w, w);
  _mm256_store_ps(out.texX, Mul(Mul(Set(0.5f), Add(hi, lo)), Set(k.scaleX)));
  _mm256_store_ps(out.texY, texY);
  _mm256_store_ps(out.texHalfWidth, Mul(Sub(hi, lo), Set(0.5f)));
  _mm256_store_ps(out.texHalfHeight, Mul(Mul(Set(0.5f), g), Set(k.texScaleY)));
  _mm256_store_ps(out.level, level);
  _mm256_store_ps(out.shine, shine);
}

#include "platform/cpu/Avx2End.h"

}  // namespace KRVSphereFilterNS
