// Image Wipe's renderer on bare key frames: the band over a grey ramp with the worked
// values, the inverse, each "Gradient Channel" against the map of its channel, "Gradient
// Softness" against two direct map blurs, the chooser's weights as the gradient, the ends,
// damaged values, and 1 against 16 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "compat/Multiprocessing.h"
#include "filters/blur/MultiPassReference.h"
#include "filters/transition/common/TransitionParamIds.h"
#include "filters/transition/imagewipe/ImageWipeIds.h"
#include "filters/transition/imagewipe/ImageWipeRenderer.h"
#include "params/KeyFrame.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"

namespace {

using namespace ImageWipeFilterNS;
using multipasstest::Image;
using multipasstest::Px;

// Shared by the tests below. It answers false to every progress report, and the tests expect
// complete pictures under that answer.
class QuietHost : public multipasstest::TapHost {
 public:
  bool ProgressReport(int, int, bool) override { return false; }
};

// Holds the worker count for one scope. It has to be a named local: a temporary would be destroyed
// at the end of its own statement and hand back 0 before the render starts.
struct Workers {
  explicit Workers(unsigned n) { MPSetProcessorsForTesting(n); }
  ~Workers() { MPSetProcessorsForTesting(0); }
};

// Full alpha in the build's own pixel units. ExpectedAlpha caps integer results at it.
constexpr double kWhiteLevel = double(kBuildWhiteLevel);

// The defaults give a band from 1.1 × 0.5 − 0.1 = 0.45 to 0.55. The fields are doubles so that
// Share can work in double precision, while Apply narrows them to the floats the renderer reads.
struct Settings {
  double percent = 0.5, border = 0.1, softness = 0;
  int channel = kLuminance;
  bool inverse = false;
  int applyChooser = kChooserMixes;
};

// Px holds alpha first, then the colours. When not opaque, alpha cycles through seven steps from
// 0.25 to 1 and never reaches 0, so a wiped pixel can always be told from an untouched one; at (1,
// 0) it is 0.25 + 0.75 × 3 / 6 = 0.625.
PixWorld Layer(long w, long h, bool opaque = true) {
  return multipasstest::MakeWorld(w, h, [w, h, opaque](long x, long y) {
    const double a = opaque ? 1.0 : 0.25 + 0.75 * double((x * 3 + y) % 7) / 6.0;
    return Px{a, double(x) / double(w), double(y) / double(h), double((x + y) % 5) / 4.0};
  });
}

// Grey from 0 at column 0 to 1 at column 100.
PixWorld Ramp(long w, long h) {
  // The divisor is fixed at 100 whatever the width, so only a layer 101 wide ends exactly at 1,
  // with each column one hundredth above the last.
  return multipasstest::MakeWorld(w, h, [](long x, long) {
    const double g = double(x) / 100.0;
    return Px{1.0, g, g, g};
  });
}

// Colours and alphas that differ in every channel.
PixWorld Colourful(long w, long h) {
  // Alpha stays between 0.2 and 1, and the sine is shifted into 0 to 1, so every channel is a
  // valid gradient value.
  return multipasstest::MakeWorld(w, h, [w, h](long x, long y) {
    return Px{0.2 + 0.8 * double((x + 2 * y) % 9) / 8.0, double(x) / double(w), double(y) / double(h),
              0.5 + 0.5 * std::sin(double(x * y) * 0.1)};
  });
}

// Writes all six settings, so no test depends on what a fresh key frame holds. "Percent Done" is
// stored as a fraction: 0.5 means half way.
void Apply(const Settings& s, KeyFrame& key) {
  key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(float(s.percent)));
  key.SetParamValue(kBorderSoftnessID, ParameterValue::FromFloat(float(s.border)));
  key.SetParamValue(kGradientSoftnessID, ParameterValue::FromFloat(float(s.softness)));
  key.SetParamValue(kGradientChannelID, ParameterValue::FromInt(s.channel));
  key.SetParamValue(kInverseGradientID, ParameterValue::FromInt(s.inverse ? 1 : 0));
  key.SetParamValue(kApplyPixelChooserID, ParameterValue::FromInt(s.applyChooser));
}

// Fills the key before constructing the renderer, because the band can already be read once the
// constructor returns. The key, the layers and the weights are passed by address or reference and
// must outlive the renderer. A null gradient makes the source order its own wipe.
PixWorld Render(QuietHost& host, const Settings& s, const PixWorld& source, const PixWorld* gradient,
                ChannelProcessMap* weights = nullptr) {
  KeyFrame key(&host);
  Apply(s, key);
  PixWorld dest(int(source.GetWidth()), int(source.GetHeight()));
  ImageWipeRenderer renderer(&host, key, &source, &dest, gradient, weights);
  renderer.Render();
  return dest;
}

// The share of alpha that stays at gradient value g, worked out in double precision.
double Share(const Settings& s, double g) {
  // The inverse flips g before the band is applied; the band itself does not move. With the
  // defaults g = 0.5 gives 0.05 / 0.101 = 0.49505. Both comparisons are strict, so g exactly at hi
  // gets 0.1 / 0.101 = 0.990 and not 1.
  if (s.inverse) g = 1 - g;
  const double b = s.border, lo = (1 + b) * s.percent - b, hi = lo + b;
  if (g < lo) return 0;
  if (g > hi) return 1;
  return (g - lo) / (hi - lo + 0.001);
}

// Integer builds round half up to a whole level, so 201 × 0.5 = 100.5 becomes 101. Float builds
// keep the plain product.
double ExpectedAlpha(double alpha, double f) {
  if constexpr (BuildTraits::kIsInteger) return std::min(std::floor(alpha * f + 0.5), kWhiteLevel);
  return alpha * f;
}

// Whether g lies on the band's upper edge, where the share jumps from 1 − 0.001 k to 1 and
// single and double precision may pick different sides.
bool OnTheUpperEdge(const Settings& s, double g) {
  // (1 + b) × percent is lo + b, the band's hi; with the defaults that is 0.55, column 55 of the
  // ramp. The lower edge needs no such exception, since the share starts from 0 there and either
  // side gives nearly the same value.
  if (s.inverse) g = 1 - g;
  return std::fabs(g - ((1 + s.border) * s.percent)) < 1e-5;
}

// Largest alpha difference from the band applied to `map`; colours must be the source's.
double CompareWithMap(const Settings& s, const Image& in, const Image& out, const Float32Map& map) {
  // Returns the worst difference instead of asserting it, so that each caller names its own case
  // in the failure message. Only alpha is measured against the map.
  double worst = 0;
  for (long y = 0; y < out.h; ++y)
    for (long x = 0; x < out.w; ++x) {
      // Checked before the edge is skipped, so pixels on the edge still have their colours
      // compared. Equality is exact because the wipe changes alpha alone.
      for (int k = 1; k < 4; ++k) EXPECT_EQ(out.at(x, y)[k], in.at(x, y)[k]) << x << "," << y;
      // The map is addressed row first, the images column first.
      if (OnTheUpperEdge(s, map.At(int(y), int(x)))) continue;
      const double want = ExpectedAlpha(in.at(x, y)[0], Share(s, map.At(int(y), int(x))));
      worst = std::max(worst, std::fabs(out.at(x, y)[0] - want));
    }
  return worst;
}

// Integer alphas are counted in levels, so 1.0 allows one level of rounding; float alphas are
// fractions.
const double kTolerance = BuildTraits::kIsInteger ? 1.0 : 1e-4;

TEST(ImageWipeRenderer, TheBandSweepsOverAGreyRamp) {
  QuietHost host;
  const PixWorld source = Layer(101, 3, false), gradient = Ramp(101, 3);
  const Image in = multipasstest::Read(source);
  Settings s;
  {
    // The band is read straight after construction, without a render. Its slope is 1 / (0.1 +
    // 0.001) = 9.90099.
    KeyFrame key(&host);
    Apply(s, key);
    PixWorld dest(101, 3);
    ImageWipeRenderer renderer(&host, key, &source, &dest, &gradient, nullptr);
    EXPECT_NEAR(renderer.Band().lo, 0.45, 1e-6);
    EXPECT_NEAR(renderer.Band().hi, 0.55, 1e-6);
    EXPECT_NEAR(renderer.Band().k, 9.90099, 1e-5);
  }
  // One map serves both directions, because Share does the flipping and the map holds the gradient
  // as it is.
  const Float32Map map(gradient, kFloatMapPerceivedByAlpha, false, 0, 0, true);
  for (bool inverse : {false, true}) {
    s.inverse = inverse;
    const Image out = multipasstest::Read(Render(host, s, source, &gradient));
    EXPECT_LE(CompareWithMap(s, in, out, map), kTolerance) << inverse;
  }
  // The worked values, where the build's grey is the ramp's own.
  if constexpr (!BuildTraits::kIsInteger) {
    // With an opaque source the output alpha is the share itself, so the numbers can be checked
    // directly.
    const PixWorld opaque = Layer(101, 1);
    for (bool inverse : {false, true}) {
      s.inverse = inverse;
      const Image out = multipasstest::Read(Render(host, s, opaque, &gradient));
      // The inverse mirrors the ramp: column 56 holds 0.56, which flips to 0.44. Columns 44 and 56
      // lie just outside the band of 0.45 to 0.55, and column 50 is its middle.
      auto at = [&](int column) { return out.at(inverse ? 100 - column : column, 0)[0]; };
      EXPECT_EQ(at(44), 0.0) << inverse;
      EXPECT_NEAR(at(50), 0.49505, 1e-5) << inverse;
      EXPECT_EQ(at(56), 1.0) << inverse;
    }
  }
}

// "Border Softness" 0 is a hard edge with k = 1000; the band is always b wide.
TEST(ImageWipeRenderer, TheBandIsBorderSoftnessWide) {
  // With b = 2 the band is wider than the whole gradient range: at p = 0.001 it starts at 3 ×
  // 0.001 − 2 = −1.997, at p = 0.999 at 0.997.
  for (double p : {0.001, 0.3, 0.5, 0.999})
    for (double b : {0.0, 0.1, 1.0, 2.0}) {
      const GradientBand band = MakeGradientBand(float(p), float(b));
      EXPECT_NEAR(band.hi - band.lo, b, 1e-6) << p << " " << b;
      EXPECT_NEAR(band.lo, (1 + b) * p - b, 1e-6) << p << " " << b;
      // The tolerance is a thousandth of k itself, because k runs from 1000 at b = 0 down to about
      // 0.4998 at b = 2 and one absolute limit would not suit both.
      EXPECT_NEAR(band.k, 1 / (b + 0.001), 1e-3 / (b + 0.001)) << p << " " << b;
    }
  EXPECT_NEAR(MakeGradientBand(0.5f, 0).k, 1000.0f, 1e-3);
}

TEST(ImageWipeRenderer, EachChannelOrdersTheWipe) {
  QuietHost host;
  const PixWorld source = Layer(37, 29, false), gradient = Colourful(37, 29);
  const Image in = multipasstest::Read(source);
  // The position in this list is the popup's item number, so the order matters. Item 8 is not
  // listed and is expected to give kFloatMapLuminance; entry 4 is the map that the tests on the
  // default channel compare against.
  const Float32MapChannel codes[] = {kFloatMapRed, kFloatMapGreen,           kFloatMapBlue, kFloatMapAlpha,
                                     kFloatMapPerceivedByAlpha, kFloatMapAverageByAlpha, kFloatMapHue,
                                     kFloatMapSaturation};
  for (int item = 0; item < 9; ++item) {
    Settings s;
    s.channel = item;
    // Puts the band at 1.3 × 0.45 − 0.3 = 0.285 up to 0.585, away from the middle and wide enough
    // for many partial shares.
    s.percent = 0.45;
    s.border = 0.3;
    const Float32MapChannel code = item < 8 ? codes[item] : kFloatMapLuminance;
    EXPECT_EQ(GradientMapChannel(item), code);
    const Float32Map map(gradient, code, false, 0, 0, true);
    const Image out = multipasstest::Read(Render(host, s, source, &gradient));
    EXPECT_LE(CompareWithMap(s, in, out, map), kTolerance) << item;
  }
  // Without a gradient image the source's own luminance orders the wipe: dark goes first.
  Settings s;
  const Float32Map own(source, kFloatMapPerceivedByAlpha, false, 0, 0, true);
  EXPECT_LE(CompareWithMap(s, in, multipasstest::Read(Render(host, s, source, nullptr)), own), kTolerance);
}

// "Gradient Softness" blurs the map twice by softness × 1.125 × 0.5 × 0.7037037, the
// vertical radius also by the field aspect, each × the downsample factor.
TEST(ImageWipeRenderer, GradientSoftnessBlursTheMapTwice) {
  // The case with xDen 2 makes the two radii differ, so swapping the axes would show. Softness 0
  // checks that the map stays unblurred.
  struct Case {
    unsigned xDen, yDen;
    double softness;
  } cases[] = {{1, 1, 10}, {2, 1, 10}, {1, 1, 100}, {1, 1, 0}};
  const PixWorld source = Layer(64, 48, false), gradient = Colourful(64, 48);
  const Image in = multipasstest::Read(source);
  for (const Case& c : cases) {
    QuietHost host;
    host.xDen = c.xDen;
    host.yDen = c.yDen;
    Settings s;
    s.softness = c.softness;
    s.border = 0.4;
    KeyFrame key(&host);
    Apply(s, key);
    PixWorld dest(64, 48);
    // Built here and not through Render, because the test needs the renderer's factors and its
    // gradient map afterwards.
    ImageWipeRenderer renderer(&host, key, &source, &dest, &gradient, nullptr);
    renderer.Render();
    Float32Map map(gradient, kFloatMapPerceivedByAlpha, false, 0, 0, true);
    // Kept in float and in this order of multiplication: the maps are compared exactly, and a
    // radius rounded differently could change their last bits. Softness 10 gives 5.625, and at a
    // downsample factor of 1 a horizontal radius of about 3.958.
    const float r = float(c.softness) * 1.125f * 0.5f;
    const float rx = r * renderer.mDownsampleX * 0.7037037f;
    const float ry = r * renderer.mDownsampleY * renderer.mFieldAspectY * 0.7037037f;
    if (r > 0) {
      // Source and target are the same map, so the second call blurs the result of the first.
      map.BlurMapToMap(rx, ry, &host, &map, 1.0f, false);
      map.BlurMapToMap(rx, ry, &host, &map, 1.0f, false);
    }
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(renderer.GradientMap()->At(y, x), map.At(y, x)) << x << "," << y;
    EXPECT_LE(CompareWithMap(s, in, multipasstest::Read(dest), map), kTolerance) << c.softness;
  }
}

// With "Apply PixelChooser" on "Gradient" the chooser's weights are the gradient; on "Mix
// with Original" the image's channel stays the gradient.
TEST(ImageWipeRenderer, TheChoosersWeightsAsTheGradient) {
  QuietHost host;
  const PixWorld source = Layer(40, 20, false), gradient = Colourful(40, 20);
  const Image in = multipasstest::Read(source);
  // The size is given as rows, then columns, the reverse of Layer.
  ChannelProcessMap weights(20, 40, false, true);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const float w = float(x) / 39.0f;
      // Integer builds store a full weight as 1024, so column 13, a third of the way, becomes 341.
      weights.Set(y, x, MapCell(BuildTraits::kIsInteger ? std::lround(w * 1024.0f) : w));
    }
  // Built from the same weights, so the expected gradient includes their rounding in integer
  // builds.
  const Float32Map weightMap(&host, &weights);
  Settings s;
  s.applyChooser = kChooserIsGradient;
  EXPECT_LE(CompareWithMap(s, in, multipasstest::Read(Render(host, s, source, &gradient, &weights)), weightMap),
            kTolerance);
  // The weights are passed again and must now leave no trace: the result has to equal the plain
  // wipe by the image's channel.
  s.applyChooser = kChooserMixes;
  const Float32Map channel(gradient, kFloatMapPerceivedByAlpha, false, 0, 0, true);
  EXPECT_LE(CompareWithMap(s, in, multipasstest::Read(Render(host, s, source, &gradient, &weights)), channel),
            kTolerance);
}

TEST(ImageWipeRenderer, TheEndsCopyOrClearAndKeepTheColours) {
  QuietHost host;
  const PixWorld source = Layer(31, 17, false), gradient = Colourful(31, 17);
  const Image in = multipasstest::Read(source);
  Settings s;
  s.percent = 0;
  // Compared exactly, alpha included. At percent 0 the band formula alone would give a gradient
  // value of 0 the share 0.1 / 0.101 = 0.990, which is not a copy.
  EXPECT_EQ(multipasstest::Read(Render(host, s, source, &gradient)).p, in.p);
  s.percent = 1;
  const Image cleared = multipasstest::Read(Render(host, s, source, &gradient));
  for (size_t i = 0; i < in.p.size(); ++i) {
    EXPECT_EQ(cleared.p[i][0], 0.0);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(cleared.p[i][k], in.p[i][k]);
  }
}

// Damaged values give a defined picture; "Border Softness" below 0 reads as 0 and not a
// number as 0.1, "Gradient Softness" below 0 as 0; values inside the ranges are untouched.
TEST(ImageWipeRenderer, DamagedValuesRenderADefinedPicture) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  QuietHost host;
  const PixWorld gradient = Colourful(23, 11);
  struct Case {
    float border, softness, percent;
  } cases[] = {{-1, 0, 0.5f}, {-0.001f, 0, 0.5f}, {nan, 0, 0.5f}, {0.1f, -50, 0.5f}, {0.1f, 1e30f, 0.5f},
               {1e30f, nan, 0.5f}, {0.1f, 0, nan}, {0.1f, 0, 7.0f}, {0.1f, 0, -1e30f}};
  for (const Case& c : cases)
    for (int w : {1, 23}) {
      const PixWorld source = Layer(w, w == 1 ? 1 : 11, false);
      KeyFrame key(&host);
      // The defaults go in first, so the three values below are the only ones that differ from an
      // ordinary wipe.
      Apply(Settings{}, key);
      key.SetParamValue(kBorderSoftnessID, ParameterValue::FromFloat(c.border));
      key.SetParamValue(kGradientSoftnessID, ParameterValue::FromFloat(c.softness));
      key.SetParamValue(transitionparams::kPercentDoneID, ParameterValue::FromFloat(c.percent));
      PixWorld dest(source.GetWidth(), source.GetHeight());
      // The one-pixel layer is its own gradient, so the gradient has the source's size in both
      // runs.
      ImageWipeRenderer renderer(&host, key, &source, &dest, w == 1 ? &source : &gradient, nullptr);
      renderer.Render();
      const Image in = multipasstest::Read(source), out = multipasstest::Read(dest);
      for (size_t i = 0; i < in.p.size(); ++i) {
        // The share lies between 0 and 1, so alpha may only fall. Not a number fails both
        // comparisons and would be caught here too.
        EXPECT_TRUE(out.p[i][0] >= 0 && out.p[i][0] <= in.p[i][0]) << c.border << " " << c.softness;
        for (int k = 1; k < 4; ++k) EXPECT_EQ(out.p[i][k], in.p[i][k]);
      }
    }
  EXPECT_EQ(MakeGradientBand(0.5f, -1).k, MakeGradientBand(0.5f, 0).k);
  EXPECT_EQ(MakeGradientBand(0.5f, nan).lo, MakeGradientBand(0.5f, 0.1f).lo);
  EXPECT_EQ(GradientBlurRadius(-50), 0.0f);
  EXPECT_EQ(GradientBlurRadius(nan), 0.0f);
  // This radius is 56.25, before the factors for downsampling, field aspect and 0.7037037 that the
  // renderer applies later.
  EXPECT_EQ(GradientBlurRadius(100), 100.0f * 1.125f * 0.5f);
  EXPECT_EQ(MakeGradientBand(0.3f, 2).lo, MakeGradientBand(0.3f, 2).lo);
  // A width of 2 must pass unclamped: the band runs from 1.9 − 3.0 + 0.0 = −1.1 to 0.9.
  const GradientBand inside = MakeGradientBand(0.3f, 2);
  EXPECT_NEAR(inside.hi - inside.lo, 2.0, 1e-6);
}

// Pixels must match exactly, so a result may not depend on how the work is divided. Softness 10
// brings the map blur into the comparison as well.
TEST(ImageWipeRenderer, OneAndSixteenWorkersAgree) {
  const PixWorld source = Layer(211, 157, false), gradient = Colourful(211, 157);
  for (double softness : {0.0, 10.0}) {
    Settings s;
    s.softness = softness;
    QuietHost host;
    // Each render sits in its own lambda so that its Workers object is gone before the next count
    // is set.
    PixWorld one = [&] {
      Workers w(1);
      return Render(host, s, source, &gradient);
    }();
    PixWorld sixteen = [&] {
      Workers w(16);
      return Render(host, s, source, &gradient);
    }();
    EXPECT_EQ(multipasstest::Read(one).p, multipasstest::Read(sixteen).p) << softness;
  }
}

}  // namespace
