/*
 * Converts a rectangle of a 16-bit ARGB image into tightly packed RGBA half floats, scaled by a
 * factor. Argb16ToHalfRgba checks processor and image, sizes the output, then hands bands of rows
 * to ForRowBands, whose threads call NarrowRow for each row. A false answer leaves texels
 * untouched.
 */
#include "gl/texture/HalfFloatWrite.h"

#include <algorithm>
#include <cmath>

#include "gl/draw/Formats.h"
#include "gl/runtime/ClientImage.h"
#include "gl/texture/HalfFloatRead.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace OGL_KRV6_AE {

namespace {
#if defined(__x86_64__) || defined(__i386__)
// One row of n ARGB pixels into RGBA halves.
__attribute__((target("avx2,f16c"))) void NarrowRow(const std::uint16_t* from, std::uint16_t* to, std::size_t n,
                                                     float factor) {
  const __m256 scale = _mm256_set1_ps(factor);
  // Alpha is the last lane of each RGBA pixel after the reorder: clamped to [0, 1] there only.
  const __m256 low = _mm256_setr_ps(-INFINITY, -INFINITY, -INFINITY, 0, -INFINITY, -INFINITY, -INFINITY, 0);
  const __m256 high = _mm256_setr_ps(INFINITY, INFINITY, INFINITY, 1, INFINITY, INFINITY, INFINITY, 1);
  // A R G B -> R G B A within each pixel of four shorts.
  const __m128i order = _mm_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9);
  std::size_t i = 0;
  // Two pixels, 16 bytes, per step. With n = 5 this covers pixels 0 to 3 and the loop below takes
  // pixel 4, so nothing is read or written past the row.
  for (; i + 2 <= n; i += 2) {
    const __m128i argb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * 4));
    const __m128i rgba = _mm_shuffle_epi8(argb, order);
    // Shorts are widened unsigned, so 65535 stays positive. With a factor of 2/65535 it becomes 2:
    // a colour keeps that, alpha is cut to 1.
    __m256 f = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(rgba)), scale);
    f = _mm256_min_ps(_mm256_max_ps(f, low), high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4), _mm256_cvtps_ph(f, _MM_FROUND_TO_NEAREST_INT));
  }
  for (; i < n; ++i) {
    const float a = std::clamp(float(from[i * 4]) * factor, 0.0f, 1.0f);
    const __m128 p = _mm_setr_ps(float(from[i * 4 + 1]) * factor, float(from[i * 4 + 2]) * factor,
                                 float(from[i * 4 + 3]) * factor, a);
    const __m128i h = _mm_cvtps_ph(p, _MM_FROUND_TO_NEAREST_INT);
    const std::uint64_t bits = std::uint64_t(_mm_cvtsi128_si64(h));
    // The four halves sit in the low 64 bits, red lowest: c = 0 takes bits 0 to 15, and c = 3
    // takes alpha from bits 48 to 63.
    for (int c = 0; c < 4; ++c) to[i * 4 + std::size_t(c)] = std::uint16_t(bits >> (16 * c));
  }
}

// Checked apart from F16C because NarrowRow's 256-bit integer widening needs AVX2.
bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif
}  // namespace

bool Argb16ToHalfRgba(const XIImage* image, const Region& area, float factor, std::vector<std::uint16_t>& texels) {
#if defined(__x86_64__) || defined(__i386__)
  if (!HasHalfFloatInstructions() || !HasAvx2()) return false;
  if (!IsValid(image) || image->GetBaseAddress() == nullptr || !area.valid || area.x < 0 || area.y < 0) return false;
  const std::size_t w = area.width, h = area.height;
  // The sums are 64-bit so that a large offset plus size cannot wrap past the bounds test. A pixel
  // takes 8 bytes, and row bytes divisible by 8 keep each row a whole number of pixels from the
  // last.
  if (std::int64_t(area.x) + std::int64_t(w) > image->GetWidth() ||
      std::int64_t(area.y) + std::int64_t(h) > image->GetHeight() || image->GetRowBytes() < image->GetWidth() * 8 || image->GetRowBytes() % 8 != 0)
    return false;
  // Sized before the threads start: they write through data() into separate rows, so the vector
  // must not reallocate meanwhile.
  texels.resize(w * h * 4);
  const auto* base = static_cast<const unsigned char*>(image->GetBaseAddress());
  const std::size_t rowBytes = std::size_t(image->GetRowBytes());
  const bool reversed = !image->IsBottomUp();
  ForRowBands(h, w * h, [&](std::size_t first, std::size_t last) {
    for (std::size_t r = first; r < last; ++r) {
      const auto* row =
          reinterpret_cast<const std::uint16_t*>(base + (std::size_t(area.y) + r) * rowBytes + std::size_t(area.x) * 8);
      // area.y counts rows in memory order. When reversed, the output order flips within the area:
      // with h = 3, memory row 0 goes to output row 2 and row 2 to 0.
      NarrowRow(row, texels.data() + (reversed ? h - 1 - r : r) * w * 4, w, factor);
    }
  });
  return true;
#else
  (void)image, (void)area, (void)factor, (void)texels;
  return false;
#endif
}

}  // namespace OGL_KRV6_AE
