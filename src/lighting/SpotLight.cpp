/*
 * Turns a light's records into the state that lights rows: sizes, falloff shape, height in fixed
 * point, choice of render path and distance tables. The conic base is built first and brings the
 * light position and the row spans; Construct then derives everything else in a fixed order, since
 * later steps read what earlier ones stored. The limit setters afterwards replace or narrow the
 * spans row by row, and the full-light core of a row is cut to the span it has at that moment.
 * InitTaskData adds the line buffers of a task, which live until the destructor, while CleanUp
 * empties the shared tables.
 */
#include "lighting/SpotLight.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "host/Host.h"
#include "image/PixWorld.h"
#include "lighting/FixedLookupTable.h"
#include "platform/math/Distances.h"
#include "platform/math/MathConstants.h"
#include "platform/math/Saturate.h"
#include "resample/records/FixedDistortionMap.h"

namespace {

// A world without pixel storage counts as 0 by 0, so the light gets no rows and its distance
// tables one entry each.
int32_t SizeOf(const PixWorld& world, bool width) {
  if (world.GetBaseAddress() == nullptr) return 0;
  return int32_t(width ? world.GetWidth() : world.GetHeight());
}

bool FieldRendering(Host* host) { return host != nullptr && host->GetFieldRendering(); }

// The largest squared distance beyond which the per-pixel squared distances in 16ths of a
// pixel would leave a signed 32-bit integer, and the factor a far light is pulled in by.
constexpr double kFarLightLimit = 134217728.0;
// This is 98 percent of the limit, so the factor of a pull is always below 0.98.
constexpr double kFarLightPull = 131533373.44;
constexpr int kFarLightRounds = 10;

}  // namespace

// The squares are formed in 64 bits: at root 65535 the next square is 2^32, which would wrap to 0
// in 32 bits and keep the second loop running.
uint32_t SpotLight::SquareRootDown(uint32_t value) {
  // A double holds every 32-bit value and its correctly rounded root exactly enough that the
  // truncation is the integer root; the steps guard the ends.
  uint32_t root = uint32_t(std::sqrt(double(value)));
  while (uint64_t(root) * root > value) --root;
  while (uint64_t(root + 1) * (root + 1) <= value) ++root;
  return root;
}

// Points go to the conic row first, so mLightPosition.x is the light's row and .y its column;
// LightX and LightY swap them back. Bases are built before members, so the sizes must come from
// the destination argument, not from mHeight and mWidth.
SpotLight::KRV_SPOT_LIGHT_CLASS(Host* host, const PixWorld& source, const PixWorld& destination,
                                const PixWorld& gel, PixWorld* secondLayer, SpotLightDataBlock& settings,
                                LightApplyDataBlock& apply, FindEdgesDataBlock* edges)
    : HostDependent(host),
      SimpleMPRenderer(&source, &destination, host, false),
      SpotLightConic(SizeOf(destination, false), SizeOf(destination, true), FieldRendering(host),
                     Vector2{settings.mLightY, settings.mLightX}, Vector2{settings.mTargetY, settings.mTargetX},
                     settings.mLightHeight, settings.mConeAngle, false, false, settings.mUnclampedCone,
                     settings.mPlacedIn3D),
      EdgeLight(host, source, destination, edges),
      CountedPrinter(),
      mGelWorld(&gel),
      mSecondLayer(secondLayer),
      mSource(&source),
      mDestination(&destination) {
  // The destructor does not run for an object whose constructor throws, so a failure in Construct
  // is cleaned up here and passed on.
  try {
    Construct(settings, apply);
  } catch (...) {
    CleanUp();
    throw;
  }
}

SpotLight::~SpotLight() {
  CleanUp();
  for (int t = kTasks - 1; t >= 0; --t) mColorLines[t].reset();
  for (int t = kTasks - 1; t >= 0; --t) mEdgeLines[t].reset();
  for (int t = kTasks - 1; t >= 0; --t) mLightLines[t].reset();
}

void SpotLight::Construct(SpotLightDataBlock& s, LightApplyDataBlock& p) {
  mFieldRendering = FieldRendering(HostDependent::mHost);
  mConeAngleDegrees = s.mConeAngle;
#if defined(KRV_BUILD_FLOAT)
  mAmbientLevel = p.mAmbient * 0.01f;
#else
  // Ambient 100 gives 256, the unchanged level; 50 gives 128.
  mAmbientLevel = TruncateToInt32(double(p.mAmbient) * 2.56);
#endif
  // Ambient 100 without a cut leaves the unlit picture unchanged, so there is nothing to darken;
  // modes 21 and 22 act on alpha and skip it too.
  mDarkenOutside = !(p.mAmbient == 100.0f && p.mAmbientCut == 0.0f) && p.mMode != 21 && p.mMode != 22;
  mLightColor = p.mColor;
  mHasFalloffBias = s.mFalloffBias != 0.0f;
  mFalloffWidth = s.mFalloffWidth;
  mRing = false;
  mMode = p.mMode;
  mMix = p.mMix;
  mAlphaFromLight = p.mAlphaFromLight;
  mLightSource = p.mLightSource;
  mHalfConeAngle = s.mConeAngle * kPi180 * 0.5f;
  mQuality = s.mQuality;
  mUnclampedCone = s.mUnclampedCone;
  mPlacedIn3D = s.mPlacedIn3D;
  // A whole number; out-of-range and NaN amounts saturate.
  mSpecularAmount = SpecularValue(TruncateToInt32(double(p.mSpecularAmount)));
  // Eleven knots make eight spans, running from knot 1 at t = 0 to knot 9 at t = 1; t = 0.5 falls
  // on knot 5, 140/255. The outer knots only bend the ends, so mScale changes the last span alone.
  const float knots[kFalloffKnots] = {0.0f,
                                      0.0f,
                                      float(16.0 / 255.0),
                                      float(50.0 / 255.0),
                                      float(93.0 / 255.0),
                                      float(140.0 / 255.0),
                                      float(185.0 / 255.0),
                                      float(222.0 / 255.0),
                                      float(246.0 / 255.0),
                                      1.0f,
                                      s.mScale};
  std::copy(knots, knots + kFalloffKnots, mFalloffKnots);
  mFalloffSpline.Build(mFalloffKnots);

  gArcCos.Initialize();

#if defined(KRV_BUILD_FLOAT)
  // At most full intensity; NaN is taken as full.
  mIntensity = p.mIntensity < 256.0f ? p.mIntensity : 256.0f;
#else
  // Whole steps up to 65535, so that the incidence times the intensity stays in 32 bits.
  {
    const int32_t whole = TruncateToInt32(double(p.mIntensity));
    mIntensity = IntensityValue(std::clamp<int32_t>(whole, 0, 65535));
  }
#endif

  mWidth = SizeOf(*mDestination, true);
  mHeight = SizeOf(*mDestination, false);
  mColumns = mWidth + 1;
  mRows = mHeight + 1;
  PrepareGelSizes();
  // A light placed in 3D has no conic axis; its owner supplies the geometry.
  mAxisHeightTerm = mPlacedIn3D ? 0.0f : ConicLightHeight() * mUnitToLight.z;
  mEdgeActive = HasEdgeLight();

  mNoFalloffLit.assign(size_t(mHeight), false);
  mNoFalloffStart.assign(size_t(mHeight), 0);
  mNoFalloffEnd.assign(size_t(mHeight), 0);

  // Zeroed: lights that are not spots never fill it, yet their 2D values read it.
  mFalloffValues = std::make_unique<FalloffValue[]>(kFalloffValues);
  mFalloffTable = std::make_unique<FalloffTable>();
  mFalloffTable->SetArray(mFalloffValues.get(), kFalloffEntries);

  // Must come before the source is tested below: a source 1 turned into 3 still uses the gel map
  // but no longer counts as taking its colour from pixels.
  if (p.mMode == 21 || p.mMode == 22) {
    if (mLightSource == 1) mLightSource = 3;
    else if (mLightSource == 2) mLightSource = 4;
  }

  // A far light moves toward the frame's corner (0, 0) and down until its farthest corner
  // is near enough; the conic keeps its height and axis.
  const int frameRows = mHeight * mLineStep;
  float farthest = MaxDistanceSQToPoint(frameRows, mWidth, mLightPosition, s.mLightHeight);
  // The factor is a ratio of squared distances applied to lengths. At twice kFarLightPull it is
  // 0.5, and for a light far outside a small frame the squared distance then falls to about a
  // quarter. The round limit ends the loop when the frame's own size keeps the distance large. The
  // distance tables read the moved position, so they are built later.
  for (int round = 0; round < kFarLightRounds && farthest > kFarLightLimit; ++round) {
    const double k = kFarLightPull / double(farthest);
    s.mLightHeight = float(double(s.mLightHeight) * k);
    mLightPosition.x = float(double(mLightPosition.x) * k);
    mLightPosition.y = float(double(mLightPosition.y) * k);
    farthest = MaxDistanceSQToPoint(frameRows, mWidth, mLightPosition, s.mLightHeight);
  }
  mGelReach = TruncateToInt32(std::sqrt(double(farthest)) + 2.0);

  // The height in 24.8, in quarter-pixel steps, with its squared 16ths of a pixel.
  {
    // Height 10.1 gives n = 2585 and 40 quarter pixels, so q = 1600, which is 16 times 10 squared,
    // and the height becomes 64 * 40 = 2560. Both values thus describe the same height, rounded
    // down to a quarter pixel.
    const int32_t n = TruncateToInt32(256.0 * double(s.mLightHeight));
    const int64_t quarter = n >> 6;
    const uint64_t q = uint64_t(quarter * quarter);
    uint32_t reach = 64;
    if (q == 0) {
      // Keeps the squared height at least 1 for a light less than a quarter pixel high.
      mHeightSquared16 = 1;
    } else {
      mHeightSquared16 = uint32_t(std::min<uint64_t>(q, std::numeric_limits<uint32_t>::max()));
      reach = 64u * SquareRootDown(mHeightSquared16);
    }
    // A negative n is huge as an unsigned number, so the minimum picks reach and the height comes
    // out positive: -10 also gives 2560.
    mHeightFixed = int32_t(std::min(uint32_t(n), reach));
  }

  // Comes after the tests for modes 21 and 22, which read the record's mode, and before the path
  // choice, where mode 0 does not ask for the general path.
  if (p.mMix == 0.0f) mMode = 0;

  mColorFromPixels = mLightSource == 1 || mLightSource == 2;
  if (mColorFromPixels) mEnabled = false;
  mUsesGelMap = mLightSource == 1 || mLightSource == 3;

  // One of these conditions is enough for the general path. A blend mode alone is not: at mix 256
  // the default path handles it.
  mGeneralPath = mDarkenOutside || mColorFromPixels || (mMode != 0 && mMix != 256.0f) || mSecondLayer != nullptr ||
                 (mEnabled && HasEdgeLight());
#if defined(KRV_BUILD_FLOAT)
  mAmbientCutLevel = p.mAmbientCut * 0.01f * mAmbientLevel;
  mLightColor.alpha = 1.0f;
#else
  {
    const float k = p.mAmbientCut / 100.0f;
    const double a = double(2.56f * p.mAmbient);
    // With ambient 50 and cut 50, the level falls from 128 at no light through 96 at i = 128 to 64
    // at full light.
    for (int i = 0; i <= 256; ++i) {
      const float step = float(i) * k * 0.00390625f;
      mUnlitLevels[i] = TruncateToInt32((1.0 - double(step)) * a);
    }
  }
  mLightColor.alpha = BuildTraits::kWhite;
#endif

  // The falloff's shape.
  {
    const float b = s.mFalloffBias;
    const float w = s.mFalloffWidth;
    // Width 0.5 with bias 0.5 gives a biased width of 0.75, a weight of about 0.83 and a
    // full-light fraction of 0.25.
    mBiasedWidth = b < 0.0f ? b : float(double(w) + double(b) * (1.0 - double(w)));
    mBiasWeight = float(1.0 + (double(mBiasedWidth) - double(w)) * -0.5 / double(mBiasedWidth));
    mBiasWeightRest = 1.0f - mBiasWeight;
    const float widest = std::max(std::fabs(w), std::fabs(mBiasedWidth));
    mFullLightFraction = widest < 0.999f ? 1.0f - widest : 0.0009999871f;
    mWidthStart = 1.0f - w;
    mConeCos = std::cos(mHalfConeAngle);
    if (b < 0.0f) {
      mRing = true;
      // Bias -0.5 with width 0.2 gives an inner edge of 0.2, a full start of 0.4 and a full end of
      // 0.8. Limiting the width to half the space outside the inner edge keeps the start from
      // passing the end. The start uses the inner edge before that is raised to 0.
      mRingInner = float(-double(b) - double(w) * (1.0 - double(b)));
      mFalloffWidth = std::min(w, (1.0f - mRingInner) * 0.5f);
      mRingFullStart = mFalloffWidth + mRingInner;
      if (mRingInner <= 0.0f) mRingInner = 0.0f;
      if (mRingFullStart < 0.0f) mRingFullStart = 0.0f;
      mRingFullEnd = 1.0f - mFalloffWidth;
    }
  }
  // Needs mRing and mFullLightFraction, both set just above.
  SetNoFalloffCore(ConicConeAngle() * 0.5f);

  if (s.mLightType == 1) BuildFalloffTable();

  if (mPlacedIn3D) {
    if (mUsesGelMap) PrepareGelForPlacedIn3D();
    return;
  }
  Build2DTables();
}

void SpotLight::Build2DTables() {
  const float lightX = LightX();
  const float lightY = LightY();
  mColumnDistSq16.resize(size_t(mColumns));
  for (int x = 0; x < mColumns; ++x) {
    const float dx = float(x) - lightX;
    // Squared distance times 16, the same scale as mHeightSquared16: 2.5 pixels give 100.
    mColumnDistSq16[size_t(x)] = TruncateToUint32(16.0f * dx * dx);
  }
  PrepareGelLinesAndScalars();
  mColumnDx.resize(size_t(mColumns));
  mColumnDxSq.resize(size_t(mColumns));
  for (int x = 0; x < mColumns; ++x) {
    // Signed from pixel to light, like the row term below.
    const float dx = lightX - float(x);
    mColumnDx[size_t(x)] = dx;
    mColumnDxSq[size_t(x)] = dx * dx;
  }
  mHeightSquared = ConicLightHeight() * ConicLightHeight();
  mRowDy.resize(size_t(mRows));
  mRowDistSq.resize(size_t(mRows));
  for (int r = 0; r < mRows; ++r) {
    const float dy = lightY - float(r * mLineStep);
    mRowDy[size_t(r)] = dy;
    // The height is already included, so adding a column's mColumnDxSq gives the full squared
    // distance to the light.
    mRowDistSq[size_t(r)] = dy * dy + mHeightSquared;
  }
  if (mUsesGelMap) PrepareGelTables();
}

void SpotLight::SetNoFalloffCore(float halfAngle) {
  if (mRing) {
    mNoFalloffAngle = 0.0f;
    // No cosine reaches 1.01, so a ring never has a full-light core.
    mNoFalloffCos = 1.01f;
  } else {
    // Comes to the half angle times the fraction: 30 degrees at 0.25 give a core of 7.5 degrees
    // around the axis.
    mNoFalloffAngle = 2.0f * halfAngle * mFullLightFraction * 0.5f;
    mNoFalloffCos = std::cos(mNoFalloffAngle);
  }
}

// Keeps the half angle, the conic's full angle, the cosine and the core in step; the width
// fraction from Construct still applies.
void SpotLight::SetConeHalfAngle(float radians) {
  mHalfConeAngle = radians;
  SpotLightConic::mConeAngle = 2.0f * radians;
  mConeCos = std::cos(radians);
  SetNoFalloffCore(radians);
}

// Replaces the row's span without clipping it to the frame. An empty span leaves the old end in
// place, so test mLineCovered before reading the limits.
void SpotLight::SetLightLimit(int row, int a, int b) {
  assert(row >= 0 && row < mHeight);
  if (row < 0 || row >= mHeight) return;
  if (a < b) {
    mLineCovered[row] = true;
    mLineStarts[row] = a;
    mLineEnds[row] = b;
  } else {
    mLineCovered[row] = false;
    mLineStarts[row] = mWidth;
  }
}

// Intersects with the span already stored: [10, 50) clipped by [40, 80) becomes [40, 50), and by
// [60, 80) unlit. An unlit row is never lit again here.
void SpotLight::ClipLightLimit(int row, int a, int b) {
  assert(row >= 0 && row < mHeight);
  if (row < 0 || row >= mHeight) return;
  if (a < b) {
    mLineStarts[row] = std::max(mLineStarts[row], a);
    mLineEnds[row] = std::min(mLineEnds[row], b);
    if (mLineStarts[row] >= mLineEnds[row]) mLineCovered[row] = false;
  } else {
    mLineCovered[row] = false;
    mLineStarts[row] = mWidth;
  }
}

// Call it once the row's span is settled, because the core is cut to the current span and does not
// follow later changes.
void SpotLight::SetNoFalloffLimit(int row, int a, int b) {
  assert(row >= 0 && row < mHeight);
  if (row < 0 || row >= mHeight) return;
  const size_t r = size_t(row);
  if (a < b && a < mWidth && b > 0) {
    mNoFalloffLit[r] = true;
    mNoFalloffStart[r] = std::max(mLineStarts[row], a);
    mNoFalloffEnd[r] = std::min(mLineEnds[row], b);
  } else {
    mNoFalloffLit[r] = false;
    mNoFalloffStart[r] = mWidth;
  }
}

// The three arrays must hold mHeight entries each; the values are taken unchecked.
void SpotLight::CopyLightLimits(const bool* lit, const int32_t* first, const int32_t* end) {
  for (int r = 0; r < mHeight; ++r) {
    mLineCovered[r] = lit[r];
    mLineStarts[r] = first[r];
    mLineEnds[r] = end[r];
  }
}

void SpotLight::InitTaskData(int32_t task) {
  assert(task >= 0 && task < kTasks);
  if (task < 0 || task >= kTasks || mTaskReady[task]) return;
  const size_t width = size_t(mWidth);
  mLightLines[task] = std::make_unique<LightValue[]>(width);
  mEdgeLines[task] = std::make_unique<LightValue[]>(width);
  mColorLines[task] = std::make_unique<Pix[]>(width);
  // Columns that nobody writes read as opaque black.
  Pix black{};
  black.alpha = BuildTraits::kWhite;
  std::fill_n(mColorLines[task].get(), width, black);
  // Set last, so that a failed allocation leaves the task to be prepared again on the next call.
  mTaskReady[task] = true;
}

// mWidth and mHeight keep their values, so the row checks of the setters still pass although the
// core arrays are empty; do not set core limits afterwards.
void SpotLight::CleanUp() {
  mColumnDistSq16 = {};
  mColumnDx = {};
  mColumnDxSq = {};
  mRowDy = {};
  mRowDistSq = {};
  CleanUpGel();
  // The table goes before the values: in the integer builds it only points at their storage.
  mFalloffTable.reset();
  mFalloffValues.reset();
  mNoFalloffLit = {};
  mNoFalloffStart = {};
  mNoFalloffEnd = {};
}
