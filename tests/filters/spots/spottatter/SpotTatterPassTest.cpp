/*
 * Renders small frames through the spot tatter pass and compares them, pixel by pixel, with a
 * second calculation in double. A Setting goes through Fill into a ValueKeyFrame; constructing
 * SpotTatterRenderer from it fills a SpotTatterParams, and Render then writes the destination.
 * Reference reads those same params, so it can show a difference in the pixel arithmetic but not
 * in the model or profile table. Later tests check model constants against known numbers, the
 * profile wrap, damaged values and the independence from the worker count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

#include "filters/spots/spottatter/SpotTatterParams.h"
#include "filters/spots/spottatter/SpotTatterRenderer.h"
#include "image/BuildPixel.h"
#include "image/ImageView.h"
#include "image/PixWorld.h"
#include "ui/spot/SpotShapeTypes.h"
#include "ui/spot/ValueKeyFrame.h"

using namespace SpotTatterFilterNS;

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr double kWhite = double(kBuildWhiteLevel);

// The settings tables fill this by position, so field order carries meaning: in the "circle,
// inverse" row the final 1 is option. Add new fields at the end, with a default.
struct Setting {
  std::string name;
  int shape = kSpotCircle;
  int style = 12;
  float amplitude = 50, skew = 0, phase = 0, edgeAmp = 100, addOriginal = 100;
  int option = 0;
  bool snap = false;
};

void Fill(ValueKeyFrame& keys, const Setting& s) {
  using namespace SpotShapeParams;
  auto f = [&keys](uint32_t id, float v) { keys.SetParamValue(id, ParameterValue::FromFloat(v)); };
  auto i = [&keys](uint32_t id, int v) { keys.SetParamValue(id, ParameterValue::FromInt(v)); };
  i(kShape, s.shape);
  // Positions are x, y pairs in fractions of the frame. The circle's centre lands on (32, 24) and
  // its second point on (54.4, 38.4), a radius of about 26.6, so it runs past the top and bottom
  // of the 48 rows.
  const float points[8] = {0.5f, 0.5f, 0.85f, 0.8f, 0.9f, 0.5f, 0.2f, 0.1f};
  const float rectangle[8] = {0.15f, 0.2f, 0.8f, 0.85f, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) f(kPosition1 + k, s.shape == kSpotRectangle ? rectangle[k] : points[k]);
  f(kBorderWidth, 100.0f);  // 10 pixels on this small frame
  i(kBorderPosition, 1);
  i(kCompositeOptionsID, s.option);
  // Alpha comes first. Reference holds the same 125, 90 and 75 as its own constants, so change
  // both together.
  keys.SetParamValue(kEdgeColorID, ParameterValue::FromColour(255, 125, 90, 75));
  f(kEdgeColorAmpID, s.edgeAmp);
  i(kTatterStyleID, s.style);
  f(kTatterAmplitudeID, s.amplitude);
  f(kTatterStretchID, 100.0f);
  i(kSnapToCycleID, s.snap ? 1 : 0);
  f(kTatterSkewID, s.skew);
  f(kTatterPhaseID, s.phase);
  f(kAddOriginalID, s.addOriginal);
}

// A source with soft alpha and colour ramps, in this build's levels.
void FillSource(const PixWorld& world) {
  const ImageView v = ViewOf(world.GetImage());
  for (long y = 0; y < v.height; ++y) {
    Pix* row = v.PixelRow<Pix>(y);
    for (long x = 0; x < v.width; ++x) {
      // Every seventh diagonal is opaque; elsewhere alpha runs from 0.35 to 0.95 and is never 0.
      // At (1, 0) the remainder is 7, which gives 0.35 + 0.6 * 0.25 = 0.5.
      const double a = (x + y) % 7 == 0 ? 1.0 : 0.35 + 0.6 * double((x * 7 + y * 3) % 29) / 28.0;
      const double c[4] = {a, double(x) / (v.width - 1), double(y) / (v.height - 1), double((x * y) % 17) / 16.0};
      BuildTraits::Channel out[4];
      for (int k = 0; k < 4; ++k) {
        out[k] = BuildTraits::kIsInteger ? BuildTraits::Channel(std::lround(c[k] * kWhite))
                                         : BuildTraits::Channel(c[k]);
      }
      row[x] = Pix{{out[0], out[1], out[2], out[3]}};
    }
  }
}

struct Colour {
  double alpha, red, green, blue;
};

// The cut and the rim written out again in double from their definitions, over the model the
// renderer built. The positions along the edge and the profile step are taken in single precision
// as the pass takes them, the profile wrap in double.
Colour Reference(const SpotTatterParams& p, Colour src, long x, long y) {
  const SpotShapeLateral& lateral = *p.mLateral;
  float d, s1, s2;
  lateral.GetDistanceLateralSpot(float(x) * p.mInverseScaleX, float(y) * p.mInverseScaleY, &d, &s1, &s2);
  const double W = lateral.mBorderWidth, inv = 1.0 / (1.0 + W);
  const double soft = 0.6 * p.mInverseScaleX * inv;
  const int n = p.mSegmentCount;
  double slope = 0;
  for (int k = 0; k < n; ++k) slope = std::max(slope, std::fabs(double(p.mProfile[k + 1]) - p.mProfile[k]));
  const float invS = 1.0f / (1e-6f + p.mStretch);
  // Steeper or taller teeth get more samples, in pairs: a product of 1.7 truncates to 1 and gives
  // 4, and from 3 upwards the count is 8. It is formed in float because another rounding near a
  // whole number would change the count.
  const int samples = std::min(8, 2 * int(float(slope) * float(W) * p.mAmplitude * invS * 0.2f) + 2);
  const float step = (1.0f / float(samples)) * p.mInverseScaleX;
  const double nd = inv * d;
  double fade = 1.0;
  if (lateral.mShape != kSpotEllipse && lateral.mShape != kSpotCircle) {
    // Near a corner the teeth flatten out: at fade 0, h is 0.5 whatever the profile holds. With W
    // = 10, fade is 0 while the smaller of s1 and s2 is at most 5 and reaches 1 at 16, as (16 - 5)
    // / 11 = 1.
    fade = std::clamp((std::min(double(s1), double(s2)) - 0.5 * W) * inv, 0.0, 1.0);
  }
  const float A = std::sin(p.mSkew) * (float(W) * float(nd));
  const double B = std::cos(double(p.mSkew)) * p.mAmplitude;
  double sum = 0;
  for (int k = 0; k < samples; ++k) {
    // Samples go in pairs to either side of the pixel at odd multiples of 1 / samples: with 4
    // samples the offsets are +1/4, -1/4, +3/4 and -3/4 pixel.
    const float along = float(2 * (k / 2) + 1) * step;
    const float position = k % 2 == 0 ? s1 + along : s1 - along;
    // The 1e6 also moves the phase: for n = 49 it leaves a remainder of 8, so a position of 0
    // reads entry 8. It must match the pass's offset, or the teeth shift along the edge.
    const double u = double((A + position - p.mPhase) * invS) + 1e6;
    const double v = u - n * std::floor(u / n);
    // v can round up to n itself; the clamp then keeps j at n - 1 with weight 0, which reads the
    // closing entry n. For v = 12.25, j is 12 and its weight 0.75.
    const int j = std::clamp(int(v), 0, n - 1);
    const double wj = j + 1 - v;
    const double h = ((0.5 - p.mProfile[j]) * B * fade + 0.5) * wj + ((0.5 - p.mProfile[j + 1]) * B * fade + 0.5) * (1 - wj);
    sum += nd > soft + h ? 1.0 : (h - soft > nd ? 0.0 : (nd - h + soft) * (0.5 / soft));
  }
  double average = sum / samples;
  double inner = nd < 0 ? 1.0 : 1.0 - std::min(1.0, nd);
  const bool inverse = p.mCompositeOption == 1;
  // Inverse turns round the rim here and the coverage further down; flipping just one would make
  // the rim strongest away from the cut.
  if (inverse) inner = 1 - inner;
  const double sx = p.mScaleX;
  const double thin = W * sx < 2 ? 2 * W * sx : 1.0;
  const double a = std::min(inner * p.mEdgeColorAmount * thin, 1.0);
  const double g = p.mAddOriginal;
  const Colour o{g * src.alpha, g * src.red, g * src.green, g * src.blue};
  const Colour e{1, 125 / 255.0, 90 / 255.0, 75 / 255.0};
  Colour out;
  // The two shortcuts leave a > 0 and o.alpha > 0 for the division, so oa cannot be 0. With a =
  // 0.5 and o.alpha = 0.5, t is 0.25 and oa 0.75: the rim colour weighs two thirds.
  if (a == 0) {
    out = o;
  } else if (a == 1 || o.alpha == 0) {
    out = {a, e.red, e.green, e.blue};
  } else {
    const double t = (1 - a) * o.alpha, oa = a + t;
    out = {oa, (t * o.red + e.red * a) / oa, (t * o.green + e.green * a) / oa, (t * o.blue + e.blue * a) / oa};
  }
  if (inverse) average = 1 - average;
  out.alpha = src.alpha * average * out.alpha;
  return out;
}

double Level(BuildTraits::Channel c) { return BuildTraits::kIsInteger ? double(c) / kWhite : double(c); }

void ExpectMatchesReference(const Setting& s) {
  ValueKeyFrame keys;
  Fill(keys, s);
  PixWorld source(kWidth, kHeight), destination(kWidth, kHeight);
  FillSource(source);
  SpotTatterParams params(static_cast<Host*>(nullptr), destination);
  SpotTatterRenderer renderer(nullptr, keys, source, destination, params);
  renderer.Render();
  const ImageView in = ViewOf(source.GetImage()), out = ViewOf(destination.GetImage());
  // The float build within 1e-5. The integer builds blend in fixed point (a shift by 8 stands
  // for a division by 255) and round the rim and alpha: within three levels of the float result.
  const double tolerance = BuildTraits::kIsInteger ? 3.0 / kWhite : 1e-5;
  int errors = 0;
  for (long y = 0; y < kHeight && errors < 10; ++y) {
    for (long x = 0; x < kWidth && errors < 10; ++x) {
      const Pix p = in.PixelRow<Pix>(y)[x], r = out.PixelRow<Pix>(y)[x];
      const Colour expected = Reference(params, {Level(p.alpha), Level(p.red), Level(p.green), Level(p.blue)}, x, y);
      const double got[4] = {Level(r.alpha), Level(r.red), Level(r.green), Level(r.blue)};
      const double want[4] = {expected.alpha, expected.red, expected.green, expected.blue};
      for (int c = 0; c < 4; ++c) {
        // A transparent result's colour is not seen.
        if (c > 0 && want[0] * kWhite < 1.0) continue;
        const double limited = BuildTraits::kIsInteger ? std::clamp(want[c], 0.0, 1.0) : want[c];
        if (std::fabs(got[c] - limited) > tolerance) {
          ADD_FAILURE() << s.name << " at " << x << ", " << y << " channel " << c << ": " << got[c] << " vs " << limited;
          ++errors;
        }
      }
    }
  }
}

}  // namespace

TEST(SpotTatterPass, MatchesTheCutAndRimWrittenOutInDouble) {
  const Setting settings[] = {
      {"circle, Rugged", kSpotCircle, 12},
      {"circle, Frame", kSpotCircle, 0},
      {"circle, Sawtooth", kSpotCircle, 1},
      {"rectangle, Brick", kSpotRectangle, 5, 100},
      {"rectangle, Rip", kSpotRectangle, 8, 150},
      {"rectangle, Rugged, skew 30", kSpotRectangle, 12, 50, 30},
      {"circle, amplitude 0", kSpotCircle, 12, 0},
      {"circle, amplitude 150", kSpotCircle, 12, 150},
      {"circle, skew 90", kSpotCircle, 1, 100, 90},
      {"circle, phase 200", kSpotCircle, 12, 50, 0, 200},
      {"circle, inverse", kSpotCircle, 12, 50, 0, 0, 100, 100, 1},
      {"circle, no rim", kSpotCircle, 12, 50, 0, 0, 0},
      {"circle, half original", kSpotCircle, 5, 100, 0, 0, 100, 50},
      {"rectangle, inverse, half original", kSpotRectangle, 1, 150, 30, 200, 100, 50, 1},
      {"circle, snapped", kSpotCircle, 12, 100, 0, 0, 100, 100, 0, true},
      {"ellipse, Rip, snapped", kSpotEllipse, 8, 150, 0, 200, 100, 100, 0, true},
  };
  for (const Setting& s : settings) ExpectMatchesReference(s);
}

#include "filters/spots/spottatter/TatterCut.h"

namespace {

struct Built {
  // Stops after the renderer's constructor, which is enough to fill params; the renderer is gone
  // afterwards, so params has to keep the model by itself. destination must stay declared before
  // params, since members are initialised in declaration order and params takes it.
  explicit Built(const Setting& s, int width, int height, void (*more)(ValueKeyFrame&) = nullptr)
      : source(width, height), destination(width, height), params(static_cast<Host*>(nullptr), destination) {
    Fill(keys, s);
    if (more) more(keys);
    SpotTatterRenderer renderer(nullptr, keys, source, destination, params);
  }
  ValueKeyFrame keys;
  PixWorld source, destination;
  SpotTatterParams params;
};

}  // namespace

TEST(SpotTatterRenderer, FrameConstantsOnA640By480Layer) {
  auto rugged = [](float amplitude) {
    Setting s{"rugged", kSpotCircle, 12, amplitude};
    Built b(s, 640, 480, [](ValueKeyFrame& k) { k.SetParamValue(SpotShapeParams::kBorderWidth, ParameterValue::FromFloat(25.0f)); });
    return TatterCut(b.params);
  };
  const TatterCut half = rugged(50);
  EXPECT_NEAR(half.mWidth, 25.0f, 1e-4f);
  EXPECT_NEAR(half.mWidth / 25.0f, 1.0000002f, 1e-6f);
  EXPECT_NEAR(half.mInv, 1.0f / 26.0f, 1e-7f);
  EXPECT_NEAR(half.mSoft, 0.6f / 26.0f, 1e-7f);
  // By the sample rule in Reference, the product is below 1 at amplitude 50, at least 1 at 100 and
  // at least 2 at 200.
  EXPECT_EQ(half.mSamples, 2);
  EXPECT_EQ(rugged(100).mSamples, 4);
  EXPECT_EQ(rugged(200).mSamples, 6);
  auto brick = [](float amplitude) {
    Built b(Setting{"brick", kSpotCircle, 5, amplitude}, 640, 480,
            [](ValueKeyFrame& k) { k.SetParamValue(SpotShapeParams::kBorderWidth, ParameterValue::FromFloat(25.0f)); });
    return TatterCut(b.params).mSamples;
  };
  // Brick jumps between 0 and 1 in one step, the steepest a profile can have, so it needs 6
  // samples where Rugged takes 2, and at 100 it meets the cap.
  EXPECT_EQ(brick(50), 6);
  EXPECT_EQ(brick(100), 8);

  // A circle of radius 100 with a centred border of 25: the outline has radius 112.5.
  Built snapped(Setting{"snap", kSpotCircle, 12, 50, 0, 0, 100, 100, 0, true}, 640, 480, [](ValueKeyFrame& k) {
    using namespace SpotShapeParams;
    k.SetParamValue(kBorderWidth, ParameterValue::FromFloat(25.0f));
    k.SetParamValue(kPosition1, ParameterValue::FromFloat(0.5f));
    k.SetParamValue(kPosition1 + 1, ParameterValue::FromFloat(0.5f));
    k.SetParamValue(kPosition2, ParameterValue::FromFloat(420.0f / 640.0f));
    k.SetParamValue(kPosition2 + 1, ParameterValue::FromFloat(0.5f));
  });
  EXPECT_NEAR(snapped.params.mLateral->mEllipse.mA, 112.5f, 1e-3f);
  // The arc length matches a sum over 100 chords: 2 * 100 * 112.5 * sin(pi / 100) = 706.742, a
  // little under the true circumference of 706.858.
  EXPECT_NEAR(snapped.params.mLateral->mArcLength[100], 706.742f, 1e-3f);
  EXPECT_NEAR(snapped.params.mStretch, 1.03024f, 1e-4f);  // 14 cycles of "Rugged"
  // 49 profile segments of 1.03024 units make one cycle of 50.48; at a stretch of 1 there would be
  // 14.42 cycles, and the outline would close in the middle of one.
  EXPECT_NEAR(706.742f / 49.0f / snapped.params.mStretch, 14.0f, 1e-3f);
}

// Far along the edge the wrap must stay in one cycle: in single precision (1e6 + u) loses the
// fraction and the lower entry lands on n or below 0.
TEST(SpotTatterRenderer, ProfileWrapStaysInsideTheTableFarAlongTheEdge) {
  struct Case {
    float u;
    int32_t n;
  };
  const Case cases[] = {{-7684621.0f, 51}, {-9.0e6f, 49}, {9.0e6f, 76}, {-1e6f, 35}, {123.25f, 49},
                        {-0.5f, 1},        {3.4e38f, 60}, {-3.4e38f, 22}, {0.0f, 100}};
  for (const Case& c : cases) {
    int32_t j;
    float weight;
    WrapProfilePosition(c.u, c.n, &j, &weight);
    EXPECT_GE(j, 0) << c.u;
    EXPECT_LE(j, c.n - 1) << c.u;
    EXPECT_GE(weight, 0.0f) << c.u;
    EXPECT_LE(weight, 1.0f) << c.u;
    if (std::fabs(c.u) < 1e9f) {
      const double w = double(c.u) + 1e6, v = w - c.n * std::floor(w / c.n);
      // j + 1 - weight gives back the wrapped position. For u = 123.25 and n = 49 it is 1000123.25
      // - 49 * 20410 = 33.25, so j is 33 and weight 0.75.
      EXPECT_NEAR(j + 1 - weight, v, 1e-5 * c.n) << c.u;
    }
  }
}

TEST(SpotTatterRenderer, DamagedParametersRenderDefinedPixels) {
  const float bad[] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f};
  const uint32_t sliders[] = {kEdgeColorAmpID, kTatterAmplitudeID, kTatterStretchID, kTatterSkewID,
                              kTatterPhaseID,  kAddOriginalID,     SpotShapeParams::kBorderWidth,
                              SpotShapeParams::kAngle, SpotShapeParams::kPosition2};
  for (uint32_t id : sliders) {
    // One slider is damaged at a time. Integer channels are finite by nature, so in those builds
    // the test shows just that the render completes.
    for (float value : bad) {
      ValueKeyFrame keys;
      Fill(keys, Setting{"bad", kSpotRectangle, 12, 50});
      keys.SetParamValue(id, ParameterValue::FromFloat(value));
      PixWorld source(24, 16), destination(24, 16);
      FillSource(source);
      SpotTatterParams params(static_cast<Host*>(nullptr), destination);
      SpotTatterRenderer(nullptr, keys, source, destination, params).Render();
      const ImageView out = ViewOf(destination.GetImage());
      for (long y = 0; y < out.height; ++y) {
        for (long x = 0; x < out.width; ++x) {
          const Pix p = out.PixelRow<Pix>(y)[x];
          ASSERT_TRUE(std::isfinite(double(p.alpha)) && std::isfinite(double(p.red)) && std::isfinite(double(p.green)) &&
                      std::isfinite(double(p.blue)))
              << std::hex << id << " = " << value;
        }
      }
    }
  }
  // These styles lie outside 0 to 16 and fall back to style 0 with its single segment.
  // FillTatterTable by itself ignores such a style, so the replacement has to come before it.
  for (int style : {17, 99, 255, -1}) {
    Built b(Setting{"style", kSpotCircle, style}, 16, 16);
    EXPECT_EQ(b.params.mTatterStyle, 0) << style;
    EXPECT_EQ(b.params.mSegmentCount, 1) << style;
  }
}

#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"

TEST(SpotTatterRenderer, OneAndSixteenWorkersRenderAlike) {
  auto render = [](const Setting& s) {
    ValueKeyFrame keys;
    Fill(keys, s);
    multipasstest::TapHost host;
    PixWorld source(97, 61), destination(97, 61);
    FillSource(source);
    SpotTatterParams params(&host, destination);
    SpotTatterRenderer(&host, keys, source, destination, params).Render();
    const ImageView out = ViewOf(destination.GetImage());
    std::vector<Pix> pixels;
    for (long y = 0; y < out.height; ++y) pixels.insert(pixels.end(), out.PixelRow<Pix>(y), out.PixelRow<Pix>(y) + out.width);
    return pixels;
  };
  for (const Setting& s : {Setting{"circle", kSpotCircle, 12, 150, 30, 200}, Setting{"rectangle", kSpotRectangle, 5, 100}}) {
    std::vector<std::vector<Pix>> runs;
    for (unsigned workers : {1u, 16u}) {
      MPSetProcessorsForTesting(workers);
      runs.push_back(render(s));
    }
    // Reset before the asserts: a failing ASSERT leaves the test at once, and 16 workers would
    // stay set for the tests after it.
    MPSetProcessorsForTesting(0);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
      ASSERT_EQ(std::memcmp(&runs[0][i], &runs[1][i], sizeof(Pix)), 0) << s.name << " pixel " << i;
    }
  }
}
