// The current shader's work for a stretch of a row that goes four pixels at a time: the unit
// normals, with the single-precision steps of blobrip::UnitNormal (which a pixel whose squared
// length is zero, not finite or not a number still takes), and the places of the pixels that
// need no fold; and the row's stores, which go past the caches.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "lighting/BlobRIPFold.h"
#include "lighting/BlobRIPLighting.h"
#include "platform/math/Geometry.h"

namespace blobrip {

class RowNormals {
 public:
  static constexpr int32_t kStretch = 256;

  // The normals of [start, stop) from h0 = row[x], h1 = row[x − 1] (row[0] at x = 0) and h2 = above[x],
  // with the depth zN, or depths[x] for each pixel when depths is given; with side given,
  // h1 = side[x] for every pixel instead.
  void Form(const float* row, const float* above, int32_t start, int32_t stop, float kH, float scaleX, float scaleY,
            float kS, float zN, const float* depths = nullptr, const float* side = nullptr) {
    const float zz = zN * zN;
    int32_t x = start;
    // h1 of pixel x is h1s[x + h1Offset].
    const float* const h1s = side != nullptr ? side : row;
    const int32_t h1Offset = side != nullptr ? 0 : -1;
    if (side == nullptr && x == 0 && x < stop) {
      const float z0 = depths != nullptr ? depths[0] : zN;
      One(0, kH * row[0], kH * row[0], kH * above[0], scaleX, scaleY, kS, z0, depths != nullptr ? z0 * z0 : zz);
      ++x;
    }
#if defined(__SSE2__)
    const __m128 vH = _mm_set1_ps(kH), vX = _mm_set1_ps(scaleX), vY = _mm_set1_ps(scaleY), vS = _mm_set1_ps(kS);
    const __m128 one = _mm_set1_ps(1.0f);
    __m128 vZ = _mm_set1_ps(zN), vZZ = _mm_set1_ps(zz);
    for (; x + 4 <= stop; x += 4) {
      if (depths != nullptr) {
        vZ = _mm_loadu_ps(depths + x);
        vZZ = _mm_mul_ps(vZ, vZ);
      }
      const __m128 g0 = _mm_mul_ps(vH, _mm_loadu_ps(row + x)), g1 = _mm_mul_ps(vH, _mm_loadu_ps(h1s + x + h1Offset));
      const __m128 g2 = _mm_mul_ps(vH, _mm_loadu_ps(above + x));
      const __m128 a = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(g1, g0), vX), vS);
      const __m128 b = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(g2, g0), vY), vS);
      const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a, a), _mm_mul_ps(b, b)), vZZ);
      const __m128 scale = _mm_div_ps(one, _mm_sqrt_ps(squared));
      const int32_t i = x - start;
      _mm_storeu_ps(mX + i, _mm_mul_ps(a, scale));
      _mm_storeu_ps(mY + i, _mm_mul_ps(b, scale));
      _mm_storeu_ps(mZ + i, _mm_mul_ps(vZ, scale));
      _mm_storeu_ps(mSquared + i, squared);
    }
#endif
    for (; x < stop; ++x) {
      const float z = depths != nullptr ? depths[x] : zN;
      One(x - start, kH * row[x], kH * h1s[x + h1Offset], kH * above[x], scaleX, scaleY, kS, z,
          depths != nullptr ? z * z : zz);
    }
  }

  // Where the pixels of [start, stop) read, for those whose normal took the form above and whose
  // displaced position needs no fold on either axis (it lies within [0, span], the span at least
  // 1): the fold's margins and positions, the same steps four at a time. The others are left to
  // the full fold (Placed answers false).
  void Place(int32_t start, int32_t stop, int32_t y, float refraction, float scaleX, float scaleY, float kD,
             bool areaSample, int width, int height) {
    int32_t x = start;
#if defined(__SSE2__)
    const __m128 vR = _mm_set1_ps(refraction), vX = _mm_set1_ps(scaleX), vY = _mm_set1_ps(scaleY);
    const __m128 vD = _mm_set1_ps(kD), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 lastX = _mm_set1_ps(float(width - 1)), lastY = _mm_set1_ps(float(height - 1));
    const __m128 nearSpanX = _mm_set1_ps(float(width) - 2.0f), nearSpanY = _mm_set1_ps(float(height) - 2.0f);
    const __m128 row = _mm_set1_ps(float(y)), limit = _mm_set1_ps(kLargestMargin), quarter = _mm_set1_ps(0.25f);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    for (; x + 4 <= stop; x += 4) {
      const int32_t i = x - start;
      const __m128 squared = _mm_loadu_ps(mSquared + i);
      const __m128 dx = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(mX + i), vR), vX), vD);
      const __m128 dy = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(mY + i), vR), vY), vD);
      __m128 marginX = zero, marginY = zero, spanX = nearSpanX, spanY = nearSpanY;
      if (areaSample) {
        // quarter < limit ? quarter : limit, as min does for the finite offsets kept here.
        marginX = _mm_min_ps(_mm_mul_ps(_mm_and_ps(dx, magnitude), quarter), limit);
        marginY = _mm_min_ps(_mm_mul_ps(_mm_and_ps(dy, magnitude), quarter), limit);
        spanX = _mm_sub_ps(lastX, _mm_mul_ps(_mm_set1_ps(2.0f), marginX));
        spanY = _mm_sub_ps(lastY, _mm_mul_ps(_mm_set1_ps(2.0f), marginY));
      }
      const __m128 u = _mm_add_ps(_mm_setr_ps(float(x), float(x + 1), float(x + 2), float(x + 3)), dx);
      const __m128 v = _mm_add_ps(row, dy);
      // Comparisons with a NaN are false, so an offset that is not finite is left to the fold.
      __m128 ok = _mm_and_ps(_mm_cmpgt_ps(squared, zero), _mm_cmplt_ps(squared, inf));
      ok = _mm_and_ps(ok, _mm_and_ps(_mm_cmpge_ps(spanX, one), _mm_cmpge_ps(spanY, one)));
      ok = _mm_and_ps(ok, _mm_and_ps(_mm_cmpge_ps(u, zero), _mm_cmple_ps(u, spanX)));
      ok = _mm_and_ps(ok, _mm_and_ps(_mm_cmpge_ps(v, zero), _mm_cmple_ps(v, spanY)));
      alignas(16) float us[4], vs[4], mxs[4], mys[4];
      _mm_store_ps(us, u);
      _mm_store_ps(vs, v);
      _mm_store_ps(mxs, marginX);
      _mm_store_ps(mys, marginY);
      const int mask = _mm_movemask_ps(ok);
      for (int k = 0; k < 4; ++k) {
        mPlaced[i + k] = (mask >> k) & 1;
        mPlaces[i + k] = {double(us[k]) + double(mxs[k]), double(vs[k]) + double(mys[k]), mxs[k], mys[k]};
      }
    }
#endif
    for (; x < stop; ++x) mPlaced[x - start] = false;
  }

  bool Placed(int32_t i) const { return mPlaced[i]; }
  const SamplePlace& PlaceOf(int32_t i) const { return mPlaces[i]; }
  Vector3 Normal(int32_t i) const { return {mX[i], mY[i], mZ[i]}; }

  // The normal of pixel start + i, from its signed heights when the stretch's form does not hold.
  Vector3 At(int32_t i, float g0, float g1, float g2, float scaleX, float scaleY, float kS, float zN) const {
    const float squared = mSquared[i];
    if (squared > 0.0f && squared < std::numeric_limits<float>::infinity()) return {mX[i], mY[i], mZ[i]};
    return UnitNormal({(g1 - g0) * scaleX * kS, (g2 - g0) * scaleY * kS, zN});
  }

 private:
  void One(int32_t i, float g0, float g1, float g2, float scaleX, float scaleY, float kS, float zN, float zz) {
    const float a = (g1 - g0) * scaleX * kS, b = (g2 - g0) * scaleY * kS;
    const float squared = a * a + b * b + zz;
    const float scale = 1.0f / std::sqrt(squared);
    mX[i] = a * scale;
    mY[i] = b * scale;
    mZ[i] = zN * scale;
    mSquared[i] = squared;
  }

  float mX[kStretch], mY[kStretch], mZ[kStretch], mSquared[kStretch];
  SamplePlace mPlaces[kStretch];
  bool mPlaced[kStretch];
};

// A shaded pixel written past the caches when its place allows: a frame's output is far larger
// than they are and read back only after the pass, so fetching its lines first would only add
// to the traffic. EndStreaming orders such stores before whatever the caller does next.
inline void StreamPixel(const Pix& pixel, Pix* to) {
#if defined(__SSE2__) && defined(KRV_BUILD_FLOAT)
  if ((reinterpret_cast<uintptr_t>(to) & 15) == 0) {
    _mm_stream_ps(&to->alpha, _mm_loadu_ps(&pixel.alpha));
    return;
  }
#endif
  *to = pixel;
}

inline void EndStreaming() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace blobrip
