// The current shader's unit normals for a stretch of a row, formed four at a time with the
// single-precision steps of blobrip::UnitNormal, which a pixel whose squared length is zero, not
// finite or not a number still takes.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "lighting/BlobRIPLighting.h"
#include "platform/math/Geometry.h"

namespace blobrip {

class RowNormals {
 public:
  static constexpr int32_t kStretch = 256;

  // The normals of [start, stop) from h0 = row[x], h1 = row[x − 1] (row[0] at x = 0) and h2 = above[x].
  void Form(const float* row, const float* above, int32_t start, int32_t stop, float kH, float scaleX, float scaleY,
            float kS, float zN) {
    const float zz = zN * zN;
    int32_t x = start;
    if (x == 0 && x < stop) {
      One(0, kH * row[0], kH * row[0], kH * above[0], scaleX, scaleY, kS, zN, zz);
      ++x;
    }
#if defined(__SSE2__)
    const __m128 vH = _mm_set1_ps(kH), vX = _mm_set1_ps(scaleX), vY = _mm_set1_ps(scaleY), vS = _mm_set1_ps(kS);
    const __m128 vZ = _mm_set1_ps(zN), vZZ = _mm_set1_ps(zz), one = _mm_set1_ps(1.0f);
    for (; x + 4 <= stop; x += 4) {
      const __m128 g0 = _mm_mul_ps(vH, _mm_loadu_ps(row + x)), g1 = _mm_mul_ps(vH, _mm_loadu_ps(row + x - 1));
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
    for (; x < stop; ++x) One(x - start, kH * row[x], kH * row[x - 1], kH * above[x], scaleX, scaleY, kS, zN, zz);
  }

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
};

}  // namespace blobrip
