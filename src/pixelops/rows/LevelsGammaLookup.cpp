/*
 * Fills a lookup table with a levels curve: entries up to the black level are 0, those from the
 * white level on are outWhite, and a gamma curve joins them. Both builds share one template, which
 * rounds only for an int table.
 */
#include "pixelops/rows/LevelsGammaLookup.h"

#include <cmath>
#include <type_traits>

namespace {

template <typename T>
void Fill(float gamma, float black, float white, T* table, int n, float outWhite) {
  if (n <= 0) return;
  const float g = GuardedLevelsGamma(gamma);
  const float last = float(n - 1);
  const float b = black * last, w = white * last;
  // A single entry makes last 0, so the division is skipped.
  const float step = n > 1 ? outWhite / last : 0.0f;
  // Levels far outside the table (or not numbers) clip every entry to one side.
  const double low = std::isfinite(b) ? std::trunc(double(b)) : (b > 0 ? 1e300 : -1e300);
  const double high = std::isfinite(w) ? std::trunc(double(w)) : (w > 0 ? 1e300 : -1e300);
  for (int i = 0; i < n; ++i) {
    float v;
    // Testing black first means that with white at or below black no entry reaches the division by
    // w - b.
    if (double(i) <= low) v = 0.0f;
    else if (double(i) >= high) v = outWhite;
    else v = step * float(std::pow(double((float(i) - b) / (w - b)), 1.0 / double(g)) * double(last));
    if constexpr (sizeof(T) == sizeof(int) && !std::is_floating_point_v<T>) {
      const float r = std::round(v);
      // Keeps int(r) in range, as 2147483520 is the largest float below 2^31; NaN stores 0.
      table[i] = !(r == r) ? 0 : r >= 2147483520.0f ? 2147483520 : (r <= -2147483520.0f ? -2147483520 : int(r));
    } else {
      table[i] = v;
    }
  }
}

}  // namespace

#if defined(KRV_BUILD_FLOAT)
void MakeLevelsGammaLookup(float gamma, float black, float white, float* table, int n, float outWhite) {
  Fill(gamma, black, white, table, n, outWhite);
}
#else
void MakeLevelsGammaLookup(float gamma, float black, float white, int* table, int n, float outWhite) {
  Fill(gamma, black, white, table, n, outWhite);
}
#endif
