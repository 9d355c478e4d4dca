#include "filters/stylize/glow/GlowRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <smmintrin.h>

#include "filters/common/ChooserWeight.h"
#include "host/Host.h"
#include "image/ImageGeometry.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blend/ModeConversions.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "pixelops/channel/ChannelBlur.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/LayeredComposite.h"
#include "shell/host/ProgressReporter.h"
#include "shell/host/ReporterPassProgress.h"
#include "shell/render/OutputClear.h"

namespace GlowFilterNS {

namespace {

using Channel = BuildChannel;
constexpr bool kInteger = BuildTraits::kIsInteger;
constexpr float kWhite = float(kBuildWhiteLevel);
constexpr int kOutOfMemory = -108;
// The line pass that writes the destination out of the scratch image.
constexpr uint32_t kFinishPass = 2;
// 561.18445 is the square root of 720 × 486 × 0.9: a full-resolution frame of that size and
// pixel aspect blurs by 1.15 × "Glow Radius".
constexpr float kReferenceDiagonal = 561.18445f;
// Gains and radii are limited here before any integer conversion or blur sees them: far
// beyond every value the controls give, so only values written straight into a key frame
// meet the limits.
constexpr float kGainLimit = 16777216.0f;
constexpr float kRadiusLimit = 1.0e5f;

// "Glow Operation" items to the layer-mode menu's modes; 0 runs no operation.
constexpr int32_t kOperationModes[] = {0, 1, 2, 5, 4, 6, 7, 8, 11, 12, 10, 9, 13, 16, 14};

int32_t TruncatedGain(float value) {
  if (!(value > 0.0f)) return 0;
  return int32_t(std::min(value, kGainLimit));
}

float LimitedRadius(float r) { return std::isnan(r) ? 0.0f : std::clamp(r, -kRadiusLimit, kRadiusLimit); }

float ToUnit(Channel c) {
  if constexpr (kInteger) return float(c) * (1.0f / kWhite);
  else return c;
}

Channel ToChannel(float v) {
  if constexpr (kInteger) {
    if (!(v > 0.0f)) return 0;
    return Channel(std::lround(std::min(v, 1.0f) * kWhite));
  } else {
    return v;
  }
}

// One colour channel times e 256ths: unlimited in float, saturated at full in the integer builds.
Channel Intensify(Channel c, int32_t e) {
  if constexpr (kInteger) {
    const int64_t v = (int64_t(c) * e + 128) >> 8;
    return Channel(std::min<int64_t>(v, kBuildWhiteLevel));
  } else {
    return c * (float(e) * (1.0f / 256.0f));
  }
}

// Only the integer builds' passes depend on whether the source is opaque: the float build
// spares the blur the look at every pixel.
constexpr SourceAlpha kBlurSourceAlpha = kInteger ? kSourceAlphaDecide : kSourceAlphaTransparent;

void IntensifyColours(Pix& p, int32_t e) {
  p.red = Intensify(p.red, e);
  p.green = Intensify(p.green, e);
  p.blue = Intensify(p.blue, e);
}

PixFloat UnitColour(Pix32 c) {
  constexpr float k = 1.0f / 255.0f;
  return PixFloat{{float(c.alpha) * k, float(c.red) * k, float(c.green) * k, float(c.blue) * k}};
}

}  // namespace

ThresholdWindow ThresholdWindow::Weighted(float m) const {
  if (m == 1.0f) return *this;
  if (!(m > 0.0f)) return ThresholdWindow{};
  ThresholdWindow w;
  w.slope = TruncatedGain(m * float(slope - 256)) + 256;
  w.low = m * low;
  w.high = 1.0f + m * (high - 1.0f);
  return w;
}

GlowRenderer::GlowRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& destination,
                           ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id); };
  mBasedOn = value(kGlowBasedOnID).Int();
  mCompositeMode = value(kCompositeGlowID).Int();
  mOperation = value(kGlowOperationID).Int();
  mApplyMode = mOperation >= 0 && mOperation < int32_t(std::size(kOperationModes)) ? kOperationModes[mOperation] : 0;
  mColourMode = value(kGlowColorsID).Int();
  if (mColourMode == kOriginalColors) mBasedOn = kBasedOnColor;
  mLooping = value(kColorLoopingID).Int();
  mColourA = UnitColour(value(kColorAID).Colour());
  mColourB = UnitColour(value(kColorBID).Colour());
  mThreshold = value(kGlowThresholdID).Float() / 100.0f;
  mMidpoint = value(kMidpointID).Float() / 100.0f;
  mAspect = value(kGlowAspectID).Float() / 100.0f;
  const float radius = value(kGlowRadiusID).Float();
  mIntensity = value(kGlowIntensityID).Float();
  mLoops = value(kColorLoopsID).Float();
  mPhase = value(kColorPhaseID).Float() / 360.0f;
  const float boost = value(kGlowBoostID).Float();

  // The threshold window about the threshold, its half width 6.25 / boost.
  const float d = 1.0f / (float(double(boost) * 0.01) * 16.0f);
  mWindow.low = mThreshold - d;
  if (!(mWindow.low >= 0.0f)) mWindow.low = 0.0f;
  mWindow.high = mThreshold + d;
  if (!(mWindow.high <= 1.0f)) mWindow.high = 1.0f;
  mWindow.slope = TruncatedGain(256.0f * (1.0f / (mWindow.high - mWindow.low)));

  const float fullWidth = float(mDstWidth) / mScaleX, fullHeight = float(mDstHeight) / mScaleY;
  mRadius = float(double(radius) * 1.15) / (kReferenceDiagonal / std::sqrt(fullWidth * fullHeight) + 0.000001f);

  mMid = (1.0f - mMidpoint) * 0.988f + 0.006f;
  mInverseMid = 1.0f / mMid;
  mInverseOneMinusMid = 1.0f / (1.0f - mMid);

  if (chooserMap != nullptr) {
    switch (keyFrame.GetParamValue(kApplyPixelChooserID).Int()) {
      case kChooserBoost: mBoostByChooser = true; break;
      case kChooserBlur: mBlurByChooser = true; break;
      case kChooserFade: mIntensityByChooser = mFade = true; break;
      case kChooserNormalize: mIntensityByChooser = true; break;
      default: break;
    }
  }
  mIntensityK = TruncatedGain(mIntensity * 256.0f + 0.5f);

  if (mColourMode == kABColors) {
    mGlowChannel = std::make_unique<GlowChannel>(mDstWidth, mDstHeight);
    if (mIntensityByChooser) chooserMap->MakeMapToFloatTable(0.0f, 1.0f);
  }
  if constexpr (kInteger) {
    // Every channel level through the float formulas once.
    if (mColourMode == kOriginalColors && !mBoostByChooser) {
      mThresholdTable.resize(size_t(kBuildWhiteLevel) + 1);
      for (long level = 0; level <= kBuildWhiteLevel; ++level)
        mThresholdTable[size_t(level)] = ToChannel(mWindow.Apply(ToUnit(Channel(level))));
    }
    if (mColourMode == kABColors && !mIntensityByChooser) {
      mColourTable.resize(size_t(kBuildWhiteLevel) + 1);
      for (long level = 0; level <= kBuildWhiteLevel; ++level) {
        const PixFloat c = GlowColour(ToUnit(Channel(level)), mIntensity);
        mColourTable[size_t(level)] = Pix{{ToChannel(c.alpha), ToChannel(c.red), ToChannel(c.green), ToChannel(c.blue)}};
      }
    }
  }
}

GlowRenderer::~GlowRenderer() = default;

bool GlowRenderer::Stopped() { return HostSaysStop(GetHost()); }

void GlowRenderer::BlurRadii(float& horizontal, float& vertical) const {
  if (mAspect > 0.0f) {
    horizontal = mRadius;
    vertical = float(double(mRadius) * (1.0 - double(mAspect)));
  } else {
    horizontal = float(double(mRadius) * (double(mAspect) + 1.0));
    vertical = mRadius;
  }
  horizontal = LimitedRadius(horizontal * mScaleX);
  vertical = LimitedRadius(vertical * mScaleY);
}

void GlowRenderer::Render() {
  if (mDstWidth <= 0 || mDstHeight <= 0 || mSrcFirstRow == nullptr) return;
  float horizontal = 0.0f, vertical = 0.0f;
  BlurRadii(horizontal, vertical);
  const bool blurs = horizontal != 0.0f || vertical != 0.0f;
  mUseScratch = mScratchAllowed && blurs && mColourMode == kOriginalColors;
  mGlow = mDestination;

  if (mUseScratch && RenderFused(horizontal, vertical)) return;

  KRVRenderProcess process(GetHost(), this, false);
  process.Process();
  if (Stopped()) return;
  if (blurs) {
    BlurGlow(horizontal, vertical);
    if (Stopped()) return;
  }
  // An intensity of 256 256ths leaves "Original Colors" as they are.
  if (mColourMode == kABColors || mIntensityK != 256 || mIntensityByChooser) {
    process.Process(1, false, kStyleLines);
    if (Stopped()) return;
  }
  if (mApplyMode != 0) {
    RunOperation(*mGlow);
    if (Stopped()) return;
  }
  Composite(process, *mGlow);
}

void GlowRenderer::BlurGlow(float horizontal, float vertical) {
  Host* host = GetHost();
  ProgressReporter silent(nullptr, 0.0f, 0.0f, 10);
  ReporterPassProgress progress(silent);
  const ShortRect box = mSource->Box();
  if (mColourMode == kABColors) {
    GlowChannel& channel = *mGlowChannel;
    PixWorld before, after;
    if (mBlurByChooser) {
      if (!before.Size(box, false) || !after.Size(box, false)) throw kOutOfMemory;
      channel.storeAlpha(before);
    }
    if (mHighQuality) {
      ChannelTriangleBlur<Channel>(&progress, channel, channel, host).blur(horizontal, vertical);
    } else {
      ChannelBoxBlur<Channel>(&progress, channel, channel, host).blur(horizontal, vertical);
    }
    if (mBlurByChooser) {
      channel.storeAlpha(after);
      mMap->MixPixMapsAlphaAware(before, after, 0.0f);
      channel.copyAlpha(after);
    }
    return;
  }
  // Blurred out of the destination into the scratch image (both passes fused over tiles),
  // or within the destination; the unblurred destination is what the chooser mixes back.
  PixWorld unblurred;
  if (mUseScratch) {
    // Cleared by row strips on the job queue: the fresh pages are first touched there rather
    // than on this thread or by the blur's tiles, whose workers would meet on the same pages.
    const Rect bounds = ToToolboxRect(box);
    if (!mScratch.ReSize(&bounds) || mScratch.GetBaseAddress() == nullptr) throw kOutOfMemory;
    ClearToTransparent(mScratch);
    mGlow = &mScratch;
    unblurred = *mDestination;
  } else if (mBlurByChooser) {
    if (!unblurred.Size(box, false) || unblurred.GetBaseAddress() == nullptr) throw kOutOfMemory;
    unblurred.Duplicate(*mDestination);
  }
  if (mHighQuality) {
    PixWorldTriangleBlur(progress, *mGlow, *mDestination, host, kBlurSourceAlpha).blur(horizontal, vertical, true, false);
  } else {
    PixWorldBoxBlur(progress, *mGlow, *mDestination, host, kBlurSourceAlpha).blur(horizontal, vertical, true, false);
  }
  if (mBlurByChooser) mMap->MixPixMapsAlphaAware(unblurred, *mGlow, 0.0f);
}

// The operation: the glow laid over the source in the operation's mode at "Operation Mix",
// keeping the glow's alpha.
LayeredCompositeDataBlock GlowRenderer::OperationBlock() {
  LayeredCompositeDataBlock block;
  block.InitForKrvIceModes(KrvIceApplyMode(mApplyMode), 100.0f, kLayeredAlphaComposite);
  block.alphaMode = kLayeredAlphaLayer;
  const float mix = std::round(GetKeyFrame().GetParamValue(kOperationMixID).Float() * 2.56f);
  block.composite.modeMix = mix > 0.0f ? std::min(mix, 256.0f) : 0.0f;
  return block;
}

void GlowRenderer::RunOperation(const PixWorld& glow) {
  LayeredComposite composite(*mSource, glow, glow, OperationBlock(), 0, nullptr);
  composite.Render(nullptr);
}

// "Original Colors" in one go where the blur runs fused over tiles: each source row is
// thresholded as the blur reads it, and each blurred row, while in cache, is raised by the
// intensity, put through the operation and composited with the source before it is written
// to the destination. Every step is the per-pixel function of its whole-image step, so the
// pixels are those of the separate steps. False, touching nothing, where that cannot run.
bool GlowRenderer::RenderFused(float horizontal, float vertical) {
  if (mBoostByChooser || mBlurByChooser || mIntensityByChooser) return false;
  if (mApplyMode != 0) {
    mOperationRows = std::make_unique<LayeredComposite>(*mSource, *mDestination, *mDestination, OperationBlock());
    if (!mOperationRows->PrepareRows()) return false;
  }
  BlurPasses::BlurPixelStages stages;
  stages.loadRows = [this](long, const Pix* row, long first, long end, Pix* out) { ThresholdRow(row, first, end, out); };
  stages.finishRows = [this](long, long, Pix* row, const Pix* original, long count) {
    FinishFusedRow(row, original, count);
  };
  ProgressReporter silent(nullptr, 0.0f, 0.0f, 10);
  ReporterPassProgress progress(silent);
  Host* host = GetHost();
  if (mHighQuality)
    mFused = PixWorldTriangleBlur(progress, *mDestination, *mSource, host, kBlurSourceAlpha)
                 .blurWithStages(horizontal, vertical, stages, mSource);
  else
    mFused = PixWorldBoxBlur(progress, *mDestination, *mSource, host, kBlurSourceAlpha)
                 .blurWithStages(horizontal, vertical, stages, mSource);
  return mFused;
}

// The intensity, the operation and the composite of count blurred pixels with the source's.
void GlowRenderer::FinishFusedRow(Pix* row, const Pix* source, long count) const {
  if (mIntensityK != 256)
    for (long x = 0; x < count; ++x) IntensifyColours(row[x], mIntensityK);
  if (mOperationRows) mOperationRows->RenderRow(source, row, row, int(count));
  switch (mCompositeMode) {
    case kCompositeOnTop: CompositeRowByAlpha(row, source, row, int(count)); break;
    case kCompositeBehind: CompositeRowByAlpha(source, row, row, int(count)); break;
    default: break;
  }
}

void GlowRenderer::Composite(KRVRenderProcess& process, const PixWorld& glow) {
  const PixWorld& dest = *mDestination;
  Host* host = GetHost();
  if (&glow != &dest) {
    // Out of the scratch image each destination row is written once, on the job queue: the
    // image beneath copied in, the one on top laid over it while the row is in cache.
    const PixWorld* over = nullptr;
    switch (mCompositeMode) {
      case kCompositeOnTop: mUnder = mSource; over = &glow; break;
      case kCompositeBehind: mUnder = &glow; over = mSource; break;
      default: mUnder = &glow; break;
    }
    if (over != nullptr) {
      const CompositeArea area = ComputeCompositeArea(*over, dest, nullptr, over->Box(), dest.Box());
      mOver = std::make_unique<CompositeAreaRenderer>(*over, dest, nullptr, area,
                                                      CompositeTypeFor(256.0f, false, false), 256.0f);
    }
    process.Process(kFinishPass, false, kStyleLines);
    return;
  }
  switch (mCompositeMode) {
    case kCompositeOnTop:
      {
        PixWorld copy;
        if (!copy.Size(dest.Box(), false) || copy.GetBaseAddress() == nullptr) throw kOutOfMemory;
        copy.Duplicate(dest);
        dest.Duplicate(*mSource);
        CompositePixMaps(copy, dest, nullptr, 256.0f, false, host, false);
      }
      break;
    case kCompositeBehind: CompositePixMaps(*mSource, dest, nullptr, 256.0f, false, host, false); break;
    default: break;
  }
}

void GlowRenderer::FinishLine(uint32_t line) {
  const int width = std::min(mDstWidth, int(mUnder->GetWidth()));
  std::memcpy(mDestination->Line(int(line)).pixels, mUnder->Line(int(line)).pixels, size_t(width) * sizeof(Pix));
  if (mOver != nullptr) mOver->RenderRows(int(line), int(line) + 1);
}

void GlowRenderer::RenderLine(uint32_t line) {
  if (mColourMode == kABColors) RenderScaleAndThresholdChannel(line);
  else RenderScaleAndThresholdColors(line);
}

void GlowRenderer::RenderLine(uint32_t line, uint32_t pass) {
  if (pass == kFinishPass) {
    FinishLine(line);
    return;
  }
  if (pass != 1) return;
  if (mColourMode == kABColors) {
    MapGlowChannelToColor(line);
    return;
  }
  Pix* out = mGlow->Line(int(line)).pixels;
  const familychooser::ChooserWeightRow weights(mMap, int(line));
  const int32_t base = mFade ? 0 : 256;
  for (int x = 0; x < mDstWidth; ++x) {
    int32_t e = mIntensityK;
    if (mIntensityByChooser) {
      const float m = weights.At(x);
      if (m == 0.0f) e = base;
      else if (m != 1.0f) e = int32_t(std::trunc(m * float(mIntensityK - base))) + base;
    }
    IntensifyColours(out[x], e);
  }
}

void GlowRenderer::RenderScaleAndThresholdColors(uint32_t line) {
  const Pix* in = mSource->Line(int(line)).pixels;
  Pix* out = mDestination->Line(int(line)).pixels;
  const int width = std::min(mDstWidth, mSrcWidth);
  if (!mBoostByChooser) {
    ThresholdRow(in, 0, width, out);
    return;
  }
  const familychooser::ChooserWeightRow weights(mMap, int(line));
  for (int x = 0; x < width; ++x) {
    const ThresholdWindow w = mWindow.Weighted(weights.At(x));
    out[x] = Pix{{in[x].alpha, ToChannel(w.Apply(ToUnit(in[x].red))), ToChannel(w.Apply(ToUnit(in[x].green))),
                  ToChannel(w.Apply(ToUnit(in[x].blue)))}};
  }
}

// Pixels first .. end-1 of a row through the threshold window, each colour on its own (in
// may be out).
void GlowRenderer::ThresholdRow(const Pix* in, long first, long end, Pix* out) const {
#if !defined(KRV_BUILD_FLOAT)
  if (!mThresholdTable.empty()) {
    const Channel* table = mThresholdTable.data();
    for (long x = first; x < end; ++x)
      out[x] = Pix{{in[x].alpha, table[in[x].red], table[in[x].green], table[in[x].blue]}};
    return;
  }
#endif
  const ThresholdWindow w = mWindow;
#if defined(KRV_BUILD_FLOAT)
  // ThresholdWindow::Apply on the four lanes of a pixel at once, alpha taken back after.
  const __m128 k = _mm_set1_ps(float(w.slope) / 256.0f), low = _mm_set1_ps(w.low), high = _mm_set1_ps(w.high);
  const __m128 one = _mm_set1_ps(1.0f);
  for (long x = first; x < end; ++x) {
    const __m128 v = _mm_loadu_ps(&in[x].alpha);
    const __m128 ramp = _mm_mul_ps(k, _mm_sub_ps(v, low));
    const __m128 limited = _mm_blendv_ps(ramp, one, _mm_cmpgt_ps(v, high));
    _mm_storeu_ps(&out[x].alpha, _mm_blend_ps(_mm_and_ps(_mm_cmpgt_ps(v, low), limited), v, 1));
  }
#else
  for (long x = first; x < end; ++x)
    out[x] = Pix{{in[x].alpha, ToChannel(w.Apply(ToUnit(in[x].red))), ToChannel(w.Apply(ToUnit(in[x].green))),
                  ToChannel(w.Apply(ToUnit(in[x].blue)))}};
#endif
}

void GlowRenderer::RenderScaleAndThresholdChannel(uint32_t line) {
  const Pix* in = mSource->Line(int(line)).pixels;
  Channel* out = mGlowChannel->Row(long(line));
  const int width = std::min(mDstWidth, mSrcWidth);
  const familychooser::ChooserWeightRow weights(mMap, int(line));
  for (int x = 0; x < width; ++x) {
    const float a = ToUnit(in[x].alpha), r = ToUnit(in[x].red), g = ToUnit(in[x].green), b = ToUnit(in[x].blue);
    float v;
    switch (mBasedOn) {
      case kBasedOnAlpha: v = a; break;
      case kBasedOnColor: v = 0.30078125f * r + 0.6015625f * g + 0.09765625f * b; break;
      case kBasedOnLightness: v = (r + g + b) * (21823.0f / 65536.0f); break;
      case kBasedOnBrightness: v = std::max({r, g, b}); break;
      case kBasedOnRed: v = r; break;
      // The items' historical mix-up: "Green" reads blue and "Blue" green.
      case kBasedOnGreen: v = b; break;
      case kBasedOnBlue: v = g; break;
      default: v = 0.0f; break;
    }
    if (mBasedOn != kBasedOnAlpha && a < 1.0f) v *= a;
    const ThresholdWindow w = mBoostByChooser ? mWindow.Weighted(weights.At(x)) : mWindow;
    float t = w.Apply(v);
    if (mBasedOn == kBasedOnAlpha) t *= a;
    out[x] = ToChannel(t);
  }
}

PixFloat GlowRenderer::GlowColour(float w, float intensity) const {
  const float v = w * mLoops + mPhase;
  const float f = v + 1.0f - std::ceil(v);
  float t;
  switch (mLooping) {
    case kSawtoothAB: t = f; break;
    case kSawtoothBA: t = 1.0f - f; break;
    case kTriangleABA: t = f < 0.5f ? 2.0f * f : 2.0f * (1.0f - f); break;
    default: t = f < 0.5f ? 1.0f - 2.0f * f : 2.0f * f - 1.0f; break;
  }
  const float s = t <= mMid ? 0.5f * t * mInverseMid : 0.5f * (1.0f + (t - mMid) * mInverseOneMinusMid);
  // A product that is not a number counts as full.
  float alpha = intensity * w;
  if (!(alpha < 1.0f)) alpha = 1.0f;
  if (alpha < 0.0f) alpha = 0.0f;
  const float over = alpha / (w + 0.00001f);
  auto colour = [&](float a, float b) {
    float c = (s * a + (1.0f - s) * b) * over;
    c = c < w ? c : w;
    if (std::isnan(c)) c = w;
    if (!(c > 0.0f)) return 0.0f;
    return std::min(c, 1.0f);
  };
  return PixFloat{{alpha, colour(mColourA.red, mColourB.red), colour(mColourA.green, mColourB.green),
                   colour(mColourA.blue, mColourB.blue)}};
}

void GlowRenderer::MapGlowChannelToColor(uint32_t line) {
  const Channel* in = mGlowChannel->Row(long(line));
  Pix* out = mDestination->Line(int(line)).pixels;
#if !defined(KRV_BUILD_FLOAT)
  if (!mColourTable.empty()) {
    for (int x = 0; x < mDstWidth; ++x) out[x] = mColourTable[std::min<size_t>(in[x], mColourTable.size() - 1)];
    return;
  }
#endif
  const familychooser::ChooserWeightRow weights(mMap, int(line));
  const float base = mFade ? 0.0f : 1.0f;
  for (int x = 0; x < mDstWidth; ++x) {
    float intensity = mIntensity;
    if (mIntensityByChooser) {
      const float m = weights.At(x);
      if (m == 0.0f) intensity = base;
      else if (m != 1.0f) intensity = base + m * (mIntensity - base);
    }
    const PixFloat c = GlowColour(ToUnit(in[x]), intensity);
    out[x] = Pix{{ToChannel(c.alpha), ToChannel(c.red), ToChannel(c.green), ToChannel(c.blue)}};
  }
}

}  // namespace GlowFilterNS
