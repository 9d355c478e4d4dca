#include <algorithm>
#include <utility>

#include <immintrin.h>

#include "host/Host.h"
#include "pixelops/channel/ChannelSweep.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/floatmap/Float32MapChannels.h"

// A channel map blurred as it is made: the blur's pass across takes each row's channel values
// straight from the image.
namespace {

#if defined(KRV_BUILD_FLOAT)
// One lane of every pixel (every fourth float from `lanes`) from one image row, the channel
// fixed so that its arithmetic is chosen once per row.
template <int kChannel>
void LaneRow(const Pix* in, float* lanes, long width, Float32MapChannels::Form form) {
  float v = 0.0f;
  for (long x = 0; x < width; ++x) {
    Float32MapChannels::Value(in[x], kChannel, form, v);
    lanes[4 * x] = Float32MapChannels::Normalised(v);
  }
}

using LaneRowFunction = void (*)(const Pix*, float*, long, Float32MapChannels::Form);

template <int... kChannels>
LaneRowFunction LaneRowOf(int channel, std::integer_sequence<int, kChannels...>) {
  LaneRowFunction f = nullptr;
  ((channel == kChannels ? (f = &LaneRow<kChannels>, 0) : 0), ...);
  return f;
}

#include "platform/cpu/Avx2Begin.h"

// Float32MapChannels::Value on four pixels at once, operation for operation: the channels of
// pixels x .. x + 3 in, their values out. Only the channels below; the rest go pixel by pixel.
struct WideChannel {
  int channel;
  Float32MapChannels::Form form;

  // v at full alpha is v × 1; none gives 0 whatever v is.
  static __m128 ByAlpha(__m128 v, __m128 a) {
    return _mm_andnot_ps(_mm_cmpeq_ps(a, _mm_setzero_ps()), _mm_mul_ps(v, a));
  }
  static __m128 Sum(__m128 r, __m128 g, __m128 b, float kr, float kg, float kb) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(kr), r), _mm_mul_ps(_mm_set1_ps(kg), g)),
                      _mm_mul_ps(_mm_set1_ps(kb), b));
  }
  static bool Takes(int channel, Float32MapChannels::Form form) {
    switch (channel) {
      case kFloatMapRed:
      case kFloatMapGreen:
      case kFloatMapBlue:
      case kFloatMapAlpha:
      case kFloatMapLuminance:
      case kFloatMapRedByAlpha:
      case kFloatMapGreenByAlpha:
      case kFloatMapBlueByAlpha:
      case kFloatMapLuminanceByAlpha:
      case kFloatMapAverageByAlpha: return true;
      case kFloatMapPerceivedByAlpha: return form == Float32MapChannels::kNormalised;
      default: return false;
    }
  }
  __m128 operator()(__m128 a, __m128 r, __m128 g, __m128 b) const {
    const __m128 plainLuminance = _mm_mul_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(77.0f), r), _mm_mul_ps(_mm_set1_ps(150.0f), g)),
                   _mm_mul_ps(_mm_set1_ps(29.0f), b)),
        _mm_set1_ps(1.0f / 256.0f));
    switch (channel) {
      case kFloatMapRed: return r;
      case kFloatMapGreen: return g;
      case kFloatMapBlue: return b;
      case kFloatMapAlpha: return a;
      case kFloatMapLuminance: return plainLuminance;
      case kFloatMapRedByAlpha: return ByAlpha(r, a);
      case kFloatMapGreenByAlpha: return ByAlpha(g, a);
      case kFloatMapBlueByAlpha: return ByAlpha(b, a);
      case kFloatMapLuminanceByAlpha:
        return ByAlpha(form == Float32MapChannels::kPlain ? plainLuminance
                                                          : Sum(r, g, b, 0.30078125f, 0.6015625f, 0.09765625f),
                       a);
      case kFloatMapAverageByAlpha:
        return ByAlpha(_mm_mul_ps(_mm_add_ps(_mm_add_ps(r, g), b), _mm_set1_ps(0.333333f)), a);
      default: {
        // The perceived weights in double, rounded once.
        const __m256d wr = _mm256_mul_pd(_mm256_set1_pd(0.3038961), _mm256_cvtps_pd(r));
        const __m256d wg = _mm256_mul_pd(_mm256_set1_pd(0.5298701), _mm256_cvtps_pd(g));
        const __m256d wb = _mm256_mul_pd(_mm256_set1_pd(0.1662338), _mm256_cvtps_pd(b));
        const __m256d sum = _mm256_add_pd(_mm256_add_pd(wr, wg), wb);
        return ByAlpha(_mm256_cvtpd_ps(sum), a);
      }
    }
  }
};

// The lanes of `width` pixels from four image rows, four pixels of each row at a time; with
// kRanges also each row's alpha range into ranges[0 .. 3], from the alphas the lanes load.
template <int kChannel, bool kRanges>
void WideLanes(const WideChannel& value, const Pix* const rows[4], Pix* lanes, long width,
               Float32MapRowAlpha* ranges) {
  WideChannel fixed = value;
  fixed.channel = kChannel;
  __m128 low[4], high[4], odd[4];
  for (size_t l = 0; l < 4; ++l) {
    low[l] = high[l] = _mm_set1_ps(width > 0 ? rows[l][0].alpha : 0.0f);
    odd[l] = _mm_setzero_ps();
  }
  long x = 0;
  for (; x + 4 <= width; x += 4) {
    __m128 v[4];
    for (size_t l = 0; l < 4; ++l) {
      const Pix* in = rows[l] + x;
      __m128 a = _mm_loadu_ps(&in[0].alpha), r = _mm_loadu_ps(&in[1].alpha);
      __m128 g = _mm_loadu_ps(&in[2].alpha), b = _mm_loadu_ps(&in[3].alpha);
      _MM_TRANSPOSE4_PS(a, r, g, b);
      v[l] = fixed(a, r, g, b);
      if constexpr (kRanges) {
        low[l] = _mm_min_ps(low[l], a);
        high[l] = _mm_max_ps(high[l], a);
        odd[l] = _mm_or_ps(odd[l], _mm_cmpunord_ps(a, a));
      }
    }
    _MM_TRANSPOSE4_PS(v[0], v[1], v[2], v[3]);
    for (size_t i = 0; i < 4; ++i) _mm_storeu_ps(&lanes[x + long(i)].alpha, v[i]);
  }
  const long wide = x;
  for (; x < width; ++x) {
    float out[4];
    for (size_t l = 0; l < 4; ++l) Float32MapChannels::Value(rows[l][x], kChannel, value.form, out[l]);
    _mm_storeu_ps(&lanes[x].alpha, _mm_loadu_ps(out));
  }
  if constexpr (kRanges) {
    for (size_t l = 0; l < 4; ++l) {
      alignas(16) float lo[4], hi[4];
      _mm_store_ps(lo, low[l]);
      _mm_store_ps(hi, high[l]);
      Float32MapRowAlpha& range = ranges[l];
      range.low = std::min(std::min(lo[0], lo[1]), std::min(lo[2], lo[3]));
      range.high = std::max(std::max(hi[0], hi[1]), std::max(hi[2], hi[3]));
      range.known = _mm_movemask_ps(odd[l]) == 0;
      for (long t = wide; t < width; ++t) {
        const float a = rows[l][t].alpha;
        range.known = range.known && a == a;
        range.low = std::min(range.low, a);
        range.high = std::max(range.high, a);
      }
    }
  }
}

using WideLanesFunction = void (*)(const WideChannel&, const Pix* const[4], Pix*, long, Float32MapRowAlpha*);

template <bool kRanges, int... kChannels>
WideLanesFunction WideLanesOf(int channel, std::integer_sequence<int, kChannels...>) {
  WideLanesFunction f = nullptr;
  ((channel == kChannels ? (f = &WideLanes<kChannels, kRanges>, 0) : 0), ...);
  return f;
}

// The least and greatest alpha of a row; false where one is NaN. Two pixels to a vector, each
// lane kept on its own (lanes 0 and 4 hold the alphas); which zero a range of -0 and 0 ends
// on is left open, as the two compare alike.
bool RowAlphaRange(const Pix* row, long width, float& low, float& high) {
  if (width <= 0) return false;
  const float* values = &row[0].alpha;
  __m256 lo = _mm256_set1_ps(row[0].alpha), hi = lo, odd = _mm256_setzero_ps();
  long x = 0;
  for (; x + 2 <= width; x += 2) {
    const __m256 v = _mm256_loadu_ps(values + 4 * x);
    lo = _mm256_min_ps(lo, v);
    hi = _mm256_max_ps(hi, v);
    odd = _mm256_or_ps(odd, _mm256_cmp_ps(v, v, _CMP_UNORD_Q));
  }
  alignas(32) float l[8], h[8];
  _mm256_store_ps(l, lo);
  _mm256_store_ps(h, hi);
  float a = std::min(l[0], l[4]), b = std::max(h[0], h[4]);
  bool ordered = (_mm256_movemask_ps(odd) & 0x11) == 0;
  for (; x < width; ++x) {
    const float v = row[x].alpha;
    ordered = ordered && v == v;
    a = std::min(a, v);
    b = std::max(b, v);
  }
  low = a;
  high = b;
  return ordered;
}

#include "platform/cpu/Avx2End.h"
#endif

}  // namespace

Float32Map::Float32Map(const PixWorld& image, Float32MapChannel channel, int pad, bool normalised,
                       const Float32MapBlur& blur) {
  const bool filled = InitFor(image, channel, false, pad, normalised);
  if (filled && SweepBlurredChannelMap(image, channel, normalised, blur)) return;
  if (normalised)
    MakeChannelMapNormalized(image, channel);
  else
    MakeChannelMap(image, channel);
  BlurMapToMap(blur.horizontal, blur.vertical, blur.host, this, blur.fullScale, blur.box);
}

bool Float32Map::SweepBlurredChannelMap(const PixWorld& image, Float32MapChannel channel, bool normalised,
                                        const Float32MapBlur& blur) {
#if defined(KRV_BUILD_FLOAT)
  const ImageView view = UprightPixels(image);
  if (!view.HasPixels() || view.width != mColumns || view.height != mRows) return false;
  const auto codes = std::make_integer_sequence<int, kFloatMapPerceivedByAlpha + 1>{};
  const LaneRowFunction laneRow = LaneRowOf(int(channel), codes);
  if (laneRow == nullptr) return false;
  const auto form = normalised ? Float32MapChannels::kNormalised : Float32MapChannels::kPlain;
  // The vector form is called only by the sweep, which runs only where the processor has AVX2.
  const WideChannel wide{int(channel), form};
  const bool ranges = blur.rowAlpha != nullptr;
  const WideLanesFunction wideLanes = !WideChannel::Takes(channel, form) ? nullptr
                                      : ranges                           ? WideLanesOf<true>(int(channel), codes)
                                                                         : WideLanesOf<false>(int(channel), codes);
  float horizontal = blur.horizontal, vertical = blur.vertical;
  WidenRadii(horizontal, vertical, blur.host);
  const ChannelSweep::RowQuadMaker make = [&](const long (&rows)[4], Pix* lanes, long width) {
    const Pix* in[4];
    for (size_t l = 0; l < 4; ++l) in[l] = view.PixelRow<Pix>(rows[l]);
    Float32MapRowAlpha found[4];
    if (wideLanes != nullptr) {
      wideLanes(wide, in, lanes, width, found);
    } else {
      for (size_t l = 0; l < 4; ++l) laneRow(in[l], reinterpret_cast<float*>(lanes) + l, width, form);
      if (ranges)
        for (size_t l = 0; l < 4; ++l) found[l].known = RowAlphaRange(in[l], width, found[l].low, found[l].high);
    }
    if (!ranges) return;
    // A row past the last, made as a copy of it, is noted once.
    for (size_t l = 0; l < 4; ++l)
      if (l == 0 || rows[l] != rows[l - 1]) blur.rowAlpha[rows[l]] = found[l];
  };
  ImageView map;
  map.base = reinterpret_cast<uint8_t*>(Row(0));
  map.rowBytes = long(sizeof(float)) * mColumns;
  map.width = mColumns;
  map.height = mRows;
  map.bitsPerPixel = 32;
  const bool useJobs = blur.host != nullptr && blur.host->GetBankQueue() != nullptr;
  const BlurShape shape = blur.box ? BlurShape::kBox : BlurShape::kTriangle;
  if (!ChannelSweep::BlurMadeRows(map, make, shape, horizontal, vertical, blur.host, useJobs)) return false;
  mHost = blur.host;
  return true;
#else
  (void)image, (void)channel, (void)normalised, (void)blur;
  return false;
#endif
}
