/*
 * Reads rows of float pixels through three lookup tables, in one pass with each colour channel on
 * its own table, in the other with one luminance on all three. Each row function lets a vector
 * loop take the whole groups of eight where CpuHasAvx2 allows it. That loop returns how many
 * pixels it wrote, and the scalar function goes on from there: of 19 pixels, 16 are done as
 * vectors and 3 singly.
 */
#include "filters/color/common/ColorLookupRows.h"

#if defined(KRV_BUILD_FLOAT)

#include "filters/color/common/ColorLookupTable.h"
#include "filters/color/common/ColorLookup8.h"
#include "platform/cpu/CpuFeatures.h"

namespace colorlut {

namespace {

// Without a handler, out-of-range colours go to the tables too, where ReadColours clamps them.
// With one, a single channel beyond 0..1 or NaN hands over the whole pixel, alpha included.
void ReadColoursPixel(OutsidePixel outside, const void* context, const float* red, const float* green,
                      const float* blue, const Pix& in, Pix& out) {
  if (outside == nullptr || ColoursInside(in)) {
    ReadColours(red, green, blue, in, out);
  } else {
    outside(context, in, out);
  }
}

#include "platform/cpu/Avx2Begin.h"

// The pixels of all eight-pixel groups; returns how many that is.
long ColoursRowAvx2(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                    OutsidePixel outside, const void* context) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  // The ordered comparisons are false for NaN, so a NaN lane counts as outside, as it does in
  // ColoursInside.
  auto inside = [&](__m256 v) {
    return _mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_GE_OQ), _mm256_cmp_ps(v, one, _CMP_LE_OQ));
  };
  long x = 0;
  for (; x + 8 <= width; x += 8) {
    Planes8 q = LoadPlanes8(in + x);
    // One outside channel in one lane sends the whole group through the scalar path. The pixels
    // that are inside still read the tables there, and the vectors already loaded are dropped.
    if (outside != nullptr &&
        _mm256_movemask_ps(_mm256_and_ps(_mm256_and_ps(inside(q.red), inside(q.green)), inside(q.blue))) != 0xFF) {
      for (long n = x; n < x + 8; ++n) ReadColoursPixel(outside, context, red, green, blue, in[n], out[n]);
      continue;
    }
    q.red = Read8(red, PositionsOf8(q.red));
    q.green = Read8(green, PositionsOf8(q.green));
    q.blue = Read8(blue, PositionsOf8(q.blue));
    StorePlanes8(q, out + x);
  }
  return x;
}

long RampRowAvx2(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                 bool mix, float keep) {
  const __m256 kRed = _mm256_set1_ps(0.3f), kGreen = _mm256_set1_ps(0.59f), kBlue = _mm256_set1_ps(0.11f);
  const __m256 k = _mm256_set1_ps(keep);
  long x = 0;
  for (; x + 8 <= width; x += 8) {
    const Planes8 q = LoadPlanes8(in + x);
    // Red and green are added first and blue last, as the scalar expression groups them; another
    // order could round differently and change the table position.
    const __m256 y = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(kRed, q.red), _mm256_mul_ps(kGreen, q.green)),
                                   _mm256_mul_ps(kBlue, q.blue));
    const Positions8 at = PositionsOf8(y);
    Planes8 o{q.alpha, Read8(red, at), Read8(green, at), Read8(blue, at)};
    if (mix) {
      // The right-hand o.red is still the ramp colour. Ramp 0.2, source 0.6 and keep 0.25 give 0.2
      // + 0.4 * 0.25 = 0.3; a keep of 0 leaves the ramp.
      o.red = _mm256_add_ps(o.red, _mm256_mul_ps(_mm256_sub_ps(q.red, o.red), k));
      o.green = _mm256_add_ps(o.green, _mm256_mul_ps(_mm256_sub_ps(q.green, o.green), k));
      o.blue = _mm256_add_ps(o.blue, _mm256_mul_ps(_mm256_sub_ps(q.blue, o.blue), k));
    }
    StorePlanes8(o, out + x);
  }
  return x;
}

#include "platform/cpu/Avx2End.h"

}  // namespace

void ReadColoursRow(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                    OutsidePixel outside, const void* context) {
  long x = CpuHasAvx2() ? ColoursRowAvx2(red, green, blue, in, out, width, outside, context) : 0;
  for (; x < width; ++x) ReadColoursPixel(outside, context, red, green, blue, in[x], out[x]);
}

void ReadRamp(const float* red, const float* green, const float* blue, const Pix& in, Pix& out, bool mix, float keep) {
  const Pix p = in;
  // A pure red of 1 has luminance 0.3, which is 9830.4 table steps: entry 9830 weighs about 0.6
  // and entry 9831 about 0.4.
  const Position at = PositionOf(0.3f * p.red + 0.59f * p.green + 0.11f * p.blue);
  const float r = Read(red, at), g = Read(green, at), b = Read(blue, at);
  out.alpha = p.alpha;
  if (!mix) {
    out.red = r, out.green = g, out.blue = b;
    return;
  }
  out.red = r + (p.red - r) * keep;
  out.green = g + (p.green - g) * keep;
  out.blue = b + (p.blue - b) * keep;
}

void ReadRampRow(const float* red, const float* green, const float* blue, const Pix* in, Pix* out, long width,
                 bool mix, float keep) {
  long x = CpuHasAvx2() ? RampRowAvx2(red, green, blue, in, out, width, mix, keep) : 0;
  for (; x < width; ++x) ReadRamp(red, green, blue, in[x], out[x], mix, keep);
}

}  // namespace colorlut

#endif
