#include "filters/light/lightburst/LightBurstRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "filters/common/ChooserWeight.h"
#include "filters/light/lightburst/LightBurstWideSums.h"
#include "host/Host.h"
#include "image/PixWorldAccessor.h"
#include "image/PixelConvert.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "platform/math/Saturate.h"

// The float build gathers faded nearest samples four channels to a vector.
#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#define KRV_BURST_VECTORS 1
#include <smmintrin.h>
#endif

namespace LightBurstFilterNS {

namespace {

using Channel = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kWhite = float(kBuildWhiteLevel);
constexpr int kHighQuality = 2;
constexpr int kPollRows = 8;
constexpr int32_t kStripColumns = 256;
constexpr float kDraftDensity = 0.25f;  // samples per pixel of ray below best quality

int32_t ClampToInt32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A gather's weight, sums and divisor.
enum class Skip { kNone, kZero, kNegative };
template <class S, bool kFadeWeight, bool kHaloWeight, bool kWithColour, Skip kSkipRule>
struct Rule {
  using Sum = S;
  static constexpr bool kFade = kFadeWeight, kHalo = kHaloWeight, kColour = kWithColour;
  static constexpr Skip kSkip = kSkipRule;
};
template <BurstGather>
struct GatherRule;
template <> struct GatherRule<BurstGather::kPM> : Rule<double, false, false, true, Skip::kZero> {};
template <> struct GatherRule<BurstGather::kPMFade> : Rule<float, true, false, true, Skip::kNegative> {};
template <> struct GatherRule<BurstGather::kPMHalo> : Rule<double, false, true, true, Skip::kZero> {};
template <> struct GatherRule<BurstGather::kPMFadeHalo> : Rule<float, true, true, true, Skip::kNegative> {};
template <> struct GatherRule<BurstGather::kAlphaFade> : Rule<double, true, false, false, Skip::kNone> {};
template <> struct GatherRule<BurstGather::kAlphaHalo> : Rule<float, false, true, false, Skip::kNone> {};
template <> struct GatherRule<BurstGather::kAlphaFadeHalo> : Rule<double, true, true, false, Skip::kNone> {};
template <> struct GatherRule<BurstGather::kAlphaAverage> : Rule<float, false, false, false, Skip::kNone> {};

// Peaks at half coverage: rays start at the soft edges of the alpha.
template <class S>
S Halo(S a) {
  const S white = S(kWhite);
  if (a < S(0) || a > white) return S(0);
  return a + a <= white ? a + a : (white - a) * S(2);
}

// An average into a channel: the integer builds round and hold it inside 0..white (NaN 0).
template <class S>
Channel ToChannel(S v) {
  if constexpr (kInteger) {
    const S f = v + S(0.5);
    if (!(f >= S(1))) return 0;
    if (f >= S(kWhite)) return Channel(kBuildWhiteLevel);
    return Channel(f);
  } else {
    return float(v);
  }
}

// A channel times the boost: 0 at 0 or less (and for NaN), white at white or more, the
// integer builds truncating between.
Channel Boosted(Channel c, float f) {
  const float v = float(c) * f;
  if (v >= kWhite) return Channel(kBuildWhiteLevel);
  if (!(v > 0.0f)) return Channel(0);
  return Channel(v);
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return q * b > a ? q - 1 : q;
}

// Narrows [first, last) to the samples start + i step that read anything along an axis of
// `size` pixels: lo <= position < hi in 24.8 units. The others read transparent pixels,
// which add nothing to any gather.
void KeepInside(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t& first, int64_t& last) {
  if (step == 0) {
    if (start < lo || start >= hi) last = first;
    return;
  }
  int64_t a, b;
  if (step > 0) {
    a = -FloorDiv(start - lo, step);
    b = -FloorDiv(start - hi, step);
  } else {
    a = FloorDiv(start - hi, -step) + 1;
    b = FloorDiv(start - lo, -step) + 1;
  }
  first = std::max(first, a);
  last = std::min(last, b);
}

// Nearest reads take the pixel at ((p + 128) >> 8); bilinear reads touch a pixel of the image
// from one pixel before it on.
template <bool kBest>
struct SampleReader {
  PixWorldAccessor bilinear;
  ImageView view;
  bool wideSums = false;  // the faded nearest sums in 512-bit vectors

  static constexpr bool kBilinear = kBest;
  static constexpr int64_t kLow = kBest ? -255 : -128;
  int64_t High(int64_t size) const { return kBest ? size * 256 : size * 256 - 128; }

  // The samples [first, last) of the ray that read inside the image.
  bool Inside(const BurstRay& ray, int64_t& first, int64_t& last) const {
    first = 0;
    last = ray.count;
    if (last <= 0) return false;
    // Positions run linearly: a ray whose first and last samples read inside reads inside throughout.
    const int64_t hiV = High(view.height), hiH = High(view.width);
    const int64_t endV = ray.start.v + (last - 1) * int64_t(ray.step.v);
    const int64_t endH = ray.start.h + (last - 1) * int64_t(ray.step.h);
    if (ray.start.v >= kLow && ray.start.v < hiV && endV >= kLow && endV < hiV && ray.start.h >= kLow &&
        ray.start.h < hiH && endH >= kLow && endH < hiH)
      return true;
    KeepInside(ray.start.v, ray.step.v, kLow, High(view.height), first, last);
    KeepInside(ray.start.h, ray.step.h, kLow, High(view.width), first, last);
    return first < last;
  }

  // Calls add(i, sample) for each sample of the ray that reads inside the image, in order.
  template <bool kColour, class Add>
  [[gnu::always_inline]] void ForEachInside(const BurstRay& ray, Add&& add) const {
    int64_t first, last;
    if (!Inside(ray, first, last)) return;
    // Inside the image the positions fit 32 bits; the step past the last may not.
    int64_t v = ray.start.v + first * int64_t(ray.step.v);
    int64_t h = ray.start.h + first * int64_t(ray.step.h);
    const int64_t dv = ray.step.v, dh = ray.step.h;
    for (int32_t i = int32_t(first); i < int32_t(last); ++i, v += dv, h += dh) {
      if constexpr (kBest) {
        const Fixed24Point p{int32_t(v), int32_t(h)};
        if constexpr (kColour) {
          add(i, bilinear.Pixel(p));
        } else {
          Pix s = Pix::Transparent;
          s.alpha = bilinear.PixelAlphaOnly(p);
          add(i, s);
        }
      } else {
        add(i, view.PixelRow<const Pix>(long((v + 128) >> 8))[(h + 128) >> 8]);
      }
    }
  }
};

#if defined(KRV_BURST_VECTORS)
// The faded colour gathers on nearest reads: (weight, weight x red, green, blue) summed in two
// vectors of alternate samples, the halo of the alpha when asked.
template <bool kHalo>
[[gnu::always_inline]] inline void SumFadedNearest(const ImageView& view, const BurstRay& ray, int64_t first,
                                                   int64_t last, float sums[4]) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f);
  const float n = float(ray.n);
  __m128 even = zero, odd = zero;
  int64_t v = ray.start.v + first * int64_t(ray.step.v) + 128, h = ray.start.h + first * int64_t(ray.step.h) + 128;
  const int64_t dv = ray.step.v, dh = ray.step.h;
  auto add = [&](__m128 fade, int64_t pv, int64_t ph, __m128& sum) {
    const __m128 p = _mm_loadu_ps(reinterpret_cast<const float*>(view.Row(long(pv >> 8)) + (ph >> 8) * 16));
    __m128 a = _mm_shuffle_ps(p, p, 0);
    if constexpr (kHalo) a = _mm_max_ps(zero, _mm_mul_ps(two, _mm_min_ps(a, _mm_sub_ps(one, a))));
    __m128 w = _mm_mul_ps(a, fade);
    w = _mm_and_ps(w, _mm_cmpnlt_ps(w, zero));  // a negative weight adds nothing
    sum = _mm_add_ps(sum, _mm_mul_ps(w, _mm_blend_ps(p, one, 1)));
  };
  // The fade weights n - i count down exactly while n is below 2^24.
  const bool exactSteps = ray.n < (1 << 24);
  __m128 fade = _mm_set1_ps(n - float(first)), fadeNext = _mm_set1_ps(n - float(first + 1));
  int64_t i = first;
  for (; i + 1 < last; i += 2, v += 2 * dv, h += 2 * dh) {
    add(fade, v, h, even);
    add(fadeNext, v + dv, h + dh, odd);
    if (exactSteps) {
      fade = _mm_sub_ps(fade, two);
      fadeNext = _mm_sub_ps(fadeNext, two);
    } else {
      fade = _mm_set1_ps(n - float(i + 2));
      fadeNext = _mm_set1_ps(n - float(i + 3));
    }
  }
  if (i < last) add(fade, v, h, even);
  _mm_storeu_ps(sums, _mm_add_ps(even, odd));
}
#endif

// The averages of a ray's sums into the result.
template <BurstGather kGather, class S>
void FinishGather(int32_t rayN, S sw, S sr, S sg, S sb, Pix& result) {
  using R = GatherRule<kGather>;
  const S n = S(rayN);
  // The divisors take n, not the cut count: rays cut at the edge come out fainter.
  const S divisor = R::kFade ? n * (n + S(1)) * S(0.5) : n;
  const S alpha = sw / divisor;
  if constexpr (R::kColour) {
    if (!(alpha > S(0))) {
      result.alpha = Channel(0);
      return;
    }
#if defined(KRV_BURST_VECTORS)
    if constexpr (std::is_same_v<S, float>) {  // the four quotients in one division
      alignas(16) float q[4];
      _mm_store_ps(q, _mm_div_ps(_mm_setr_ps(sw, sr, sg, sb), _mm_setr_ps(divisor, sw, sw, sw)));
      result.alpha = q[0];
      result.red = q[1];
      result.green = q[2];
      result.blue = q[3];
      return;
    }
#endif
    result.alpha = ToChannel(alpha);
    result.red = ToChannel(sr / sw);
    result.green = ToChannel(sg / sw);
    result.blue = ToChannel(sb / sw);
  } else {
    result.alpha = ToChannel(alpha);
  }
}

template <BurstGather kGather, class Reader>
void Gather(const Reader& reader, const BurstRay& ray, Pix& result) {
  using R = GatherRule<kGather>;
  using S = typename R::Sum;
  S sw = 0, sr = 0, sg = 0, sb = 0;
  const S n = S(ray.n);
#if defined(KRV_BURST_VECTORS)
  if constexpr (!Reader::kBilinear && R::kFade && R::kColour && std::is_same_v<S, float>) {
    int64_t first, last;
    if (reader.Inside(ray, first, last)) {
      float sums[4];
      if (reader.wideSums && ray.n < (1 << 24))
        SumFadedNearestWide(R::kHalo, reader.view, ray.start.v + first * int64_t(ray.step.v) + 128,
                            ray.start.h + first * int64_t(ray.step.h) + 128, ray.step.v, ray.step.h,
                            float(ray.n) - float(first), last - first, sums);
      else
        SumFadedNearest<R::kHalo>(reader.view, ray, first, last, sums);
      sw = sums[0];
      sr = sums[1];
      sg = sums[2];
      sb = sums[3];
    }
  } else
#endif
  reader.template ForEachInside<R::kColour>(ray, [&](int32_t i, const Pix& s) {
    S w = S(s.alpha);
    if constexpr (R::kHalo) w = Halo(w);
    if constexpr (R::kFade) w *= n - S(i);
    if constexpr (R::kSkip == Skip::kZero) {
      if (w == S(0)) return;
    } else if constexpr (R::kSkip == Skip::kNegative) {
      if (w < S(0)) return;
    }
    sw += w;
    if constexpr (R::kColour) {
      sr += w * S(s.red);
      sg += w * S(s.green);
      sb += w * S(s.blue);
    }
  });
  FinishGather<kGather>(ray.n, sw, sr, sg, sb, result);
}

// Inline in the row loops, which call it once a pixel.
[[gnu::always_inline]] inline BurstRay Ray(const LightBurstParams& p, int32_t x, int32_t y, float shortening,
                                           float density, int32_t width, int32_t height) {
  BurstRay ray;
  float dx = (float(x) - p.mCenterX) * p.mRayLengthFactor * shortening;
  float dy = (float(y) - p.mCenterY) * p.mRayLengthFactor * shortening;
  if (!std::isfinite(dx) || !std::isfinite(dy)) dx = dy = 0.0f;
  ray.dist = std::sqrt(dx * dx + dy * dy) + 0.00001f;
  ray.n = TruncateToInt32(std::floor(double(ray.dist * density)) + 2.0);
  const int64_t n = ray.n;
  if (p.mBurstMode == kBurstCenter) {
    ray.start.v = ClampToInt32(int64_t(y) * 256 - TruncateToInt32(double(0.5f * dy * 256.0f)));
    ray.start.h = ClampToInt32(int64_t(x) * 256 - TruncateToInt32(double(0.5f * dx * 256.0f)));
  } else {
    ray.start.v = ClampToInt32(int64_t(y) * 256);
    ray.start.h = ClampToInt32(int64_t(x) * 256);
  }
  const float k = 256.0f / float(ray.n);
  ray.step.v = TruncateToInt32(double(dy * k));
  ray.step.h = TruncateToInt32(double(dx * k));
  // Cut where the full ray leaves the image, measured from the pixel in every mode.
  int32_t count = ray.n;
  if (float(x) + dx > float(width)) count = TruncateToInt32(double(float((width - int64_t(x)) * n) / dx + 1.0f));
  else if (float(x) + dx < -1.0f) count = TruncateToInt32(double(float(-n * x) / dx + 2.0f));
  if (float(y) + dy > float(height))
    count = std::min(count, TruncateToInt32(double(float((height - int64_t(y)) * n) / dy + 1.0f)));
  else if (float(y) + dy < -1.0f)
    count = std::min(count, TruncateToInt32(double(float(-n * y) / dy + 2.0f)));
  ray.count = count;
  return ray;
}

[[gnu::always_inline]] inline float BoostFactor(const LightBurstParams& p, float dist) {
  return p.mDiagonalScale / (dist + p.mDiagonalScale) * p.mBoost + 1.0f;
}

[[gnu::always_inline]] inline void Boost(const LightBurstParams& p, float dist, Pix& result) {
  if (result.alpha == Channel(0)) return;
  const float f = BoostFactor(p, dist);
  if (f == 1.0f) return;
  if (p.mBoostChannel != kBoostAlpha) {
    result.red = Boosted(result.red, f);
    result.green = Boosted(result.green, f);
    result.blue = Boosted(result.blue, f);
  }
  if (p.mBoostChannel == kBoostRGBA || p.mBoostChannel == kBoostAlpha) result.alpha = Boosted(result.alpha, f);
}

#if defined(KRV_BURST_VECTORS)
// The rays of sixteen neighbouring pixels of a row made one at a time.
void MakeLaneRaysOneByOne(const LightBurstParams& p, const float* shortening, int32_t x0, int32_t y, int32_t width,
                          int32_t height, BurstLaneRays& lanes, BurstLaneExtent& extent) {
  extent.clipped = 0;
  for (int j = 0; j < kBurstLanes; ++j) {
    const BurstRay ray = Ray(p, x0 + j, y, shortening[j], kDraftDensity, width, height);
    extent.dist[j] = ray.dist;
    extent.n[j] = ray.n;
    extent.count[j] = ray.count;
    lanes.v[j] = int32_t(uint32_t(int64_t(ray.start.v) + 128));
    lanes.h[j] = int32_t(uint32_t(int64_t(ray.start.h) + 128));
    lanes.dv[j] = ray.step.v;
    lanes.dh[j] = ray.step.h;
    lanes.fade[j] = float(ray.n);
    extent.clipped |= 1u << j;
  }
}

// The faded colour gathers of sixteen neighbouring pixels of a row, their rays summed side by
// side. False leaves the pixels to the one-ray loop: a ray too long for exact fade weights, or
// rays whose sample ranges overlap too little for side-by-side sums to pay.
template <BurstGather kGather>
bool RenderLanes(const LightBurstParams& p, const SampleReader<false>& reader, const float* shortening, int32_t x0,
                 int32_t y, int32_t width, int32_t height, Pix* out) {
  BurstLaneRays lanes;
  BurstLaneExtent extent;
  const BurstLaneSetup setup{p.mCenterX, p.mCenterY, p.mRayLengthFactor, kDraftDensity, width, height};
  if (!MakeBurstLaneRays(setup, x0, y, shortening, lanes, extent))
    MakeLaneRaysOneByOne(p, shortening, x0, y, width, height, lanes, extent);
  int64_t samples = 0, lo = std::numeric_limits<int32_t>::max(), hi = 0;
  for (int j = 0; j < kBurstLanes; ++j) {
    if (extent.n[j] >= (1 << 24)) return false;
    if (extent.clipped >> j & 1) {  // the samples inside the image of a ray that leaves it
      BurstRay ray;
      ray.n = extent.n[j];
      ray.count = extent.count[j];
      ray.start = {int32_t(uint32_t(lanes.v[j]) - 128u), int32_t(uint32_t(lanes.h[j]) - 128u)};
      ray.step = {lanes.dv[j], lanes.dh[j]};
      int64_t first, last;
      if (reader.Inside(ray, first, last)) {
        lanes.first[j] = int32_t(first);
        lanes.last[j] = int32_t(last);
      } else {  // never live, and outside the other lanes' range
        lanes.first[j] = std::numeric_limits<int32_t>::max();
        lanes.last[j] = std::numeric_limits<int32_t>::min();
      }
    }
    if (lanes.first[j] < lanes.last[j]) {
      samples += lanes.last[j] - lanes.first[j];
      lo = std::min<int64_t>(lo, lanes.first[j]);
      hi = std::max<int64_t>(hi, lanes.last[j]);
    }
  }
  if (samples * 2 < (hi - lo) * kBurstLanes) return false;
  float sums[4][kBurstLanes];
  SumFadedNearestLanes(GatherRule<kGather>::kHalo, reader.view, lanes, sums);
  const BurstLaneBoost boost{p.mDiagonalScale,
                             p.mBoost,
                             p.mBoostChannel != kBoostAlpha,
                             p.mBoostChannel == kBoostRGBA || p.mBoostChannel == kBoostAlpha,
                             {p.mColour.alpha, p.mColour.red, p.mColour.green, p.mColour.blue}};
  FinishFadedLanes(boost, extent, sums, reinterpret_cast<float*>(out + x0));
  return true;
}
#endif

}  // namespace

BurstGather ChooseBurstGather(bool fade, bool haloAlpha, bool replaceColors) {
  if (fade) {
    if (haloAlpha) return replaceColors ? BurstGather::kAlphaFadeHalo : BurstGather::kPMFadeHalo;
    return replaceColors ? BurstGather::kAlphaFade : BurstGather::kPMFade;
  }
  if (haloAlpha) return replaceColors ? BurstGather::kAlphaHalo : BurstGather::kPMHalo;
  return replaceColors ? BurstGather::kAlphaAverage : BurstGather::kPM;
}

BurstRay MakeBurstRay(const LightBurstParams& p, int32_t x, int32_t y, float shortening, float density, int32_t width,
                      int32_t height) {
  return Ray(p, x, y, shortening, density, width, height);
}

float BurstBoostFactor(const LightBurstParams& p, float dist) { return BoostFactor(p, dist); }

LightBurstRenderer::LightBurstRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& dest, LightBurstParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  const int64_t w = dest.GetImage() ? dest.GetWidth() : 0, h = dest.GetImage() ? dest.GetHeight() : 0;
  LightBurstParams& p = mParams;
  p.mBoost = value(kLightBoostID).Float();
  p.mCenterX = float(w) * value(kSourcePositionID).Float();
  p.mCenterY = float(h) * value(kSourcePositionYID).Float();
  p.mDiagonalScale = float(std::sqrt(double(w * w + h * h) * 0.03125));
  p.mRayLengthFactor = -value(kRayLengthID).Float();
  p.mColour = PixelConvert::Pixel<Pix, Pix32>(value(kColorID).Colour());
  p.mHaloAlpha = value(kHaloAlphaID).Int() != 0;
  p.mReplaceColors = value(kReplaceColorsID).Int() != 0;
  p.mBurstMode = value(kBurstID).Int();
  p.mBoost = std::fabs(p.mRayLengthFactor) * p.mBoost;
  p.mBestQuality = host != nullptr && host->GetQuality() == kHighQuality;
  if (p.mBurstMode == kBurstCenter) p.mRayLengthFactor = -std::fabs(p.mRayLengthFactor);
  p.mBoostChannel = value(kBoostChannelID).Int();
}

void LightBurstRenderer::Render() {
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDest, false, 0);
  LightBurstPass pass(host, &mSource, &mDest, &mParams);
  // Rays grow with the distance from the source, so equal blocks of rows hold unequal work.
  pass.ShareStrips(mDest.GetImage() ? int32_t(mDest.GetHeight()) : 0, process.GetRequestedGroups());
  process.Process(pass, kModeRowBlocks);
}

void LightBurstPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView out = UprightPixels(*mDestination);
  if (!out.HasPixels()) return;
  const LightBurstParams& p = *mParams;
  const BurstGather gather = ChooseBurstGather(p.mBurstMode == kBurstFade, p.mHaloAlpha, p.mReplaceColors);
  auto run = [&](auto kind) {
    constexpr BurstGather kKind = decltype(kind)::value;
    auto rows = [&](long top, long bottom) {
      return p.mBestQuality ? RenderRows<kKind, true>(top, bottom) : RenderRows<kKind, false>(top, bottom);
    };
    if (mStrips.Shared()) mStrips.Take(rows);
    else rows(std::max<long>(block.top, 0), std::min<long>(block.bottom, out.height));
  };
  switch (gather) {
    case BurstGather::kPM: return run(std::integral_constant<BurstGather, BurstGather::kPM>{});
    case BurstGather::kPMFade: return run(std::integral_constant<BurstGather, BurstGather::kPMFade>{});
    case BurstGather::kPMHalo: return run(std::integral_constant<BurstGather, BurstGather::kPMHalo>{});
    case BurstGather::kPMFadeHalo: return run(std::integral_constant<BurstGather, BurstGather::kPMFadeHalo>{});
    case BurstGather::kAlphaFade: return run(std::integral_constant<BurstGather, BurstGather::kAlphaFade>{});
    case BurstGather::kAlphaHalo: return run(std::integral_constant<BurstGather, BurstGather::kAlphaHalo>{});
    case BurstGather::kAlphaFadeHalo: return run(std::integral_constant<BurstGather, BurstGather::kAlphaFadeHalo>{});
    case BurstGather::kAlphaAverage: return run(std::integral_constant<BurstGather, BurstGather::kAlphaAverage>{});
  }
}

template <BurstGather kGather, bool kBest>
bool LightBurstPass::RenderRows(long top, long bottom) {
  const LightBurstParams& p = *mParams;
  const ImageView out = UprightPixels(*mDestination);
  SampleReader<kBest> reader{PixWorldAccessor(*mSource), UprightPixels(*mSource)};
#if defined(KRV_BUILD_FLOAT)
  reader.wideSums = !kBest && WideBurstSumsFit(reader.view);
#endif
  const float density = kBest ? 1.0f : kDraftDensity;
#if defined(KRV_BURST_VECTORS)
  using R = GatherRule<kGather>;
  constexpr bool kLanes = !kBest && R::kFade && R::kColour && std::is_same_v<typename R::Sum, float>;
  const bool lanes = reader.wideSums && reader.view.rowBytes % 4 == 0;
#endif
  const int32_t width = int32_t(out.width), height = int32_t(out.height);
  // Strips of columns down the block: the rows of pixels the rays of one strip read stay in
  // the cache from one output row to the next.
  for (int32_t left = 0; left < width; left += kStripColumns) {
    const int32_t right = std::min(width, left + kStripColumns);
    for (long y = top; y < bottom; ++y) {
      if (mHost != nullptr && y % kPollRows == 0 && mHost->ProgressReport(0, 0, true)) return false;
      Pix* row = out.PixelRow<Pix>(y);
      const familychooser::ChooserWeightRow weights(p.mChooserMap, int(y));
      auto shortening = [&](int32_t x) {
        return p.mChooserMap != nullptr ? 1.0f - (1.0f - weights.At(x)) * p.mChooserLengthScale : 1.0f;
      };
      auto pixel = [&](int32_t x) {
        const BurstRay ray = Ray(p, x, int32_t(y), shortening(x), density, width, height);
        Pix result = p.mColour;
        Gather<kGather>(reader, ray, result);
        Boost(p, ray.dist, result);
        row[x] = result;
      };
      int32_t x = left;
#if defined(KRV_BURST_VECTORS)
      if constexpr (kLanes) {
        for (; lanes && x + kBurstLanes <= right; x += kBurstLanes) {
          float s[kBurstLanes];
          for (int j = 0; j < kBurstLanes; ++j) s[j] = shortening(x + j);
          if (RenderLanes<kGather>(p, reader, s, x, int32_t(y), width, height, row)) continue;
          for (int j = 0; j < kBurstLanes; ++j) pixel(x + j);
        }
      }
#endif
      for (; x < right; ++x) pixel(x);
    }
  }
  return true;
}

}  // namespace LightBurstFilterNS
