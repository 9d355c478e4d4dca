#include "filters/time/timeblur/KRVTimeBlurPass.h"

#include <algorithm>

#if defined(KRV_BUILD_FLOAT)
#include <smmintrin.h>
#endif

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace {

using timeblur::kModeAdd;
using timeblur::kModeNormalise;
using timeblur::kModeSet;

constexpr bool kInteger = BuildTraits::kIsInteger;
// The alpha term is kept in the channel's own units: the weights come divided by full scale.
constexpr float kFull = float(kBuildWhiteLevel);

#if defined(KRV_BUILD_FLOAT)
// A float pixel and a cell are both four floats alpha first: one vector each. A pixel that
// adds nothing keeps (or clears) its cell by selection, not by a branch.
void SetRow(float* cells, const Pix* in, int32_t width, float weight) {
  const __m128 w = _mm_set1_ps(weight), zero = _mm_setzero_ps();
  for (int32_t x = 0; x < width; ++x) {
    const __m128 p = _mm_loadu_ps(&in[x].alpha);
    const __m128 e = _mm_shuffle_ps(_mm_mul_ps(p, w), _mm_mul_ps(p, w), 0);  // a x w in every lane
    // (w, e, e, e): lane 0 gives a x w = e, the colours r x e.
    const __m128 m = _mm_blend_ps(e, w, 1);
    const __m128 keep = _mm_cmpgt_ps(e, zero);
    _mm_storeu_ps(cells + size_t(x) * 4, _mm_and_ps(keep, _mm_mul_ps(p, m)));
  }
}

void AddRow(float* cells, const Pix* in, int32_t width, float weight) {
  const __m128 w = _mm_set1_ps(weight), zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  for (int32_t x = 0; x < width; ++x) {
    float* c = cells + size_t(x) * 4;
    const __m128 p = _mm_loadu_ps(&in[x].alpha);
    const __m128 a = _mm_shuffle_ps(p, p, 0);
    // The test is on the pixel's alpha, before the weight.
    const __m128 keep = _mm_cmpgt_ps(a, zero);
    const __m128 e = _mm_mul_ps(a, w);
    // (1, r, g, b): lane 0 adds e, the colours e x r.
    const __m128 q = _mm_blend_ps(p, one, 1);
    const __m128 cell = _mm_loadu_ps(c);
    _mm_storeu_ps(c, _mm_blendv_ps(cell, _mm_add_ps(cell, _mm_mul_ps(e, q)), keep));
  }
}
#else
// The integer builds' channels as floats, the alpha term times full scale again.
void SetRow(float* cells, const Pix* in, int32_t width, float weight) {
  for (int32_t x = 0; x < width; ++x) {
    float* c = cells + size_t(x) * 4;
    const float e = float(in[x].alpha) * weight;
    if (e > 0.0f) {
      c[0] = kFull * e;
      c[1] = float(in[x].red) * e;
      c[2] = float(in[x].green) * e;
      c[3] = float(in[x].blue) * e;
    } else {
      c[0] = c[1] = c[2] = c[3] = 0.0f;
    }
  }
}

void AddRow(float* cells, const Pix* in, int32_t width, float weight) {
  for (int32_t x = 0; x < width; ++x) {
    const float a = float(in[x].alpha);
    // The test is on the pixel's alpha, before the weight.
    if (!(a > 0.0f)) continue;
    float* c = cells + size_t(x) * 4;
    const float e = a * weight;
    c[0] += kFull * e;
    c[1] += e * float(in[x].red);
    c[2] += e * float(in[x].green);
    c[3] += e * float(in[x].blue);
  }
}
#endif

#if defined(KRV_BUILD_FLOAT)
void NormaliseRow(const float* cells, Pix* out, int32_t width, float q) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), vq = _mm_set1_ps(q);
  for (int32_t x = 0; x < width; ++x) {
    const __m128 c = _mm_loadu_ps(cells + size_t(x) * 4);
    const __m128 a = _mm_shuffle_ps(c, c, 0);
    // (q, 1/A, 1/A, 1/A): alpha A x q, the colours R x (1/A); transparent where A <= 0.
    const __m128 m = _mm_blend_ps(_mm_div_ps(one, a), vq, 1);
    _mm_storeu_ps(&out[x].alpha, _mm_and_ps(_mm_cmpgt_ps(a, zero), _mm_mul_ps(c, m)));
  }
}

#else

// A rounded channel of the integer builds: truncated after + 0.5 and kept within 0 ... F
// (a value that is not a number gives 0).
auto Level(float v) {
  const float r = v + 0.5f;
  if (!(r > 0.0f)) return BuildTraits::Channel(0);
  if (r >= kFull) return BuildTraits::Channel(kBuildWhiteLevel);
  return BuildTraits::Channel(int32_t(r));
}

void NormaliseRow(const float* cells, Pix* out, int32_t width, float q) {
  for (int32_t x = 0; x < width; ++x) {
    const float* c = cells + size_t(x) * 4;
    const float a = c[0];
    if (!(a > 0.0f)) {
      out[x] = Pix::Transparent;
      continue;
    }
    const float k = kFull / a;
    out[x].alpha = Level(a * q);
    out[x].red = Level(c[1] * k);
    out[x].green = Level(c[2] * k);
    out[x].blue = Level(c[3] * k);
  }
}
#endif

}  // namespace

void KRVTimeBlurPass::RenderBlock(ShortRect& block, int32_t) {
  const KRVTimeBlurParams& p = *mParams;
  const int32_t mode = p.mMode;
  if (mode != kModeSet && mode != kModeAdd && mode != kModeNormalise) return;
  float* buffer = p.Buffer();
  const int32_t width = int32_t(mDestination->GetWidth());
  // A buffer that is not laid out by the output's width is not written.
  if (buffer == nullptr || width <= 0 || p.BufferWidth() != width) return;
  const int32_t rows = int32_t(std::min<size_t>(size_t(mDestination->GetHeight()), p.BufferCells() / size_t(width)));
  const int32_t top = std::max<int32_t>(block.top, 0), bottom = std::min<int32_t>(block.bottom, rows);
  const float q = 1.0f / float(std::max<int32_t>(p.mCount, 1));
  for (int32_t y = top; y < bottom; ++y) {
    float* cells = buffer + size_t(y) * size_t(width) * 4;
    if (mode == kModeNormalise) {
      const PixLine out = mDestination->Line(y);
      if (out.pixels != nullptr) NormaliseRow(cells, out.pixels, std::min(width, int32_t(out.width)), q);
      continue;
    }
    if (y >= mSource->GetHeight()) continue;
    const PixLine in = mSource->Line(y);
    if (in.pixels == nullptr) continue;
    const int32_t w = std::min(width, int32_t(in.width));
    if (mode == kModeSet) {
      SetRow(cells, in.pixels, w, p.mWeight);
    } else {
      AddRow(cells, in.pixels, w, p.mWeight);
    }
  }
}
