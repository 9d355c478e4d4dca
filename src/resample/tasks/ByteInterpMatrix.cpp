#include "resample/tasks/ByteInterpMatrix.h"

void ByteInterpMatrix::ComputeMatrix(float fx, float fy) {
  const float a = 1.0f - fx - fy + fx * fy, b = fx - fx * fy, c = fy - fx * fy;
#if defined(KRV_BUILD_FLOAT)
  w0 = a;
  w1 = b;
  w2 = c;
  w3 = 1.0f - (w0 + w1 + w2);
#else
  w0 = static_cast<int32_t>(a * 256.0f + 0.5f);
  w1 = static_cast<int32_t>(b * 256.0f + 0.5f);
  w2 = static_cast<int32_t>(c * 256.0f + 0.5f);
  w3 = 256 - w0 - w1 - w2;
  // Rounding may overshoot: take the excess from the first positive of w1, w2, w0. A negative
  // fraction extrapolates, and its w3 may be negative of its own.
  while (w3 < 0 && fx >= 0.0f && fy >= 0.0f) {
    Weight* from = w1 > 0 ? &w1 : (w2 > 0 ? &w2 : &w0);
    if (*from <= 0) break;
    --*from;
    ++w3;
  }
#endif
  left = w0 + w2;
  right = w1 + w3;
  upper = w0 + w1;
  lower = w2 + w3;
}
