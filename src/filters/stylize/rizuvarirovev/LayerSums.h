// The alpha-weighted sums of the layers of a run of output pixels, one array per channel so
// that the float build adds four pixels' samples at once.
#pragma once

#include <cstdint>
#include <cstring>

#include "image/BuildPixel.h"

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#include <immintrin.h>
#endif

namespace RizuvArirovevFilterNS {

#if defined(KRV_BUILD_FLOAT)
using LayerSum = float;
#else
using LayerSum = uint64_t;
#endif

template <int kCount>
struct LayerSums {
  alignas(16) LayerSum alpha[kCount];
  alignas(16) LayerSum red[kCount];
  alignas(16) LayerSum green[kCount];
  alignas(16) LayerSum blue[kCount];

  void Clear(int count) {
    const size_t bytes = sizeof(LayerSum) * static_cast<size_t>(count);
    std::memset(alpha, 0, bytes);
    std::memset(red, 0, bytes);
    std::memset(green, 0, bytes);
    std::memset(blue, 0, bytes);
  }

  // Pixel i's next layer: a clear layer adds nothing, an opaque one its colour unweighted.
  void Add(int i, const Pix& p) {
#if defined(KRV_BUILD_FLOAT)
    const float a = p.alpha;
    if (a == 0.0f) return;
    if (a == 1.0f) {
      alpha[i] += 1.0f;
      red[i] += p.red;
      green[i] += p.green;
      blue[i] += p.blue;
      return;
    }
    alpha[i] += a;
    red[i] += a * p.red;
    green[i] += a * p.green;
    blue[i] += a * p.blue;
#else
    if (p.alpha == 0) return;
    // 8-bit: 16.16 fixed point, alpha 255 weighing 65536; 16-bit: alpha 32768 weighs 0x800000.
#if defined(KRV_BUILD_8BIT)
    const LayerSum w = (LayerSum(p.alpha) * 65794u) >> 8;
#else
    const LayerSum w = LayerSum(p.alpha) * 256u;
#endif
    alpha[i] += w;
    red[i] += w * p.red;
    green[i] += w * p.green;
    blue[i] += w * p.blue;
#endif
  }

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
  // Add for pixels i to i + 3 (i a multiple of 4) of the samples (alphas, reds, greens,
  // blues), every alpha above 0: each lane as Add forms it (at alpha 1 the colour times 1).
  [[gnu::always_inline]] void AddFour(int i, const __m128 sample[4]) {
    _mm_store_ps(alpha + i, _mm_add_ps(_mm_load_ps(alpha + i), sample[0]));
    _mm_store_ps(red + i, _mm_add_ps(_mm_load_ps(red + i), _mm_mul_ps(sample[0], sample[1])));
    _mm_store_ps(green + i, _mm_add_ps(_mm_load_ps(green + i), _mm_mul_ps(sample[0], sample[2])));
    _mm_store_ps(blue + i, _mm_add_ps(_mm_load_ps(blue + i), _mm_mul_ps(sample[0], sample[3])));
  }

  // AddFour for pixels i to i + 7.
  [[gnu::target("avx2"), gnu::always_inline]] void AddEight(int i, const __m256 sample[4]) {
    _mm256_storeu_ps(alpha + i, _mm256_add_ps(_mm256_loadu_ps(alpha + i), sample[0]));
    _mm256_storeu_ps(red + i, _mm256_add_ps(_mm256_loadu_ps(red + i), _mm256_mul_ps(sample[0], sample[1])));
    _mm256_storeu_ps(green + i, _mm256_add_ps(_mm256_loadu_ps(green + i), _mm256_mul_ps(sample[0], sample[2])));
    _mm256_storeu_ps(blue + i, _mm256_add_ps(_mm256_loadu_ps(blue + i), _mm256_mul_ps(sample[0], sample[3])));
  }
#endif
};

}  // namespace RizuvArirovevFilterNS
