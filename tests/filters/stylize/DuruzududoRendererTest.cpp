// The blob renderer: the key frame's values as the record holds them, the height map against the
// blurs the test makes, every pixel against the source lit by the normal the test forms and cut
// at the cut-off with its edge alpha, the chooser's switches, the older shader's arguments,
// workers, and damaged values and blob images.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LitHeightMapFixture.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/duruzududo/DuruzududoDistortPass.h"
#include "filters/stylize/duruzududo/DuruzududoRenderer.h"
#include "lighting/BlobRIP.h"
#include "resample/area/AreaResample.h"

namespace DuruzududoFilterNS {
namespace {

using namespace lithmtest;
using namespace bumpgroupids;

// The diagonal of this size is exactly 60 pixels, since 48² + 36² = 3600. "Displacement" 10 is
// therefore a refraction of 6 pixels at full resolution, and of 12 at half resolution, where the
// full layer is 96 × 72.
constexpr int kW = 48, kH = 36;
// The edge alpha in the integer builds is whole levels.
constexpr double kEdgeTolerance = BuildTraits::kIsInteger ? 1.0 / kWhite : 1e-6;

// The user's five values, listed in the order that the brace initialisers below rely on. `{4, 10,
// 10, 20}` leaves boost at 0 and `{}` takes the defaults, so a new member belongs at the end, or
// those lists silently shift.
struct Values {
  int32_t channel = 4;
  float smoothness = 10.0f, displacement = 10.0f, cutOff = 0.0f;
  int32_t boost = 0;
};

// The channel and the boost are stored as integers and the three sliders as floats.
void Put(TestKeyFrame& k, const Values& v) {
  k.SetParamValue(kChannelID, ParameterValue::FromInt(v.channel));
  k.SetParamValue(kSmoothnessID, ParameterValue::FromFloat(v.smoothness));
  k.SetParamValue(kDisplacementID, ParameterValue::FromFloat(v.displacement));
  k.SetParamValue(kCutOffID, ParameterValue::FromFloat(v.cutOff));
  k.SetParamValue(kBoostDepthID, ParameterValue::FromInt(v.boost));
}

// Fills the part of the record that does not come from the key frame; other members keep their own
// defaults until a test sets them. The blob is held by pointer, so the caller's world must outlive
// the render. One downsample factor serves both axes.
DuruzududoParams Record(const PixWorld* blob, const KRVLightParams& light, bool compatibility = false,
                        float downsample = 1.0f) {
  DuruzududoParams p;
  p.mBlobWorld = blob;
  p.mLightParams = light;
  p.mCompatibility = compatibility;
  p.mDownsampleX = p.mDownsampleY = downsample;
  return p;
}

// Gets the converted values without rendering: constructing the renderer is enough, because it
// writes them back into the record it is given. The blob world is local to this call, so the
// result is meant for its numbers and not for its mBlobWorld.
DuruzududoParams Converted(const Values& v, bool compatibility, int width = 4, int height = 4,
                           float downsample = 1.0f) {
  TestKeyFrame k;
  Put(k, v);
  ScriptedHost host;
  const PixWorld world(width, height);
  DuruzududoParams p = Record(&world, Unlit(), compatibility, downsample);
  DuruzududoRenderer renderer(&host, k, world, world, p);
  return p;
}

// Renders through the shared fixture with a fresh key frame. The record passed in stays
// unconverted, so a test can reuse it with other values or build its reference from it.
Rendered RenderBlobs(const DuruzududoParams& p, const Values& v, const PixWorld& source, unsigned processors = 4) {
  TestKeyFrame k;
  Put(k, v);
  return RenderThrough<DuruzududoRenderer>(p, k, source, processors);
}

TEST(DuruzududoRendererTest, ConvertsTheKeyFrameValues) {
  // "Displacement" 10 on 640 × 480: 10 % of the 800-pixel diagonal, at full and half resolution;
  // the older form follows the downsampled diagonal.
  struct Refraction {
    const char* name;
    bool compatibility;
    int width, height;
    float downsample, want;
  };
  // The half-size rows tell the two forms apart. 320 × 240 has a diagonal of 400; the current form
  // divides it by the downsample factor 0.5, giving 800 and a refraction of -80, while the older
  // form takes 10 % of the 400 as it stands, giving -40.
  const Refraction refractions[] = {
      {"full", false, 640, 480, 1.0f, -80.0f},
      {"half", false, 320, 240, 0.5f, -80.0f},
      {"older, full", true, 640, 480, 1.0f, -80.0f},
      {"older, half", true, 320, 240, 0.5f, -40.0f},
  };
  for (const Refraction& c : refractions) {
    SCOPED_TRACE(c.name);
    const DuruzududoParams p = Converted({4, 10, 10, 0}, c.compatibility, c.width, c.height, c.downsample);
    EXPECT_FLOAT_EQ(p.mRefraction, c.want);
    // Smoothness 10 becomes 10 × 0.75 = 7.5, and the older form applies the 0.75 a second time for
    // 5.625. Neither depends on the resolution, so both sizes expect the same number.
    EXPECT_FLOAT_EQ(p.mSmoothness, c.compatibility ? 5.625f : 7.5f);
  }
  EXPECT_EQ(Converted({4, 10, -10, 0}, false, 640, 480).mRefraction, 80.0f);
  // An equality check cannot tell -0 from 0, hence the look at the sign bit.
  EXPECT_EQ(std::signbit(Converted({4, 10, 0, 0}, false).mRefraction), true);  // 0 negated
  struct CutOff {
    float value, want;
  };
  // The slider is scaled by 0.01 × 1.0001 and then held at or above 0.000075. So 10 gives 0.10001,
  // while 0.005 gives about 0.00005 and is lifted to the floor, as are negative values and NaN.
  // 100 gives 1.0001, just above the greatest height of 1, so that even a full blob is cut.
  // Infinity passes through.
  const CutOff cutOffs[] = {{0, 0.000075f}, {10, 0.10001f}, {100, 1.0001f}, {-20, 0.000075f},
                            {0.005f, 0.000075f}, {kNaN, 0.000075f}, {kInf, kInf}};
  for (const CutOff& c : cutOffs) {
    SCOPED_TRACE(c.value);
    EXPECT_FLOAT_EQ(Converted({4, 10, 10, c.value}, false).mCutOff, c.want);
  }
  EXPECT_FALSE(Converted({}, true).mBoostDepth);
  EXPECT_TRUE(Converted({4, 10, 10, 0, 1}, true).mBoostDepth);
  EXPECT_EQ(Converted({255, 10, 10, 0}, false).mChannel, BlobMapChannel(255));
  // Both forms clip and take their depth from the height; what separates them here is the depth
  // factor, 0.25 against 1, and the shader that is chosen.
  const litheightmap::Settings now = DuruzududoPassSettings(Converted({}, false));
  const litheightmap::Settings older = DuruzududoPassSettings(Converted({}, true));
  EXPECT_TRUE(now.clip && older.clip && now.depthFromHeight && older.depthFromHeight);
  EXPECT_EQ(now.depth, 0.25f);
  EXPECT_EQ(older.depth, 1.0f);
  EXPECT_EQ(now.shader, litheightmap::Shader::kCurrent);
  EXPECT_EQ(older.shader, litheightmap::Shader::kDuruzududoCompatibility);
}

TEST(DuruzududoRendererTest, TheHeightMapIsTheChannelBlurredTwice) {
  const PixWorld blob = SineBump(kW, kH);
  struct Case {
    int32_t channel;
    Float32MapChannel want;
  };
  // Channel numbers count from 0. The last two rows lie outside the list on either side and must
  // fall back to luminance.
  const Case cases[] = {{1, kFloatMapGreen}, {5, kFloatMapAverageByAlpha}, {7, kFloatMapSaturation},
                        {-1, kFloatMapLuminance}, {255, kFloatMapLuminance}};
  for (const float smoothness : {0.0f, 10.0f})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.channel) + " at " + std::to_string(smoothness));
      DuruzududoParams p = Record(&blob, Unlit());
      // Halving the vertical aspect makes the two blur radii differ, so a renderer that swapped
      // the axes or ignored the aspect would not match the reference.
      p.mFieldAspectY = 0.5f;
      // The cut-off of 20 must not show in the heights: the map is compared with the plain blurred
      // channel, before anything is clipped.
      const Rendered r = RenderBlobs(p, {c.channel, smoothness, 10, 20}, blob);
      // For smoothness 10 this is 10 × 0.75 × 0.7037037, about 5.28 pixels across and half of that
      // down. For smoothness 0 both radii are 0.
      const float radius = smoothness * 0.75f * 0.7037037f;
      ExpectHeightsAlike(r.heights, BlurredChannel(blob, c.want, radius, radius * 0.5f));
    }
}

// Blob channels 0 and 1 everywhere, and the highest cut-off.
TEST(DuruzududoRendererTest, EmptyFullAndCutAwayBlobs) {
  // Every third pixel along a row is half transparent, so an output that took the blob's alpha of
  // 1 in place of the source's would be noticed.
  const PixWorld source = blobtest::MakeWorld(kW, kH, [](int x, int y) {
    PixFloat c = blobtest::Picture(x, y);
    c.alpha = (x + y) % 3 == 0 ? 0.5f : 1.0f;
    return c;
  });
  const PixWorld black = GreyWorld(kW, kH, 0.0), white = GreyWorld(kW, kH, 1.0);
  for (const bool compatibility : {false, true}) {
    SCOPED_TRACE(compatibility ? "older" : "current");
    // The default cut-off is 0, yet an empty blob still has to vanish. That rests on the floor of
    // 0.000075, which lies above a height of 0.
    const Rendered empty = RenderBlobs(Record(&black, Unlit(), compatibility), {}, source);
    ExpectImage(*empty.out, [](int, int) { return PixFloat{{0, 0, 0, 0}}; }, 1e-6);
    // The opposite end: cut-off 100 converts to 1.0001, so a height of 1 is below it everywhere.
    const Rendered gone = RenderBlobs(Record(&white, Unlit(), compatibility), {4, 10, 10, 100}, source);
    ExpectImage(*gone.out, [](int, int) { return PixFloat{{0, 0, 0, 0}}; }, 1e-6);
    // Full height: flat, the own pixel with its own alpha (the last row and column read their
    // neighbours under nearest sampling).
    DuruzududoParams p = Record(&white, Unlit(), compatibility);
    p.mHighQuality = true;
    // A constant height has no slope, so the displacement of 10 moves nothing and each pixel can
    // be compared with the source at the same place.
    const Rendered full = RenderBlobs(p, {4, 10, 10, 20}, source);
    // The older shader's light always shines; its alpha is still the source's.
    if (!compatibility) {
      EXPECT_TRUE(SamePixels(*full.out, source));
    }
    // The expectation is about alpha alone; the zeros in the colour channels are placeholders,
    // since the older shader's light changes the colours.
    ExpectImage(
        *full.out, [&](int x, int y) { return PixFloat{{AsFraction(source.Line(y).pixels[x]).alpha, 0, 0, 0}}; }, 1e-6,
        5, true);
  }
  if constexpr (!BuildTraits::kIsInteger) {
    // Lit facing the viewer.
    const Rendered lit = RenderBlobs(Record(&white, Lit()), {4, 10, 10, 20}, source);
    // The normal of a flat blob points straight at the viewer, so one fixed vector serves every
    // pixel of the reference.
    const LitReference ref{source, Lit()};
    const double up[3] = {0, 0, 1};
    ExpectImage(
        *lit.out,
        [&](int x, int y) {
          // This record does not ask for high quality, so the last row and column take their
          // neighbours' pixels; the clamp to kH - 2 and kW - 2 follows that.
          return ref.Light(AsFraction(source.Line(std::min(y, kH - 2)).pixels[std::min(x, kW - 2)]), up, 0);
        },
        1e-5);
  }
}

// Heights 0.05 and 0.15 on either side of a cut-off of 0.10001: the pixel whose left neighbour
// is below keeps (0.15 − 0.10001) / (0.15 − 0.05) of its alpha.
TEST(DuruzududoRendererTest, TheCutOffLineSoftensAlpha) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  // Alpha is 1 on both sides and the step is in the colour channels, so the chosen channel decides
  // whether there is a cut-off line at all.
  const PixWorld step = blobtest::MakeWorld(kW, kH, [](int x, int) {
    const float v = x < kW / 2 ? 0.05f : 0.15f;
    return PixFloat{{1.0f, v, v, v}};
  });
  for (const bool compatibility : {false, true}) {
    SCOPED_TRACE(compatibility ? "older" : "current");
    // Smoothness 0 keeps the step one pixel sharp, and displacement 0 lets output and source be
    // compared at the same x.
    const Rendered r = RenderBlobs(Record(&step, Unlit(), compatibility), {3, 0, 0, 10}, source);
    // The alpha channel of the bump is 1 everywhere; the green channel holds the step.
    const Rendered g = RenderBlobs(Record(&step, Unlit(), compatibility), {1, 0, 0, 10}, source);
    for (int y = 0; y < kH; ++y) {
      // The two heights are read back from the rendered map because integer builds round 0.05 and
      // 0.15 to whole levels. The expected alpha follows the rounded heights, and the check below
      // only bounds how far they stray from the ideal 0.4999.
      const double lo = kUnit * g.Height(y, kW / 2 - 1), hi = kUnit * g.Height(y, kW / 2);
      const double want = (hi - 0.10001) / (hi - lo);
      EXPECT_NEAR(want, 0.4999, BuildTraits::kIsInteger ? 0.02 : 1e-5);
      EXPECT_NEAR(Fraction(g.out->Line(y).pixels[kW / 2].alpha), want, kEdgeTolerance);
      // The pixel left of the line is itself below the cut-off and disappears. The one after the
      // softened pixel has a left neighbour above the cut-off and keeps its full alpha, so the
      // edge is one pixel wide.
      EXPECT_EQ(g.out->Line(y).pixels[kW / 2 - 1].alpha, 0);
      EXPECT_EQ(g.out->Line(y).pixels[kW / 2 + 1].alpha, source.Line(y).pixels[kW / 2 + 1].alpha);
      // The alpha channel at 1 everywhere is above every cut-off below 1.
      EXPECT_EQ(r.out->Line(y).pixels[3].alpha, source.Line(y).pixels[3].alpha);
    }
  }
}

// Each pixel against the reference from the renderer's map: clip at the cut-off, depth
// (here − cut-off) × 0.25, the refraction −Displacement % of the full-resolution diagonal.
TEST(DuruzududoRendererTest, EachPixelIsTheSourceRefractedLitAndCut) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld blob = SineBump(kW, kH);
  struct Case {
    const char* name;
    Values v;
    float downsample;
  };
  // The rows vary channel, blur, sign and size of the refraction, and resolution. Displacement
  // -100 gives +60 pixels, 0 isolates cutting and lighting, and the half resolution row gives 40 %
  // of 120, or -48.
  const Case cases[] = {
      {"defaults, cut 20", {4, 10, 10, 20}, 1.0f},
      {"sharp, cut 50", {1, 1, 10, 50}, 1.0f},
      {"displacement -100", {2, 2, -100, 30}, 1.0f},
      {"displacement 0 only cuts and lights", {4, 2, 0, 40}, 1.0f},
      {"half resolution", {4, 3, 40, 45}, 0.5f},
  };
  // The integer builds light in fixed point: within 3 levels of 255 of the double-precision light.
  const double litTolerance = BuildTraits::kIsInteger ? 3.0 / 255.0 : 2e-5;
  for (const Case& c : cases)
    for (const bool lit : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (lit ? ", lit" : ", unlit"));
      const DuruzududoParams p = Record(&blob, lit ? Lit() : Unlit(), false, c.downsample);
      const Rendered r = RenderBlobs(p, c.v, source);
      // Dividing by the downsample factor restores the full-resolution size, as the current form
      // does in its conversion.
      const double a = kW / c.downsample, b = kH / c.downsample;
      const double refraction = -std::sqrt(a * a + b * b) * c.v.displacement / 100.0;
      // The product is formed in float and widened afterwards, so it carries the same rounding as
      // the renderer's value. A purely double result could put a height on the other side of the
      // clip.
      const double cut = std::max(double(c.v.cutOff * 0.01f * 1.0001f), 0.000075);
      LitReference ref{source, p.mLightParams, refraction, c.downsample, c.downsample, true};
      ExpectImage(
          *r.out,
          [&](int x, int y) {
            double h[3];
            // The heights come from the renderer's own map, so a difference in blurring, which has
            // its own test, cannot disturb this comparison of the shading. With a cut-off of 20, a
            // height of 0.6 gets a depth of (0.6 - 0.20002) × 0.25, about 0.1.
            HeightsAt(r, x, y, 1.0, h);
            return ref.Shade(h, x, y, (h[0] - cut) * 0.25, 1, 0, 1, cut);
          },
          lit ? litTolerance : kEdgeTolerance);
    }
}

// At weight 0 "Modify Blob Height" flattens the normal and takes the cut-off out of the depth,
// keeping the clip at the cut-off; lighting and refraction switches take their parts away.
TEST(DuruzududoRendererTest, TheChooserSwitchesScaleSlopeCutLightingAndRefraction) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld blob = SineBump(kW, kH);
  // Integer builds run these cases unlit, which keeps the tight edge tolerance usable; their
  // fixed-point light would need the wider one of the previous test.
  const bool lit = !BuildTraits::kIsInteger;
  const Values v{4, 2, 20, 30};
  const DuruzududoParams base = Record(&blob, lit ? Lit() : Unlit());
  // The render without a chooser, which the first two cases must reproduce byte for byte.
  const Rendered plain = RenderBlobs(base, v, source);
  struct Case {
    const char* name;
    double weight;
    bool height, lighting, displacement, withMap;
  };
  const Case cases[] = {
      {"switches without a map change nothing", 0.0, true, true, true, false},
      {"weight 1 changes nothing", 1.0, true, true, true, true},
      {"weight 0 flattens", 0.0, true, false, false, true},
      {"weight 0 leaves unlit", 0.0, false, true, false, true},
      {"weight 0 leaves unrefracted", 0.0, false, false, true, true},
      {"weight 0.75, all three", 0.75, true, true, true, true},
  };
  const double a = kW, b = kH, refraction = -std::sqrt(a * a + b * b) * 0.2;
  const double cut = 30 * 0.01f * 1.0001f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record takes a plain pointer to this map, so the owner has to live until the render is
    // done.
    const auto chooser = UniformChooser(kW, kH, c.weight);
    DuruzududoParams p = base;
    p.mChooserMap = c.withMap ? chooser.get() : nullptr;
    p.mModifyHeight = c.height;
    p.mModifyLighting = c.lighting;
    p.mModifyDisplacement = c.displacement;
    const Rendered r = RenderBlobs(p, v, source);
    if (!c.withMap || c.weight == 1.0) {
      EXPECT_TRUE(SamePixels(*r.out, *plain.out));
      continue;
    }
    const double w = c.weight;
    // A switch that is off gives the neutral values 1, 0 and 1. The lighting factor runs the other
    // way from the other two, as it is the share left unlit: weight 0.75 with all switches on
    // gives 0.75, 0.25 and 0.75.
    const double kS = c.height ? w : 1.0, m = c.lighting ? 1.0 - w : 0.0, kD = c.displacement ? w : 1.0;
    const LitReference ref{source, p.mLightParams, refraction, 1.0, 1.0, true};
    ExpectImage(
        *r.out,
        [&](int x, int y) {
          double h[3];
          HeightsAt(r, x, y, 1.0, h);
          // The cut-off enters twice. In the depth it is scaled by the height factor, so at weight
          // 0.75 it counts as 0.225 instead of 0.30003; the last argument, which clips, stays
          // unscaled.
          return ref.Shade(h, x, y, (h[0] - kS * cut) * 0.25, kS, m, kD, cut);
        },
        lit ? 2e-5 : kEdgeTolerance);
  }
}

// The older form hands the older blob shader the depth here − Fh × cut-off, the factors,
// "Boost Depth" and the downsample factors; its clip follows the slope factor, so at weight 0
// with "Modify Blob Height" nothing is cut.
TEST(DuruzududoRendererTest, TheOlderFormShadesThroughTheOlderBlobShader) {
  // The reference here is the older shader itself, called pixel by pixel on the renderer's
  // heights, so the two images can be compared exactly and not within a tolerance.
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld blob = SineBump(kW, kH);
  for (const int32_t boost : {0, 1})
    for (const double weight : {0.5, 0.0}) {
      SCOPED_TRACE(std::to_string(boost) + " at " + std::to_string(weight));
      const auto chooser = UniformChooser(kW, kH, weight);
      DuruzududoParams p = Record(&blob, Lit(), true, 0.5f);
      p.mChooserMap = chooser.get();
      p.mModifyHeight = p.mModifyDisplacement = true;
      TestKeyFrame k;
      Put(k, {4, 2, 30, 40, boost});
      const Rendered r = RenderThrough<DuruzududoRenderer>(p, k, source);
      // The shader needs the converted refraction and cut-off, so a copy of the record goes
      // through a renderer that never renders. At half resolution the older form gives 30 % of 60,
      // or -18, and a cut-off of 0.40004.
      DuruzududoParams converted = p;
      ScriptedHost host;
      { DuruzududoRenderer conversion(&host, k, source, source, converted); }
      KRVLight light(p.mLightParams);
      AreaResample resample(&host, source, true);
      BlobRIP shader(&source, &source, &light, &resample, false, converted.mRefraction, true, converted.mCutOff, 0.5f,
                     0.5f, nullptr);
      const PixWorld expect(kW, kH);
      const float fh = float(weight);
      int alphaZero = 0;
      for (int y = 0; y < kH; ++y) {
        // The light is seeded for each row before its first pixel, so the noise of a row does not
        // hang on the rows shaded before it.
        light.SeedForRow(y);
        for (int x = 0; x < kW; ++x) {
          // In the first column and row the missing neighbour is the pixel itself, which makes the
          // slope there 0 along that axis.
          const float here = float(r.Height(y, x)), left = float(r.Height(y, x > 0 ? x - 1 : 0));
          const float up = float(r.Height(y > 0 ? y - 1 : 0, x));
          // Weight 0.5 subtracts 0.5 × 0.40004 = 0.20002 from the height. The lighting factor
          // stays 0 because that switch is not set in the record.
          shader.BlobRIPRenderDuruzududoCompatibility(&here, &left, &up, x, y, &source.Line(y).pixels[x],
                                                      &expect.Line(y).pixels[x],
                                                      here * float(kUnit) - fh * converted.mCutOff, float(kUnit), fh,
                                                      0.0f, fh, boost != 0, 0.5f, 0.5f);
          alphaZero += r.out->Line(y).pixels[x].alpha == 0;
        }
      }
      EXPECT_TRUE(SamePixels(*r.out, expect));
      if (weight == 0.0) {
        EXPECT_EQ(alphaZero, 0);
      }
    }
  // The current form keeps cutting at weight 0.
  const auto chooser = UniformChooser(kW, kH, 0.0);
  // The same weight, switch and cut-off as in the last pass above, so the forms differ in the
  // clip: the older one must leave no transparent pixel, this one must leave some.
  DuruzududoParams p = Record(&blob, Unlit());
  p.mChooserMap = chooser.get();
  p.mModifyHeight = true;
  const Rendered r = RenderBlobs(p, {4, 2, 30, 40}, source);
  int alphaZero = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) alphaZero += r.out->Line(y).pixels[x].alpha == 0;
  EXPECT_GT(alphaZero, 0);
}

// With noise on, equal images also show that the random values do not depend on how the work is
// shared out. Both forms are covered, since they shade differently.
TEST(DuruzududoRendererTest, OneAndSixteenWorkersGiveTheSameImage) {
  const PixWorld source = blobtest::MakeWorld(96, 70, blobtest::Picture);
  const PixWorld blob = SineBump(96, 70);
  for (const float noise : {0.0f, 5.0f})
    for (const bool compatibility : {false, true}) {
      SCOPED_TRACE(std::to_string(noise) + (compatibility ? " older" : ""));
      DuruzududoParams p = Record(&blob, Lit(noise), compatibility);
      p.mHighQuality = true;
      const Values v{4, 3, 10, 20};
      EXPECT_TRUE(SamePixels(*RenderBlobs(p, v, source, 1).out, *RenderBlobs(p, v, source, 16).out));
    }
}

// Outside a smaller blob image the heights read 0, below every cut-off; a larger one is read
// over the destination only; a blob without pixels cuts everything away.
TEST(DuruzududoRendererTest, BlobsOfAnotherSizeAreReadOnlyInsideTheMap) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  // The small blob is 24 × 18 and flat, so its height drops from 1 to 0 at its border; the large
  // one exceeds the destination on both axes. `none` has no pixels and must act like the null
  // pointer in the list.
  const PixWorld small = GreyWorld(kW / 2, kH / 2, 1.0), large = SineBump(kW + 9, kH * 3), none;
  const PixWorld* blobs[] = {&small, &large, &none, nullptr};
  for (const PixWorld* blob : blobs) {
    // Smoothness 0 keeps the small blob's border sharp, with no blur carrying height past it.
    const Rendered r = RenderBlobs(Record(blob, Unlit()), {4, 0, 10, 20}, source);
    const double cut = 20 * 0.01f * 1.0001f;
    const LitReference ref{source, Unlit(), -std::sqrt(double(kW * kW + kH * kH)) * 0.1, 1, 1, true};
    ExpectImage(
        *r.out,
        [&](int x, int y) {
          double h[3];
          HeightsAt(r, x, y, 1.0, h);
          return ref.Shade(h, x, y, (h[0] - cut) * 0.25, 1, 0, 1, cut);
        },
        kEdgeTolerance);
  }
}

TEST(DuruzududoRendererTest, DamagedValuesAndTinyLayersRenderWithoutFault) {
  const float values[] = {kNaN, kInf, -kInf, 1e30f, -1e30f};
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld nanBlob = blobtest::MakeWorld(kW, kH, [](int x, int) {
    return PixFloat{{1.0f, x % 2 ? kNaN : 0.5f, kInf, -kInf}};
  });
  for (const float bad : values)
    for (const bool compatibility : {false, true}) {
      SCOPED_TRACE(bad);
      // The bad value goes into smoothness, displacement and cut-off one at a time, then into all
      // three together with an out-of-range channel and the boost on.
      const Values cases[] = {{4, bad, 10, 20}, {4, 10, bad, 20}, {4, 10, 10, bad}, {255, bad, bad, bad, 1}};
      for (const Values& v : cases) {
        DuruzududoParams p = Record(&source, Lit(), compatibility);
        p.mHighQuality = true;
        // The picture is not examined: no particular result is promised for such values, just that
        // the render gets through.
        RenderBlobs(p, v, source);
      }
      KRVLightParams light = Lit();
      light.mAmbient = light.mDiffuse = light.mSpecular = light.mSpecularPower = bad;
      light.mLightVector = {bad, 0.0f, bad};
      RenderBlobs(Record(&source, light, compatibility), {}, source);
    }
  // Channel -1 falls back to luminance, which draws on several colour channels, so the NaN and
  // infinite values are not passed over as they could be with a single channel.
  RenderBlobs(Record(&nanBlob, Lit()), {-1, 2, 10, 20}, source);
  for (const auto& size : {std::pair{1, 1}, std::pair{1, 480}, std::pair{480, 1}}) {
    const PixWorld tiny = GreyWorld(size.first, size.second, 1.0);
    // The blob is white and the default cut-off sits at its floor, so the transparent result comes
    // from the size and not from the height.
    const Rendered r = RenderBlobs(Record(&tiny, Unlit()), {}, tiny);
    // Too small to fold into: transparent.
    ExpectImage(*r.out, [](int, int) { return PixFloat{{0, 0, 0, 0}}; }, 1e-6);
  }
}

TEST(DuruzududoRendererTest, AStopLeavesTheDestinationAsItWas) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  // Stops at the first and at the second check, both of which must come before any pixel is
  // written.
  for (const int call : {1, 2}) {
    TestKeyFrame k;
    Put(k, {});
    const Rendered r = RenderThrough<DuruzududoRenderer>(Record(&source, Unlit()), k, source, 4, call);
    // Blue is what the destination holds before the render. Comparing raw bytes catches even a
    // pixel that was rewritten with a nearly equal colour.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_TRUE(std::memcmp(&r.out->Line(y).pixels[x], &Pix::Blue, sizeof(Pix)) == 0);
  }
}

}  // namespace
}  // namespace DuruzududoFilterNS
