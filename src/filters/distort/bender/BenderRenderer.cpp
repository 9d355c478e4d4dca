/*
 * Works out a frame's geometry once so that the pass only has to read it. The constructor takes
 * the points into layer space and derives the direction, amplitude and box growth into the
 * caller's record; Render then copies the source or runs a BenderPass over the rows. The record
 * and both images are held by reference and must outlive the renderer.
 */
#include "filters/distort/bender/BenderRenderer.h"

#include <cmath>

#include "filters/distort/bender/BenderParamIds.h"
#include "filters/distort/bender/BenderPass.h"
#include "host/Host.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace BenderFilterNS {

namespace {
// Below these the line or the bend is too small to show: the source is copied.
constexpr float kShortestLine = 0.001f;
// Compared after scaling by kBendScale, so a "Bend" within about 0.2 of zero counts as none.
constexpr float kSmallestBend = 0.001f;
// "Bend" is a percentage of half the line (or of half the diagonal).
constexpr float kBendScale = 0.005f;
// How fast the best-quality box grows with the bend.
constexpr float kSpread = 1.41f;
}  // namespace

BenderRenderer::BenderRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                               BenderParams& params, ChannelProcessMap* weights)
    : BaseRenderer(host, keyFrame), mSource(source), mDest(dest), mParams(params), mWeights(weights) {
  if (mWeights != nullptr) mWeights->MakeMapToFloatTable(1.0f, 0.0f);
  // Without pixels the size is 0, both points fall on the origin, and the zero length leads to the
  // copy.
  const bool hasImage = dest.GetBaseAddress() != nullptr;
  const float w = hasImage ? float(dest.GetWidth()) : 0.0f;
  const float h = hasImage ? float(dest.GetHeight()) : 0.0f;
  auto value = [&](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  const float ax = w * value(kPointAID) * params.mToLayerX;
  const float ay = h * value(kPointAYID) * params.mToLayerY;
  const float bx = w * value(kPointBID) * params.mToLayerX;
  const float by = h * value(kPointBYID) * params.mToLayerY;
  const float b = value(kBendID) * kBendScale;
  params.mStyle = keyFrame.GetParamValue(kBendStyleID).Int();
  const bool absolute = keyFrame.GetParamValue(kAbsoluteValueID).Int() != 0;

  const float d = std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
  params.mLength = d;
  // Written so that a length or bend that is not a number copies too.
  if (!(d >= kShortestLine) || !(std::fabs(b) >= kSmallestBend)) {
    // Returning here also keeps a zero length or amplitude out of the divisions below.
    params.mNoEffect = true;
    return;
  }
  params.mNoEffect = false;
  params.mPointAX = ax;
  params.mPointAY = ay;
  params.mBend = b;

  float k = kSpread;
  if (absolute) {
    // Half the diagonal replaces the line's length, so the amplitude no longer depends on the
    // points: on an 800 x 600 layer e is 500, and "Bend" 100 gives 250 units, where a line of 200
    // would otherwise give 100.
    const float lw = w * params.mToLayerX, lh = h * params.mToLayerY;
    const float e = 0.5f * std::sqrt(lw * lw + lh * lh);
    params.mAmplitude = b * e;
    k = float(double(kSpread) * double(e) / double(d));
  } else {
    params.mAmplitude = b * d;
  }
  // The shifts hold the unit direction at first. The along factors must be taken from them before
  // the amplitude is multiplied in, or t would scale with the bend.
  params.mShiftX = (by - ay) / d;
  params.mShiftY = (bx - ax) / d;
  params.mAlongY = params.mShiftX / d;
  params.mAlongX = params.mShiftY / d;
  params.mShiftX *= params.mAmplitude;
  params.mShiftY *= params.mAmplitude;
  // Dividing by the amplitude brings back the unit direction; the spread then follows amplitude
  // over length in both modes.
  params.mSpreadX = std::fabs(b * params.mShiftX / params.mAmplitude) * k;
  params.mSpreadY = std::fabs(b * params.mShiftY / params.mAmplitude) * k;
  params.mHighQuality = host != nullptr && host->GetQuality() == 2;
}

void BenderRenderer::Render() {
  if (mParams.mNoEffect) {
    mSource.CopyTo(mDest);
    return;
  }
  GenericXYProcess process(GetHost(), &mSource, &mDest, false, 0);
  BenderPass pass(GetHost(), &mSource, &mDest, mParams, process.GetGroupCount(), *this);
  process.Process(pass, kModeRows);
}

}  // namespace BenderFilterNS
