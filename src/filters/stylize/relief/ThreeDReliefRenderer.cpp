#include "filters/stylize/relief/ThreeDReliefRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "compat/MemoryHandles.h"
#include "filters/common/ChooserWeight.h"
#include "filters/stylize/relief/ReliefParams.h"
#include "filters/stylize/relief/ReliefShadeRows.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/convolve/PointConvolutions.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"
#include "platform/streams/LException.h"

namespace ThreeDReliefFilterNS {

namespace {

using Channel = BuildTraits::Channel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kFull = float(kBuildWhiteLevel);

// A turn in radians and its inverse, each rounded once from the double.
constexpr float kTurn = float(2.0 * kPiDouble);
constexpr float kTurnInverse = float(1.0 / (2.0 * kPiDouble));
constexpr float kHalfPi = float(kPiDouble / 2.0);
constexpr float kByte = 1.0f / 255.0f;
// The frame area the lengths are measured against: 720 x 486.
constexpr float kReferenceArea = 349920.0f;
// Far beyond what the controls give: only a value written straight into a key frame meets it.
constexpr float kRadiusLimit = 1.0e5f;

constexpr float kFocusExponents[] = {0.25f, 0.8f, 1.0f, 1.25f, 4.0f};

PixFloat UnitColour(Pix32 c) {
  return PixFloat{{float(c.alpha) * kByte, float(c.red) * kByte, float(c.green) * kByte, float(c.blue) * kByte}};
}

float Percent(float value) { return float(double(value) * 0.01); }

// Into [0, 1).
float Wrap(float v) {
  if (v >= 0.0f) return std::fmod(v, 1.0f);
  return 1.0f - std::fmod(-v, 1.0f);
}

// A truncated index limited to 0 .. last, NaN giving 0.
int LimitedIndex(float v, int last) {
  if (!(v > 0.0f)) return 0;
  if (v >= float(last)) return last;
  return int(v);
}

// The channel code of "Height From" with or without "Alpha Premultiply".
Float32MapChannel ChannelCode(int32_t heightFrom, bool premultiply) {
  switch (heightFrom) {
    case kFromAlpha: return kFloatMapAlpha;
    case kFromLuminance: return premultiply ? kFloatMapLuminanceByAlpha : kFloatMapLuminance;
    case kFromRed: return premultiply ? kFloatMapRedByAlpha : kFloatMapRed;
    case kFromGreen: return premultiply ? kFloatMapGreenByAlpha : kFloatMapGreen;
    case kFromBlue: return premultiply ? kFloatMapBlueByAlpha : kFloatMapBlue;
    default: return kFloatMapLuminance;
  }
}

float ToUnit(Channel c) {
  if constexpr (kInteger) return float(c) * (1.0f / kFull);
  else return c;
}

bool AllocatePlane(std::unique_ptr<float[]>& plane, size_t count) {
  plane.reset(new (std::nothrow) float[count]);
  return plane != nullptr;
}

// The softening's 3 x 3 weights: 113 around, 120 in the centre, 1024 in all.
constexpr uint32_t kSoftenEdge = 113, kSoftenCentre = 120;
constexpr int kSoftenShift = 10;
// The line pass of the alpha pass alone.
constexpr uint32_t kAlphaPass = 1;
// A job's window rows: three of alpha, three of the first softening, three of the smoothed map.
constexpr int kWindowRows = 9;

}  // namespace

SoftenScratchAllocator gSoftenScratchAllocator = AllocatePlane;

float ThreeDReliefRenderer::FocusExponent(int32_t item, float manualPercent) {
  if (item == kFocusManual) return manualPercent * 0.01f;
  if (item >= 0 && item < int32_t(std::size(kFocusExponents))) return kFocusExponents[item];
  return kFocusExponents[kFocusNormal];
}

float ThreeDReliefRenderer::SpotValue(const Spotlight& light, float a, float e, float q) {
  float delta = std::fabs(a - light.a);
  if (delta > 0.5f) delta = 1.0f - delta;
  const float m = std::min(q, light.q) * delta;
  const float de = e - light.e;
  const float v = 1.0f - std::sqrt(de * de + m * m) * light.inverseSize;
  if (v < 0.0f) return light.table[0];
  const float z = v * 50.0f;
  // z = 50 (v = 1) takes index 49 at fraction 1: entry 50 without reading past it.
  const int k = LimitedIndex(z, kFocusEntries - 2);
  return (float(k + 1) - z) * light.table[size_t(k)] + (z - float(k)) * light.table[size_t(k + 1)];
}

ThreeDReliefRenderer::ThreeDReliefRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                           const PixWorld& destination, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap), mChooser(chooserMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  const uint32_t area = uint32_t(mDstWidth) * uint32_t(mDstHeight);
  mResolution = std::sqrt(float(area) / kReferenceArea);
  mUx = mInverseScaleX;
  mUy = mInverseScaleY;
  mSx = mScaleX;
  mSy = mScaleY;

  mBevel = mResolution * value(kBevelWidthID).Float();
  mReflections = Percent(value(kReflectionsID).Float());
  mAddOriginal = Percent(value(kAddOriginalID).Float());
  mAddOriginalStep = TruncateToInt32(double(mAddOriginal) * 1024.0);
  mAddsOriginal = mAddOriginalStep != 0;
  mCutoff = Percent(value(kCutoffBelowID).Float()) * 1.012f;
  const int32_t heightFrom = value(kHeightFromID).Int();
  mHeightScale = 0.25f * value(kScaleHeightID).Float() * mResolution;
  const float viewPercent = float(double(value(kViewDistanceID).Float()) / 100.0);
  mViewDistance = float(mDstWidth) * 3.5f * mUx * viewPercent;

  const float halfW = 0.5f * (float(mDstWidth) * mUx), halfH = 0.5f * (float(mDstHeight) * mUy);
  const float minHalf = std::min(halfW, halfH);
  const float halfDiagonal = std::sqrt(halfW * halfW + halfH * halfH);
  struct LightIDs {
    uint32_t colour, size, focus, manual, point, intensity;
  };
  const LightIDs ids[2] = {
      {kSpotlightAColorID, kSpotlightASizeID, kSpotlightAFocusID, kSpotlightAManualFocusID, kSpotlightAID,
       kSpotlightAIntensityID},
      {kSpotlightBColorID, kSpotlightBSizeID, kSpotlightBFocusID, kSpotlightBManualFocusID, kSpotlightBID,
       kSpotlightBIntensityID}};
  for (int i = 0; i < 2; ++i) {
    Spotlight& light = mLights[i];
    const PixFloat colour = UnitColour(value(ids[i].colour).Colour());
    light.red = colour.red;
    light.green = colour.green;
    light.blue = colour.blue;
    light.size = value(ids[i].size).Float() / 100.0f;
    const int32_t focusItem = value(ids[i].focus).Int();
    light.focus = FocusExponent(focusItem, focusItem == kFocusManual ? value(ids[i].manual).Float() : 0.0f);
    const float x = (float(mDstWidth) * value(ids[i].point).Float()) * mUx - halfW;
    const float y = (float(mDstHeight) * value(ids[i].point + 1).Float()) * mUy - halfH;
    light.azimuth = -std::atan2(y, x);
    const float d = std::min(std::sqrt(x * x + y * y), halfDiagonal);
    if (d <= minHalf) {
      light.elevation = minHalf > 0.0f ? std::asin(d / minHalf) : 0.0f;
    } else {
      const float beyond = halfDiagonal > minHalf ? (d - minHalf) / (halfDiagonal - minHalf) : 1.0f;
      light.elevation = kHalfPi + std::asin(std::min(beyond, 1.0f));
    }
    light.intensity = Percent(value(ids[i].intensity).Float());
  }

  mTop = UnitColour(value(kTopColorID).Colour());
  mBottom = UnitColour(value(kBottomColorID).Colour());
  mFront = UnitColour(value(kFrontColorID).Colour());
  mLeft = UnitColour(value(kLeftColorID).Colour());
  mRight = UnitColour(value(kRightColorID).Colour());

  for (Spotlight& light : mLights) {
    light.table[0] = std::pow(0.0f, light.focus);
    for (int i = 1; i < kFocusEntries; ++i) light.table[size_t(i)] = std::pow(float(i) * 0.02f, light.focus);
    light.on = (light.red != 0.0f || light.green != 0.0f || light.blue != 0.0f) && light.size != 0.0f &&
               light.intensity != 0.0f;
    light.a = Wrap(light.azimuth * kTurnInverse);
    light.e = light.elevation * kTurnInverse;
    const float arc = kTurn * light.e;
    light.q = arc * arc * arc * 0.16666667f + arc;
    light.inverseSize = 1.0f / (light.size + 0.00001f);
  }
  mAnyLightOn = mLights[0].on || mLights[1].on;

  mViewFactor = 1.0f / mViewDistance;
  mSides = {mLeft, mBottom, mRight, mTop, mLeft, mLeft};
  mChannel = ChannelCode(heightFrom, value(kAlphaPremultiplyID).Int() != 0);
  mChooserMode = chooserMap != nullptr ? value(kApplyPixelChooserID).Int() : kChooserNone;
  mSpotsByChooser = mChooserMode == kChooserSpotlights;
  if (mHighQuality) {
    mSamples = 4;
    mSampleWeight = 0.25f;
  }
}

ThreeDReliefRenderer::~ThreeDReliefRenderer() = default;

void ThreeDReliefRenderer::MakeSmoothedMap() const {
  // The pass writes every cell the two maps share: the rest is cleared only where the
  // extracted map is the smaller (a chooser's), so its pages fault in on the pass's jobs.
  const bool partly = mExtracted->Rows() < mDstHeight || mExtracted->Columns() < mDstWidth;
  mSmoothed = std::make_unique<Float32Map>(0, 0, 0, 0, false, false);
  try {
    mSmoothed->Init(mDstHeight, mDstWidth, 0, 0, false, false, partly);
  } catch (const std::bad_alloc&) {
    if (GetHost() != nullptr) GetHost()->PostMemoryAlert();
    throw;
  }
  FivePointConvolution::RenderFloatMap(GetHost(), *mExtracted, *mSmoothed, FivePointConvolutionParams{});
}

const Float32Map* ThreeDReliefRenderer::CurrentMap() const {
  if (!mFusedSmoothing) return mCurrent;
  if (!mSmoothed) MakeSmoothedMap();
  return mSmoothed.get();
}

void ThreeDReliefRenderer::BuildHeightMap(bool fuseSmoothing) {
  BaseKeyFrame& keyFrame = GetKeyFrame();
  const int32_t blurType = keyFrame.GetParamValue(kBlurTypeID).Int();
  const bool blurs = blurType != kBlurNone;
  Float32MapBlur blur;
  if (blurs) {
    const float percent = keyFrame.GetParamValue(kBlurPercentID).Float();
    float radius = float((double(mBevel) + 1.0) * double(percent) * 0.00333);
    radius = radius > 0.0f ? std::min(radius, kRadiusLimit) : 0.0f;  // NaN blurs nothing
    blur = Float32MapBlur{radius, radius, GetHost(), 1.0f, blurType == kBlurBox || blurType == kBlurBoxSmooth};
  }
  if (mChooserMode == kChooserHeight) {
    mExtracted = std::make_unique<Float32Map>(GetHost(), mChooser);
    if (blurs) mExtracted->BlurMapToMap(blur.horizontal, blur.vertical, blur.host, mExtracted.get(), 1.0f, blur.box);
  } else if (blurs) {
    // The channel is blurred as it is taken from the source, which notes each row's alpha range.
    mRowAlpha.assign(size_t(std::max<long>(UprightPixels(*mSource).height, 0)), Float32MapRowAlpha{});
    blur.rowAlpha = mRowAlpha.data();
    mExtracted = std::make_unique<Float32Map>(*mSource, mChannel, 0, true, blur);
  } else {
    mExtracted = std::make_unique<Float32Map>(*mSource, mChannel, false, Float32MapThreshold{}, 0, true);
  }
  mCurrent = mExtracted.get();
  if (blurs && (blurType == kBlurBoxSmooth || blurType == kBlurPyramidSmooth)) {
    // The lighting jobs smooth the rows they read as they go, unless the whole smoothed map
    // is to be weighted or shown, or the maps differ in size.
    mFusedSmoothing = fuseSmoothing && mChooserMode != kChooserScaleHeight && mExtracted->Rows() == mDstHeight &&
                      mExtracted->Columns() == mDstWidth;
    if (!mFusedSmoothing) {
      MakeSmoothedMap();
      mCurrent = mSmoothed.get();
    }
  }
  if (mChooserMode == kChooserScaleHeight) mCurrent->Scale(mChooser);
}

void ThreeDReliefRenderer::Render() {
  if (mDstWidth <= 0 || mDstHeight <= 0 || mSrcFirstRow == nullptr) return;
  BaseKeyFrame& keyFrame = GetKeyFrame();
  const bool mapView = keyFrame.GetParamValue(kHeightMapViewID).Int() != 0;
  BuildHeightMap(!mapView);
  if (mapView) {
    mCurrent->TranslateTo(*mDestination);
    return;
  }
  const int32_t soften = keyFrame.GetParamValue(kSoftenAlphaID).Int();
  mSoftenPasses = soften == kSoftenOnePass ? 1 : soften == kSoftenTwoPass ? 2 : 0;
  KRVRenderProcess process(GetHost(), this, false);
  if (mSoftenPasses == 0 && !mFusedSmoothing) {
    process.Process();
    return;
  }
  mWindowValues = size_t(kWindowRows) * size_t(mDstWidth);
  if (!gSoftenScratchAllocator(mWindows, mWindowValues * size_t(std::max(process.GetGroupCount(), 1)))) {
    const int error = MemError();
    LException::Throw(error != 0 ? error : -108);
  }
  mStrips.Share(mDstHeight, process.GetGroupCount());
  process.Process(0, false, kStyleStrip);
}

void ThreeDReliefRenderer::RenderLine(uint32_t line) {
  if (mCurrent == nullptr || mCurrent->Rows() <= 0) return;
  const int y = int(line);
  LightRow(y, mCurrent->PaddedMapLineStart(y - 1, 0), mCurrent->PaddedMapLineStart(y, 0),
           mCurrent->PaddedMapLineStart(y + 1, 0));
  RenderLineAlphaAndOriginal(line);
}

namespace {

struct RowLights {
  const Spotlight* lights;
  bool byChooser;
  const familychooser::ChooserWeightRow* weights;
};

// The spotlights pixel by pixel on one sample's colours.
void AddSpotlights(const void* context, int x0, int n, const float* tilt, const float* turn,
                   float (*colour)[kShadeChunk]) {
  const RowLights& row = *static_cast<const RowLights*>(context);
  for (int i = 0; i < n; ++i) {
    const float lightWeight = row.byChooser ? row.weights->At(x0 + i) : 1.0f;
    const float a = Wrap(turn[i]), e = tilt[i] * kTurnInverse;
    const float arc = kTurn * e;
    const float q = arc * arc * arc * 0.16666667f + arc;
    for (int l = 0; l < 2; ++l) {
      const Spotlight& light = row.lights[l];
      if (!light.on) continue;
      const float v = ThreeDReliefRenderer::SpotValue(light, a, e, q) * light.intensity * lightWeight;
      colour[0][i] += v * light.red;
      colour[1][i] += v * light.green;
      colour[2][i] += v * light.blue;
    }
  }
}

}  // namespace

void ThreeDReliefRenderer::LightRow(int y, const float* up, const float* at, const float* down) {
  if (mDstWidth <= 0 || mCurrent == nullptr || mCurrent->Rows() <= 0) return;
  const ImageView view = UprightPixels(*mDestination);
  if (!view.HasPixels() || y < 0 || long(y) >= view.height) return;
  const familychooser::ChooserWeightRow weights(mChooser, y);
  const RowLights lights{mLights, mSpotsByChooser, &weights};
  // The side colours Left, Bottom, Right, Top, Left, Left by channel, and the front colour.
  float sides[3][6];
  const float front[3] = {mFront.red, mFront.green, mFront.blue};
  for (int k = 0; k < 6; ++k) {
    sides[0][k] = mSides[size_t(k)].red;
    sides[1][k] = mSides[size_t(k)].green;
    sides[2][k] = mSides[size_t(k)].blue;
  }
  ShadeRowInput in;
  in.up = up;
  in.row = at;
  in.down = down;
  in.columns = std::min<int>(mDstWidth, mCurrent->Columns());
  in.heightScale = mHeightScale;
  in.viewFactor = mViewFactor;
  in.inverseScaleX = mUx;
  in.scaleX = mSx;
  in.scaleY = mSy;
  in.viewY = ((float(y) - float(mDstHeight) * 0.5f) * mUy) * mViewFactor;
  in.halfWidth = float(mDstWidth) * 0.5f;
  in.samples = mSamples;
  in.sampleWeight = mSampleWeight;
  in.reflections = mReflections;
  in.sides = sides;
  in.front = front;
  in.lights = mAnyLightOn ? AddSpotlights : nullptr;
  in.lightContext = &lights;
  in.out = view.PixelRow<Pix>(y);
  ShadeRow(in);
}

void ThreeDReliefRenderer::RenderLine(uint32_t line, uint32_t pass) {
  if (pass == kAlphaPass) RenderLineAlphaAndOriginal(line);
}

void ThreeDReliefRenderer::RenderStrip(ShortRect&, uint32_t, KRVRenderLineSequence* job) {
  if (job == nullptr || mWindows == nullptr || !mStrips.Shared()) return;
  float* const window = mWindows.get() + size_t(job->mGroupIndex) * mWindowValues;
  mStrips.Take([&](int32_t top, int32_t bottom) { return RenderRows(top, bottom, window); });
}

bool ThreeDReliefRenderer::RenderRows(int top, int bottom, float* window) {
  const int h = mDstHeight, w = mDstWidth, passes = mSoftenPasses;
  if (top >= bottom || mCurrent == nullptr || mCurrent->Rows() <= 0) return true;
  const ImageView view = UprightPixels(*mDestination);
  if (!view.HasPixels() || view.height < h || view.width < w) return true;
  // Level 0 holds the passed alpha, level 1 the first softening (with two), level 2 the
  // smoothed map rows when the jobs smooth; each in three rows kept by row modulo 3. Row y of a
  // level needs rows y - 1 .. y + 1 (edges repeated) of the level below: once row y of that
  // level is made, row y - 1 of the next can be, and at the frame's last row that row too.
  auto ring = [&](int level, int y) { return window + (size_t(level) * 3 + size_t(y % 3)) * size_t(w); };
  auto mapRow = [&](int y) -> const float* {
    y = std::clamp(y, 0, h - 1);
    return mFusedSmoothing ? ring(2, y) : mCurrent->PaddedMapLineStart(y, 0);
  };
  auto first = [&](int level) { return std::max(top - passes + level, 0); };
  auto end = [&](int level) { return std::min(bottom + passes - level, h); };
  // Where the softening follows and nothing is added to the colours, a lit row's passed alpha
  // goes straight to the window, worked out as for the rows beside the strip (the same values
  // where the map covers the row).
  const bool alphaBeside = passes > 0 && !mAddsOriginal && mCurrent->Columns() >= w;
  auto soften = [&](auto& self, int level, int y) -> void {
    // Rows of `level` are made in order; y is the newest.
    for (int t : {y - 1, y == h - 1 ? y : -1}) {
      if (t < first(level + 1) || t >= end(level + 1)) continue;
      const float* rows[3] = {ring(level, std::max(t - 1, 0)), ring(level, t), ring(level, std::min(t + 1, h - 1))};
      if (level + 1 == passes) {
        SoftenRow(t, rows, nullptr, alphaBeside);
      } else {
        SoftenRow(t, rows, ring(level + 1, t), alphaBeside);
        self(self, level + 1, t);
      }
    }
  };
  bool stopped = false;
  // Row y once the map rows y - 1 .. y + 1 are there: lit inside the strip, its alpha worked
  // out again beside it, and softened as far as it can be.
  auto ready = [&](int y) {
    if (stopped || y < first(0) || y >= end(0)) return;
    float* alpha = ring(0, y);
    if (y >= top && y < bottom) {
      if (uint32_t(y - top) % kLinesPerStopCheck == 0 && HostSaysStop(GetHost())) {
        stopped = true;
        return;
      }
      LightRow(y, mapRow(y - 1), mapRow(y), mapRow(y + 1));
      if (alphaBeside) {
        // The softening writes the row's alpha; its colours stay as lit.
        PassedAlphaRow(y, mapRow(y), alpha);
      } else {
        RenderLineAlphaAndOriginal(uint32_t(y));
        if (passes == 0) return;
        const Pix* row = view.PixelRow<Pix>(y);
        for (int x = 0; x < w; ++x) alpha[x] = float(row[x].alpha);
      }
    } else {
      PassedAlphaRow(y, mapRow(y), alpha);
    }
    soften(soften, 0, y);
  };
  if (!mFusedSmoothing) {
    for (int y = first(0); y < end(0); ++y) ready(y);
    return !stopped;
  }
  // The smoothed rows the strip reads: one beyond each end for the lighting, and those of the
  // alpha worked out beside it.
  const int reach = std::max(passes, 1);
  const int made = std::max(top - reach, 0), madeEnd = std::min(bottom + reach, h);
  const FivePointConvolutionParams five{};
  for (int r = made; r < madeEnd && !stopped; ++r) {
    FivePointConvolution::RenderFloatMapRow(mExtracted->PaddedMapLineStart(r - 1, 0), mExtracted->PaddedMapLineStart(r, 0),
                                            mExtracted->PaddedMapLineStart(r + 1, 0), w, five, ring(2, r));
    ready(r - 1);
    if (r == h - 1) ready(r);
  }
  if (madeEnd < h) ready(madeEnd - 1);
  return !stopped;
}

void ThreeDReliefRenderer::SoftenRow(int y, const float* const from[3], float* to, bool onGrid) const {
  const long w = mDstWidth;
  Pix* out = to == nullptr ? UprightPixels(*mDestination).PixelRow<Pix>(y) : nullptr;
  if constexpr (!kInteger) {
    if (to != nullptr) {
      SoftenRowValues(from, int(w), 0, int(w), to, onGrid);
      return;
    }
    // Into the destination's alpha a chunk at a time.
    constexpr int kChunk = 256;
    float values[kChunk];
    for (int x0 = 0; x0 < w; x0 += kChunk) {
      const int n = std::min<int>(kChunk, int(w) - x0);
      SoftenRowValues(from, int(w), x0, x0 + n, values, onGrid);
      for (int i = 0; i < n; ++i) out[x0 + i].alpha = values[i];
    }
    return;
  }
  const float *above = from[0], *at = from[1], *below = from[2];
  // Column x with its neighbours l and r (the edges repeated).
  const auto soften = [&](long x, long l, long r) {
    uint64_t edge = uint64_t(above[x]) + uint64_t(below[x]);
    for (int k = 0; k < 3; ++k) edge += uint64_t(from[k][l]) + uint64_t(from[k][r]);
    const uint64_t sum = edge * kSoftenEdge + uint64_t(at[x]) * kSoftenCentre;
    const Channel alpha = Channel(std::min<uint64_t>(sum >> kSoftenShift, uint64_t(kBuildWhiteLevel)));
    if (out != nullptr)
      out[x].alpha = alpha;
    else
      to[x] = float(alpha);
  };
  soften(0, 0, std::min(1L, w - 1));
  for (long x = 1; x < w - 1; ++x) soften(x, x - 1, x + 1);
  if (w > 1) soften(w - 1, w - 2, w - 1);
}

Channel ThreeDReliefRenderer::PassedAlpha(Channel lit, Channel source) const {
  const float alpha = ToUnit(lit);
  const float h = alpha > 0.0f ? alpha : 0.0f;  // NaN counts as 0
  const bool passes = h >= ToUnit(source) * (-0.011f) + mCutoff;
  if constexpr (kInteger) {
    const int64_t full = kBuildWhiteLevel;
    if (passes || !mAddsOriginal) return Channel(passes ? full : 0);
    return Channel(std::min((int64_t(source) * mAddOriginalStep) >> 10, full));
  } else {
    if (passes || !mAddsOriginal) return passes ? 1.0f : 0.0f;
    return std::min(1.0f, float(mAddOriginalStep) * source * (1.0f / 1024.0f));
  }
}

void ThreeDReliefRenderer::PassedAlphaRow(int y, const float* map, float* alpha) const {
  const ImageView in = UprightPixels(*mSource);
  const long columns = map != nullptr && mCurrent != nullptr && in.HasPixels() && y < in.height
                           ? std::min<long>({in.width, mDstWidth, mCurrent->Columns()})
                           : 0;
  const Pix* src = columns > 0 ? in.PixelRow<Pix>(y) : nullptr;
  if (!kInteger && !mAddsOriginal) {
    // PassedAlpha of the float build without the source added, in a form that vectorises.
    const float cutoff = mCutoff;
    const auto limit = [cutoff](float sourceAlpha) { return sourceAlpha * (-0.011f) + cutoff; };
    if (size_t(y) < mRowAlpha.size() && mRowAlpha[size_t(y)].known) {
      // The limit falls as the source alpha rises (its roundings keep the order): within the
      // row's range a height at or above the limit of the least alpha passes, one below that
      // of the greatest does not, and only the others read their source pixel.
      // A block whose heights the range decides is worked out without its source pixels.
      const float passes = limit(mRowAlpha[size_t(y)].low), fails = limit(mRowAlpha[size_t(y)].high);
      constexpr long kBlock = 64;
      for (long x0 = 0; x0 < columns; x0 += kBlock) {
        const long x1 = std::min(x0 + kBlock, columns);
        unsigned open = 0;  // an integer and no && so that the loop vectorises
        for (long x = x0; x < x1; ++x) {
          const float h = map[x] > 0.0f ? map[x] : 0.0f;
          alpha[x] = h >= passes ? 1.0f : 0.0f;
          open |= unsigned(h < passes) & unsigned(h >= fails);
        }
        if (!open) continue;
        for (long x = x0; x < x1; ++x) {
          const float h = map[x] > 0.0f ? map[x] : 0.0f;
          alpha[x] = h >= limit(src[x].alpha) ? 1.0f : 0.0f;
        }
      }
    } else {
      for (long x = 0; x < columns; ++x) {
        const float h = map[x] > 0.0f ? map[x] : 0.0f;
        alpha[x] = h >= limit(src[x].alpha) ? 1.0f : 0.0f;
      }
    }
  } else {
    for (long x = 0; x < columns; ++x) alpha[x] = float(PassedAlpha(LitChannel(map[x]), src[x].alpha));
  }
  std::fill(alpha + columns, alpha + mDstWidth, 0.0f);
}

void ThreeDReliefRenderer::RenderLineAlphaAndOriginal(uint32_t line) {
  const ImageView in = UprightPixels(*mSource), outView = UprightPixels(*mDestination);
  if (!in.HasPixels() || !outView.HasPixels() || long(line) >= in.height || long(line) >= outView.height) return;
  const Pix* src = in.PixelRow<Pix>(long(line));
  Pix* out = outView.PixelRow<Pix>(long(line));
  const long columns = std::min(in.width, outView.width);
  const int32_t step = mAddOriginalStep;
  for (long x = 0; x < columns; ++x) {
    Pix& p = out[x];
    p.alpha = PassedAlpha(p.alpha, src[x].alpha);
    if (!mAddsOriginal) continue;
    if constexpr (kInteger) {
      const int64_t full = kBuildWhiteLevel;
      auto added = [step](Channel s) { return (int64_t(s) * step) >> 10; };
      p.red = Channel(std::clamp<int64_t>(int64_t(p.red) + added(src[x].red), 0, full));
      p.green = Channel(std::clamp<int64_t>(int64_t(p.green) + added(src[x].green), 0, full));
      p.blue = Channel(std::clamp<int64_t>(int64_t(p.blue) + added(src[x].blue), 0, full));
    } else {
      const float k = float(step) * (1.0f / 1024.0f);
      p.red = std::min(1.0f, k * src[x].red + p.red);
      p.green = std::min(1.0f, k * src[x].green + p.green);
      p.blue = std::min(1.0f, k * src[x].blue + p.blue);
    }
  }
}

}  // namespace ThreeDReliefFilterNS
