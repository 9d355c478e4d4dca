// The glass renderer: the key frame's values as the record holds them, the height map against
// the channel and blurs the test makes, every pixel against the source lit by the normal the test
// forms from that map, the chooser's switches, the older shader's arguments, workers, and
// damaged values and bump images.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "LitHeightMapFixture.h"
#include "filters/stylize/common/BumpGroupIDs.h"
#include "filters/stylize/glass/GlassDistortPass.h"
#include "filters/stylize/glass/GlassRenderer.h"
#include "lighting/BlobRIP.h"
#include "resample/area/AreaResample.h"

namespace GlassFilterNS {
namespace {

using namespace lithmtest;
using namespace bumpgroupids;

constexpr int kW = 48, kH = 36;

struct Values {
  int32_t channel = 4;
  float smoothness = 10.0f, height = 50.0f, displacement = 25.0f;
};

void Put(TestKeyFrame& k, const Values& v) {
  k.SetParamValue(kChannelID, ParameterValue::FromInt(v.channel));
  k.SetParamValue(kSmoothnessID, ParameterValue::FromFloat(v.smoothness));
  k.SetParamValue(kHeightID, ParameterValue::FromFloat(v.height));
  k.SetParamValue(kDisplacementID, ParameterValue::FromFloat(v.displacement));
}

GlassParams Record(const PixWorld* bump, const KRVLightParams& light, bool compatibility = false) {
  GlassParams p;
  p.mBumpWorld = bump;
  p.mLightParams = light;
  p.mCompatibility = compatibility;
  return p;
}

// The record after the constructor's conversion alone.
GlassParams Converted(const Values& v, bool compatibility) {
  TestKeyFrame k;
  Put(k, v);
  ScriptedHost host;
  const PixWorld world(4, 4);
  GlassParams p = Record(&world, Unlit(), compatibility);
  GlassRenderer renderer(&host, k, world, world, p);
  return p;
}

Rendered RenderGlass(const GlassParams& p, const Values& v, const PixWorld& source, unsigned processors = 4) {
  TestKeyFrame k;
  Put(k, v);
  return RenderThrough<GlassRenderer>(p, k, source, processors);
}

TEST(GlassRendererTest, ConvertsTheKeyFrameValues) {
  struct Case {
    const char* name;
    Values v;
    bool compatibility;
    float smoothness, height, refraction;
    bool negated;
    float depth, sign;
  };
  const Case cases[] = {
      {"defaults", {4, 10, 50, 25}, false, 7.5f, 50.0f, -12.5f, false, 0.019999996f, 1.0f},
      {"a negative height keeps its sign and the refraction", {4, 10, -50, 25}, false, 7.5f, -50.0f, -12.5f, false,
       0.019999996f, -1.0f},
      {"a negative displacement bends the other way", {4, 10, 50, -25}, false, 7.5f, 50.0f, 12.5f, false,
       0.019999996f, 1.0f},
      {"height 0 is flat", {4, 10, 0, 25}, false, 7.5f, 0.0f, 0.0f, false, 100000.0f, 1.0f},
      {"older: positive", {4, 10, 50, 25}, true, 5.625f, 50.0f, 12.5f, false, 0.019999996f, 1.0f},
      {"older: negative", {4, 10, -50, 25}, true, 5.625f, 50.0f, 12.5f, true, 0.019999996f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GlassParams p = Converted(c.v, c.compatibility);
    EXPECT_EQ(p.mChannel, kGlassLuminance);
    EXPECT_FLOAT_EQ(p.mSmoothness, c.smoothness);
    EXPECT_EQ(p.mHeight, c.height);
    EXPECT_EQ(std::fabs(p.mRefraction), std::fabs(c.refraction));
    EXPECT_EQ(std::signbit(p.mRefraction), std::signbit(c.refraction));
    EXPECT_EQ(p.mHeightNegated, c.negated);
    const litheightmap::Settings s = GlassPassSettings(p);
    EXPECT_FLOAT_EQ(s.depth, c.depth);
    EXPECT_EQ(s.heightScale, c.sign * float(kUnit));
    EXPECT_FALSE(s.clip);
    EXPECT_EQ(s.shader, c.compatibility ? litheightmap::Shader::kCompatibility : litheightmap::Shader::kCurrent);
  }
  // "Smoothness" 10 as the triangle blur's radius per pass, before its own 1.54.
  EXPECT_NEAR(Converted({}, false).mSmoothness * 0.7037037f, 5.2777778f, 1e-6);
  EXPECT_NEAR(Converted({}, false).mSmoothness * 0.7037037f * 1.54f, 8.1278f, 1e-4);
  EXPECT_NEAR(Converted({}, true).mSmoothness * 0.7037037f, 3.9583333f, 1e-6);
  // A height that is not a number leaves the older form's flag clear.
  EXPECT_FALSE(Converted({4, 10, kNaN, 25}, true).mHeightNegated);
}

// The channel popup's items as the map channels the test expects, and the luma without alpha
// for every other value.
TEST(GlassRendererTest, TheHeightMapIsTheChannelBlurredTwice) {
  const PixWorld bump = SineBump(kW, kH);
  struct Case {
    int32_t channel;
    Float32MapChannel want;
  };
  const Case cases[] = {{0, kFloatMapRed},
                        {1, kFloatMapGreen},
                        {2, kFloatMapBlue},
                        {3, kFloatMapAlpha},
                        {4, kFloatMapLuminanceByAlpha},
                        {5, kFloatMapAverageByAlpha},
                        {6, kFloatMapHue},
                        {7, kFloatMapSaturation},
                        {-1, kFloatMapLuminance},
                        {8, kFloatMapLuminance},
                        {255, kFloatMapLuminance},
                        {int32_t(0x80000000u), kFloatMapLuminance}};
  for (const bool compatibility : {false, true})
    for (const float smoothness : {0.0f, 10.0f, 3.5f})
      for (const Case& c : cases) {
        SCOPED_TRACE("channel " + std::to_string(c.channel) + " smoothness " + std::to_string(smoothness) +
                     (compatibility ? " older" : ""));
        GlassParams p = Record(&bump, Unlit(), compatibility);
        p.mDownsampleX = 0.5f;
        p.mDownsampleY = 0.5f;
        p.mFieldAspectY = 2.0f;
        const Rendered r = RenderGlass(p, {c.channel, smoothness, 50, 25}, bump);
        const float base = smoothness * (compatibility ? 0.5625f : 0.75f) * 0.7037037f;
        const std::vector<float> want = BlurredChannel(bump, c.want, base * 0.5f, base * 0.5f * 2.0f);
        ExpectHeightsAlike(r.heights, want);
      }
}

// The channels the test works out itself: the luma with and without alpha, unblurred.
TEST(GlassRendererTest, LuminanceWeighsByAlphaAndOtherValuesDoNot) {
  const PixWorld bump = SineBump(kW, kH);
  for (const int32_t channel : {4, -1, 255}) {
    SCOPED_TRACE(channel);
    const Rendered r = RenderGlass(Record(&bump, Unlit()), {channel, 0, 50, 25}, bump);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pix& q = bump.Line(y).pixels[x];
        double luma = (77.0 * q.red + 150.0 * q.green + 29.0 * q.blue) / 256.0;
        if (channel == 4) luma *= Fraction(q.alpha);
        // Every build keeps the fraction of the weighted sum: whole levels would step the slopes.
        ASSERT_NEAR(r.Height(y, x), luma, 2e-6 * kWhite) << x << ", " << y;
      }
  }
}

// A flat bump refracts nothing: each pixel is its own source pixel, lit facing the viewer.
TEST(GlassRendererTest, AFlatBumpGivesTheSourceUnmovedLitFlat) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld flat = GreyWorld(kW, kH, 0.6);
  for (const bool highQuality : {false, true})
    for (const bool lit : {false, true}) {
      if (lit && BuildTraits::kIsInteger) continue;  // the integer builds light in fixed point
      SCOPED_TRACE(std::string(highQuality ? "area" : "nearest") + (lit ? " lit" : " unlit"));
      GlassParams p = Record(&flat, lit ? Lit() : Unlit());
      p.mHighQuality = highQuality;
      const Rendered r = RenderGlass(p, {}, source);
      const LitReference ref{source, p.mLightParams};
      const double up[3] = {0.0, 0.0, 1.0};
      ExpectImage(
          *r.out,
          [&](int x, int y) {
            // Nearest sampling folds into all but the last row and column, which read their
            // neighbours; area sampling reads every pixel itself.
            const int sx = highQuality ? x : std::min(x, kW - 2), sy = highQuality ? y : std::min(y, kH - 2);
            return ref.Light(AsFraction(source.Line(sy).pixels[sx]), up, 0.0);
          },
          1e-5);
    }
}

// Each pixel against the reference from the renderer's map, heights signed by "Height", depth
// 1 / (|Height| + 0.00001), the refraction −|Height| × Displacement / 100.
TEST(GlassRendererTest, EachPixelIsTheSourceRefractedAndLitByTheNormalOfTheMap) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld bump = SineBump(kW, kH);
  struct Case {
    const char* name;
    Values v;
    float downsample;
  };
  const Case cases[] = {
      {"defaults", {4, 10, 50, 25}, 1.0f},
      {"steep, little smoothing", {4, 1.5f, 200, 25}, 1.0f},
      {"inverted", {0, 2, -50, 60}, 1.0f},
      {"displacement 0 only lights", {4, 2, 120, 0}, 1.0f},
      {"height 0 is flat and unrefracted", {4, 2, 0, 25}, 1.0f},
      {"half resolution", {2, 3, 80, 40}, 0.5f},
  };
  // The integer builds light in fixed point: within 3 levels of 255 of the double-precision light,
  // on the same heights as the float build (not 255 times steeper).
  const double litTolerance = BuildTraits::kIsInteger ? 3.0 / 255.0 : 2e-5;
  for (const Case& c : cases)
    for (const bool lit : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (lit ? ", lit" : ", unlit"));
      GlassParams p = Record(&bump, lit ? Lit() : Unlit());
      p.mDownsampleX = p.mDownsampleY = c.downsample;
      const Rendered r = RenderGlass(p, c.v, source);
      const double sign = c.v.height < 0 ? -1.0 : 1.0;
      const double refraction = -std::fabs(double(c.v.height)) * c.v.displacement / 100.0;
      const LitReference ref{source, p.mLightParams, refraction, c.downsample, c.downsample};
      ExpectImage(
          *r.out,
          [&](int x, int y) {
            double h[3];
            HeightsAt(r, x, y, sign, h);
            return ref.Shade(h, x, y, 1.0 / (std::fabs(double(c.v.height)) + 0.00001), 1, 0, 1, 0);
          },
          lit ? litTolerance : 1e-6);
    }
}

// The switches count only with a chooser map; at weight 0 each takes its part of the effect
// away, at weight 1 nothing changes, and in between each scales its part.
TEST(GlassRendererTest, TheChooserSwitchesScaleSlopeLightingAndRefraction) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld bump = SineBump(kW, kH);
  const bool lit = !BuildTraits::kIsInteger;
  const Values v{4, 2, 80, 40};
  const GlassParams base = Record(&bump, lit ? Lit() : Unlit());
  const Rendered plain = RenderGlass(base, v, source);
  struct Case {
    const char* name;
    double weight;
    bool height, lighting, displacement, withMap;
  };
  const Case cases[] = {
      {"switches without a map change nothing", 0.0, true, true, true, false},
      {"weight 1 changes nothing", 1.0, true, true, true, true},
      {"weight 0, no switch", 0.0, false, false, false, true},
      {"weight 0 flattens", 0.0, true, false, false, true},
      {"weight 0 leaves unlit", 0.0, false, true, false, true},
      {"weight 0 leaves unrefracted", 0.0, false, false, true, true},
      {"weight 0.25, all three", 0.25, true, true, true, true},
      {"weight 0.5, slope and refraction", 0.5, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chooser = UniformChooser(kW, kH, c.weight);
    GlassParams p = base;
    p.mChooserMap = c.withMap ? chooser.get() : nullptr;
    p.mModifyHeight = c.height;
    p.mModifyLighting = c.lighting;
    p.mModifyDisplacement = c.displacement;
    const Rendered r = RenderGlass(p, v, source);
    const bool unchanged = !c.withMap || c.weight == 1.0 || !(c.height || c.lighting || c.displacement);
    if (unchanged) {
      EXPECT_TRUE(SamePixels(*r.out, *plain.out));
      continue;
    }
    const double w = c.weight;
    const double kS = c.height ? w : 1.0, m = c.lighting ? 1.0 - w : 0.0, kD = c.displacement ? w : 1.0;
    const LitReference ref{source, p.mLightParams, -80.0 * 40.0 / 100.0};
    ExpectImage(
        *r.out,
        [&](int x, int y) {
          double h[3];
          HeightsAt(r, x, y, 1.0, h);
          return ref.Shade(h, x, y, 1.0 / 80.00001, kS, m, kD, 0);
        },
        lit ? 2e-5 : 1e-6);
  }
}

// The older form hands the older shader the Part's arguments: the depth, the sign, the three
// factors, the height's flag and the downsample factors.
TEST(GlassRendererTest, TheOlderFormShadesThroughTheOlderShader) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld bump = SineBump(kW, kH);
  for (const float height : {60.0f, -60.0f}) {
    SCOPED_TRACE(height);
    const auto chooser = UniformChooser(kW, kH, 0.5);
    GlassParams p = Record(&bump, Lit(), true);
    p.mDownsampleX = p.mDownsampleY = 0.5f;
    p.mChooserMap = chooser.get();
    p.mModifyHeight = p.mModifyLighting = true;
    TestKeyFrame k;
    Put(k, {4, 2, height, 30});
    const Rendered r = RenderThrough<GlassRenderer>(p, k, source);
    GlassParams converted = p;
    ScriptedHost host;
    { GlassRenderer conversion(&host, k, source, source, converted); }
    KRVLight light(p.mLightParams);
    AreaResample resample(&host, source, true);
    BlobRIP shader(&source, &source, &light, &resample, false, converted.mRefraction, false, 0.0f, 0.5f, 0.5f,
                   nullptr);
    const PixWorld expect(kW, kH);
    for (int y = 0; y < kH; ++y) {
      light.SeedForRow(y);
      for (int x = 0; x < kW; ++x) {
        const float here = float(r.Height(y, x)), left = float(r.Height(y, x > 0 ? x - 1 : 0));
        const float up = float(r.Height(y > 0 ? y - 1 : 0, x));
        shader.BlobRIPRenderCompatibility(&here, &left, &up, x, y, &source.Line(y).pixels[x],
                                          &expect.Line(y).pixels[x], 1.0f / (60.0f + 0.00001f), float(kUnit), 0.5f,
                                          0.5f, 1.0f, height < 0, 0.5f, 0.5f, false);
      }
    }
    EXPECT_TRUE(SamePixels(*r.out, expect));
  }
}

TEST(GlassRendererTest, OneAndSixteenWorkersGiveTheSameImage) {
  const PixWorld source = blobtest::MakeWorld(96, 70, blobtest::Picture);
  const PixWorld bump = SineBump(96, 70);
  for (const float noise : {0.0f, 5.0f})
    for (const bool compatibility : {false, true}) {
      SCOPED_TRACE(std::to_string(noise) + (compatibility ? " older" : ""));
      GlassParams p = Record(&bump, Lit(noise), compatibility);
      p.mHighQuality = true;
      const Rendered one = RenderGlass(p, {}, source, 1), many = RenderGlass(p, {}, source, 16);
      EXPECT_TRUE(SamePixels(*one.out, *many.out));
    }
}

// Heights are read only inside the map: rows and columns beyond a smaller bump are flat; a
// larger bump is read only over the destination; a bump without pixels is flat everywhere.
TEST(GlassRendererTest, BumpsOfAnotherSizeAreReadOnlyInsideTheMap) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const PixWorld small = GreyWorld(kW / 2, kH / 2, 1.0), large = SineBump(kW * 2, kH + 7), none;
  struct Case {
    const char* name;
    const PixWorld* bump;
  };
  const Case cases[] = {{"smaller", &small}, {"larger", &large}, {"no pixels", &none}, {"null", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rendered r = RenderGlass(Record(c.bump, Unlit()), {4, 0, 50, 25}, source);
    const LitReference ref{source, Unlit(), -12.5};
    ExpectImage(
        *r.out,
        [&](int x, int y) {
          double h[3];
          HeightsAt(r, x, y, 1.0, h);
          return ref.Shade(h, x, y, 1.0 / 50.00001, 1, 0, 1, 0);
        },
        1e-6);
  }
  // Inside the smaller map the flat 1 reads the own pixel; across its edge the step to 0 refracts.
  const Rendered r = RenderGlass(Record(&small, Unlit()), {4, 0, 50, 25}, source);
  EXPECT_TRUE(std::memcmp(&r.out->Line(5).pixels[5], &source.Line(5).pixels[5], sizeof(Pix)) == 0);
  EXPECT_FALSE(std::memcmp(&r.out->Line(5).pixels[kW / 2], &source.Line(5).pixels[kW / 2], sizeof(Pix)) == 0);
}

// Values that are not finite, odd channels and tiny layers render without fault; whatever is
// written is a colour of the build's range.
TEST(GlassRendererTest, DamagedValuesAndTinyLayersRenderWithoutFault) {
  const float values[] = {kNaN, kInf, -kInf, 1e30f, -1e30f};
  const PixWorld nanBump = blobtest::MakeWorld(kW, kH, [](int x, int) {
    return PixFloat{{1.0f, x % 2 ? kNaN : 0.5f, kInf, -kInf}};
  });
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  const auto check = [](const PixWorld& out) {
    for (int y = 0; y < out.GetHeight(); ++y)
      for (int x = 0; x < out.GetWidth(); ++x) {
        const Pix& q = out.Line(y).pixels[x];
        for (const double c : {double(q.alpha), double(q.red), double(q.green), double(q.blue)})
          ASSERT_TRUE(BuildTraits::kIsInteger ? (c >= 0 && c <= kWhite) : !std::isinf(c)) << x << ", " << y;
      }
  };
  for (const float bad : values) {
    SCOPED_TRACE(bad);
    for (const bool compatibility : {false, true}) {
      const Values cases[] = {{4, bad, 50, 25}, {4, 10, bad, 25}, {4, 10, 50, bad}, {-1, bad, bad, bad}};
      for (const Values& v : cases) {
        GlassParams p = Record(&source, Lit(), compatibility);
        p.mHighQuality = true;
        check(*RenderGlass(p, v, source).out);
      }
      KRVLightParams light = Lit();
      light.mAmbient = light.mDiffuse = light.mSpecular = light.mSpecularPower = bad;
      light.mLightVector = {bad, 0.0f, bad};
      check(*RenderGlass(Record(&source, light, compatibility), {}, source).out);
    }
  }
  check(*RenderGlass(Record(&nanBump, Lit()), {0, 2, 50, 25}, source).out);
  for (const auto& size : {std::pair{1, 1}, std::pair{1, 480}, std::pair{480, 1}, std::pair{2, 2}}) {
    const PixWorld tiny = blobtest::MakeWorld(size.first, size.second, blobtest::Picture);
    const Rendered r = RenderGlass(Record(&tiny, Unlit()), {}, tiny);
    // Too small to fold into: each pixel keeps its own.
    if (size.first < 3 || size.second < 3) {
      EXPECT_TRUE(SamePixels(*r.out, tiny));
    }
  }
}

TEST(GlassRendererTest, AStopLeavesTheDestinationAsItWas) {
  const PixWorld source = blobtest::MakeWorld(kW, kH, blobtest::Picture);
  for (const int call : {1, 2}) {
    SCOPED_TRACE(call);
    TestKeyFrame k;
    Put(k, {});
    const Rendered r = RenderThrough<GlassRenderer>(Record(&source, Unlit()), k, source, 4, call);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_TRUE(std::memcmp(&r.out->Line(y).pixels[x], &Pix::Blue, sizeof(Pix)) == 0);
  }
}

}  // namespace
}  // namespace GlassFilterNS
