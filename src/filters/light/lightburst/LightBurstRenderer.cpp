#include "filters/light/lightburst/LightBurstRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "filters/common/ChooserWeight.h"
#include "host/Host.h"
#include "image/PixWorldAccessor.h"
#include "image/PixelConvert.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "platform/math/Saturate.h"

namespace LightBurstFilterNS {

namespace {

using Channel = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kWhite = float(kBuildWhiteLevel);
constexpr int kHighQuality = 2;
constexpr int kPollRows = 8;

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

// The nearest pixel at ((p + 128) >> 8), transparent outside.
struct NearestReads {
  ImageView view;
  Pix At(int64_t v, int64_t h) const {
    const int64_t row = (v + 128) >> 8, column = (h + 128) >> 8;
    if (uint64_t(row) >= uint64_t(view.height) || uint64_t(column) >= uint64_t(view.width)) return Pix::Transparent;
    return view.PixelRow<const Pix>(long(row))[column];
  }
};

template <bool kBest, bool kColour>
struct SampleReader {
  PixWorldAccessor bilinear;
  NearestReads nearest;

  // Colour gathers: straight colour and alpha. Alpha gathers fill the alpha alone.
  Pix Read(int64_t v, int64_t h) const {
    if constexpr (kBest) {
      const Fixed24Point p{ClampToInt32(v), ClampToInt32(h)};
      if constexpr (kColour) {
        return bilinear.Pixel(p);
      } else {
        Pix s = Pix::Transparent;
        s.alpha = bilinear.PixelAlphaOnly(p);
        return s;
      }
    } else {
      return nearest.At(v, h);
    }
  }
};

template <BurstGather kGather, class Reader>
void Gather(const Reader& reader, const BurstRay& ray, Pix& result) {
  using R = GatherRule<kGather>;
  using S = typename R::Sum;
  S sw = 0, sr = 0, sg = 0, sb = 0;
  const S n = S(ray.n);
  int64_t v = ray.start.v, h = ray.start.h;
  for (int32_t i = 0; i < ray.count; ++i, v += ray.step.v, h += ray.step.h) {
    const Pix s = reader.Read(v, h);
    S w = S(s.alpha);
    if constexpr (R::kHalo) w = Halo(w);
    if constexpr (R::kFade) w *= n - S(i);
    if constexpr (R::kSkip == Skip::kZero) {
      if (w == S(0)) continue;
    } else if constexpr (R::kSkip == Skip::kNegative) {
      if (w < S(0)) continue;
    }
    sw += w;
    if constexpr (R::kColour) {
      sr += w * S(s.red);
      sg += w * S(s.green);
      sb += w * S(s.blue);
    }
  }
  // The divisors take n, not the cut count: rays cut at the edge come out fainter.
  const S divisor = R::kFade ? n * (n + S(1)) * S(0.5) : n;
  const S alpha = sw / divisor;
  if constexpr (R::kColour) {
    if (!(alpha > S(0))) {
      result.alpha = Channel(0);
      return;
    }
    result.alpha = ToChannel(alpha);
    result.red = ToChannel(sr / sw);
    result.green = ToChannel(sg / sw);
    result.blue = ToChannel(sb / sw);
  } else {
    result.alpha = ToChannel(alpha);
  }
}

void Boost(const LightBurstParams& p, float dist, Pix& result) {
  if (result.alpha == Channel(0)) return;
  const float f = BurstBoostFactor(p, dist);
  if (f == 1.0f) return;
  if (p.mBoostChannel != kBoostAlpha) {
    result.red = Boosted(result.red, f);
    result.green = Boosted(result.green, f);
    result.blue = Boosted(result.blue, f);
  }
  if (p.mBoostChannel == kBoostRGBA || p.mBoostChannel == kBoostAlpha) result.alpha = Boosted(result.alpha, f);
}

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

float BurstBoostFactor(const LightBurstParams& p, float dist) {
  return p.mDiagonalScale / (dist + p.mDiagonalScale) * p.mBoost + 1.0f;
}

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
  process.Process(pass, kModeRowBlocks);
}

void LightBurstPass::RenderBlock(ShortRect& block, int32_t) {
  const ImageView out = UprightPixels(*mDestination);
  if (!out.HasPixels()) return;
  const long top = std::max<long>(block.top, 0), bottom = std::min<long>(block.bottom, out.height);
  const LightBurstParams& p = *mParams;
  const BurstGather gather = ChooseBurstGather(p.mBurstMode == kBurstFade, p.mHaloAlpha, p.mReplaceColors);
  auto run = [&](auto kind) {
    constexpr BurstGather kKind = decltype(kind)::value;
    if (p.mBestQuality) RenderRows<kKind, true>(top, bottom);
    else RenderRows<kKind, false>(top, bottom);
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
void LightBurstPass::RenderRows(long top, long bottom) {
  const LightBurstParams& p = *mParams;
  const ImageView out = UprightPixels(*mDestination);
  const SampleReader<kBest, GatherRule<kGather>::kColour> reader{PixWorldAccessor(*mSource),
                                                                  NearestReads{UprightPixels(*mSource)}};
  const float density = kBest ? 1.0f : 0.25f;
  const int32_t width = int32_t(out.width), height = int32_t(out.height);
  for (long y = top; y < bottom; ++y) {
    if (mHost != nullptr && y % kPollRows == 0 && mHost->ProgressReport(0, 0, true)) return;
    Pix* row = out.PixelRow<Pix>(y);
    const familychooser::ChooserWeightRow weights(p.mChooserMap, int(y));
    for (int32_t x = 0; x < width; ++x) {
      const float s = p.mChooserMap != nullptr ? 1.0f - (1.0f - weights.At(x)) * p.mChooserLengthScale : 1.0f;
      const BurstRay ray = MakeBurstRay(p, x, int32_t(y), s, density, width, height);
      Pix result = p.mColour;
      Gather<kGather>(reader, ray, result);
      Boost(p, ray.dist, result);
      row[x] = result;
    }
  }
}

}  // namespace LightBurstFilterNS
