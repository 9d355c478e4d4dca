#include "pixelops/threshold/Threshold.h"

#include <algorithm>
#include <cmath>

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "image/ImageView.h"
#include "pixelops/floatmap/Float32MapChannels.h"
#include "pixelops/maputil/PixelMix.h"

namespace {

constexpr long kWhite = kBuildWhiteLevel;

// The rows both images hold, at the build's depth; empty otherwise.
bool Rows(const PixWorld& source, const PixWorld& destination, uint32_t line, const Pix*& in, Pix*& out,
          long& width) {
  const ImageView s = ViewOf(source.GetImage()), d = ViewOf(destination.GetImage());
  if (!s.Holds(kBuildBitsPerPixel) || !d.Holds(kBuildBitsPerPixel)) return false;
  if (long(line) >= s.height || long(line) >= d.height) return false;
  in = s.PixelRow<const Pix>(long(line));
  out = d.PixelRow<Pix>(long(line));
  width = std::min(s.width, d.width);
  return true;
}

#if !defined(KRV_BUILD_FLOAT)
// Every channel value through the ramp: the edges on the channel scale, limited to it, and
// the ramp's own slope between them.
std::vector<BuildTraits::Channel> RampTable(const ThresholdRamp& ramp, bool invert) {
  std::vector<BuildTraits::Channel> table(size_t(kWhite) + 1);
  const double low = std::max(0.0, double(ramp.mLow) * kWhite);
  const double high = std::min(double(kWhite), double(ramp.mHigh) * kWhite);
  for (long v = 0; v <= kWhite; ++v) {
    long t;
    if (ramp.AllHigh())
      t = kWhite;
    else if (double(v) <= low)
      t = 0;
    else if (double(v) >= high)
      t = kWhite;
    else
      t = long(double(ramp.mScale) * (double(v) - low) + 0.5);
    t = std::clamp(t, 0L, kWhite);
    table[size_t(v)] = BuildTraits::Channel(invert ? kWhite - t : t);
  }
  return table;
}
#endif

}  // namespace

ThresholdPass::ThresholdPass(Host* host, const PixWorld& source, const PixWorld& destination,
                             ThresholdParams& params, int)
    : BaseGenericXYPass(&source, &destination, host), mParams(&params) {
  const bool constrain = params.mConstrain != 0;
  const float levels[4] = {params.mLevel, params.mRedLevel, params.mGreenLevel, params.mBlueLevel};
  const uint8_t inverts[4] = {params.mInvert, params.mInvertRed, params.mInvertGreen, params.mInvertBlue};
  for (int i = 0; i < 4; ++i) {
    mRamps[i] = ThresholdRamp::Make(levels[i], params.mSoftness, constrain);
    mInverts[i] = inverts[i] != 0;
  }
#if !defined(KRV_BUILD_FLOAT)
  if (params.mMode == kThresholdEachChannel) {
    for (int i = kRedRamp; i <= kBlueRamp; ++i) mTables[i] = RampTable(mRamps[i], mInverts[i]);
  } else {
    mTables[kSingle] = RampTable(mRamps[kSingle], mInverts[kSingle]);
  }
#endif
}

ThresholdPass::~ThresholdPass() = default;

namespace {

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
// A ramp on the four lanes, each lane's edges and flags its own: every branch of
// ThresholdRamp::Apply is computed and the lanes pick theirs with the same comparisons in the
// same order, so the bits are those of Apply.
struct RampLanes {
  __m128 low, high, scale, allHigh, invert;

  __m128 Apply(__m128 m) const {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    // min(0, m) and max(1, m) in this operand order give std::min(m, 0) and std::max(m, 1),
    // signed zeros included.
    __m128 t = _mm_mul_ps(_mm_sub_ps(m, low), scale);
    t = _mm_blendv_ps(t, _mm_max_ps(one, m), _mm_cmpge_ps(m, high));
    t = _mm_blendv_ps(t, _mm_min_ps(zero, m), _mm_cmple_ps(m, low));
    t = _mm_blendv_ps(t, one, allHigh);
    return _mm_blendv_ps(t, _mm_sub_ps(one, t), invert);
  }
};

__m128 LaneMask(bool on) { return _mm_castsi128_ps(_mm_set1_epi32(on ? -1 : 0)); }

// The single-ramp modes: one measure of each pixel, its level written to R = G = B. Four
// measures go through the ramp at once, without a branch per pixel.
template <typename Level, typename Measure>
void MeasureRow(const Pix* in, Pix* out, long width, const Level& level, Measure measure) {
  const ThresholdRamp& r = level.ramp;
  const RampLanes ramp{_mm_set1_ps(r.mLow), _mm_set1_ps(r.mHigh), _mm_set1_ps(r.mScale), LaneMask(r.AllHigh()),
                       LaneMask(level.invert)};
  long x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128 t =
        ramp.Apply(_mm_setr_ps(measure(in[x]), measure(in[x + 1]), measure(in[x + 2]), measure(in[x + 3])));
    const __m128 levels[4] = {_mm_shuffle_ps(t, t, 0x00), _mm_shuffle_ps(t, t, 0x55), _mm_shuffle_ps(t, t, 0xAA),
                              _mm_shuffle_ps(t, t, 0xFF)};
    for (int i = 0; i < 4; ++i)
      _mm_storeu_ps(&out[x + i].alpha, _mm_blend_ps(levels[i], _mm_loadu_ps(&in[x + i].alpha), 1));
  }
  for (; x < width; ++x) {
    Pix o = in[x];
    o.red = o.green = o.blue = level(measure(o));
    out[x] = o;
  }
}
#else
// The single-ramp modes: one measure of each pixel, its level written to R = G = B.
template <typename Level, typename Measure>
void MeasureRow(const Pix* in, Pix* out, long width, const Level& level, Measure measure) {
  for (long x = 0; x < width; ++x) {
    Pix o = in[x];
    o.red = o.green = o.blue = level(measure(o));
    out[x] = o;
  }
}
#endif

}  // namespace

ThresholdPass::RampLevel ThresholdPass::LevelOf(Ramp which) const {
#if defined(KRV_BUILD_FLOAT)
  return {mRamps[which], mInverts[which]};
#else
  return {mTables[which].data()};
#endif
}

// The mode is chosen once per row and each loop computes only its own measure.
void ThresholdPass::MixBackToward(float amount) {
  // MixPixMapsAlphaAware's rules: no amount, or a weight outside 0 .. 1, mixes nothing.
  const float f = PixelMix::ResultWeight(amount);
  mMixBack = amount != 0.0f && f >= 0.0f && f <= 1.0f;
  mMixWeight = f;
}

void ThresholdPass::RenderLine(uint32_t line, int32_t) {
  const Pix* in;
  Pix* out;
  long width;
  if (!Rows(*mSource, *mDestination, line, in, out, width)) return;
  ThresholdRow(in, out, width);
  if (mMixBack)
    for (long x = 0; x < width; ++x) PixelMix::MixAlphaAware(in[x], out[x], mMixWeight);
}

void ThresholdPass::ThresholdRow(const Pix* in, Pix* out, long width) const {
  const int32_t mode = mParams->mMode;
  const RampLevel single = LevelOf(kSingle);
  switch (mode) {
    case kThresholdEachChannel: {
#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
      return EachChannelRow(in, out, width);
#else
      const RampLevel red = LevelOf(kRedRamp), green = LevelOf(kGreenRamp), blue = LevelOf(kBlueRamp);
      for (long x = 0; x < width; ++x) {
        Pix o = in[x];
        o.red = red(float(o.red));
        o.green = green(float(o.green));
        o.blue = blue(float(o.blue));
        out[x] = o;
      }
      return;
#endif
    }
    case kThresholdAlphaWhite:
      for (long x = 0; x < width; ++x) {
        Pix o = in[x];
        o.alpha = single(float(o.alpha));
        o.red = o.green = o.blue = Channel(kWhite);
        out[x] = o;
      }
      return;
    case kThresholdAlphaKeepColour:
      for (long x = 0; x < width; ++x) {
        Pix o = in[x];
        o.alpha = single(float(o.alpha));
        out[x] = o;
      }
      return;
#if defined(KRV_BUILD_FLOAT)
    case kThresholdLuminance:
      return MeasureRow(in, out, width, single, [](const Pix& p) {
        return (77.0f * p.red + 150.0f * p.green + 29.0f * p.blue) * (1.0f / 256.0f);
      });
    case kThresholdAverage:
      return MeasureRow(in, out, width, single, [](const Pix& p) { return (p.red + p.green + p.blue) * 0.333333f; });
    case kThresholdSaturation:
      return MeasureRow(in, out, width, single, [](const Pix& p) { return Float32MapChannels::SaturationOf(p); });
#else
    case kThresholdLuminance:
      return MeasureRow(in, out, width, single, [](const Pix& p) {
        return float((150 * long(p.green) + 77 * long(p.red) + 29 * long(p.blue)) >> 8);
      });
    case kThresholdAverage:
      return MeasureRow(in, out, width, single, [](const Pix& p) {
        return float((86 * long(p.green) + 85 * long(p.red) + 85 * long(p.blue)) >> 8);
      });
    case kThresholdSaturation:
      return MeasureRow(in, out, width, single,
                        [](const Pix& p) { return float(Float32MapChannels::Saturation(p)); });
#endif
    case kThresholdRed: return MeasureRow(in, out, width, single, [](const Pix& p) { return float(p.red); });
    case kThresholdGreen: return MeasureRow(in, out, width, single, [](const Pix& p) { return float(p.green); });
    case kThresholdBlue: return MeasureRow(in, out, width, single, [](const Pix& p) { return float(p.blue); });
    default: return;  // an unknown mode leaves the row as it was
  }
}

#if defined(KRV_BUILD_FLOAT) && defined(__SSE4_1__)
// ThresholdRamp::Apply on red, green and blue at once, one ramp per lane, alpha kept.
void ThresholdPass::EachChannelRow(const Pix* in, Pix* out, long width) const {
  const ThresholdRamp& r = mRamps[kRedRamp];
  const ThresholdRamp& g = mRamps[kGreenRamp];
  const ThresholdRamp& b = mRamps[kBlueRamp];
  auto mask = [](bool red, bool green, bool blue) {
    return _mm_castsi128_ps(_mm_set_epi32(blue ? -1 : 0, green ? -1 : 0, red ? -1 : 0, 0));
  };
  const RampLanes ramp{_mm_set_ps(b.mLow, g.mLow, r.mLow, 0.0f), _mm_set_ps(b.mHigh, g.mHigh, r.mHigh, 0.0f),
                       _mm_set_ps(b.mScale, g.mScale, r.mScale, 1.0f), mask(r.AllHigh(), g.AllHigh(), b.AllHigh()),
                       mask(mInverts[kRedRamp], mInverts[kGreenRamp], mInverts[kBlueRamp])};
  for (long x = 0; x < width; ++x) {
    const __m128 m = _mm_loadu_ps(&in[x].alpha);
    _mm_storeu_ps(&out[x].alpha, _mm_blend_ps(ramp.Apply(m), m, 1));
  }
}
#endif

Threshold::~Threshold() = default;

void Threshold::Render(Host* host, const PixWorld& source, const PixWorld& destination, ThresholdParams& params) {
  GenericXYProcess process(host, &source, &destination, false, 0);
  ThresholdPass pass(host, source, destination, params, 0);
  process.Process(pass, kModeRows);
}

void Threshold::RenderMixedBack(Host* host, const PixWorld& source, const PixWorld& destination,
                                ThresholdParams& params, float amount) {
  GenericXYProcess process(host, &source, &destination, false, 0);
  ThresholdPass pass(host, source, destination, params, 0);
  pass.MixBackToward(amount);
  process.Process(pass, kModeRows);
}
