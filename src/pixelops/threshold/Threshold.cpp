#include "pixelops/threshold/Threshold.h"

#include <algorithm>
#include <cmath>

#include "image/ImageView.h"
#include "pixelops/floatmap/Float32MapChannels.h"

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

ThresholdPass::Channel ThresholdPass::Level(Ramp which, float measure) const {
#if defined(KRV_BUILD_FLOAT)
  return mRamps[which].Apply(measure, mInverts[which]);
#else
  // Out-of-range stored values (16-bit words above full) read the table's end.
  const long index = std::clamp(long(measure), 0L, kWhite);
  return mTables[which][size_t(index)];
#endif
}

void ThresholdPass::RenderLine(uint32_t line, int32_t) {
  const Pix* in;
  Pix* out;
  long width;
  if (!Rows(*mSource, *mDestination, line, in, out, width)) return;
  const int32_t mode = mParams->mMode;
  if (mode < kThresholdLuminance || mode > kThresholdAlphaKeepColour) return;
  for (long x = 0; x < width; ++x) {
    const Pix p = in[x];
#if defined(KRV_BUILD_FLOAT)
    const float r = p.red, g = p.green, b = p.blue;
    const float luminance = (77.0f * r + 150.0f * g + 29.0f * b) * (1.0f / 256.0f);
    const float average = (r + g + b) * 0.333333f;
    const float saturation = Float32MapChannels::SaturationOf(p);
#else
    const long r = p.red, g = p.green, b = p.blue;
    const float luminance = float((150 * g + 77 * r + 29 * b) >> 8);
    const float average = float((86 * g + 85 * r + 85 * b) >> 8);
    const float saturation = float(Float32MapChannels::Saturation(p));
#endif
    Pix o = p;
    switch (mode) {
      case kThresholdEachChannel:
        o.red = Level(kRedRamp, float(p.red));
        o.green = Level(kGreenRamp, float(p.green));
        o.blue = Level(kBlueRamp, float(p.blue));
        break;
      case kThresholdAlphaWhite:
        o.alpha = Level(kSingle, float(p.alpha));
        o.red = o.green = o.blue = Channel(kWhite);
        break;
      case kThresholdAlphaKeepColour: o.alpha = Level(kSingle, float(p.alpha)); break;
      default: {
        const float m = mode == kThresholdLuminance ? luminance
                        : mode == kThresholdAverage ? average
                        : mode == kThresholdSaturation ? saturation
                        : mode == kThresholdRed ? float(p.red)
                        : mode == kThresholdGreen ? float(p.green)
                                                  : float(p.blue);
        o.red = o.green = o.blue = Level(kSingle, m);
        break;
      }
    }
    out[x] = o;
  }
}

Threshold::~Threshold() = default;

void Threshold::Render(Host* host, const PixWorld& source, const PixWorld& destination, ThresholdParams& params) {
  GenericXYProcess process(host, &source, &destination, false, 0);
  ThresholdPass pass(host, source, destination, params, 0);
  process.Process(pass, kModeRows);
}
