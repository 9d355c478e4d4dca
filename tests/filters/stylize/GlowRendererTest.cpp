// The glow renderer on bare key frames: its derived constants pinned, its colour loop against
// the formulas, and whole renders against the double-precision glow (both blur kernels, both
// colour modes, the operations, the three composites, both blur routes) on sixteen workers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GlowReference.h"
#include "compat/Multiprocessing.h"
#include "filters/distort/DistortReference.h"
#include "filters/stylize/glow/GlowRenderer.h"
#include "pixelops/rgbmix/CompositeDataBlock.h"
#include "pixelops/rgbmix/LayeredComposite.h"

namespace {

using namespace glowtest;
using GlowFilterNS::GlowRenderer;
using multipasstest::TapHost;

// The glow radius scales with the square root of the layer's area, so at this size a slider value
// of 40 blurs by about 3.2 pixels and 5 by about 0.4. Changing the size changes how hard the cases
// below exercise the blur.
constexpr long kW = 48, kH = 32;

PixWorld SoftAlpha() {
  return multipasstest::MakeWorld(kW, kH, [](long x, long y) { return multipasstest::Smooth(x, y, kW, kH); });
}

// Sets the worker count for a scope and passes 0 again on leaving it, also when a fatal assertion
// returns early. It has to be a named variable: an unnamed temporary would end before the renders
// it is meant to cover.
struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

// Renders through a fresh key frame and a destination of the source's size, so nothing set for one
// render carries into the next, even on a shared host. The map is borrowed and may be null; the
// caller keeps it alive for the length of the call.
PixWorld Render(TapHost& host, const GlowSettings& s, const PixWorld& source, ChannelProcessMap* map = nullptr,
                bool scratch = true, int chooserMode = 0, bool* usedScratch = nullptr) {
  KeyFrame key(&host);
  s.Apply(key);
  // The chooser mode is no part of GlowSettings, so it is written separately. Mode 0 with a null
  // map is the render without a chooser that the chooser tests compare against.
  key.SetParamValue(GlowFilterNS::kApplyPixelChooserID, ParameterValue::FromInt(chooserMode));
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  GlowRenderer renderer(&host, key, source, dest, map);
  // Has to be set before Render for the route to follow it; false forces the in-place route.
  renderer.mScratchAllowed = scratch;
  renderer.Render();
  if (usedScratch != nullptr) *usedScratch = renderer.UsesScratch();
  return dest;
}

// The reference render in build units, the operation step through the layered composite on
// the reference glow.
Image Expected(const GlowSettings& s, const PixWorld& source, bool triangle) {
  const Image src = ToUnits(multipasstest::Read(source));
  // The source's own size stands for the full layer with square pixels, so this reference fits
  // hosts at full resolution only.
  const double r = RadiusOf(s.radius, double(source.GetWidth()), double(source.GetHeight()));
  const double a = s.aspect / 100.0;
  // A positive aspect shrinks the vertical radius and a negative one the horizontal. At 50 the
  // pair is r and r / 2; at -100 it is 0 and r, which leaves the rows unblurred.
  const double rh = a > 0 ? r : r * (1.0 + a), rv = a > 0 ? r * (1.0 - a) : r;
  Image glow = GlowOf(s, src, rh, rv, triangle);
  // Operation 0 leaves the glow as it is and goes straight to the composite.
  if (s.operation != 0) {
    // Every nonzero operation other than 1 ends up on mode 13, so cases that come through here use
    // 0, 1 or 12. A case with another operation needs its own mapping first; the multiply case
    // further down compares two renders instead.
    const int menuMode = s.operation == 1 ? 1 : 13;  // "Add", "Screen"
    PixWorld world = multipasstest::MakeWorld(source.GetWidth(), source.GetHeight(),
                                              [&](long x, long y) { return glow.at(x, y); });
    LayeredCompositeDataBlock block;
    block.InitForKrvIceModes(KrvIceApplyMode(menuMode), 100.0f, kLayeredAlphaComposite);
    block.alphaMode = kLayeredAlphaLayer;
    // The mix percentage becomes a count of 256ths, rounded to a whole number: 100 gives 256, 50
    // gives 128 and 30 gives 77.
    block.composite.modeMix = float(std::round(s.operationMix * 2.56));
    // The same world is passed as the glow and as the destination, so the result replaces the glow
    // and is read back from there.
    LayeredComposite(source, world, world, block).Render(nullptr);
    glow = ToUnits(multipasstest::Read(world));
  }
  // The composite uses the untouched source, not the blended world, so with the operation on, the
  // source enters twice: once in the blend and once here.
  return ToBuild(Composited(s.composite, glow, src));
}

// The integer builds round at every step the library takes (threshold, each blur pass,
// blend, composite): a few levels all told.
const double kTolerance = kInteger ? 5.0 : 1e-4;

// Pins values worked out by hand, so an error shared by the renderer and the reference formulas
// still shows. The later tests lean on these constants.
TEST(GlowRenderer, ThresholdWindowAndRadiusConstants) {
  TapHost host;
  const PixWorld source = multipasstest::MakeWorld(64, 48, [](long, long) { return Px{1, 0.5, 0.5, 0.5}; });
  PixWorld dest(64, 48);
  struct Case {
    double threshold, boost;
    float low, high;
    int32_t slope;
  };
  // The window is threshold / 100 plus and minus 6.25 / boost, clamped to 0..1, and the slope is
  // 256 over its width, cut to an integer. Boost 100 gives 0.6 ± 0.0625, width 0.125 and slope
  // 2048; boost 1 clamps to the full range and slope 256. For boost 1000 the exact quotient is
  // 20480, and the pinned value is one below it.
  const Case cases[] = {{60, 100, 0.5375f, 0.6625f, 2048}, {60, 1, 0.0f, 1.0f, 256}, {60, 1000, 0.59375f, 0.60625f, 20479}};
  for (const Case& c : cases) {
    KeyFrame key(&host);
    GlowSettings{.threshold = c.threshold, .boost = c.boost}.Apply(key);
    GlowRenderer r(&host, key, source, dest, nullptr);
    EXPECT_NEAR(r.mWindow.low, c.low, 1e-6) << c.boost;
    EXPECT_NEAR(r.mWindow.high, c.high, 1e-6) << c.boost;
    EXPECT_EQ(r.mWindow.slope, c.slope) << c.boost;
    // 5 * 1.15 * sqrt(64 * 48) / sqrt(720 * 486 * 0.9) = 5.75 * 55.426 / 561.18, about 0.5679. The
    // threshold and boost have no part in it, so it holds for every case.
    EXPECT_NEAR(r.mRadius, 0.5679012, 1e-4);
    if (c.boost == 100) {
      // Slope 2048 over 256 is a gain of 8 above the low edge: 8 * (0.55 - 0.5375) = 0.1.
      EXPECT_NEAR(r.mWindow.Apply(0.55f), 0.1, 1e-6);
      EXPECT_NEAR(r.mWindow.Apply(0.6f), 0.5, 1e-6);
      EXPECT_NEAR(r.mWindow.Apply(0.65f), 0.9, 1e-6);
      // Initial Boost at weight 0.5.
      const GlowFilterNS::ThresholdWindow half = r.mWindow.Weighted(0.5f);
      // The slope is interpolated like the edges, (2048 + 256) / 2 = 1152, and not recomputed from
      // the new width, which would give 455. The ramp therefore passes 1 inside the window: 4.5 *
      // 0.5625 is about 2.53 at the high edge.
      EXPECT_EQ(half.slope, 1152);
      EXPECT_NEAR(half.low, 0.26875, 1e-6);
      EXPECT_NEAR(half.high, 0.83125, 1e-6);
      // Weight 0 is the full-range window, the same one that boost 1 gives, which passes values
      // through unchanged.
      const GlowFilterNS::ThresholdWindow none = r.mWindow.Weighted(0.0f);
      EXPECT_EQ(none.slope, 256);
      EXPECT_EQ(none.low, 0.0f);
      EXPECT_EQ(none.high, 1.0f);
    }
    if (c.boost == 1)
      for (float v : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(r.mWindow.Apply(v), v, 1e-6) << v;
  }
  // 3840 x 2160 at full resolution, seen as a tenth; 720 x 486 at pixel aspect 0.9.
  {
    TapHost tenth;
    // The 384 x 216 world stands for a layer ten times as large each way. The expected radius,
    // 5.75 * 2880 / 561.18, is that of the full layer and is not divided by ten.
    tenth.xDen = tenth.yDen = 10;
    const PixWorld small(384, 216);
    PixWorld out(384, 216);
    KeyFrame key(&tenth);
    GlowSettings{.radius = 5}.Apply(key);
    EXPECT_NEAR(GlowRenderer(&tenth, key, small, out, nullptr).mRadius, 29.50886, 1e-4);
  }
  {
    TapHost d1;
    d1.pixelAspect = 0.9f;
    const PixWorld frame(720, 486);
    PixWorld out(720, 486);
    KeyFrame key(&d1);
    GlowSettings{.radius = 10, .aspect = 50}.Apply(key);
    GlowRenderer r(&d1, key, frame, out, nullptr);
    // This frame is the formula's own reference size, so the size factor is 1 and the radius is
    // simply 10 * 1.15.
    EXPECT_NEAR(r.mRadius, 11.5, 1e-4);
    float h = 0, v = 0;
    r.BlurRadii(h, v);
    // Pixels narrower than they are tall need more of them for the same distance, so the
    // horizontal radius is divided by the pixel aspect, giving about 12.78. The vertical one is
    // halved by the aspect setting of 50.
    EXPECT_NEAR(h, 11.5 / 0.9, 1e-4);
    EXPECT_NEAR(v, 11.5 * 0.5, 1e-4);
  }
}

TEST(GlowRenderer, LoopColourAgainstTheFormulas) {
  TapHost host;
  const PixWorld source(8, 8);
  PixWorld dest(8, 8);
  {
    KeyFrame key(&host);
    const GlowSettings s{.colours = 1, .looping = 0};
    s.Apply(key);
    GlowRenderer r(&host, key, source, dest, nullptr);
    const PixFloat full = r.GlowColour(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(full.alpha, 1.0f);
    // With one loop and no phase, glow value 1 lands on colour A, white. The small constant added
    // to the divisor keeps a glow value of 0 from dividing by zero and costs this last 0.00001.
    EXPECT_NEAR(full.red, 1.0 / 1.00001, 1e-6);
    const PixFloat quarter = r.GlowColour(0.25f, 1.0f);
    EXPECT_NEAR(quarter.alpha, 0.25, 1e-6);
    // A quarter of the way up the ramp the mix is a quarter white, and dividing alpha by the glow
    // value cancels out, so red is about 0.25.
    EXPECT_NEAR(quarter.red, 0.25, 1e-4);
  }
  for (int looping = 0; looping < 4; ++looping)
    for (double midpoint : {50.0, 20.0, 85.0})
      for (double phase : {0.0, 90.0}) {
        // Loops of 2.5 make the sweep wrap inside the range and end mid-cycle, and phase 90 shifts
        // it by a quarter cycle. The channels of the two colours differ, so a swapped channel or
        // swapped ends would show.
        const GlowSettings s{.colours = 1, .looping = looping, .loops = 2.5, .phase = phase, .midpoint = midpoint,
                             .colourA = {255, 255, 128, 0}, .colourB = {255, 0, 64, 255}};
        KeyFrame key(&host);
        s.Apply(key);
        GlowRenderer r(&host, key, source, dest, nullptr);
        for (int i = 0; i <= 64; ++i) {
          // Steps of 1/64 are exact in float and in double, so both sides start from the same glow
          // value even where the sawtooth loops jump.
          const double w = i / 64.0;
          // The intensity is passed in directly and the one in the settings is not used. At 1.5
          // alpha reaches its limit of 1 from w = 43/64 on, so the clamped part is covered too.
          const PixFloat got = r.GlowColour(float(w), 1.5f);
          const Px want = LoopColour(s, w, 1.5);
          EXPECT_NEAR(got.alpha, want[0], 1e-5) << looping << " " << w;
          EXPECT_NEAR(got.red, want[1], 1e-4) << looping << " " << midpoint << " " << w;
          EXPECT_NEAR(got.green, want[2], 1e-4) << looping << " " << midpoint << " " << w;
          EXPECT_NEAR(got.blue, want[3], 1e-4) << looping << " " << midpoint << " " << w;
        }
      }
}

// Fields a case leaves out keep the defaults of GlowSettings: threshold 60, boost 100, operation 1
// at full mix, composite 0. Two tests walk this table, one against the reference and one comparing
// renders with each other, so a new case has to suit both.
struct RenderCase {
  const char* name;
  GlowSettings settings;
};

const RenderCase kRenderCases[] = {
    {"original colours", {.radius = 40}},
    {"original colours, radius 5", {.radius = 5}},
    {"no blur", {.radius = 0}},
    {"aspect 50", {.radius = 40, .aspect = 50}},
    {"aspect -100", {.radius = 40, .aspect = -100}},
    {"intensity 2.5", {.threshold = 40, .radius = 30, .intensity = 2.5}},
    {"threshold 30", {.threshold = 30, .boost = 20, .radius = 40}},
    {"wide window, intensity 3, alone", {.boost = 1, .radius = 40, .intensity = 3, .composite = 2, .operation = 0}},
    {"behind", {.radius = 40, .composite = 1}},
    {"none", {.radius = 40, .composite = 2}},
    {"normal", {.radius = 40, .operation = 0}},
    {"add 50", {.radius = 40, .operationMix = 50}},
    {"screen 100", {.radius = 40, .operation = 12}},
    {"screen 50 behind", {.radius = 40, .composite = 1, .operation = 12, .operationMix = 50}},
    {"a & b colours",
     {.threshold = 40, .radius = 40, .colours = 1, .colourA = {255, 255, 0, 0}, .colourB = {255, 0, 0, 255}}},
    {"a & b alpha, triangle B->A->B, phase 45",
     {.threshold = 30, .radius = 30, .basedOn = 0, .colours = 1, .looping = 3, .phase = 45}},
    {"a & b lightness none", {.threshold = 40, .radius = 40, .basedOn = 2, .composite = 2, .colours = 1}},
    {"a & b brightness behind", {.threshold = 50, .radius = 20, .basedOn = 3, .composite = 1, .colours = 1}},
    {"a & b green reads blue", {.threshold = 40, .radius = 20, .basedOn = 5, .colours = 1, .looping = 3}},
    {"a & b blue reads green", {.threshold = 40, .radius = 20, .basedOn = 6, .colours = 1, .midpoint = 20}},
    {"a & b red, screen 50", {.threshold = 40, .radius = 20, .basedOn = 4, .operation = 12, .colours = 1,
                              .operationMix = 50}},
};

TEST(GlowRenderer, MatchesTheDoublePrecisionGlow) {
  const Workers sixteen(16);
  const PixWorld source = SoftAlpha();
  for (const RenderCase& c : kRenderCases)
    for (int quality : {2, 1})
      for (bool scratch : {true, false}) {
        // Below a radius of 1 the integer triangle passes approximate the tent.
        if (kInteger && quality == 2 && c.settings.radius == 5) continue;
        TapHost host;
        host.quality = quality;
        bool usedScratch = false;
        const PixWorld got = Render(host, c.settings, source, nullptr, scratch, 0, &usedScratch);
        const std::string what = std::string(c.name) + (quality == 2 ? ", triangle" : ", box") +
                                 (scratch ? ", scratch" : ", in place");
        // Confirms which route ran; otherwise a renderer that ignored the flag would have one
        // route tested twice. The scratch image is expected only for original colours with a
        // nonzero radius.
        EXPECT_EQ(usedScratch, scratch && c.settings.colours == 0 && c.settings.radius != 0) << what;
        // The intensity raises the blur's rounding with the glow.
        const double tolerance = kTolerance * std::max(1.0, c.settings.intensity);
        multipasstest::ExpectNear(got, Expected(c.settings, source, quality == 2), tolerance, what, true);
      }
}

// The two routes give the very same pixels, and so do one worker and sixteen.
TEST(GlowRenderer, RoutesAndWorkersGiveTheSamePixels) {
  const PixWorld source = SoftAlpha();
  for (const RenderCase& c : kRenderCases) {
    TapHost host;
    PixWorld one, many, inPlace;
    {
      // The inner scope ends the one-worker setting before the next block asks for sixteen.
      const Workers w(1);
      one = Render(host, c.settings, source);
    }
    {
      const Workers w(16);
      many = Render(host, c.settings, source);
      inPlace = Render(host, c.settings, source, nullptr, false);
    }
    EXPECT_TRUE(multipasstest::SamePixels(one, many)) << c.name;
    // Both renders used sixteen workers, so a difference here comes from the route alone. The
    // comparison has no tolerance: neither the route nor the split of work may change the
    // rounding.
    EXPECT_TRUE(multipasstest::SamePixels(many, inPlace)) << c.name;
  }
}

}  // namespace

namespace {

// The map has the fixed size kW x kH, so it fits sources made by SoftAlpha. The caller owns it and
// has to hold it while a render uses the raw pointer.
std::unique_ptr<ChannelProcessMap> Uniform(double weight) {
  return distorttest::MakeWeightMap(kW, kH, [weight](long, long) { return weight; });
}

// Each chooser mode at weight 0 and 1 gives its limits, the same pixels as the settings it
// stands for without a chooser; at 0.5 it interpolates.
TEST(GlowRenderer, ChooserModesGiveTheirLimitsAndInterpolate) {
  const Workers sixteen(16);
  const PixWorld source = SoftAlpha();
  using namespace GlowFilterNS;
  // The settings themselves are the expectation at weight 1 and atZero the one at weight 0, both
  // rendered without a chooser. Only the fade and normalize cases read atHalf; in the others it is
  // a placeholder.
  struct Case {
    const char* name;
    int mode;
    GlowSettings settings, atZero, atHalf;
  };
  // With no operation and the glow shown alone, the output is the bare glow, so the source cannot
  // hide a wrong weight.
  const GlowSettings base{.radius = 40, .intensity = 3, .composite = 2, .operation = 0};
  auto with = [](GlowSettings s, auto change) {
    change(s);
    return s;
  };
  const GlowSettings ab = with(base, [](GlowSettings& s) { s.colours = 1, s.threshold = 40; });
  // Fade scales the intensity by the weight, 3 going to 1.5 and 0. Normalize moves it between 1
  // and the setting, 3 going to 2 and 1. Boost at weight 0 matches a boost of 1, the full-range
  // window.
  const Case cases[] = {
      {"boost", kChooserBoost, with(base, [](GlowSettings& s) { s.intensity = 1; }), with(base, [](GlowSettings& s) { s.boost = 1, s.intensity = 1; }), base},
      {"boost unblurred", kChooserBoost, with(base, [](GlowSettings& s) { s.radius = 0; }),
       with(base, [](GlowSettings& s) { s.boost = 1, s.radius = 0; }), base},
      {"fade", kChooserFade, base, with(base, [](GlowSettings& s) { s.intensity = 0; }),
       with(base, [](GlowSettings& s) { s.intensity = 1.5; })},
      {"normalize", kChooserNormalize, base, with(base, [](GlowSettings& s) { s.intensity = 1; }),
       with(base, [](GlowSettings& s) { s.intensity = 2; })},
      {"a & b fade", kChooserFade, ab, with(ab, [](GlowSettings& s) { s.intensity = 0; }),
       with(ab, [](GlowSettings& s) { s.intensity = 1.5; })},
      {"a & b normalize", kChooserNormalize, ab, with(ab, [](GlowSettings& s) { s.intensity = 1; }),
       with(ab, [](GlowSettings& s) { s.intensity = 2; })},
      {"blur", kChooserBlur, base, with(base, [](GlowSettings& s) { s.radius = 0; }), base},
      {"a & b blur", kChooserBlur, ab, with(ab, [](GlowSettings& s) { s.radius = 0; }), ab},
      {"blend", kChooserBlend, base, base, base},
  };
  for (const Case& c : cases) {
    TapHost host;
    auto zero = Uniform(0.0), one = Uniform(1.0), half = Uniform(0.5);
    // The chooser's blur mix at weights 0 and 1 is exact in the integer builds, within float
    // rounding in the float build.
    const double exact = kInteger ? 0.0 : 1e-6;
    multipasstest::ExpectNear(Render(host, c.settings, source, one.get(), true, c.mode),
                              multipasstest::Read(Render(host, c.settings, source)), exact,
                              std::string(c.name) + " at 1");
    multipasstest::ExpectNear(Render(host, c.settings, source, zero.get(), true, c.mode),
                              multipasstest::Read(Render(host, c.atZero, source)), exact,
                              std::string(c.name) + " at 0");
    const PixWorld between = Render(host, c.settings, source, half.get(), true, c.mode);
    // Halfway, the blur mixes before the intensity raises and (in the integer builds) limits
    // the glow, which a mix of the two limits' renders does not model there.
    if (kInteger && (c.mode == kChooserBlur) && c.settings.radius != 0) continue;
    if (c.mode == kChooserBoost) {
      // The half-weight window pinned in the first test, for threshold 60 and boost 100. The boost
      // cases have to keep those two settings, or these numbers must be worked out again.
      const Window w{0.26875, 0.83125, 1152};
      const Image src = ToUnits(multipasstest::Read(source));
      const double r = RadiusOf(c.settings.radius, kW, kH);
      multipasstest::ExpectNear(between, ToBuild(GlowOf(c.settings, src, r, r, true, &w)), kTolerance * 3, c.name,
                                true);
    } else if (c.mode == kChooserBlur && c.settings.colours == 0) {
      // Half the blurred glow and half the unblurred, alpha-aware.
      const Image a = multipasstest::Read(Render(host, c.settings, source)), b = multipasstest::Read(Render(host, c.atZero, source));
      Image want(kW, kH);
      for (size_t i = 0; i < want.p.size(); ++i) {
        // Colours are averaged in proportion to their alpha. A pixel with alpha 1 and red 0.8
        // mixed with an empty one gives alpha 0.5 and red still 0.8; a plain mean would darken it
        // to 0.4. Where both alphas are 0 the colour is set to 0.
        const double alpha = 0.5 * (a.p[i][0] + b.p[i][0]);
        want.p[i][0] = alpha;
        for (int k = 1; k < 4; ++k)
          want.p[i][size_t(k)] = alpha > 0 ? 0.5 * (a.p[i][size_t(k)] * a.p[i][0] + b.p[i][size_t(k)] * b.p[i][0]) / alpha : 0;
      }
      multipasstest::ExpectNear(between, want, kInteger ? 1.0 : 1e-5, c.name, true);
    } else if (c.mode == kChooserBlur) {
      // The colour loop of the mixed channel is no mix of colours: the limits above hold it.
    } else if (c.mode == kChooserBlend) {
      // In this mode the weight does not change the renderer's output: at 0, 0.5 and 1 it equals
      // the render without a chooser. GlowRoadTest.cpp covers the mix itself through the whole
      // filter.
      EXPECT_TRUE(multipasstest::SamePixels(between, Render(host, c.settings, source))) << c.name;
    } else {
      multipasstest::ExpectNear(between, multipasstest::Read(Render(host, c.atHalf, source)), kInteger ? 1.0 : 1e-5,
                                c.name);
    }
  }
}

// "Glow Intensity" 255 on white: full scale in every build, not wrapped in the integer ones;
// the float build keeps colours above 1.
TEST(GlowRenderer, HighIntensitySaturatesInTheIntegerBuilds) {
  TapHost host;
  const PixWorld white = multipasstest::MakeWorld(9, 5, [](long, long) { return Px{1, 1, 1, 1}; });
  // Threshold 0 gives the window 0..0.0625, so white passes at 1, and without blur, operation or
  // composite each colour is simply 1 * 255 before any limit.
  const PixWorld got =
      Render(host, GlowSettings{.threshold = 0, .radius = 0, .intensity = 255, .composite = 2, .operation = 0}, white);
  const Image image = multipasstest::Read(got);
  for (const Px& p : image.p) {
    // In original colours the intensity multiplies the colours and not alpha, so alpha is full
    // scale in the float build as well.
    EXPECT_EQ(p[0], kWhite);
    for (int c = 1; c < 4; ++c) EXPECT_EQ(p[size_t(c)], kInteger ? kWhite : 255.0);
  }
}

// Values no control gives, written into the key frame, and degenerate layers render without
// fault; a radius that is not a number blurs nothing.
TEST(GlowRenderer, BadInputRendersCleanly) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const PixWorld source = SoftAlpha();
  for (double bad : {nan, inf, -inf}) {
    for (int colours : {0, 1}) {
      TapHost host;
      const GlowSettings base{.colours = colours};
      GlowSettings s = base;
      s.radius = bad;
      const PixWorld got = Render(host, s, source);
      // Only a radius that is not a number has an expected picture; for the infinities it is
      // enough that the render returns.
      if (std::isnan(bad)) {
        GlowSettings unblurred = base;
        unblurred.radius = 0;
        EXPECT_TRUE(multipasstest::SamePixels(got, Render(host, unblurred, source))) << colours;
      }
      // Starts again from the defaults so that the bad radius does not hide what a bad aspect
      // does; the radius of 40 makes sure there is a blur for the aspect to act on.
      s = base;
      s.radius = 40;
      s.aspect = bad;
      Render(host, s, source);
      s.aspect = 0;
      s.phase = bad;
      s.intensity = bad;
      s.boost = bad;
      s.threshold = bad;
      Render(host, s, source);
    }
  }
  // In a direction one pixel long every blur tap falls on the repeated edge. Radius 200 comes to
  // about 0.41, 2.84 and 3.28 pixels on these three sizes.
  for (auto [w, h] : {std::pair{1L, 1L}, {1L, 48L}, {64L, 1L}})
    for (int colours : {0, 1}) {
      TapHost host;
      const PixWorld tiny = multipasstest::MakeWorld(w, h, [&](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
      const GlowSettings s{.radius = 200, .colours = colours};
      const Image got = multipasstest::Read(Render(host, s, tiny));
      for (const Px& p : got.p)
        for (double c : p) EXPECT_TRUE(std::isfinite(c)) << w << " x " << h;
    }
  // Integer pixels cannot hold NaN or infinity, so this part applies to the float build only.
  if constexpr (!kInteger) {
    TapHost host;
    PixWorld odd = SoftAlpha();
    Pix* row = odd.Line(3).pixels;
    // The bad values sit in neighbouring pixels and in different channels, alpha included, so the
    // blur's alpha weighting meets them together. The results are not inspected, since only
    // completion counts.
    row[4].red = std::numeric_limits<float>::quiet_NaN();
    row[5].green = std::numeric_limits<float>::infinity();
    row[6].alpha = -std::numeric_limits<float>::infinity();
    for (int colours : {0, 1}) Render(host, GlowSettings{.radius = 40, .colours = colours}, odd);
  }
}

}  // namespace

namespace {

// "Original Colors" with both directions blurred runs fused into the blur on the job queue:
// on a size whose tiles end short, every operation and composite gives the pixels of the
// in-place route; a direction left unblurred takes the scratch image instead.
TEST(GlowRenderer, FusedRouteGivesTheInPlacePixels) {
  const Workers sixteen(16);
  // Both numbers are prime, so no tile size between 1 and the full extent divides them evenly.
  constexpr long w = 293, h = 61;
  const PixWorld source =
      multipasstest::MakeWorld(w, h, [](long x, long y) { return multipasstest::Smooth(x, y, w, h); });
  struct Case {
    const char* name;
    GlowSettings settings;
    bool fused;
  };
  // At this size the default radius of 5 is about 1.4 pixels, enough for the fused route. Aspect
  // 50 still leaves a vertical radius of about 2.7, while -100 brings the horizontal one to 0 and
  // so rules fusing out.
  const Case cases[] = {
      {"defaults", {}, true},
      {"radius 40, intensity 2.5", {.threshold = 40, .radius = 40, .intensity = 2.5}, true},
      {"add 50 behind", {.radius = 20, .composite = 1, .operationMix = 50}, true},
      {"screen none", {.radius = 20, .composite = 2, .operation = 12}, true},
      {"multiply 30", {.threshold = 30, .radius = 20, .operation = 3, .operationMix = 30}, true},
      {"normal, wide window", {.boost = 1, .radius = 20, .operation = 0}, true},
      {"aspect 50", {.radius = 20, .aspect = 50}, true},
      {"aspect -100", {.radius = 20, .aspect = -100}, false},
  };
  for (const Case& c : cases)
    for (int quality : {2, 1}) {
      const std::string what = std::string(c.name) + (quality == 2 ? ", triangle" : ", box");
      TapHost host;
      host.quality = quality;
      KeyFrame key(&host);
      c.settings.Apply(key);
      PixWorld fused{int(w), int(h)};
      // Built here and not through the helper, because the renderer itself has to be asked
      // afterwards which route it took.
      GlowRenderer renderer(&host, key, source, fused, nullptr);
      renderer.Render();
      // Without this check, a renderer that never fused would still pass the pixel comparison
      // below.
      EXPECT_EQ(renderer.FusedRoute(), c.fused) << what;
      const PixWorld inPlace = Render(host, c.settings, source, nullptr, false);
      EXPECT_TRUE(multipasstest::SamePixels(fused, inPlace)) << what;
    }
}

}  // namespace
