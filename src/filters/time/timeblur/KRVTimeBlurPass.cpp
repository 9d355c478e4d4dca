#include "filters/time/timeblur/KRVTimeBlurPass.h"

#include <algorithm>

#include "image/BuildPixel.h"
#include "image/PixWorld.h"

namespace {

using timeblur::kModeAdd;
using timeblur::kModeNormalise;
using timeblur::kModeSet;

constexpr bool kInteger = BuildTraits::kIsInteger;
// The alpha term is kept in the channel's own units: the weights come divided by full scale.
constexpr float kFull = float(kBuildWhiteLevel);

void SetRow(float* cells, const Pix* in, int32_t width, float weight) {
  for (int32_t x = 0; x < width; ++x) {
    float* c = cells + size_t(x) * 4;
    const float a = float(in[x].alpha);
    const float e = a * weight;
    if (e > 0.0f) {
      c[0] = kInteger ? kFull * e : e;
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
    c[0] += kInteger ? kFull * e : e;
    c[1] += e * float(in[x].red);
    c[2] += e * float(in[x].green);
    c[3] += e * float(in[x].blue);
  }
}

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
    if constexpr (kInteger) {
      const float k = kFull / a;
      out[x].alpha = Level(a * q);
      out[x].red = Level(c[1] * k);
      out[x].green = Level(c[2] * k);
      out[x].blue = Level(c[3] * k);
    } else {
      const float k = 1.0f / a;
      out[x].alpha = a * q;
      out[x].red = c[1] * k;
      out[x].green = c[2] * k;
      out[x].blue = c[3] * k;
    }
  }
}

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
