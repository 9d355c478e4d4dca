#include "pixelops/convolve/PointConvolutions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <immintrin.h>

#include "pixelops/blend/BlendMath.h"
#include "pixelops/blend/ThresholdMix.h"
#include "pixelops/channel/EdgePadding.h"
#include "pixelops/convolve/ConvolveJobs.h"
#include "pixelops/convolve/ConvolveSums.h"
#include "pixelops/processmap/ProcessMap.h"
#include "pixelops/floatmap/Float32Map.h"

using Convolve::RowOf;

namespace {

constexpr int kMaxGroups = 64;
constexpr int kCheckEvery = 32;
constexpr float kSmallestNormal = 1.1754944e-38f;
using Chan = BuildTraits::Channel;
constexpr float kFull = float(kBuildWhiteLevel);

// Integer results: rounded and limited to lo .. hi; float results as they are.
Chan Store(float v, float lo, float hi) {
  if constexpr (BuildTraits::kIsInteger) return Chan(std::clamp(v + 0.5f, lo, hi));
  else return Chan(v);
}

// An integer build's sum rounded and limited to 0 .. hi; NaN counts as 0.
[[maybe_unused]] int RoundedWithin(float sum, float hi) {
  const float rounded = sum + 0.5f;
  return rounded > 0.0f ? int(std::min(rounded, hi)) : 0;
}

struct Cross {
  const Pix *top, *left, *centre, *right, *bottom;
};

#if defined(KRV_BUILD_FLOAT)
// The premultiplied float sums of the taps four at once, lane 0 alpha: each tap adds w·a
// times (1, r, g, b), in the order and rounding of the sums taken one channel at a time;
// the colours are then divided by the alpha sum, and a sum under the smallest normal float
// gives a transparent pixel.
inline __m128 PremultipliedCrossFloat(const Pix* const px[5], const __m128 w[5]) {
  const __m128 one = _mm_set_ss(1.0f);
  __m128 sum = _mm_setzero_ps();
  for (int i = 0; i < 5; ++i) {
    const __m128 v = _mm_loadu_ps(&px[i]->alpha);
    const __m128 wa = _mm_mul_ps(w[i], _mm_shuffle_ps(v, v, 0));
    sum = _mm_add_ps(sum, _mm_mul_ps(wa, _mm_move_ss(v, one)));
  }
  const __m128 alphaSum = _mm_shuffle_ps(sum, sum, 0);
  const __m128 colours = _mm_mul_ps(sum, _mm_div_ps(_mm_set1_ps(1.0f), alphaSum));
  return _mm_and_ps(_mm_move_ss(colours, sum), _mm_cmpge_ps(alphaSum, _mm_set1_ps(kSmallestNormal)));
}

Pix ConvolvePremultipliedFloat(const Pix* const px[5], const float w[5]) {
  const __m128 weights[5] = {_mm_set1_ps(w[0]), _mm_set1_ps(w[1]), _mm_set1_ps(w[2]), _mm_set1_ps(w[3]),
                             _mm_set1_ps(w[4])};
  Pix out;
  _mm_storeu_ps(&out.alpha, PremultipliedCrossFloat(px, weights));
  return out;
}

// One row's inner pixels (1 .. width - 2) through the same sums with the weights broadcast
// once and the mode's channels picked by a lane mask, as ConvolveCross then ByMode give them.
void ConvolveInnerRowPremultipliedFloat(const Pix* above, const Pix* line, const Pix* below, Pix* out, long width,
                                        const float w[5], int mode) {
  const __m128 weights[5] = {_mm_set1_ps(w[0]), _mm_set1_ps(w[1]), _mm_set1_ps(w[2]), _mm_set1_ps(w[3]),
                             _mm_set1_ps(w[4])};
  const __m128 takes = _mm_castsi128_ps(_mm_set_epi32(PointModeTakesChannel(mode, 2) ? -1 : 0,
                                                      PointModeTakesChannel(mode, 1) ? -1 : 0,
                                                      PointModeTakesChannel(mode, 0) ? -1 : 0,
                                                      PointModeTakesAlpha(mode) ? -1 : 0));
  const bool aligned = reinterpret_cast<uintptr_t>(out) % alignof(__m128) == 0;
  for (long x = 1; x < width - 1; ++x) {
    const Pix* const px[5] = {above + x, line + x - 1, line + x, line + x + 1, below + x};
    const __m128 picked = _mm_blendv_ps(_mm_loadu_ps(&line[x].alpha), PremultipliedCrossFloat(px, weights), takes);
    // Streamed past the cache where aligned: the row is not read again, and a plain store
    // would first fetch the destination's old pixels.
    if (aligned) _mm_stream_ps(&out[x].alpha, picked);
    else _mm_storeu_ps(&out[x].alpha, picked);
  }
  if (aligned) _mm_sfence();
}
#endif

Pix ConvolveCross(const Cross& c, const FivePointConvolutionParams& p) {
  const Pix* px[5] = {c.top, c.left, c.centre, c.right, c.bottom};
  const float w[5] = {p.weightTop, p.weightLeft, p.weightCentre, p.weightRight, p.weightBottom};
  Pix out;
  if (!p.premultiplied) {
    float a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 5; ++i) {
      a += w[i] * float(px[i]->alpha), r += w[i] * float(px[i]->red);
      g += w[i] * float(px[i]->green), b += w[i] * float(px[i]->blue);
    }
    out.alpha = Store(a, 0, kFull), out.red = Store(r, 0, kFull);
    out.green = Store(g, 0, kFull), out.blue = Store(b, 0, kFull);
    return out;
  }
#if defined(KRV_BUILD_FLOAT)
  return ConvolvePremultipliedFloat(px, w);
#else
  // Each tap's colour premultiplied as colour x alpha / full scale, 1 / 255 taken as the
  // float 0.003921569 in the 8-bit build.
  constexpr float kPremultiplyScale = kBuildWhiteLevel == 255 ? 0.003921569f : 1.0f / kFull;
  float alphaSum = 0, r = 0, g = 0, b = 0;
  for (int i = 0; i < 5; ++i) {
    const float a = float(px[i]->alpha);
    alphaSum += w[i] * a;
    r += w[i] * (float(px[i]->red) * kPremultiplyScale * a);
    g += w[i] * (float(px[i]->green) * kPremultiplyScale * a);
    b += w[i] * (float(px[i]->blue) * kPremultiplyScale * a);
  }
  // Alpha and the premultiplied colours rounded and limited, then divided back by alpha the
  // way the integer pixel code un-premultiplies everywhere: the byte table or the 2^31 / alpha
  // reciprocal, both truncating.
  const int alpha = RoundedWithin(alphaSum, kFull);
  if (alpha <= 0) return Pix::Transparent;
  auto colour = [&](float sum) { return Chan(BlendMath<Pix>::DivideByAlpha(RoundedWithin(sum, float(alpha)), alpha)); };
  out.alpha = Chan(alpha);
  out.red = colour(r), out.green = colour(g), out.blue = colour(b);
  return out;
#endif
}

// The result's channels the mode names, the centre's elsewhere.
Pix ByMode(const Pix& result, const Pix& centre, int mode) {
  Pix out = centre;
  if (PointModeTakesAlpha(mode)) out.alpha = result.alpha;
  if (PointModeTakesChannel(mode, 0)) out.red = result.red;
  if (PointModeTakesChannel(mode, 1)) out.green = result.green;
  if (PointModeTakesChannel(mode, 2)) out.blue = result.blue;
  return out;
}

// The width and height both images have; false when either has no pixels.
bool Overlap(const PixWorld& source, const PixWorld& destination, long& width, long& height) {
  if (!source.GetBaseAddress() || !destination.GetBaseAddress()) return false;
  width = std::min(source.GetWidth(), destination.GetWidth());
  height = std::min(source.GetHeight(), destination.GetHeight());
  return width > 0 && height > 0;
}

// The pixels to read: in place the lines above would already be filtered, so a copy then
// (std::bad_alloc or the world's memory error passes on).
const PixWorld* Unfiltered(const PixWorld& source, const PixWorld& destination, PixWorld& copy) {
  if (source.GetBaseAddress() != destination.GetBaseAddress()) return &source;
  copy.Size(source, true);
  source.CopyTo(copy);
  return &copy;
}

void CopyLines(const PixWorld& source, const PixWorld& destination, long width, long height) {
  if (source.GetBaseAddress() == destination.GetBaseAddress()) return;
  for (long y = 0; y < height; ++y) std::memmove(RowOf(destination, y), RowOf(source, y), size_t(width) * sizeof(Pix));
}

// The centre alone at weight 1: every pixel stays as it is. The integer round trip through
// premultiplied sums would lose a level on partly transparent pixels, so it is not run.
bool IsIdentity(const FivePointConvolutionParams& p) {
  return p.weightCentre == 1.0f && p.weightTop == 0.0f && p.weightLeft == 0.0f && p.weightRight == 0.0f &&
         p.weightBottom == 0.0f;
}

// The weighted cross over one channel of values (a float map's or a process map's rows),
// rows and columns beyond the map repeating the edge. Integer values take the float sum
// rounded.
template <typename Map, typename Out>
void RenderMapRows(Host* host, const Map& source, Out& destination, const FivePointConvolutionParams& params) {
  using Value = std::remove_cv_t<std::remove_pointer_t<decltype(source.Row(0))>>;
  const int rows = std::min(source.Rows(), destination.Rows());
  const int columns = std::min(source.Columns(), destination.Columns());
  if (rows <= 0 || columns <= 0) return;
  // In place the rows are read from a copy.
  std::vector<Value> copy;
  if (static_cast<const void*>(&source) == static_cast<const void*>(&destination))
    for (int y = 0; y < rows; ++y) copy.insert(copy.end(), source.Row(y), source.Row(y) + columns);
  auto row = [&](long y) -> const Value* {
    return copy.empty() ? source.Row(int(y)) : copy.data() + size_t(y) * size_t(columns);
  };
  auto pad = [columns](const Value* in, std::vector<float>& out) {
    out.resize(size_t(columns) + 2);
    for (int x = 0; x < columns; ++x) out[size_t(x) + 1] = float(in[x]);
    out[0] = out[1];
    out[size_t(columns) + 1] = out[size_t(columns)];
  };
  Convolve::RunUnits(host, rows, kMaxGroups, kCheckEvery, [&](long y) {
    if constexpr (std::is_same_v<Value, float> && std::is_same_v<std::remove_reference_t<decltype(destination.Row(0)[0])>, float>) {
      FivePointConvolution::RenderFloatMapRow(row(std::max(y - 1, 0L)), row(y), row(std::min<long>(y + 1, rows - 1)),
                                              columns, params, destination.Row(int(y)));
      return;
    }
    thread_local std::vector<float> above, line, below;
    pad(row(std::max(y - 1, 0L)), above);
    pad(row(y), line);
    pad(row(std::min<long>(y + 1, rows - 1)), below);
    auto* out = destination.Row(int(y));
    for (size_t x = 0; x < size_t(columns); ++x) {
      const float v = params.weightTop * above[x + 1] + params.weightLeft * line[x] + params.weightCentre * line[x + 1] +
                      params.weightRight * line[x + 2] + params.weightBottom * below[x + 1];
      if constexpr (std::is_integral_v<std::remove_reference_t<decltype(out[0])>>)
        out[x] = std::remove_reference_t<decltype(out[0])>(std::lround(v));
      else
        out[x] = v;
    }
  });
}

}  // namespace

bool PointModeTakesAlpha(int mode) { return mode == 0 || mode == 5; }
bool PointModeTakesChannel(int mode, int colour) { return mode == 0 || mode == 1 || mode == 2 + colour; }

namespace FivePointConvolution {

void Render(Host* host, const PixWorld& source, const PixWorld& destination, const FivePointConvolutionParams& params) {
  long width = 0, height = 0;
  if (!Overlap(source, destination, width, height)) return;
  if (IsIdentity(params)) {
    CopyLines(source, destination, width, height);
    return;
  }
  PixWorld copy;
  const PixWorld* from = Unfiltered(source, destination, copy);
  [[maybe_unused]] const float weights[5] = {params.weightTop, params.weightLeft, params.weightCentre,
                                             params.weightRight, params.weightBottom};
  Convolve::RunUnits(host, height, kMaxGroups, kCheckEvery, [&](long y) {
    // Neighbours beyond the image repeat its edge pixels; read in place, not padded copies.
    const Pix* above = RowOf(*from, std::max(y - 1, 0L));
    const Pix* line = RowOf(*from, y);
    const Pix* below = RowOf(*from, std::min(y + 1, height - 1));
    Pix* out = RowOf(destination, y);
    auto at = [&](long x) {
      const Cross cross{&above[x], &line[std::max(x - 1, 0L)], &line[x], &line[std::min(x + 1, width - 1)], &below[x]};
      out[x] = ByMode(ConvolveCross(cross, params), *cross.centre, params.mode);
    };
#if defined(KRV_BUILD_FLOAT)
    if (params.premultiplied && width > 2) {
      at(0);
      ConvolveInnerRowPremultipliedFloat(above, line, below, out, width, weights, params.mode);
      at(width - 1);
      return;
    }
#endif
    for (long x = 0; x < width; ++x) at(x);
  });
  if (params.thresholdLow != 0.0f || params.thresholdHigh != 255.0f)
    MixPixMapsThreshold(*from, destination, params.thresholdLow, params.thresholdHigh);
}

void RenderFloatMap(Host* host, const Float32Map& source, const Float32Map& destination,
                    const FivePointConvolutionParams& params) {
  RenderMapRows(host, source, destination, params);
}

void RenderFloatMapRow(const float* above, const float* line, const float* below, int columns,
                       const FivePointConvolutionParams& params, float* out) {
  if (columns <= 0) return;
  const float top = params.weightTop, left = params.weightLeft, centre = params.weightCentre,
              right = params.weightRight, bottom = params.weightBottom;
  const auto at = [&](int x, int l, int r) {
    out[x] = top * above[x] + left * line[l] + centre * line[x] + right * line[r] + bottom * below[x];
  };
  at(0, 0, std::min(1, columns - 1));
  for (int x = 1; x < columns - 1; ++x) at(x, x - 1, x + 1);
  if (columns > 1) at(columns - 1, columns - 2, columns - 1);
}

void RenderProcessMap(Host* host, const ProcessMap& source, ProcessMap& destination,
                      const FivePointConvolutionParams& params) {
  RenderMapRows(host, source, destination, params);
}

}  // namespace FivePointConvolution

namespace NinePointConvolution {

void Render(Host* host, const PixWorld& source, const PixWorld& destination, const NinePointConvolutionParams& params) {
  long width = 0, height = 0;
  if (!Overlap(source, destination, width, height)) return;
  if (params.mode != 5) {
    CopyLines(source, destination, width, height);
    return;
  }
  PixWorld copy;
  const PixWorld* from = Unfiltered(source, destination, copy);
  const int exponent = std::clamp(params.divisorExponent, 0, 31);
  Convolve::RunUnits(host, height, kMaxGroups, kCheckEvery, [&](long y) {
    thread_local std::vector<Pix> rows[3];
    for (int r = 0; r < 3; ++r) {
      rows[r].resize(size_t(width) + 2);
      const long sy = std::clamp(y + r - 1, 0L, height - 1);
      ig2iPadRow(int(width), RowOf(*from, sy), 1, rows[r].data(), kEdgeReplicate, Pix::Transparent);
    }
    Pix* out = RowOf(destination, y);
    for (long x = 0; x < width; ++x) {
      Pix p = rows[1][size_t(x) + 1];
      if constexpr (BuildTraits::kIsInteger) {
        uint64_t sum = 0;
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) sum += uint64_t(params.weights[r * 3 + c]) * rows[r][size_t(x + c)].alpha;
        p.alpha = Chan(std::min<uint64_t>(sum >> exponent, uint64_t(kBuildWhiteLevel)));
      } else {
        double sum = 0;
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c) sum += double(params.weights[r * 3 + c]) * rows[r][size_t(x + c)].alpha;
        p.alpha = float(std::ldexp(sum, -exponent));
      }
      out[x] = p;
    }
  });
}

void RenderFloatMap(const Float32Map& source, const Float32Map& destination) {
  if (&source == &destination) return;
  const int rows = std::min(source.Rows(), destination.Rows());
  const int columns = std::min(source.Columns(), destination.Columns());
  for (int y = 0; y < rows; ++y) std::memmove(destination.Row(y), source.Row(y), size_t(std::max(columns, 0)) * sizeof(float));
}

}  // namespace NinePointConvolution
