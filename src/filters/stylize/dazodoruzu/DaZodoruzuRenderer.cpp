#include "filters/stylize/dazodoruzu/DaZodoruzuRenderer.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

#include "filters/stylize/dazodoruzu/DaZodoruzuParams.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/maputil/RowJobs.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "resample/area/AreaResample.h"

namespace DaZodoruzuFilterNS {

namespace {

using Channel = BuildTraits::Channel;

// "Revolve Colors" in table steps per degree: a full turn is 256 steps.
constexpr float kStepsPerDegree = 0.7111111f;
// The blur's share of "Smoothness" before its radii follow the render resolution.
constexpr float kSmoothnessScale = 1.125f * 0.5f;
constexpr float kRadiusShare = 0.7037037f;
// The largest "Smoothness" a key frame may hold.
constexpr float kLargestSmoothness = 511.0f;
constexpr int kLastEntry = kTableEntries - 1;

constexpr Pix kOpaqueBlack = Pix{{Channel(kBuildWhiteLevel), 0, 0, 0}};

// "Flow From" item → channel of the normalised flow map.
Float32MapChannel FlowChannelOf(int32_t item) {
  switch (item) {
    case kFlowRed: return kFloatMapRed;
    case kFlowGreen: return kFloatMapGreen;
    case kFlowBlue: return kFloatMapBlue;
    case kFlowAlpha: return kFloatMapAlpha;
    case kFlowLuminance: return kFloatMapPerceivedByAlpha;
    case kFlowLightness: return kFloatMapAverageByAlpha;
    case kFlowHue: return kFloatMapHue;
    case kFlowSaturation: return kFloatMapSaturation;
    default: return kFloatMapLuminance;
  }
}

// A chooser weight as a fraction (the integer builds hold levels of 1024).
float WeightOf(MapCell cell) { return float(cell) * (1.0f / float(kMapCellFull)); }

// e0 + (e1 - e0) l in every channel; the integer builds weigh in whole steps of their scale.
Pix Between(const Pix& e0, const Pix& e1, float l) {
#if defined(KRV_BUILD_FLOAT)
  auto mix = [l](float a, float b) { return l * b + (1.0f - l) * a; };
#else
  constexpr int shift = BuildTraits::kWhiteLevel == 255 ? 8 : 15;
  const int32_t weight = int32_t(std::lround(l * float(1 << shift)));
  auto mix = [weight](Channel a, Channel b) {
    return Channel(int32_t(a) + ((int32_t(b) - int32_t(a)) * weight >> shift));
  };
#endif
  return Pix{{mix(e0.alpha, e1.alpha), mix(e0.red, e1.red), mix(e0.green, e1.green), mix(e0.blue, e1.blue)}};
}

#if defined(KRV_BUILD_FLOAT)
// The per-pixel lookup of RenderLine without the chooser's fades, four flow values at a time,
// operation for operation: the pixels 0 .. n - 1 of the row for the n it answers.
long LookUpFours(const float* flow, long count, const Pix* table, bool best, Pix* dst) {
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), steps = _mm_set1_ps(256.0f);
  long x = 0;
  for (; x + 4 <= count; x += 4) {
    // NaN and negative flow as 0, beyond 1 as 1.
    const __m128 f = _mm_loadu_ps(flow + x);
    const __m128 g = _mm_mul_ps(_mm_and_ps(_mm_cmpgt_ps(f, zero), _mm_min_ps(f, one)), steps);
    const __m128i whole = _mm_cvttps_epi32(g);
    alignas(16) int32_t n[4];
    alignas(16) float l[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(n), whole);
    _mm_store_ps(l, _mm_sub_ps(g, _mm_cvtepi32_ps(whole)));
    for (size_t i = 0; i < 4; ++i) {
      const __m128 e0 = _mm_loadu_ps(&table[n[i]].alpha);
      if (!best || l[i] <= 0.0f || n[i] >= kLastEntry) {
        _mm_storeu_ps(&dst[x + long(i)].alpha, e0);
        continue;
      }
      const __m128 e1 = _mm_loadu_ps(&table[n[i] + 1].alpha), weight = _mm_set1_ps(l[i]);
      const __m128 mixed = _mm_add_ps(_mm_mul_ps(weight, e1), _mm_mul_ps(_mm_sub_ps(one, weight), e0));
      _mm_storeu_ps(&dst[x + long(i)].alpha, mixed);
    }
  }
  return x;
}
#endif

}  // namespace

double LoopPosition(int i, double offset, int32_t loopMode) {
  const bool bouncing = loopMode == kLoopABA || loopMode == kLoopBAB;
  const bool backward = loopMode == kLoopBA || loopMode == kLoopBAB;
  const double period = bouncing ? 128.5 : 257.0;
  const double v = double(i) + offset;
  // The floor, so a negative offset slides the samples the other way round.
  double n = std::floor(v / period);
  double u = v - n * period;
  if (u < 0.0) {
    u += period;
    n -= 1.0;
  }
  if (bouncing && std::fmod(n, 2.0) != 0.0) u = period - u;
  if (backward) u = period - u;
  return u;
}

DaZodoruzuRenderer::DaZodoruzuRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                       const PixWorld& destination, ChannelProcessMap* chooserMap,
                                       const PixWorld& flowImage)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap),
      mFlowWorld(&flowImage),
      mChooserMap(chooserMap) {
  mColorLUT.fill(kOpaqueBlack);
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  mSmoothness = value(kSmoothnessID).Float() * kSmoothnessScale;
  mRevolve = value(kRevolveColorsID).Float() * kStepsPerDegree;
  ParamToPixelPoint(kSampleAID, &mSampleA[0], &mSampleA[1], false);
  ParamToPixelPoint(kSampleBID, &mSampleB[0], &mSampleB[1], false);
  mLoopMode = value(kColorLoopID).Int();
  mFlowChannel = value(kFlowFromID).Int();
  mChooserMode = value(kApplyPixelChooserID).Int();
  if (mChooserMap != nullptr) {
    mFlowFromChooser = mChooserMode == kChooserFlow;
    mFadeByChooser = mChooserMode == kChooserFadeToA || mChooserMode == kChooserFadeToB;
    mFadeToA = mChooserMode == kChooserFadeToA;
  }
}

DaZodoruzuRenderer::~DaZodoruzuRenderer() = default;

void DaZodoruzuRenderer::Render() {
  MakeFlowMap();
  MakeLUT();
  Host* host = GetHost();
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  if (mDstWidth <= 0 || mDstHeight <= 0) return;
  KRVRenderProcess process(host, this, false);
  process.Process();
}

float DaZodoruzuRenderer::BlurRadiusX() const { return UsableSmoothness() * mDownsampleX * kRadiusShare; }

float DaZodoruzuRenderer::BlurRadiusY() const {
  return UsableSmoothness() * mDownsampleY * mFieldAspectY * kRadiusShare;
}

float DaZodoruzuRenderer::UsableSmoothness() const {
  // NaN and negative smoothness do not blur; the largest stored value bounds the rest.
  return mSmoothness > 0.0f ? std::min(mSmoothness, kLargestSmoothness * kSmoothnessScale) : 0.0f;
}

void DaZodoruzuRenderer::MakeFlowMap() {
  Host* host = GetHost();
  mFlowMap.reset();
  const float rx = BlurRadiusX(), ry = BlurRadiusY();
  if (mFlowFromChooser) {
    mFlowMap = std::make_unique<Float32Map>(host, mChooserMap);
    if (host != nullptr && host->ProgressReport(0, 0, true)) return;
    mFlowMap->BlurMapToMap(rx, ry, host, mFlowMap.get(), 1.0f, false);
  } else {
    // A stop leaves the map unblurred. It is looked for before the map is made, so that the
    // first blur can make the channel values as it goes.
    const Float32MapChannel channel = FlowChannelOf(mFlowChannel);
    if (host != nullptr && host->ProgressReport(0, 0, true)) {
      mFlowMap = std::make_unique<Float32Map>(*mFlowWorld, channel, false, Float32MapThreshold(0), 0, true);
      return;
    }
    mFlowMap = std::make_unique<Float32Map>(*mFlowWorld, channel, 0, true, Float32MapBlur{rx, ry, host, 1.0f, false});
  }
  mFlowMap->BlurMapToMap(rx, ry, host, mFlowMap.get(), 1.0f, false);
}

void DaZodoruzuRenderer::MakeLUT() {
  double dx = (double(mSampleB[0]) - double(mSampleA[0])) / 257.0;
  double dy = (double(mSampleB[1]) - double(mSampleA[1])) / 257.0;
  const float radius = float(2.0 * std::hypot(dx, dy));
  if (mLoopMode == kLoopABA || mLoopMode == kLoopBAB) {
    dx *= 2.0;
    dy *= 2.0;
  }
  // A revolve that is not a number does not turn the table.
  const double offset = std::isfinite(mRevolve) ? double(mRevolve) : 0.0;
  const ImageView source = UprightPixels(*mSource);
  const bool area = mHighQuality && mResampler != nullptr && std::isfinite(radius);
  // The entries do not depend on one another: at best quality each averages an area, so they
  // go in groups on the job queue.
  RowJobs::RunRows(GetHost(), kTableEntries, [&](long first, long end) {
    for (long i = first; i < end; ++i) SampleEntry(int(i), offset, dx, dy, radius, area, source);
  });
}

void DaZodoruzuRenderer::SampleEntry(int i, double offset, double dx, double dy, float radius, bool area,
                                     const ImageView& source) {
  const double u = LoopPosition(i, offset, mLoopMode);
  const float x = float(double(mSampleA[0]) + dx * u), y = float(double(mSampleA[1]) + dy * u);
  Pix& entry = mColorLUT[size_t(i)];
  if (!std::isfinite(x) || !std::isfinite(y)) {
    entry = Pix::Transparent;
  } else if (area) {
    mResampler->ResamplePix(x + 0.5f, y + 0.5f, radius, radius, entry);
  } else if (source.HasPixels() && x >= 0.0f && x < float(source.width) && y >= 0.0f &&
             y < float(source.height)) {
    entry = source.PixelRow<Pix>(long(y))[long(x)];
  } else {
    entry = Pix::Transparent;
  }
}

void DaZodoruzuRenderer::RenderLine(uint32_t line) {
  const ImageView out = UprightPixels(*mDestination);
  if (!out.HasPixels() || long(line) >= out.height || !mFlowMap) return;
  Pix* dst = out.PixelRow<Pix>(long(line));
  const int32_t row = int32_t(line);
  const long columns = std::min(out.width, long(mDstWidth));
  // Pixels off the flow map (a smaller flow image) have flow 0.
  const long mapped = row < mFlowMap->Rows() ? std::min(columns, long(mFlowMap->Columns())) : 0;
  const float* flow = mapped > 0 ? mFlowMap->Row(row) : nullptr;
  // The chooser's weights where it fades the flow: none off its map.
  const MapCell* weights = nullptr;
  long weighted = 0;
  if (mFadeByChooser && row < mChooserMap->Rows()) {
    weights = mChooserMap->Row(row);
    weighted = std::min(columns, long(mChooserMap->Columns()));
  }
  const Pix* table = mColorLUT.data();
  long x = 0;
#if defined(KRV_BUILD_FLOAT)
  if (!mFadeByChooser) x = LookUpFours(flow, mapped, table, mHighQuality, dst);
#endif
  for (; x < columns; ++x) {
    // NaN and negative flow give the first entry, beyond 1 (and infinity) the last.
    float f = x < mapped ? flow[x] : 0.0f;
    f = f > 0.0f ? std::min(f, 1.0f) : 0.0f;
    if (mFadeByChooser) {
      const float m = x < weighted ? WeightOf(weights[x]) : 0.0f;
      f = mFadeToA ? f * m : 1.0f - (1.0f - f) * m;
    }
    const float g = f * 256.0f;
    const int n = int(g);  // g is 0..256, so truncation is the floor
    if (!mHighQuality) {
      dst[x] = table[n];
      continue;
    }
    const float l = g - float(n);
    if (l <= 0.0f || n >= kLastEntry) {
      dst[x] = table[std::min(n, kLastEntry)];
    } else {
      dst[x] = Between(table[n], table[n + 1], l);
    }
  }
}

}  // namespace DaZodoruzuFilterNS
