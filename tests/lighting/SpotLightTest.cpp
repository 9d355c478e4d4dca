// The spot light's construction from its records, its falloff profile and table against the
// profile worked out in double, its far-light pull, its fixed height, the row-limit setters
// and the partial-alpha correction.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "SpotLightFixture.h"

namespace {

using namespace spotlighttest;

// Knots 1 to 9 are the points the curve passes through. The first and last entries repeat their
// neighbours and only shape the slope at the two ends.
const double kKnots[11] = {0, 0, 16 / 255.0, 50 / 255.0, 93 / 255.0, 140 / 255.0, 185 / 255.0, 222 / 255.0,
                           246 / 255.0, 1, 1};

// The uniform Catmull-Rom spline through knots 1..9 in double.
double Spline(double t) {
  if (t < 0) return 0;
  if (t > 1) return 1;
  // Eight segments join the nine points. For t = 0.5, x is 4 and f is 0, which gives knot 5,
  // 140/255.
  const double x = t * 8;
  // At t = 1 the product is 8. Holding i at 7 makes f equal 1, which yields knot 9, and keeps
  // kKnots[i + 3] inside the array.
  const int i = std::min(int(x), 7);
  const double f = x - i;
  const double p0 = kKnots[i], p1 = kKnots[i + 1], p2 = kKnots[i + 2], p3 = kKnots[i + 3];
  // The cubic equals p1 at f = 0 and p2 at f = 1, so neighbouring segments meet at their shared
  // knot.
  return 0.5 * (2 * p1 + (-p0 + p2) * f + (2 * p0 - 5 * p1 + 4 * p2 - p3) * f * f +
                (-p0 + 3 * p1 - 3 * p2 + p3) * f * f * f);
}

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// The falloff at angle fraction a of the half cone (not a ring) in double.
double Profile(double a, double w, double b) {
  if (a >= 1) return 0;
  // A positive bias widens the soft zone toward the axis. With w = 0.3 and b = 0.4 it becomes 0.3
  // + 0.4 x 0.7 = 0.58, so full light ends at a = 0.42 instead of 0.7.
  const double biased = b < 0 ? b : w + b * (1 - w);
  const double widest = std::max(std::fabs(w), std::fabs(biased));
  // The small constant is what 1 - 0.999 gives in single precision. It leaves a sliver of full
  // light at the axis when the soft zone covers the whole cone.
  const double core = widest < 0.999 ? 1 - widest : 0.0009999871;
  if (a < core) return 1;
  // Dividing by w is sound here: with w = 0 the core is 1, so every a has already returned above.
  if (b == 0) return Clamp01(Spline((1 - a) / w));
  // For w = 0.3 and b = 0.4 the weight is 1 - 0.28 x 0.5 / 0.58, about 0.759: the narrow spline's
  // share against the wide one's.
  const double weight = 1 + (biased - w) * -0.5 / biased;
  const double s1 = Spline((1 - a) / biased);
  // Outside a = 1 - w both splines fall. Inside it the narrow one has reached 1, so only its
  // weight remains in the last line. At the boundary the two formulas agree, and the profile has
  // no step.
  if (a > 1 - w) return Clamp01(Spline((1 - a) / w) * weight + s1 * (1 - weight));
  return Clamp01(s1 * (1 - weight) + weight);
}

// Dividing by the build's full value lets integer and float tables be compared with the same
// profile from 0 to 1.
double AsFraction(SpotLight::FalloffValue v) { return double(v) / kFullFalloff; }

TEST(SpotLightSpline, PassesThroughItsKnotsAndLimitsT) {
  const float knots[11] = {0, 0, 16 / 255.f, 50 / 255.f, 93 / 255.f, 140 / 255.f, 185 / 255.f, 222 / 255.f,
                           246 / 255.f, 1, 1};
  // Multiples of 1/8 are exact in binary, so each t lands on a knot, and t = k/8 must give knots[k
  // + 1].
  for (int k = 0; k <= 8; ++k) {
    EXPECT_NEAR(CatmullRomSpline(k / 8.0f, 11, knots), knots[k + 1], 1e-6) << k;
  }
  // Between knots the cubic itself is tested: t = 0.3 lies at 0.4 of the way through segment 2.
  EXPECT_NEAR(CatmullRomSpline(0.3f, 11, knots), Spline(0.3), 1e-6);
  EXPECT_EQ(CatmullRomSpline(-0.01f, 11, knots), 0.0f);
  EXPECT_EQ(CatmullRomSpline(1.01f, 11, knots), 1.0f);
  EXPECT_EQ(CatmullRomSpline(std::numeric_limits<float>::quiet_NaN(), 11, knots), 0.0f) << "a NaN t gives 0";
  // A segment needs four knots, so three must give 0 and a message. The capture has to start
  // before the call that prints it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(CatmullRomSpline(0.5f, 3, knots), 0.0f);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Spline has too few knots.\n");
}

TEST(SpotLightConstruction, CopiesTheRecords) {
  Scene scene;
  auto s = Spot(60, 0.3f);
  auto p = Apply(256);
  p.mAmbient = 50;
  p.mAmbientCut = 20;
  p.mMode = 3;
  p.mMix = 128;
  // The fraction is there to show that the integer amount is cut off, not rounded: 7.9 becomes 7.
  p.mSpecularAmount = 7.9f;
  // A clear colour goes in on purpose, since the constructor must make the light colour opaque
  // whatever the record says.
  p.mColor.alpha = 0;
  const auto light = scene.Make(s, p);
  EXPECT_EQ(light->mWidth, 720);
  EXPECT_EQ(light->mHeight, 486);
  // The light keeps one more column and row than the picture has pixels, and the distance tables
  // below are sized to match.
  EXPECT_EQ(light->mColumns, 721);
  EXPECT_EQ(light->mRows, 487);
  EXPECT_FLOAT_EQ(light->mConeAngleDegrees, 60);
  EXPECT_FLOAT_EQ(light->mHalfConeAngle, float(30 * M_PI / 180));
  EXPECT_TRUE(light->mDarkenOutside);
  EXPECT_TRUE(light->mGeneralPath);
  EXPECT_FALSE(light->mColorFromPixels);
  EXPECT_EQ(light->mMode, 3);
  EXPECT_EQ(light->mSpecularAmount, 7);
  EXPECT_EQ(light->mLightColor.alpha, BuildTraits::kWhite) << "the light colour is opaque";
  EXPECT_FALSE(light->mRing);
  EXPECT_TRUE(light->mEdgeActive == false);
  EXPECT_EQ(light->mColumnDx.size(), 721u);
  EXPECT_EQ(light->mRowDy.size(), 487u);
  // The row table already contains the height: 243 rows up and 300 above the picture give 59049 +
  // 90000 = 149049.
  EXPECT_FLOAT_EQ(light->mRowDistSq[0], 243.0f * 243 + 300.0f * 300);
  // The column table holds the horizontal part alone, scaled by 16: 16 x 129600 = 2073600.
  EXPECT_EQ(light->mColumnDistSq16[0], 16u * 360 * 360);
#if defined(KRV_BUILD_FLOAT)
  EXPECT_FLOAT_EQ(light->mAmbientLevel, 0.5f);
  // The cut is a share of the ambient level, not of full light: 20 percent of 0.5 is 0.1.
  EXPECT_FLOAT_EQ(light->mAmbientCutLevel, 0.1f);
#else
  EXPECT_EQ(light->mAmbientLevel, 128);
#endif
}

TEST(SpotLightConstruction, PathAndKindRules) {
  // The inputs are ambient, cut, mode, mix, kind and second; the remaining fields are what the
  // constructor must make of them. The last two rows show the alpha modes turning kind 1 into 3
  // and kind 2 into 4, with colours no longer taken from pixels.
  struct Case {
    float ambient, cut;
    int mode;
    float mix;
    int kind;
    bool second;
    bool darken, general, fromPixels;
    int kindAfter, modeAfter;
  } cases[] = {
      {100, 0, 0, 256, 0, false, false, false, false, 0, 0},  // the default path
      {100, 0, 5, 256, 0, false, false, false, false, 0, 5},  // full mix
      {100, 0, 5, 200, 0, false, false, true, false, 0, 5},   // a partial mix
      {100, 0, 5, 0, 0, false, false, false, false, 0, 0},    // no mix: mode 0
      {100, 1, 0, 256, 0, false, true, true, false, 0, 0},    // an ambient cut darkens outside
      {90, 0, 21, 256, 0, false, false, false, false, 0, 21}, // the alpha modes never darken
      {100, 0, 0, 256, 0, true, false, true, false, 0, 0},    // a second layer
      {100, 0, 0, 256, 1, false, false, true, true, 1, 0},
      {100, 0, 0, 256, 2, false, false, true, true, 2, 0},
      {100, 0, 21, 256, 1, false, false, false, false, 3, 21},
      {100, 0, 22, 256, 2, false, false, false, false, 4, 22},
  };
  for (const Case& c : cases) {
    Scene scene(40, 30);
    auto p = Apply();
    p.mAmbient = c.ambient;
    p.mAmbientCut = c.cut;
    p.mMode = c.mode;
    p.mMix = c.mix;
    p.mLightSource = c.kind;
    // The light is handed a pointer to this picture, so it is declared before the light and
    // outlives it.
    PixWorld second(40, 30);
    const auto light = scene.Make(Spot(), p, nullptr, c.second ? &second : nullptr);
    const std::string at = "mode " + std::to_string(c.mode) + " kind " + std::to_string(c.kind);
    EXPECT_EQ(light->mDarkenOutside, c.darken) << at;
    EXPECT_EQ(light->mGeneralPath, c.general) << at;
    EXPECT_EQ(light->mColorFromPixels, c.fromPixels) << at;
    EXPECT_EQ(light->mLightSource, c.kindAfter) << at;
    EXPECT_EQ(light->mMode, c.modeAfter) << at;
    // The kind after construction decides: kind 1 in mode 21 becomes 3 and still needs the gel
    // map, while kind 2 in mode 22 becomes 4 and does not.
    EXPECT_EQ(light->mUsesGelMap, c.kindAfter == 1 || c.kindAfter == 3) << at;
  }
}

TEST(SpotLightConstruction, AnActiveEdgeLightTakesTheGeneralPathUnlessColoursComeFromPixels) {
  // Kind 0 takes the general path because of the edge light, kind 2 because of its pixel colours.
  // In the second case mEdgeActive stays true and only mEnabled tells that the edge light is off.
  for (int kind : {0, 2}) {
    Scene scene(40, 30);
    FindEdgesDataBlock edges;
    edges.mEdgeIntensity = 0.5f;
    edges.mEdgeMode = 1;
    auto p = Apply();
    p.mLightSource = kind;
    const auto light = scene.Make(Spot(), p, &edges);
    EXPECT_TRUE(light->mEdgeActive);
    EXPECT_TRUE(light->mGeneralPath);
    EXPECT_EQ(light->mEnabled, kind == 0) << "colours from pixels switch the edge light off";
  }
}

TEST(SpotLightConstruction, IntensityAndAmbientLevels) {
  struct Case {
    float intensity;
    double expected;  // integer builds; the float build limits to 256
  } cases[] = {{300, 300}, {128.9f, 128}, {1e9f, 65535}, {-5, 0}, {std::nanf(""), 0}};
  // Integer builds cut off the fraction, hold the result to 0 to 65535 and turn NaN into 0.
  for (const Case& c : cases) {
    Scene scene(8, 8);
    const auto light = scene.Make(Spot(), Apply(c.intensity));
    if constexpr (kInteger) {
      EXPECT_EQ(light->mIntensity, uint32_t(c.expected)) << c.intensity;
    } else if (std::isnan(c.intensity)) {
      EXPECT_EQ(light->mIntensity, 256.0f) << "NaN is full";
    } else {
      // The float build limits from above only, so -5 stays -5 while 300 and 1e9 both become 256.
      EXPECT_EQ(light->mIntensity, std::min(c.intensity, 256.0f));
    }
  }
#if !defined(KRV_BUILD_FLOAT)
  {
    Scene scene(8, 8);
    auto p = Apply();
    const auto whole = scene.Make(Spot(), p);
    // With full ambient and no cut, none of the 257 levels may drop below 256.
    for (int i = 0; i <= 256; ++i) EXPECT_EQ(whole->mUnlitLevels[i], 256) << i;
    p.mAmbient = 1;
    p.mAmbientCut = 25;
    const auto faint = scene.Make(Spot(), p);
    // One percent of 256 is 2.56, stored as 2.
    EXPECT_EQ(faint->mAmbientLevel, 2);
    EXPECT_EQ(faint->mUnlitLevels[0], 2);
    // Levels fall from the uncut ambient at index 0 to the full cut at 256. Here that is 2.56 x (1
    // - 0.25 x 224 / 256), exactly 2 on paper; the float result lies a little lower and is cut off
    // to 1.
    EXPECT_EQ(faint->mUnlitLevels[224], 1) << "the step in single precision falls just below 2";
    p.mAmbient = 100;
    p.mAmbientCut = 50;
    const auto half = scene.Make(Spot(), p);
    // The last index carries the whole cut: half of 256.
    EXPECT_EQ(half->mUnlitLevels[256], 128);
    p.mAmbient = std::nanf("");
    EXPECT_EQ(scene.Make(Spot(), p)->mAmbientLevel, 0) << "a NaN amount saturates to 0";
  }
#endif
}

TEST(SpotLightConstruction, FixedHeight) {
  // N is the height times 256 without its fraction. The fixed height is a multiple of 64 unless N
  // is below 64, and the squared value is (fixed / 64) squared but at least 1: 25600 / 64 = 400
  // gives 160000, and 32 gives 0, raised to 1.
  struct Case {
    float height;
    int32_t fixed;
    uint32_t squared16;
  } cases[] = {
      {100.1f, 25600, 160000},  // N = 25625 rounds down to a multiple of 64
      {0.125f, 32, 1},          // below 64: N itself
      {0, 0, 1},
      {-10, 2560, 1600},        // 64 x |N >> 6|
      {-10.1f, 2624, 1681},     // the arithmetic shift rounds toward minus infinity
  };
  for (const Case& c : cases) {
    Scene scene(16, 16);
    auto s = Spot();
    // The light stands straight above its target in the middle of the picture, so only the height
    // differs between the cases.
    s.mLightY = s.mLightX = s.mTargetY = s.mTargetX = 8;
    s.mLightHeight = c.height;
    const auto light = scene.Make(s, Apply());
    EXPECT_EQ(light->mHeightFixed, c.fixed) << c.height;
    EXPECT_EQ(light->mHeightSquared16, c.squared16) << c.height;
  }
}

TEST(SpotLightConstruction, AFarLightIsPulledIn) {
  Scene scene;
  auto s = Spot();
  s.mLightHeight = 30000;
  const auto light = scene.Make(s, Apply());
  // The constructor writes the reduced height back into the scene's settings, so it is read from
  // there and not from the local record s.
  const double h = scene.mSettings.mLightHeight;
  EXPECT_LT(h, 30000) << "the settings' height is rewritten";
  const double ly = light->LightY(), lx = light->LightX();
  EXPECT_NEAR(ly / 243.0, h / 30000.0, 1e-5) << "toward the corner (0, 0) by the same factor";
  EXPECT_NEAR(lx / 360.0, h / 30000.0, 1e-5);
  // The farthest point of a rectangle is one of its corners, so four distances are enough to find
  // the largest.
  double m = 0;
  for (double cy : {0.0, 486.0})
    for (double cx : {0.0, 720.0}) m = std::max(m, (cy - ly) * (cy - ly) + (cx - lx) * (cx - lx) + h * h);
  // The limit is 2 to the power 27, a distance of about 11585 pixels. The small factor allows for
  // single-precision rounding in the pulled position.
  EXPECT_LE(m, 134217728.0 * (1 + 1e-6));
  // The reach is the farthest corner's distance plus 2, with the fraction cut off.
  EXPECT_EQ(light->mGelReach, int32_t(std::sqrt(float(m)) + 2));
  EXPECT_FLOAT_EQ(light->ConicLightHeight(), 30000) << "the conic keeps its height";

  s.mLightHeight = 300;
  const auto near = scene.Make(s, Apply());
  EXPECT_EQ(scene.mSettings.mLightHeight, 300) << "a near light stays";
}

TEST(SpotLightConstruction, BadNumbersStayDefined) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The heights cover both huge signs, zero and NaN, while the falloff width and bias, the light's
  // column and all the amounts set below are NaN.
  for (float height : {1e30f, -1e30f, 0.0f, nan}) {
    Scene scene(5, 3);
    auto s = Spot(0.1f, nan, nan);
    s.mLightHeight = height;
    s.mLightX = nan;
    auto p = Apply(nan);
    p.mSpecularAmount = nan;
    p.mAmbient = nan;
    p.mAmbientCut = nan;
    const auto light = scene.Make(s, p);
    EXPECT_EQ(light->mSpecularAmount, 0);
    EXPECT_GE(light->mHeightSquared16, 1u);
    std::vector<SpotLight::LightValue> values(5, 0);
    // The values are not checked; each row of the damaged light only has to be worked out without
    // failing.
    for (int r = 0; r < 3; ++r) light->MakeLightValues(r, values.data(), nullptr, nullptr);
  }
  // Every float of both records not a number, with each light type.
  for (int type : {0, 1, 2}) {
    Scene scene(6, 4);
    SpotLightDataBlock s;
    for (float* f : {&s.mTargetY, &s.mTargetX, &s.mLightY, &s.mLightX, &s.mLightHeight, &s.mConeAngle,
                     &s.mFalloffBias, &s.mFalloffWidth, &s.mScale, &s.mEyeX, &s.mEyeY, &s.mEyeDistance,
                     &s.mStripDirection, &s.mStripWidth})
      *f = nan;
    s.mLightType = type;
    LightApplyDataBlock p;
    for (float* f : {&p.mAmbient, &p.mIntensity, &p.mMix, &p.mAmbientCut, &p.mSpecularAmount, &p.mSpecularExponent})
      *f = nan;
    const auto light = scene.Make(s, p);
    std::vector<SpotLight::LightValue> values(6, 0);
    for (int r = 0; r < 4; ++r) {
      // Limits worked out from NaN cannot be relied on to light anything, so each row is lit by
      // hand and all six columns go through the calculation.
      light->SetLightLimit(r, 0, 6);
      light->MakeLightValues(r, values.data(), nullptr, nullptr);
    }
    EXPECT_EQ(light->FalloffCos(nan), 0);
  }
  // A tall frame keeps its farthest corner far even after ten pulls: the squared distances
  // in 16ths of a pixel pass 2^31.
  {
    // At row 16382 the squared distance times 16 is 4293918784, above 2^31 but still below 2^32,
    // so it fits an unsigned 32-bit number and not a signed one.
    Scene tall(1, 16383);
    auto far = Spot(170);
    far.mLightX = far.mLightY = far.mTargetX = 0;
    far.mTargetY = 16382;
    far.mLightHeight = 10;
    const auto light = tall.Make(far, Apply(256));
    light->SetLightLimit(16382, 0, 1);
    SpotLight::LightValue value = 1;
    light->MakeLightValues(16382, &value, nullptr, nullptr);
    EXPECT_GE(value, 0);
  }
  // The smallest picture, with the light directly above its target at the only pixel, must also
  // give a value without failing.
  Scene tiny(1, 1);
  auto s = Spot();
  s.mLightX = s.mLightY = s.mTargetX = s.mTargetY = 0;
  const auto light = tiny.Make(s, Apply());
  SpotLight::LightValue value = 0;
  light->MakeLightValues(0, &value, nullptr, nullptr);
}

TEST(SpotLightFalloff, SoftEdgeFollowsTheSpline) {
  Scene scene(16, 16);
  const auto light = scene.Make(Spot(60, 0.5f, 0), Apply());
  const double half = 30 * M_PI / 180;
  // FalloffCos takes a cosine, so a fraction of the half angle is turned into one first; fraction
  // 0 is the axis and 1 the cone's edge.
  auto at = [&](double fraction) { return AsFraction(light->FalloffCos(float(std::cos(fraction * half)))); };
  EXPECT_EQ(at(0), 1);
  EXPECT_EQ(at(0.49), 1);
  // Halfway through the soft zone, (1 - 0.75) / 0.5 = 0.5, the spline stands on its middle knot.
  EXPECT_NEAR(at(0.75), 140 / 255.0, 2e-3);
  EXPECT_EQ(at(1.0001), 0);
  EXPECT_EQ(at(1.5), 0);
  EXPECT_FLOAT_EQ(light->mFullLightFraction, 0.5f);

  const auto full = scene.Make(Spot(60, 1, 0), Apply());
  EXPECT_FLOAT_EQ(full->mFullLightFraction, 0.0009999871f) << "only the axis is full";
}

TEST(SpotLightFalloff, TableEntriesFollowTheProfile) {
  for (float bias : {0.0f, 0.4f}) {
    Scene scene(16, 16);
    const auto light = scene.Make(Spot(60, 0.3f, bias), Apply());
    // The angle is taken from the light, in its own precision, so that a rounded half angle does
    // not show up as a falloff error near the edge.
    const double half = double(light->mHalfConeAngle);
    const auto* table = light->mFalloffValues.get();
    // Entry j stands for cosine j / 65537. Index 56000 is about 31.3 degrees, just outside the 30
    // degree edge, so the run crosses the edge, the soft zone and the core.
    for (int j = 56000; j <= 65537; j += 7) {
      const float k = float(j) / 65537.0f;
      const double expected = Profile(std::acos(double(k)) / half, 0.3, bias);
      // Integer tables may be off by one more step of 1/65536 because they store whole numbers.
      EXPECT_NEAR(AsFraction(table[j]), expected, 2e-5 + (kInteger ? 1 / 65536.0 : 0)) << "bias " << bias << " j " << j;
      // The table must hold exactly what the direct function returns for the same cosine, so
      // either can stand in for the other.
      EXPECT_EQ(table[j], light->FalloffCos(k)) << j;
    }
    EXPECT_EQ(AsFraction(table[65537]), 1) << "cosine 1 is the axis";
    // One spare entry repeats the value at cosine 1. The indices run from 0 to 65538, hence the
    // capacity of 65539 beside a count of 65537.
    EXPECT_EQ(table[65538], table[65537]);
    EXPECT_EQ(light->mFalloffTable->count, 65537);
    EXPECT_EQ(light->mFalloffTable->capacity, 65539);
    EXPECT_EQ(light->mFalloffTable->data, table);
  }
}

TEST(SpotLightFalloff, NegativeBiasMakesARing) {
  Scene scene(16, 16);
  const auto light = scene.Make(Spot(60, 0.2f, -0.5f), Apply());
  EXPECT_TRUE(light->mRing);
  EXPECT_FLOAT_EQ(light->mRingInner, 0.2f);
  EXPECT_FLOAT_EQ(light->mFalloffWidth, 0.2f);
  // In fractions of the half angle the ring is dark up to 0.2, rises to full at 0.4, stays full to
  // 0.8 and falls to 0 at 1.
  EXPECT_FLOAT_EQ(light->mRingFullStart, 0.4f);
  EXPECT_FLOAT_EQ(light->mRingFullEnd, 0.8f);
  // No cosine reaches 1.01, so nothing can count as lying in a full core around the axis.
  EXPECT_FLOAT_EQ(light->mNoFalloffCos, 1.01f) << "no core";
  const double half = double(light->mHalfConeAngle);
  auto entry = [&](double fraction) {
    // The cosine is cut down to a table index, so the entry read may lie slightly off the asked
    // angle; the checks on the slopes allow 3e-3 for that.
    return AsFraction(light->mFalloffValues[int(std::cos(fraction * half) * 65537)]);
  };
  EXPECT_EQ(entry(0.0), 0) << "dark near the axis";
  EXPECT_EQ(entry(0.15), 0);
  EXPECT_NEAR(entry(0.3), Spline(0.5), 3e-3) << "rising";
  EXPECT_EQ(entry(0.5), 1);
  EXPECT_EQ(entry(0.75), 1);
  EXPECT_NEAR(entry(0.9), Spline(0.5), 3e-3) << "falling";
  EXPECT_EQ(entry(1.01), 0);
}

TEST(SpotLightFalloff, OtherLightTypesReadAZeroTable) {
  Scene scene(16, 16);
  auto s = Spot();
  s.mLightType = 0;
  const auto light = scene.Make(s, Apply());
  // The table still exists for light type 0 and can be read, but each entry is 0. ASSERT stops at
  // the first wrong one instead of reporting thousands.
  for (int j = 0; j < SpotLight::kFalloffValues; ++j) ASSERT_EQ(light->mFalloffValues[j], 0) << j;
}

TEST(SpotLightFalloff, SetConeHalfAngleKeepsTheTables) {
  Scene scene(16, 16);
  const auto light = scene.Make(Spot(60, 0.5f), Apply());
  const auto before = light->mFalloffValues[60000];
  // The setter renews the angle and both cosines but does not rebuild the falloff table, so
  // entries keep the profile of the old 30 degree half angle.
  light->SetConeHalfAngle(0.2f);
  EXPECT_FLOAT_EQ(light->mHalfConeAngle, 0.2f);
  EXPECT_FLOAT_EQ(light->ConicConeAngle(), 0.4f);
  EXPECT_FLOAT_EQ(light->mConeCos, std::cos(0.2f));
  // The core's cosine follows the new angle through the unchanged full-light fraction, 0.5 here.
  EXPECT_FLOAT_EQ(light->mNoFalloffCos, std::cos(0.2f * 0.5f));
  EXPECT_EQ(light->mFalloffValues[60000], before);
}

TEST(SpotLightLimits, SettersFollowTheirRules) {
  Scene scene(50, 4);
  auto s = Spot();
  s.mPlacedIn3D = true;
  const auto light = scene.Make(s, Apply());
  // An empty span makes the row unlit and moves its start to the picture's width, so a loop from
  // there draws nothing.
  light->SetLightLimit(0, 5, 5);
  EXPECT_FALSE(light->LineLit(0));
  EXPECT_EQ(light->LineFirst(0), 50);

  light->SetLightLimit(1, 0, 15);
  // Clipping keeps the overlap: 0 to 15 with 10 to 20 leaves 10 to 15, the end being exclusive.
  light->ClipLightLimit(1, 10, 20);
  EXPECT_TRUE(light->LineLit(1));
  EXPECT_EQ(light->LineFirst(1), 10);
  EXPECT_EQ(light->LineEnd(1), 15);

  light->SetLightLimit(2, 30, 40);
  // The start becomes the larger of 30 and 10 and the end the smaller of 40 and 20. They cross, so
  // the row goes dark, and the flag must be checked before the two bounds are used.
  light->ClipLightLimit(2, 10, 20);
  EXPECT_FALSE(light->LineLit(2));
  EXPECT_EQ(light->LineFirst(2), 30) << "first and end keep their values";
  EXPECT_EQ(light->LineEnd(2), 20);

  // An empty clip range behaves like an empty limit and resets the start to the width, unlike the
  // crossed spans above.
  light->ClipLightLimit(3, 4, 4);
  EXPECT_FALSE(light->LineLit(3));
  EXPECT_EQ(light->LineFirst(3), 50);

  light->SetLightLimit(1, 2, 30);
  // The full-light span is held within the lit one, so 0 to 40 shrinks to 2 to 30. The light limit
  // therefore has to be set first.
  light->SetNoFalloffLimit(1, 0, 40);
  EXPECT_TRUE(light->mNoFalloffLit[1]);
  EXPECT_EQ(light->mNoFalloffStart[1], 2);
  EXPECT_EQ(light->mNoFalloffEnd[1], 30);
  // These spans begin at the right edge, end at the left edge or are empty. Each must clear the
  // flag and reset the start to the width.
  for (auto [a, b] : {std::pair{50, 60}, std::pair{-10, 0}, std::pair{8, 8}}) {
    light->SetNoFalloffLimit(1, a, b);
    EXPECT_FALSE(light->mNoFalloffLit[1]) << a << " " << b;
    EXPECT_EQ(light->mNoFalloffStart[1], 50);
  }

  const bool lit[4] = {true, false, true, false};
  const int32_t first[4] = {1, 2, 3, 4}, end[4] = {9, 8, 7, 6};
  // The copy takes all three arrays as they are: unlit rows 1 and 3 keep the bounds given here and
  // are not reset to the width.
  light->CopyLightLimits(lit, first, end);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(light->LineLit(r), lit[r]);
    EXPECT_EQ(light->LineFirst(r), first[r]);
    EXPECT_EQ(light->LineEnd(r), end[r]);
  }
}

Pix Colour(double a, double r, double g, double b) {
  const double full = double(BuildTraits::kWhite);
  // Integer channels are rounded to the nearest step; at 8 bits a half gives 127.5 + 0.5 = 128.
  auto c = [full](double v) { return kInteger ? BuildTraits::Channel(v * full + 0.5) : BuildTraits::Channel(v); };
  Pix p;
  p.alpha = c(a), p.red = c(r), p.green = c(g), p.blue = c(b);
  return p;
}

TEST(SpotLightAlpha, PartialAlphaPullsTowardTheLightColour) {
  Scene scene(8, 8);
  auto p = Apply();
  p.mColor = Colour(1, 1, 0.5, 0);
  const auto light = scene.Make(Spot(), p);
  const double tolerance = kInteger ? 1.5 / double(BuildTraits::kWhite) : 1e-6;
  auto value = [](double fraction) { return SpotLight::LightValue(fraction * kFullLight); };
  auto channel = [](BuildTraits::Channel c) { return double(c) / double(BuildTraits::kWhite); };

  Pix pixel = Colour(1, 0, 0, 1);
  light->AdjustLightForAlpha(pixel, value(0.25), Colour(0.5, 0, 0, 0));
  // The weight is the share of the pixel that remains, for light 0.25 over alpha 0.5. Each channel
  // is the light's colour plus w times the difference, so red comes to 1 - 0.6875 = 0.3125.
  const double w = 0.6875;
  EXPECT_NEAR(channel(pixel.red), 1 + w * (0 - 1), tolerance);
  EXPECT_NEAR(channel(pixel.green), 0.5 + w * (0 - 0.5), tolerance);
  EXPECT_NEAR(channel(pixel.blue), 0 + w * 1, tolerance);

  pixel = Colour(1, 0, 0, 1);
  light->AdjustLightForAlpha(pixel, value(0.75), Colour(0.5, 0, 0, 0));
  // Once the light passes the source's alpha of 0.5 the weight stays at that alpha, so red ends
  // halfway between the light's 1 and the pixel's 0.
  EXPECT_NEAR(channel(pixel.red), 0.5, tolerance) << "a light above the alpha weighs by the alpha";

  pixel = Colour(0.3, 0.2, 0.2, 0.2);
  // A clear source has weight 0: the colour must be the light's exactly, without a tolerance.
  light->AdjustLightForAlpha(pixel, value(0.5), Colour(0, 0, 0, 0));
  EXPECT_EQ(pixel.red, p.mColor.red);
  EXPECT_EQ(pixel.green, p.mColor.green);
  EXPECT_EQ(pixel.blue, p.mColor.blue);
  EXPECT_EQ(pixel.alpha, Colour(0.3, 0, 0, 0).alpha) << "alpha kept";
}

TEST(SpotLightTasks, BuffersAreMadeOnce) {
  Scene scene(12, 4);
  const auto light = scene.Make(Spot(), Apply());
  light->InitTaskData(3);
  ASSERT_TRUE(light->mTaskReady[3]);
  // The address is kept so that the second call can be seen to reuse the buffer; a new one would
  // drop values already written.
  auto* lines = light->mLightLines[3].get();
  // Column 11 is the last of the 12, so the whole line must start as opaque black.
  EXPECT_EQ(light->mColorLines[3][11].alpha, BuildTraits::kWhite);
  EXPECT_EQ(light->mColorLines[3][11].red, 0);
  light->InitTaskData(3);
  EXPECT_EQ(light->mLightLines[3].get(), lines);
  light->InitTaskData(63);
  EXPECT_TRUE(light->mTaskReady[63]);
  // Each task's buffers are made on their own: preparing tasks 3 and 63 leaves task 0 without any.
  EXPECT_FALSE(light->mTaskReady[0]);
  // CleanUp lets go of the falloff table, so no falloff may be looked up in it afterwards.
  light->CleanUp();
  EXPECT_EQ(light->mFalloffValues, nullptr);
  EXPECT_TRUE(light->mTaskReady[3]) << "the task lines outlive CleanUp";
}

}  // namespace
