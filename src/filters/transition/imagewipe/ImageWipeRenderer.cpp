/*
 * Turns a gradient into a map of floats and scales each pixel's alpha by where its gradient value
 * lies relative to a moving band. The constructor reads the key frame and settles the two end
 * states or the band; Render deals with the ends, then makes the map and starts the line process,
 * which needs the map to exist. RenderLine copies its source row and wipes the copy. When
 * mFillRows is set, the map starts out unfilled and RenderLine fills the row it is about to read.
 */
#include "filters/transition/imagewipe/ImageWipeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/common/WipeAlpha.h"
#include "filters/transition/common/WipeRows.h"
#include "host/Host.h"
#include "image/render/KRVRenderProcess.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/channel/UprightRows.h"
#include "pixelops/floatmap/Float32MapChannels.h"

namespace ImageWipeFilterNS {

namespace {

// Two triangle passes this much narrower blur about as far as one.
constexpr float kTwoPassShare = 0.7037037f;

}  // namespace

// An item outside the list falls back to kFloatMapLuminance, which is not the channel that the
// "Luminance" item itself selects.
Float32MapChannel GradientMapChannel(int32_t item) {
  switch (item) {
    case kRed: return kFloatMapRed;
    case kGreen: return kFloatMapGreen;
    case kBlue: return kFloatMapBlue;
    case kAlpha: return kFloatMapAlpha;
    case kLuminance: return kFloatMapPerceivedByAlpha;
    case kLightness: return kFloatMapAverageByAlpha;
    case kHue: return kFloatMapHue;
    case kSaturation: return kFloatMapSaturation;
    default: return kFloatMapLuminance;
  }
}

// The centre runs from -b / 2 to 1 + b / 2, so the band lies wholly outside the gradient's 0 to 1
// at both ends. For p = 0.5 and b = 0.1 the centre is 1.1 × 0.5 - 0.05 = 0.5 and the band 0.45 to
// 0.55.
GradientBand MakeGradientBand(float p, float b) {
  if (std::isnan(b)) b = 0.1f;
  b = std::clamp(b, 0.0f, kLargestBorderSoftness);
  GradientBand band;
  const float half = 0.5f * b;
  const float centre = (1.0f + b) * p - half;
  band.lo = centre - half;
  band.hi = centre + half;
  // The 0.001 keeps k finite for a band of no width, where it becomes 1000. It also leaves the
  // share at the band's top just under 1: for a width of 0.1, 0.1 / 0.101 = 0.99.
  band.k = float(1.0 / (double(band.hi - band.lo) + 0.001));
  return band;
}

// The full softness of 100 gives 56.25. A result of exactly 0 makes MakeGradientMap skip the blur.
float GradientBlurRadius(float softness) {
  if (std::isnan(softness)) softness = 0.0f;
  return std::clamp(softness, 0.0f, 100.0f) * 1.125f * 0.5f;
}

ImageWipeRenderer::ImageWipeRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld* source,
                                     const PixWorld* destination, const PixWorld* gradient, ChannelProcessMap* map)
    : BaseKRVDistortionRenderer(host, keyFrame, source, destination, map), mGradientImage(gradient), mWeightMap(map) {
  mChannel = keyFrame.GetParamValue(kGradientChannelID).Int();
  mInverse = keyFrame.GetParamValue(kInverseGradientID).Int() != 0;
  mRadius = GradientBlurRadius(keyFrame.GetParamValue(kGradientSoftnessID).Float());
  const float b = keyFrame.GetParamValue(kBorderSoftnessID).Float();
  float p = keyFrame.GetParamValue(transitionparams::kPercentDoneID).Float();
  if (std::isnan(p)) p = 0.0f;
  // The ends are exact comparisons; a progress of 0.999 still goes through the band. Both returns
  // leave mBand at its defaults, which is harmless because Render draws the ends without it.
  if (p == 0.0f) {
    mCopyOnly = true;
    return;
  }
  if (p == 1.0f) {
    mDone = true;
    return;
  }
  mBand = MakeGradientBand(p, b);
  if (mWeightMap != nullptr) mUseWeightMap = keyFrame.GetParamValue(kApplyPixelChooserID).Int() == kChooserIsGradient;
}

ImageWipeRenderer::~ImageWipeRenderer() = default;

// A blur needs neighbouring rows and the weights do not come from an image, so both rule out
// filling by row. The call to Value is made for its answer whether the channel can be worked out
// from a single pixel; the probe's number is dropped.
bool ImageWipeRenderer::MapFilledInRows() const {
  if (mUseWeightMap || mRadius != 0.0f) return false;
  float probe = 0.0f;
  return Float32MapChannels::Value(Pix{}, GradientMapChannel(mChannel), Float32MapChannels::kNormalised, probe);
}

void ImageWipeRenderer::MakeGradientMap() {
  mFillRows = false;
  if (mUseWeightMap) {
    mGradientMap = std::make_unique<Float32Map>(GetHost(), mWeightMap);
  } else {
    const PixWorld& image = mGradientImage != nullptr ? *mGradientImage : *mSource;
    mGradientView = UprightPixels(image);
    if (MapFilledInRows() && mGradientView.HasPixels()) {
      mGradientMap = std::make_unique<Float32Map>(0, 0, 0, 0, false, false);
      // Only the size is set here, rows before columns; the values follow in RenderLine.
      mGradientMap->Init(int(mGradientView.height), int(mGradientView.width), 0, 0, false, false, false);
      mFillRows = true;
    } else {
      mGradientMap = std::make_unique<Float32Map>(image, GradientMapChannel(mChannel), false, Float32MapThreshold{},
                                                  0, true);
    }
  }
  Host* host = GetHost();
  // Stopping here leaves a complete but unblurred map, so RenderLine still has something valid to
  // read.
  if (host != nullptr && host->ProgressReport(0, 0, true)) return;
  if (mRadius == 0.0f) return;
  // At full resolution with square pixels a softness of 100 gives 56.25 × 0.7037 = 39.6 for each
  // pass.
  const float rx = mRadius * mDownsampleX * kTwoPassShare;
  const float ry = mRadius * mDownsampleY * mFieldAspectY * kTwoPassShare;
  // The map is both input and output, so the second pass blurs the result of the first.
  mGradientMap->BlurMapToMap(rx, ry, host, mGradientMap.get(), 1.0f, false);
  mGradientMap->BlurMapToMap(rx, ry, host, mGradientMap.get(), 1.0f, false);
}

void ImageWipeRenderer::Render() {
  if (mSource == nullptr || mDestination == nullptr) return;
  if (wiperows::DrawEnds(*mSource, *mDestination, mCopyOnly, mDone)) return;
  KRVRenderProcess process(GetHost(), this, false);
  MakeGradientMap();
  // Each row copies its source row before it wipes it: the copy of the whole source first.
  process.Process();
}

void ImageWipeRenderer::RenderLine(uint32_t line) {
  const PixLine in = mSource->Line(int(line));
  const PixLine out = mDestination->Line(int(line));
  if (in.pixels == nullptr || out.pixels == nullptr) return;
  const int32_t width = std::min(in.width, out.width);
  // The copy comes first so that a row without a usable map is left as the plain source.
  std::memcpy(out.pixels, in.pixels, size_t(width) * sizeof(Pix));
  Float32Map* map = mGradientMap.get();
  if (map == nullptr || map->Rows() <= 0 || map->Columns() <= 0) return;
  // The gradient has the destination's size; a map of another size repeats its last row and
  // column.
  const int row = std::min(int(line), map->Rows() - 1);
  // This has to come before the row is read below, because Init gave the map its size but not its
  // gradient values.
  if (mFillRows) map->MakeChannelMapNormalizedRows(mGradientView, GradientMapChannel(mChannel), row, row + 1);
  const float* g = map->Row(row);
  const int32_t mapped = std::min(width, map->Columns());
  const GradientBand band = mBand;
  Pix* dst = out.pixels;
  if (mInverse) {
    // Inverting the gradient value, not the share, keeps the band's direction of travel and
    // reverses the order in which pixels go.
    for (int32_t i = 0; i < mapped; ++i) dst[i].alpha = wipealpha::ScaleAlpha(dst[i].alpha, GradientShare(band, 1.0f - g[i]));
  } else {
    for (int32_t i = 0; i < mapped; ++i) dst[i].alpha = wipealpha::ScaleAlpha(dst[i].alpha, GradientShare(band, g[i]));
  }
  // Pixels to the right of the map share one value, worked out once: for a row of 1920 pixels and
  // a map of 1900 columns, pixels 1900 to 1919 use column 1899.
  const float last = g[mapped - 1];
  const float share = GradientShare(band, mInverse ? 1.0f - last : last);
  for (int32_t i = mapped; i < width; ++i) dst[i].alpha = wipealpha::ScaleAlpha(dst[i].alpha, share);
}

}  // namespace ImageWipeFilterNS
