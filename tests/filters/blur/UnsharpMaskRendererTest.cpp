// "KRV Unsharp Mask"'s renderer against a direct model: the radii bent and scaled as the filter
// documents them, two clamped-edge triangle blurs in double precision, and the soft threshold
// applied per channel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChannelBlurTestSupport.h"
#include "filters/blur/unsharpmask/KRVUnsharpMaskRenderer.h"

namespace {

using namespace KRVUnsharpMaskFilterNS;
using channelblurtest::Plane;
using channelblurtest::Planes;
using channelblurtest::PlanesOf;
using channelblurtest::Shape;
using channelblurtest::kInteger;
using channelblurtest::kWhite;

// A render host whose answer about field rendering a test can switch on; it starts as off, so the
// other tests render whole frames.
class UnsharpHost : public channelblurtest::RenderHost {
 public:
  bool fields = false;
  bool GetFieldRendering() override { return fields; }
};

// The cases below fill this by position, so a field added or moved here silently changes their
// meaning. While link is true, vertical is ignored.
struct Settings {
  int channel = kRGB;
  float amount = 50.0f, threshold = 0.0f;
  bool link = true;
  float horizontal = 1.0f, vertical = 1.0f;
};

void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kChannelID, ParameterValue::FromInt(s.channel));
  key.SetParamValue(kAmountID, ParameterValue::FromFloat(s.amount));
  key.SetParamValue(kThresholdID, ParameterValue::FromFloat(s.threshold));
  key.SetParamValue(kLinkVerticalID, ParameterValue::FromInt(s.link ? 1 : 0));
  key.SetParamValue(kHorizontalRadiusID, ParameterValue::FromFloat(s.horizontal));
  key.SetParamValue(kVerticalRadiusID, ParameterValue::FromFloat(s.vertical));
}

// Renders one picture through a fresh key frame and renderer. The renderer works on the params
// object passed to it, so a caller that gives seen gets the radii, amount and threshold ratio that
// were really used; the other fields of seen stay as they were.
PixWorld Render(UnsharpHost& host, const PixWorld& source, const Settings& s, KRVUnsharpMaskParams* seen = nullptr) {
  PixWorld dest(source.GetWidth(), source.GetHeight());
  KeyFrame key(&host);
  Fill(key, s);
  KRVUnsharpMaskParams params(&host, dest);
  KRVUnsharpMaskRenderer renderer(&host, key, source, dest, params);
  renderer.Render();
  if (seen != nullptr) {
    seen->mHorizontalRadius = params.mHorizontalRadius;
    seen->mVerticalRadius = params.mVerticalRadius;
    seen->mAmount = params.mAmount;
    seen->mThresholdRatio = params.mThresholdRatio;
  }
  return dest;
}

// The radius curve written out from its table, in double precision.
double Curve(double r) {
  // The pieces meet at their joints, so the curve has no jump: at 1.5 both sides give 1.5, at 3
  // they give 4.04, at 5 8.8, at 10 20.31 and at 20 43.68. A NaN fails each comparison and leaves
  // the last line still NaN.
  if (r > 20) return (r - 20) * 2.29 + 43.68;
  if (r > 10) return (r - 10) * 2.337 + 20.31;
  if (r > 5) return (r - 5) * 2.302 + 8.8;
  if (r > 3) return (r - 3) * 2.38 + 4.04;
  if (r > 1.5) return (r - 1.5) * 1.693333333 + 1.5;
  return r * r * 0.666666667;
}
// Radius 2 becomes 3.4 on the curve, which gives 0.4 * 2.38 + 4.04 = 4.992; times 0.43 is 2.14656,
// and times 0.7037037 is a pass radius of about 1.5105.
double PassRadius(double r) { return 0.7037037 * 0.43 * Curve(1.7 * r); }

Plane Blurred(const Plane& p, double rh, double rv) {
  // The blur is skipped only when neither radius reaches 0.01. Writing it as a negation sends two
  // NaN radii this way as well. Even the smallest setting, 0.1, lands here when linked: 0.17
  // squared * 0.6667 * 0.3026 is about 0.0058.
  if (!(rh >= 0.01 || rv >= 0.01)) return p;
  Plane b = p;
  // Two rounds, each across and then down. The flag passed last to Pass chooses the direction,
  // true for the horizontal one.
  for (int i = 0; i < 2; ++i) {
    b = channelblurtest::Pass(b, rh, Shape::kTriangle, true);
    b = channelblurtest::Pass(b, rv, Shape::kTriangle, false);
  }
  return b;
}

// Channels sharpened by a "Channel" item (0 red, 1 green, 2 blue, 3 alpha).
bool Sharpens(int item, int c) {
  // The planes are numbered with alpha last, unlike the pixel's own order, where alpha comes
  // first. An item outside the list counts as RGBA.
  switch (item) {
    case kRGB: return c != 3;
    case kRGBA: return true;
    case kRed: return c == 0;
    case kGreen: return c == 1;
    case kBlue: return c == 2;
    case kAlpha: return c == 3;
    default: return true;
  }
}

double SoftThreshold(double s, double b, double a, double thresholdLevels) {
  // The threshold is divided by the amount because the difference is multiplied by it afterwards,
  // so the cut in the result stays threshold / 255 at any amount. The caller must keep a from
  // being 0.
  const double t = std::min(thresholdLevels / (255.0 * a), 1.0);
  double d = s - b;
  // The difference shrinks toward 0 and stops there, so a small one vanishes instead of changing
  // sign. With s = 0.6, b = 0.5, a = 1 and threshold 20, t is 0.0784, d falls from 0.1 to 0.0216
  // and the result is 0.6216.
  d = d > 0 ? std::max(d - t, 0.0) : std::min(d + t, 0.0);
  return std::clamp(s + d * a, 0.0, 1.0);
}

// The model's result, as fractions of white.
Planes Reference(const PixWorld& source, const Settings& s, double fieldFactor = 1.0) {
  Planes in = PlanesOf(source);
  // The field factor scales the radius before the curve bends it, which is not the same as halving
  // the pass radius. Radius 4 bends to 12.94 and half of that is 6.47, but radius 2 bends to
  // 4.992.
  const double rh = PassRadius(s.horizontal), rv = PassRadius((s.link ? s.horizontal : s.vertical) * fieldFactor);
  const double a = double(s.amount) * 0.01;
  Planes out;
  for (int c = 0; c < 4; ++c) {
    const Plane& p = in[size_t(c)];
    // A channel that is not sharpened serves as its own blur, so its difference is 0 and only the
    // limiting to 0..1 can change it.
    const Plane b = Sharpens(s.channel, c) ? Blurred(p, rh, rv) : p;
    out[size_t(c)] = Plane(p.width, p.height);
    for (size_t i = 0; i < p.v.size(); ++i) {
      const double sv = p.v[i] / kWhite, bv = b.v[i] / kWhite;
      // Amount 0 takes its own branch, because the soft threshold would divide by it.
      out[size_t(c)].v[i] = a == 0.0 ? std::clamp(sv, 0.0, 1.0) : SoftThreshold(sv, bv, a, s.threshold);
    }
  }
  return out;
}

// Float results within 1e-5 (1 + a): the passes store floats and the difference is amplified
// by a. Integer levels within the blur's rounding amplified, plus the truncations.
void ExpectMatches(const PixWorld& result, const Planes& expected, double a) {
  // For amount 200, a is 2: integer builds allow (2 * 3 + 1) = 7 levels and float builds 3e-5.
  const double tolerance = kInteger ? (2.0 * (1.0 + a) + 1.0) / kWhite : 1e-5 * (1.0 + a);
  const Planes got = PlanesOf(result);
  for (int c = 0; c < 4; ++c)
    for (size_t i = 0; i < got[size_t(c)].v.size(); ++i)
      ASSERT_NEAR(got[size_t(c)].v[i] / kWhite, expected[size_t(c)].v[i], tolerance) << "channel " << c << " at " << i;
}

// An opaque image (where the blur's premultiplication changes nothing) with sharp features.
PixWorld OpaqueImage(unsigned seed) {
  PixWorld image = channelblurtest::RandomImage(23, 19, seed);
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) image.Line(y).pixels[x].alpha = BuildTraits::kWhite;
  return image;
}

TEST(UnsharpMaskRenderer, DefaultRadiusBendsAsDocumented) {
  UnsharpHost host;
  KRVUnsharpMaskParams seen(&host, PixWorld(1, 1));
  Render(host, OpaqueImage(1), Settings{}, &seen);
  // 1 x 1.7 = 1.7 on the curve gives 1.838667; x 0.43 is the working radius.
  EXPECT_NEAR(seen.mHorizontalRadius, 0.790627, 1e-6);
  EXPECT_NEAR(seen.mVerticalRadius, 0.790627, 1e-6);
  // The parameters hold the radius before its last factor, 0.7037037; the model's PassRadius has
  // that factor already included.
  EXPECT_NEAR(0.7037037 * seen.mHorizontalRadius, 0.556367, 1e-6);
  EXPECT_FLOAT_EQ(seen.mAmount, 0.5f);
}

// Between them the cases cover each "Channel" item, a threshold with and without an amount,
// unlinked radii and radii too small to blur. Where the link is on, the vertical radius 1.0 must
// have no influence.
TEST(UnsharpMaskRenderer, MatchesTheModelAcrossSettings) {
  const struct Case {
    const char* name;
    Settings s;
  } cases[] = {
      {"defaults", {}},
      {"threshold 0, amount 200, radius 3", {kRGB, 200.0f, 0.0f, true, 3.0f, 1.0f}},
      {"threshold 20", {kRGB, 100.0f, 20.0f, true, 2.0f, 1.0f}},
      {"unlinked radii", {kRGB, 150.0f, 0.0f, false, 4.0f, 0.5f}},
      {"amount 0", {kRGB, 0.0f, 30.0f, true, 2.0f, 1.0f}},
      {"radii below the blur", {kRGB, 300.0f, 0.0f, false, 0.001f, 0.001f}},
      {"RGBA", {kRGBA, 100.0f, 0.0f, true, 2.0f, 1.0f}},
      {"red", {kRed, 100.0f, 0.0f, true, 2.0f, 1.0f}},
      {"green", {kGreen, 100.0f, 0.0f, true, 2.0f, 1.0f}},
      {"blue", {kBlue, 100.0f, 0.0f, true, 2.0f, 1.0f}},
      {"alpha", {kAlpha, 100.0f, 0.0f, true, 2.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnsharpHost host;
    const PixWorld source = OpaqueImage(7);
    ExpectMatches(Render(host, source, c.s), Reference(source, c.s), c.s.amount * 0.01);
  }
}

TEST(UnsharpMaskRenderer, AlphaOnlySharpensAlphaOfATransparentImage) {
  UnsharpHost host;
  // Alpha is left random here. The colour channels are not sharpened and must come back as they
  // were, whatever the alpha beside them does.
  const PixWorld source = channelblurtest::RandomImage(21, 17, 3);
  const Settings s{kAlpha, 200.0f, 0.0f, true, 2.0f, 1.0f};
  ExpectMatches(Render(host, source, s), Reference(source, s), 2.0);
}

TEST(UnsharpMaskRenderer, FieldsHalveTheVerticalRadius) {
  UnsharpHost host;
  host.fields = true;
  const PixWorld source = OpaqueImage(11);
  const Settings s{kRGB, 100.0f, 0.0f, true, 4.0f, 1.0f};
  ExpectMatches(Render(host, source, s), Reference(source, s, 0.5), 1.0);
}

TEST(UnsharpMaskRenderer, ValuesOutsideTheUnitRangeAreLimited) {
  if constexpr (kInteger) GTEST_SKIP() << "integer levels cannot leave the range";
  UnsharpHost host;
  PixWorld source = OpaqueImage(5);
  source.Line(2).pixels[3].red = 1.7f;
  source.Line(4).pixels[5].green = -0.4f;
  source.Line(6).pixels[7].alpha = 2.5f;
  // Amount 0 asks for no sharpening, so the result is the source limited to 0..1: red 1.7 becomes
  // 1 and green -0.4 becomes 0, exactly.
  const PixWorld out = Render(host, source, Settings{kRGB, 0.0f, 0.0f, true, 1.0f, 1.0f});
  EXPECT_EQ(out.Line(2).pixels[3].red, 1.0f);
  EXPECT_EQ(out.Line(4).pixels[5].green, 0.0f);
  EXPECT_EQ(out.Line(6).pixels[7].alpha, 1.0f);  // restored from the source, limited all the same
}

TEST(UnsharpMaskRenderer, AmountZeroWithFullThresholdLimitsBeforeConverting) {
  // Threshold / (0 + 1e-8) is far beyond any integer: the pass's threshold is white.
  EXPECT_EQ(KRVUnsharpMaskPass::ThresholdLevel(255.0f / 1e-8f), kInteger ? float(kWhite) : 1.0f);
  // A negative or NaN threshold counts as none, and an infinite one as white. The limits have to
  // apply before any conversion to an integer, which would be undefined for such values.
  EXPECT_EQ(KRVUnsharpMaskPass::ThresholdLevel(-5.0f), 0.0f);
  EXPECT_EQ(KRVUnsharpMaskPass::ThresholdLevel(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(KRVUnsharpMaskPass::ThresholdLevel(std::numeric_limits<float>::infinity()),
            kInteger ? float(kWhite) : 1.0f);
  // The same extreme goes through a whole render: no amount and the full threshold on all four
  // channels must give back the source.
  UnsharpHost host;
  const PixWorld source = OpaqueImage(9);
  const Settings s{kRGBA, 0.0f, 255.0f, true, 3.0f, 1.0f};
  ExpectMatches(Render(host, source, s), Reference(source, s), 0.0);
}

TEST(UnsharpMaskRenderer, NonFiniteRadiiRenderCleanly) {
  UnsharpHost host;
  const PixWorld source = OpaqueImage(13);
  // A NaN direction is left unblurred: the vertical blur alone.
  const Settings nan{kRGB, 100.0f, 0.0f, false, std::numeric_limits<float>::quiet_NaN(), 1.0f};
  // The model gets radius 0 in place of NaN, since Curve(0) is 0. The link is off, so the bad
  // value reaches the horizontal direction alone.
  Settings vertical = nan;
  vertical.horizontal = 0.0f;
  ExpectMatches(Render(host, source, nan), Reference(source, vertical), 1.0);
  const Settings inf{kRGB, 100.0f, 0.0f, false, std::numeric_limits<float>::infinity(), 1.0f};
  // An infinite radius has no model result to compare with, so only the range is checked. A NaN in
  // the output would fail too, because it is not greater than or equal to 0.
  const PixWorld out = Render(host, source, inf);
  for (int y = 0; y < out.GetHeight(); ++y)
    for (int x = 0; x < out.GetWidth(); ++x) {
      const Pix p = out.Line(y).pixels[x];
      for (double v : {double(p.red), double(p.green), double(p.blue), double(p.alpha)}) {
        ASSERT_GE(v, 0.0);
        ASSERT_LE(v, kWhite);
      }
    }
}

}  // namespace
