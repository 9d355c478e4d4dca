/*
 * Turns the key frame into a list of drifting vortices and runs the pass that draws them. The
 * constructor prepares everything in a fixed order: ReadKeyFrame sets the count, sizes and cutoff,
 * InstallSpot places the spot in the vortices' domain and may clear the inversion, and
 * SetupVortexList relies on both. Render then hands the finished record to the pass. The record
 * borrows the vortex array from the renderer, which has to live as long as those vortices are
 * read.
 */
#include "filters/spots/turbulence/SpotTurbulenceRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "filters/spots/turbulence/SpotTurbulenceParamIds.h"
#include "filters/spots/turbulence/SpotTurbulencePass.h"
#include "host/Host.h"
#include "image/PixWorld.h"
#include "image/render/GenericXYProcess.h"
#include "params/BaseKeyFrame.h"

namespace SpotTurbulenceFilterNS {

namespace {

constexpr int kOutOfMemory = 4;
constexpr int32_t kHighQuality = 2;

// A value from a damaged project brought into its parameter's valid range before it counts
// vortices or sizes allocations; not a number reads as the default.
float Limited(float value, const TurbulenceRange& range) {
  // Tested first because clamp would hand a NaN back unchanged, and casting one to an integer is
  // undefined.
  if (std::isnan(value)) return range.dephault;
  return std::clamp(value, range.low, range.high);
}

// The generator every vortex list draws from: five numbers in 0 .. 1 per vortex.
class VortexRandom {
 public:
  explicit VortexRandom(int32_t seed) : mState(uint32_t(seed)) {}
  double Next() {
    // Bits 16 to 30 of the state make the number, so there are 32768 possible values; seed 1 first
    // gives 16838, or about 0.514.
    mState = mState * 1103515245u + 12345u;
    return double((mState >> 16) & 0x7FFFu) * 3.0518509e-05;
  }

 private:
  uint32_t mState;
};

// v - floor(v / period) x period, lifted once more when rounding leaves it below 0.
double Wrapped(double v, double period) {
  // A drift to -30 in a period of 200 comes back as 170.
  v -= std::floor(v / period) * period;
  return v < 0.0 ? v + period : v;
}

}  // namespace

SpotTurbulenceRenderer::SpotTurbulenceRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                               const PixWorld& destination, SpotTurbulenceParams& params)
    : BaseRenderer(host, keyFrame), mSource(source), mDestination(destination), mParams(params) {
  ReadKeyFrame();
  InstallSpot();
  // The count is final by now and at most 10000, so the array holds every vortex even if none is
  // dropped.
  mVortexStorage.reset(new (std::nothrow) Vortex[size_t(mParams.mVortexCount)]);
  if (mVortexStorage == nullptr) throw kOutOfMemory;
  mParams.mVortices = mVortexStorage.get();
  mParams.mActiveVortexCount = 0;
  // Without pixels the domain is empty and the vortices would have nowhere to wrap to.
  if (mDestination.GetWidth() > 0 && mDestination.GetHeight() > 0) SetupVortexList();
  mParams.mPreviewMode = mKeyFrame.GetParamValue(kPreviewModeID).Int();
}

SpotTurbulenceRenderer::~SpotTurbulenceRenderer() { mParams.mVortices = nullptr; }

float SpotTurbulenceRenderer::FrameFactor(float width, float height, float scaleX, float scaleY) {
  // A 1296 x 972 frame at scale 1 has a root area of about 1122.4 and gives about 2, as does a 648
  // x 486 frame rendered at half scale.
  const double area = double(width) * double(height) / (double(scaleX) * double(scaleY));
  return float(1.0 / (561.18445 / std::sqrt(area) + 0.000001));
}

void SpotTurbulenceRenderer::ReadKeyFrame() {
  SpotTurbulenceParams& p = mParams;
  Host* host = GetHost();
  p.mHighQuality = host != nullptr && host->GetQuality() == kHighQuality;
  auto value = [this](uint32_t id) { return mKeyFrame.GetParamValue(id).Float(); };
  // The small addition lets a whole number stored slightly low, such as 59.99995, still truncate
  // to 60.
  p.mVortexCount = int32_t(Limited(value(kComplexityID), kComplexityRange) + 0.0001f);
  p.mAmplitude = Limited(value(kDistortionAmplitudeID), kDistortionAmplitudeRange);
  p.mVortexSize = Limited(value(kVortexSizeID), kVortexSizeRange);
  p.mSizeSpread = 2.0f;
  p.mDirection = value(kDirectionID);
  p.mDirectionSpread = value(kDirectionSpreadID);
  p.mSpeed = Limited(value(kSpeedID), kSpeedRange);
  p.mSpeedSpread = 2.5f;
  p.mInvertSpot = mKeyFrame.GetParamValue(kInvertSpotID).Int() != 0;
  p.mSeed = int32_t(Limited(value(kRandomSeedID), kRandomSeedRange) + 0.0001f);

  p.mVortexCount *= 10;
  p.mAmplitude /= 40.0f;
  p.mSpeed *= 2.0f;
  p.mVortexSize *= 0.2f;
  // Many large vortices cost count x size: both shrink by one factor to keep it near 15000.
  const float load = float(p.mVortexCount) * p.mVortexSize;
  // For example 10000 vortices of size 20 make a load of 200000: f is about 0.274, leaving 2738 of
  // size 5.48, about 15000 again.
  if (load > 15000.0f) {
    const double f = 122.4744873 / std::sqrt(double(load));
    p.mVortexCount = int32_t(double(p.mVortexCount) * f);
    p.mVortexSize = float(double(p.mVortexSize) * f);
  }
  // Taken before the frame factor scales the amplitude, so the cutoff is the same at every frame
  // size; amplitude 1.5 gives 5.
  p.mCutoff = float(double(p.mAmplitude) / 1.5 + 4.0);
  // Direction 0 becomes -180 degrees, whose sine is 0 and cosine -1, a drift toward smaller y; 90
  // drifts toward larger x.
  p.mDirection = -180.0f - p.mDirection;
  const float s = FrameFactor(float(mDestination.GetWidth()), float(mDestination.GetHeight()), p.mScaleX, p.mScaleY);
  p.mVortexSize *= s;
  p.mAmplitude *= s;
}

void SpotTurbulenceRenderer::InstallSpot() {
  SpotTurbulenceParams& p = mParams;
  const float width = float(mDestination.GetWidth()), height = float(mDestination.GetHeight());
  std::unique_ptr<SpotShape> spot(new (std::nothrow) SpotShape(mKeyFrame, mDestination, p));
  if (spot == nullptr) throw kOutOfMemory;
  Vector2* const corners[4] = {&spot->mPoint1, &spot->mPoint2, &spot->mPoint3, &spot->mPoint4};
  // Into render pixels (the points are vertical first).
  for (Vector2* c : corners) {
    c->x *= p.mScaleY;
    c->y *= p.mScaleX;
  }
  const double area = double(width) * double(height) / (double(p.mScaleX) * double(p.mScaleY));
  // The border grows with the frame as the vortices do: 30 becomes about 62 in a 1296 x 972 frame
  // at scale 1.
  spot->mBorderWidth = spot->mBorderWidth * float(std::sqrt(area / 314928.0)) + 2.0f;
  p.mNoSpot = spot->mShape == kSpotNone;
  if (p.mNoSpot) {
    // The whole frame, one pixel beyond each edge, with nothing outside it to invert into.
    spot->mShape = kSpotRectangle;
    // These are render rows and columns, so they must be set before the mapping below: with height
    // 100 at scale 1, rows -1 and 100 become 49 and 150, around the pixels' 50 to 149.
    spot->mPoint1 = Vector2{-1.0f, -1.0f};
    spot->mPoint2 = Vector2{height, width};
    spot->mBorderWidth = 0.0f;
    spot->mAngle = 0.0f;
    spot->mCornerRounding = 0.0f;
    p.mInvertSpot = false;
  }
  for (Vector2* c : corners) {
    c->x = (c->x + height * 0.5f) / p.mScaleY;
    c->y = (c->y + width * 0.5f) / p.mScaleX;
  }
  spot->InitSpotShape();
  p.mSpotShape = std::move(spot);
}

void SpotTurbulenceRenderer::SetupVortexList() {
  SpotTurbulenceParams& p = mParams;
  p.mActiveVortexCount = 0;
  const double width = double(mDestination.GetWidth()), height = double(mDestination.GetHeight());
  const double domainWidth = 2.0 * width / double(p.mScaleX);
  const double domainHeight = 2.0 * height / double(p.mScaleY);
  if (!(domainWidth > 0.0 && domainHeight > 0.0 && std::isfinite(domainWidth) && std::isfinite(domainHeight))) return;
  const double s = FrameFactor(float(width), float(height), p.mScaleX, p.mScaleY);
  const double reachFactor = double(p.mAmplitude) / 1.5 + 2.5;
  const double direction = 3.141592 / (180.0 / double(p.mDirection));
  const double spread = 3.141592 / (180.0 / double(p.mDirectionSpread));
  const SpotShape& spot = *p.mSpotShape;
  // The reach of the border band beyond the outline: half of it when Centered (as the weight
  // takes every position but Inside and Outside).
  const bool centered = spot.mBorderPosition != 0 && spot.mBorderPosition != 2;
  const double band = centered ? double(spot.mBorderWidth) * 0.5 : double(spot.mBorderWidth);
  // Size and speed are drawn evenly on a logarithmic scale: size 10 ranges over 5 to 20, speed 100
  // over 40 to 250. A setting of 0 has the logarithm minus infinity, which exp turns back into 0.
  const double logSize = std::log(double(p.mVortexSize));
  const double logSizeSpread = std::log(double(p.mSizeSpread));
  const double logSpeed = std::log(double(p.mSpeed));
  const double logSpeedSpread = std::log(double(p.mSpeedSpread));

  // Outside an inverted spot only vortices that reach the frame matter.
  std::unique_ptr<SpotShape> frame;
  if (p.mInvertSpot) {
    const float w = float(width), h = float(height);
    frame.reset(new (std::nothrow) SpotShape(kSpotRectangle, Vector2{h * 0.5f / p.mScaleY, w * 0.5f / p.mScaleX},
                                             Vector2{h * 1.5f / p.mScaleY, w * 1.5f / p.mScaleX}, Vector2{}, Vector2{},
                                             0.0f, 0, 0.0f, 0, 0.0f));
    if (frame == nullptr) throw kOutOfMemory;
    frame->mBorderWidth = 0.0f;
    frame->InitSpotShape();
  }

  VortexRandom random(p.mSeed);
  double amplitude = p.mAmplitude;
  int32_t kept = 0;
  for (int32_t i = 0; i < p.mVortexCount; ++i) {
    // All five numbers are drawn for dropped vortices too, so moving the spot does not change the
    // ones that remain.
    const double u1 = random.Next(), u2 = random.Next(), u3 = random.Next(), u4 = random.Next(), u5 = random.Next();
    const double radius = std::exp((2.0 * u1 - 1.0) * logSizeSpread + logSize);
    const double f = 1.0 / (0.00001 + radius);
    Vortex& v = p.mVortices[kept];
    v.mFalloff = float(0.5 * f * f);
    v.mStrength = float(f * amplitude * 10.0);
    // A vortex larger than the mean turns every later one the other way.
    if (2.0 * u1 > 1.0) amplitude = -amplitude;
    const double speed = std::exp((2.0 * u2 - 1.0) * logSpeedSpread + logSpeed);
    const double angle = (u3 - 0.5) * spread + direction;
    const double drift = double(p.mTime) * s;
    // The position follows from the time alone, so frames can be rendered in any order; the wrap
    // falls half a frame beyond the visible edge.
    v.mX = float(Wrapped(speed * std::sin(angle) * drift + u4 * domainWidth, domainWidth));
    v.mY = float(Wrapped(speed * std::cos(angle) * drift + u5 * domainHeight, domainHeight));
    const double reachY = reachFactor * radius;
    v.mYMin = float(double(v.mY) - reachY);
    v.mYMax = float(double(v.mY) + reachY);

    const double reach = radius + reachY;
    const double toSpot = spot.GetSpotDistanceRoundedSimple(v.mX, v.mY);
    bool keep;
    if (!p.mInvertSpot) {
      // Distances are negative inside the outline, so a vortex centred within the spot passes; one
      // outside must reach the border band.
      keep = toSpot <= reach + band;
    } else {
      // Inverted, a vortex goes when it lies so deep inside that its reach ends short of the band,
      // or when it cannot touch the frame.
      keep = !(toSpot < -(reach + band)) && frame->GetSpotDistanceRoundedSimple(v.mX, v.mY) <= reach;
    }
    if (keep) ++kept;
  }
  p.mAmplitude = float(amplitude);
  p.mActiveVortexCount = kept;
}

void SpotTurbulenceRenderer::Render() {
  if (mDestination.GetWidth() <= 0 || mDestination.GetHeight() <= 0) return;
  Host* host = GetHost();
  GenericXYProcess process(host, &mSource, &mDestination, false, 0);
  // The pass sizes its scratch by the process's group count, so the process is made first.
  SpotTurbulencePass pass(host, mSource, mDestination, mParams, process.GetGroupCount());
  process.Process(pass, kModeRowBlocks);
}

}  // namespace SpotTurbulenceFilterNS
