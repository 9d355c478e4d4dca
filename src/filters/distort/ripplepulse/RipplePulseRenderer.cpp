/*
 * Turns a table of past pulse values into rings around a centre, either as a radial shift of the
 * layer or as a grey map. The constructor does all the host reads and fills the table; the row
 * methods then only look it up by distance from the centre. Distances are kept in full-resolution
 * units, so the rings keep their place and size when the frame is rendered at reduced resolution.
 * Render reads the undistort fraction first, because both row methods weaken their result by it.
 */
#include "filters/distort/ripplepulse/RipplePulseRenderer.h"

#include <cmath>

#include "aesdk/aesdk.h"
#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/ripplepulse/RipplePulseParamIds.h"
#include "params/BaseKeyFrame.h"
#include "shell/FilterShell.h"
#include "shell/params/KRVFilterShell.h"

namespace {

using namespace RipplePulseFilterNS;

// The bump map's level at the centre, 127 of 255 in every channel.
constexpr uint8_t GRAY[4] = {127, 127, 127, 127};

// The bump map's scale of the pulse, its mid level and the centre's grey, in the build's
// channel units (the named colours' scale).
#if defined(KRV_BUILD_FLOAT)
constexpr double kBumpScale = 64.0 / 255.0;
constexpr float kBumpMid = 0.5f;
constexpr float GrayChannel(uint8_t v) { return NamedColourScale::Float(v); }
#elif defined(KRV_BUILD_8BIT)
// One unit of pulse times amplitude moves the grey by 64 steps of 255 in each build; here a pulse
// of 1 lifts 128 to 192.
constexpr double kBumpScale = 64.0;
constexpr float kBumpMid = 128.0f;
constexpr uint8_t GrayChannel(uint8_t v) { return v; }
#else
constexpr double kBumpScale = 64.0 * 32768.0 / 255.0;
constexpr float kBumpMid = 16384.0f;
constexpr uint16_t GrayChannel(uint8_t v) { return NamedColourScale::Sixteen(v); }
#endif
const Pix kGray = {{GrayChannel(GRAY[0]), GrayChannel(GRAY[1]), GrayChannel(GRAY[2]), GrayChannel(GRAY[3])}};
constexpr float kWhite = static_cast<float>(kBuildWhiteLevel);

// The level v held within 0 to white (a NaN gives 0), as the build's channel: the integer
// builds truncate.
BuildTraits::Channel Level(float v) {
  // Written as a negated test so that a NaN is caught. Both limits must come before the cast,
  // since converting an out-of-range float to an integer is undefined.
  if (!(v > 0.0f)) v = 0.0f;
  if (v > kWhite) v = kWhite;
  return static_cast<BuildTraits::Channel>(v);
}

// The distance from (cx, cy) to (x, y), for the farthest corner.
double Distance(double cx, double cy, double x, double y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)); }

// The identity amount of a pixel of chooser weight w: the undistort fraction raised by the
// weight; a weight of 0 shows the pixel unchanged.
float IdentityAmount(const ChannelProcessMap* map, float fraction, float w) {
  if (map == nullptr || w == 1.0f) return fraction;
  if (w == 0.0f) return 1.0f;
  return distort::RaiseFraction(fraction, w);
}

}  // namespace

RipplePulseRenderer::RipplePulseRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                         const PixWorld& dest, ChannelProcessMap* chooserMap, KRVFilterShell* shell,
                                         bool /*fieldRendering*/)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const double span = keyFrame.GetParamValue(kTimeSpanID).Float();
  const double amp = keyFrame.GetParamValue(kAmplitudeID).Float();
  const float centerX = keyFrame.GetParamValue(kCenterID).Float();
  const float centerY = keyFrame.GetParamValue(kCenterID + 1).Float();
  mRenderBumpMap = keyFrame.GetParamValue(kRenderBumpMapID).Int() != 0;
  mBumpInAlpha = keyFrame.GetParamValue(kBumpMapTypeID).Int() != kBumpLuma;

  // At half resolution, a width of 960 and a centre of 0.5 give 960 x 0.5 x 2 = 960, the same
  // point as at full size.
  mCenterX = static_cast<float>(mDstWidth) * centerX * mInverseScaleX;
  mCenterY = static_cast<float>(mDstHeight) * centerY * mInverseScaleY;
  const double sw = static_cast<double>(mSrcWidth) * mInverseScaleX;
  const double sh = static_cast<double>(mSrcHeight) * mInverseScaleY;
  const double cx = mCenterX, cy = mCenterY;
  // A centre that is not a number leaves the radius at 1.
  double radius = 1.0;
  // The radius only grows from 1, so its inverse below never divides by 0.
  for (double d : {Distance(cx, cy, 0, 0), Distance(cx, cy, sw, 0), Distance(cx, cy, 0, sh), Distance(cx, cy, sw, sh)})
    if (d > radius) radius = d;
  mInvMaxRadius = static_cast<float>(1.0 / radius);
  // In displacement mode the reach follows the picture size: with a radius of 800 and an amplitude
  // of 1, a pulse change of 0.5 between entries shifts by 0.5 x 800 x 0.125 = 50 units before
  // smoothing.
  const double scale = mRenderBumpMap ? amp * kBumpScale : amp * radius * 0.125;

  // The call's input data, copied once: every check-out of the history goes through the copy.
  PF_InData in{};
  FilterShell* owner = shell != nullptr ? shell->Owner() : nullptr;
  // Without host data the copy stays zeroed, so the clock stands at 0 with a step of 0 and all
  // entries read the same time.
  const bool withHost = owner != nullptr && owner->GetInData() != nullptr;
  if (withHost) in = *owner->GetInData();
  ripplepulse::HistoryClock clock;
  clock.now = in.current_time;
  clock.quarter = ripplepulse::QuarterStep(withHost ? owner->GetLocalTimeStep(true) : 0);
  // At a time scale of 3000 and a span of 1 second, entries lie 30 units apart, so entry 100 is
  // one second back.
  clock.entryStep = static_cast<double>(in.time_scale) * span / 100.0;
  const int timeScale = static_cast<int>(in.time_scale);
  const int32_t quarter = clock.quarter;
  mPulseTable = ripplepulse::SampleHistory(clock, scale, [&](int32_t time) {
    return shell != nullptr ? shell->Get_Fix_Slider(withHost ? &in : nullptr, int(kPulseID), time, quarter, timeScale)
                            : 0.0;
  });
  if (!mRenderBumpMap) {
    // Differences come before smoothing. The last two entries keep their plain pulse values, which
    // the two smoothing passes carry down to entry 104 but no lower, so positions up to 100 hold
    // changes only.
    ripplepulse::DifferenceHistory(mPulseTable);
    ripplepulse::SmoothHistory(mPulseTable);
  }
}

void RipplePulseRenderer::Render() {
  distort::ReadUndistortFraction(*this);
  // The bump map never takes the copy, because full undistort turns it black instead of showing
  // the layer.
  if (!mRenderBumpMap && distort::UndistortShowsSource(mMix)) distort::CopySourceToDest(*this);
  else distort::RenderRows(*this);
}

void RipplePulseRenderer::RenderLine(uint32_t line) {
  if (mRenderBumpMap) RenderBumpLine(line);
  else RenderDisplacedLine(line);
}

void RipplePulseRenderer::RenderDisplacedLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  // Maps the distance to a table position: with a radius of 800, a pixel 400 units out reads
  // position 50.
  const float toTable = 100.0f * mInvMaxRadius;
  const float Y = static_cast<float>(line) * mInverseScaleY;
  const float dy = Y - mCenterY;
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float X = x * mInverseScaleX;
    const float dx = X - mCenterX;
    const float r = std::sqrt(dx * dx + dy * dy);
    // The centre has no direction, and dividing by r would give NaN. It shows its own source
    // pixel, or nothing where the source does not reach.
    if (r == 0.0f) {
      if (column < row.shared) row.CopySource(column);
      else row.out[column] = Pix::Transparent;
      continue;
    }
    const float ux = dx / r, uy = dy / r;
    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    const float t = IdentityAmount(mMap, mMix, w);
    const float d = distort::ScaleDisplacement(ripplepulse::TableValue(mPulseTable, r * toTable), t);
    // A positive d reads from farther out, so the picture appears drawn towards the centre. The
    // scale turns full-resolution units back into source pixels.
    const float sx = (X + d * ux) * mScaleX;
    const float sy = (Y + d * uy) * mScaleY;
    if (!mHighQuality) {
      row.out[column] = distort::NearestSourcePixel(*this, sx, sy);
      continue;
    }
    // The box follows the local stretch: the table one full-resolution pixel farther out.
    float stretch = ripplepulse::TableValue(mPulseTable, (1.0f + r) * toTable) - d;
    // The negated test also catches NaN, which becomes 0. The limit keeps the half sizes below
    // from passing about 23.1.
    if (!(stretch >= -64.0f)) stretch = std::isnan(stretch) ? 0.0f : -64.0f;
    if (stretch > 64.0f) stretch = 64.0f;
    const float e = 0.7050018310546875f * stretch;
    // The stretch is shared out by direction and never gives less than a one-pixel box: straight
    // to the right with a stretch of 10, hx is about 4.03 and hy stays 0.5.
    double hx = (std::fabs(ux * e) + 1.0f) * 0.5f, hy = (std::fabs(uy * e) + 1.0f) * 0.5f;
    if (w == 0.0f || t >= 1.0f) {
      hx = hy = 0.5;
    } else if (t > 0.0f) {
      // Only the part above half a pixel shrinks: 4.03 at t = 0.5 becomes about 2.26.
      hx = (hx - 0.5) * (1.0 - t) + 0.5;
      hy = (hy - 0.5) * (1.0 - t) + 0.5;
    }
    distort::SampleSource(*this, sx, sy, static_cast<float>(hx), static_cast<float>(hy), row.out[column]);
  }
}

void RipplePulseRenderer::RenderBumpLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  const float toTable = 100.0f * mInvMaxRadius;
  const float dy = static_cast<float>(line) * mInverseScaleY - mCenterY;
  const BuildTraits::Channel opaque = static_cast<BuildTraits::Channel>(kBuildWhiteLevel);
  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float dx = x * mInverseScaleX - mCenterX;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r == 0.0f) {
      row.out[column] = kGray;
      continue;
    }
    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    const float t = IdentityAmount(mMap, mMix, w);
    // In the 8-bit build a table value of 64 gives 192, which an undistort of 0.25 lowers to 144.
    float v = kBumpMid + ripplepulse::TableValue(mPulseTable, r * toTable);
    if (t == 1.0f) v = 0.0f;
    else if (t != 0.0f) v *= 1.0f - t;
    Pix& p = row.out[column];
    p.red = p.green = p.blue = Level(v);
    // Full undistort therefore gives transparent black when the map is kept in alpha, and opaque
    // black for luma.
    p.alpha = mBumpInAlpha ? p.red : opaque;
  }
}
