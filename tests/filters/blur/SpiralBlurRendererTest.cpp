// The spiral blur renderer in its four modes against a double-precision model of its cascade
// (the plan from the scale and angle counts, tap matrices written directly as a scale times a
// rotation, the weights, the draft jitter and the renderers' sampling), its setup's falloff
// lengths, and what a caller relies on: copies at no spin, one-sided trails, straight sums in
// modes 2 and 3, deterministic drafts and unwritten rows after a stop.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "MultiPassReference.h"
#include "filters/blur/common/SamplePlan.h"
#include "filters/blur/spiral/SpiralBlurRenderer.h"
#include "params/KeyFrame.h"
#include "testhost/PngEncoder.h"
#include "testhost/TestPicture.h"

namespace {

using namespace SpiralBlurNS;
using namespace multipasstest;

struct Settings {
  int mode = kModeSpin;
  int kind = kKindBlur;
  float spin = 0.0f, zoom = 0.0f, falloff = 50.0f;
  float centerX = 0.5f, centerY = 0.5f;
  float gain = 1.0f;
};

void Fill(BaseKeyFrame& key, const Settings& s) {
  key.SetParamValue(kKindID, ParameterValue::FromInt(s.kind));
  key.SetParamValue(kSpinAmountID, ParameterValue::FromFloat(s.spin));
  key.SetParamValue(kZoomID, ParameterValue::FromFloat(s.zoom));
  key.SetParamValue(kFalloffID, ParameterValue::FromFloat(s.falloff));
  key.SetParamValue(kCenterXID, ParameterValue::FromFloat(s.centerX));
  key.SetParamValue(kCenterYID, ParameterValue::FromFloat(s.centerY));
  key.SetParamValue(kInterpolationID, ParameterValue::FromInt(1));
  key.SetParamValue(kGainID, ParameterValue::FromFloat(s.gain));
}

// Renders into dest from a scratch copy of source; the snapshot after the render goes to `seen`.
void RenderInto(TapHost& host, const PixWorld& source, const PixWorld& dest, const Settings& s, SpiralBlurParams* seen = nullptr) {
  PixWorld scratch(source.GetWidth(), source.GetHeight());
  scratch.Duplicate(source);
  KeyFrame key(&host);
  Fill(key, s);
  SpiralBlurParams params(&host, dest);
  SpiralBlurRenderer renderer(&host, key, params);
  renderer.Render(scratch, dest, s.mode, 1.0f);
  if (seen != nullptr) *seen = params;
}

PixWorld Render(TapHost& host, const PixWorld& source, const Settings& s, SpiralBlurParams* seen = nullptr) {
  PixWorld dest(source.GetWidth(), source.GetHeight());
  RenderInto(host, source, dest, s, seen);
  return dest;
}

// The draft's generator, restarted for the whole image (one block without a job queue).
struct Lcg {
  uint32_t state = 1;
  double Next() {
    state = state * 1103515245u + 12345u;
    return double((state >> 16) & 0x7FFF) / 32767.0;
  }
};

// The cascade in double precision from the setup's scale, angle, steps, falloff length and gain.
Image Reference(const Image& source, const SpiralBlurParams& p, bool bilinear, int* passes = nullptr) {
  const double S = p.mScale, A = p.mSpin;
  const long e = long(A / double(p.mAngleStep) + 0.5);
  const long d = long(std::log(S) / std::log(double(p.mScaleStep)));
  const int32_t wanted = int32_t(std::sqrt(double(d) * double(d) + double(e) * double(e)));
  const blurfamily::SamplePlan plan = blurfamily::PlanSamplePasses(wanted);
  if (passes != nullptr) *passes = plan.PassTotal();
  const double g = p.mGain > 0.0f ? std::exp(std::log(double(p.mGain)) / plan.PassTotal()) : 0.0;
  const bool oneSided = p.mKind != kKindBlur && p.mK3 > 0.0f;
  const double fx = p.FactorX(), fy = p.FactorY(), cx = p.mCenterX, cy = p.mCenterY;
  const double halfW = double(source.w) / 2.0, halfH = double(source.h) / 2.0;
  Image image = source;
  double v = std::log(S), theta = A;
  for (size_t kind = 0; kind < 4; ++kind) {
    const int n = blurfamily::kPassKinds[kind];
    for (int pass = 0; pass < plan.passes[kind]; ++pass) {
      v /= n;
      theta /= n;
      const double length = std::hypot(v, theta);
      if (length < 0.0005) {
        image = CopyPass(image, g);
        continue;
      }
      const double m = n - 1;
      std::vector<std::array<double, 4>> matrices;
      std::vector<double> weights;
      double sum = 0.0;
      for (int i = 0; i < n; ++i) {
        // exp(-k v) R(k theta), k counted from the pixel (one-sided) or from the middle tap.
        const double k = oneSided ? i : i - m / 2.0;
        const double scale = std::exp(-k * v), c = std::cos(k * theta), t = std::sin(k * theta);
        matrices.push_back({scale * c, scale * t, -scale * t, scale * c});
        weights.push_back(oneSided ? std::exp(-i * length * std::log(2.0) / double(p.mK3)) : 1.0);
        sum += weights.back();
      }
      for (double& w : weights) w *= g / sum;
      // The draft's random turn and scale, drawn per tap, column and row.
      const double j = length / std::sqrt(1.0 + length);
      const double start = oneSided ? 0.0 : -0.6 * j;
      const double span = oneSided ? (theta > 0 ? 1.0 : -1.0) * j * p.mK3 / (p.mK3 + 0.15) * 1.2 : 1.2 * j;
      const double low = 1.0 / std::sqrt(std::exp(v)), range = std::fabs(std::sqrt(std::exp(v)) - low);
      Lcg random;
      image = Pass(image, weights, bilinear, p.mPremultiplied, [&](long x, long y, int i) {
        std::array<double, 4> mt = matrices[size_t(i)];
        if (p.mJitter) {
          const double phi = start + random.Next() * span;
          const double r = range != 0.0 ? low + range * random.Next() : low;
          const double c = std::cos(phi), s = std::sin(phi);
          mt = {(c * mt[0] + s * mt[2]) * r, (c * mt[1] + s * mt[3]) * r, (c * mt[2] - s * mt[0]) * r, (c * mt[3] - s * mt[1]) * r};
        }
        const double dx = (x - halfW) * fx - cx, dy = (y - halfH) * fy - cy;
        const double tx = mt[0] * dx + mt[1] * dy, ty = mt[2] * dx + mt[3] * dy;
        return std::array<double, 2>{(tx + cx) / fx + halfW, (ty + cy) / fy + halfH};
      });
    }
  }
  return image;
}

double Tolerance(int passes) {
  if constexpr (!kInteger) return 1e-4;
  else return (BuildTraits::kWhiteLevel == 255 ? 2.0 : 2.5) * passes + 1.0;
}

constexpr long kW = 48, kH = 40;

PixWorld SmoothPicture() { return MakeWorld(kW, kH, [](long x, long y) { return Smooth(x, y, kW, kH); }); }

TEST(SpiralBlurRenderer, EveryModeMatchesTheCascadeInDoublePrecision) {
  const PixWorld source = SmoothPicture();
  const Image model = Read(source);
  struct Case {
    const char* what;
    Settings s;
  };
  const Case cases[] = {
      {"spin blur 60", {kModeSpin, kKindBlur, 60.0f}},
      {"spin smear -90", {kModeSpin, kKindSmear, -90.0f, 0.0f, 30.0f, 0.3f, 0.6f}},
      {"spiral blur", {kModeSpiral, kKindBlur, 45.0f, 50.0f, 50.0f, 0.4f, 0.5f}},
      {"spiral smear in", {kModeSpiral, kKindSmear, 30.0f, -40.0f, 50.0f, 0.5f, 0.5f}},
      {"spiral smear out", {kModeSpiral, kKindSmear, -30.0f, 60.0f, 20.0f, 1.2f, -0.1f}},
      {"whirl smear", {kModeWhirl, kKindSmear, 60.0f, 0.0f, 40.0f}},
      {"whirl blur gain 2", {kModeWhirl, kKindBlur, 50.0f, 0.0f, 50.0f, 0.5f, 0.5f, 2.0f}},
      {"tornado blur", {kModeTornado, kKindBlur, 60.0f, 50.0f}},
      {"tornado smear", {kModeTornado, kKindSmear, 40.0f, 30.0f, 30.0f, 0.6f, 0.4f}},
  };
  for (const Case& c : cases) {
    for (int quality : {2, 0}) {
      TapHost host;
      host.quality = quality;
      host.withQueue = false;  // one block: the draft jitter runs over the whole image
      SpiralBlurParams seen(&host, source);
      const PixWorld got = Render(host, source, c.s, &seen);
      int passes = 0;
      const Image want = Reference(model, seen, quality == 2, &passes);
      // A gain scales the values and their rounding with them.
      ExpectNear(got, want, Tolerance(passes) * std::max(1.0f, c.s.gain),
                 std::string(c.what) + (quality == 2 ? " bilinear" : " draft"), kInteger);
    }
  }
}

TEST(SpiralBlurRenderer, FollowsDownsamplingAndPixelAspect) {
  const PixWorld source = SmoothPicture();
  TapHost host;
  host.yDen = 2;
  host.pixelAspect = 0.5f;
  SpiralBlurParams seen(&host, source);
  const PixWorld got = Render(host, source, {kModeSpiral, kKindSmear, 50.0f, 40.0f, 40.0f, 0.3f, 0.7f}, &seen);
  EXPECT_FLOAT_EQ(seen.FactorX(), 0.5f);
  EXPECT_FLOAT_EQ(seen.FactorY(), 2.0f);
  int passes = 0;
  const Image want = Reference(Read(source), seen, true, &passes);
  ExpectNear(got, want, Tolerance(passes), "aspect", kInteger);
}

TEST(SpiralBlurRenderer, FalloffLengthsOfSpinAndSpiral) {
  TapHost host;
  const PixWorld dest(64, 64);
  auto setup = [&](const Settings& s) {
    KeyFrame key(&host);
    Fill(key, s);
    SpiralBlurParams params(&host, dest);
    SpiralBlurRenderer(&host, key, params).SetupSpiralParams(dest, s.mode, 1.0f);
    return params;
  };
  const double spin = 120.0 * std::numbers::pi / 180.0;
  EXPECT_NEAR(setup({kModeSpin, kKindSmear, 120.0f}).mK3, spin, 1e-4);
  EXPECT_NEAR(setup({kModeSpiral, kKindSmear, 120.0f, 50.0f}).mK3, std::log(2.0), 1e-4);
  // Falloff 0 spreads the trail evenly: no finite length.
  EXPECT_GT(setup({kModeSpin, kKindSmear, 120.0f, 0.0f, 0.0f}).mK3, 1e30f);
  // A blur has no falloff.
  EXPECT_FALSE(setup({kModeSpin, kKindBlur, 120.0f}).OneSided());
}

// 100 turns across 16383 + 16 pixels: about 2.6 million angle steps, whose square needs more than
// 32 bits.
TEST(SpiralBlurRenderer, ManyTurnsCountTheirStepsWithoutOverflow) {
  TapHost host;
  const PixWorld dest(16383, 16);
  KeyFrame key(&host);
  Fill(key, {kModeSpin, kKindBlur, 35999.0f});
  SpiralBlurParams params(&host, dest);
  SpiralBlurRenderer renderer(&host, key, params);
  renderer.SetupSpiralParams(dest, kModeSpin, 1.0f);
  const double steps = double(params.mSpin) / double(params.mAngleStep) + 0.5;
  EXPECT_GT(steps, 2.5e6);
  EXPECT_NEAR(renderer.WantedTapCount(), steps, 1.0);
}

TEST(SpiralBlurRenderer, NoSpinCopiesWithAlphaLimited) {
  // Alpha beyond 0..1 reaches only the float build.
  const PixWorld source = MakeWorld(16, 12, [](long x, long y) {
    return Px{kInteger ? 0.5 : (x < 8 ? 1.5 : -0.25), 0.2 + 0.05 * double(y), 0.3, 1.25};
  });
  for (int mode : {kModeSpin, kModeSpiral, kModeWhirl, kModeTornado}) {
    for (int kind : {kKindBlur, kKindSmear}) {
      TapHost host;
      SpiralBlurParams seen(&host, source);
      const PixWorld got = Render(host, source, {mode, kind, 0.0f, 0.0f}, &seen);
      KeyFrame key(&host);
      SpiralBlurRenderer renderer(&host, key, seen);
      EXPECT_EQ(renderer.WantedTapCount(), 0) << mode;
      const Image in = Read(source), out = Read(got);
      for (size_t i = 0; i < in.p.size(); ++i) {
        EXPECT_EQ(out.p[i][0], std::clamp(in.p[i][0], 0.0, kWhite)) << mode << " " << kind;
        for (int c = 1; c < 4; ++c) EXPECT_EQ(out.p[i][size_t(c)], in.p[i][size_t(c)]) << mode << " " << kind;
      }
    }
  }
}

// An opaque black picture with one white pixel 12 pixels right of the centre.
PixWorld Dot() {
  return MakeWorld(41, 41, [](long x, long y) {
    const double v = x == 32 && y == 20 ? 1.0 : 0.0;
    return Px{1.0, v, v, v};
  });
}

// Red at the point at `degrees` about the centre, 12 pixels out, measured clockwise on screen.
double RedAt(const PixWorld& image, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  const long x = std::lround(20.0 + 12.0 * std::cos(a)), y = std::lround(20.0 + 12.0 * std::sin(a));
  return Read(image).at(x, y)[1];
}

TEST(SpiralBlurRenderer, SpinBlurSpreadsOverAnArcAndSmearToOneSide) {
  const PixWorld dot = Dot();
  TapHost host;
  const PixWorld blur = Render(host, dot, {kModeSpin, kKindBlur, 90.0f});
  // Within 45 degrees on either side, nothing beyond.
  for (double d : {-35.0, 35.0}) EXPECT_GT(RedAt(blur, d), 0.0) << d;
  for (double d : {-60.0, 60.0, 180.0}) EXPECT_EQ(RedAt(blur, d), 0.0) << d;
  const PixWorld plus = Render(host, dot, {kModeSpin, kKindSmear, 90.0f, 0.0f, 0.0f});
  const PixWorld minus = Render(host, dot, {kModeSpin, kKindSmear, -90.0f, 0.0f, 0.0f});
  // Each sign lights one side of the dot only, the two sides opposite.
  const bool plusAfter = RedAt(plus, 45.0) > 0.0;
  EXPECT_NE(plusAfter, RedAt(plus, -45.0) > 0.0);
  EXPECT_EQ(RedAt(minus, 45.0) > 0.0, !plusAfter);
  EXPECT_EQ(RedAt(minus, -45.0) > 0.0, plusAfter);
  // Falloff 100 leaves only the first tap, the pixel itself.
  const PixWorld first = Render(host, dot, {kModeSpin, kKindSmear, 90.0f, 0.0f, 100.0f});
  ExpectNear(first, Read(dot), kInteger ? 1.0 : 1e-5, "falloff 100");
}

TEST(SpiralBlurRenderer, WhirlAndTornadoAverageStraight) {
  // Colour under transparent pixels counts as it is: a straight average of an even colour with
  // half its pixels transparent keeps the colour and halves nothing but alpha.
  const PixWorld source = MakeWorld(32, 32, [](long x, long) { return Px{x % 2 == 0 ? 1.0 : 0.0, 0.5, 0.5, 0.5}; });
  TapHost host;
  for (int mode : {kModeWhirl, kModeTornado}) {
    const Image out = Read(Render(host, source, {mode, kKindBlur, 90.0f, 20.0f}));
    EXPECT_NEAR(out.at(4, 16)[1], 0.5 * kWhite, kInteger ? 2.0 : 1e-4) << mode;
    EXPECT_LT(out.at(4, 16)[0], 0.9 * kWhite) << mode;
    EXPECT_GT(out.at(4, 16)[0], 0.1 * kWhite) << mode;
  }
  // No gain: every pixel transparent, colour 0, never NaN.
  for (int mode : {kModeWhirl, kModeTornado}) {
    const Image out = Read(Render(host, source, {mode, kKindSmear, 60.0f, 20.0f, 50.0f, 0.5f, 0.5f, 0.0f}));
    for (const Px& p : out.p) EXPECT_EQ(p, (Px{0.0, 0.0, 0.0, 0.0})) << mode;
  }
}

TEST(SpiralBlurRenderer, DraftSpiralsUseAtMostNineJitteredTapsDeterministically) {
  const PixWorld source = SmoothPicture();
  for (int mode : {kModeSpiral, kModeTornado}) {
    TapHost draft;
    draft.quality = 0;
    const Settings s{mode, kKindBlur, 180.0f, 80.0f};
    SpiralBlurParams seen(&draft, source);
    const PixWorld a = Render(draft, source, s, &seen);
    KeyFrame key(&draft);
    EXPECT_TRUE(seen.mJitter);
    EXPECT_LE(blurfamily::PlanSamplePasses(SpiralBlurRenderer(&draft, key, seen).WantedTapCount()).Taps(), 9.0);
    // The same blocks on the same processors: the same noise.
    EXPECT_TRUE(SamePixels(a, Render(draft, source, s))) << mode;
    TapHost high;
    EXPECT_FALSE(SamePixels(a, Render(high, source, s))) << mode;
  }
}

TEST(SpiralBlurRenderer, AStopInsideAPassLeavesRowsUnwrittenAndNothingElse) {
  const PixWorld source = SmoothPicture();
  // A small spin: one 3-tap pass straight into the destination.
  const Settings s{kModeSpin, kKindBlur, 5.0f};
  TapHost whole;
  whole.withQueue = false;
  const Image complete = Read(Render(whole, source, s));
  bool sawPartial = false;
  for (int stopFrom = 0; stopFrom < 5; ++stopFrom) {
    TapHost host;
    host.withQueue = false;
    host.stopFrom = stopFrom;
    const PixWorld dest = MakeWorld(kW, kH, [](long, long) { return Px{0.25, 0.75, 0.0, 1.0}; });
    const Image marker = Read(dest);
    RenderInto(host, source, dest, s);
    const Image out = Read(dest);
    long written = 0;
    for (long y = 0; y < kH; ++y) {
      bool isComplete = true, isMarker = true;
      for (long x = 0; x < kW; ++x) {
        isComplete = isComplete && out.at(x, y) == complete.at(x, y);
        isMarker = isMarker && out.at(x, y) == marker.at(x, y);
      }
      EXPECT_TRUE(isComplete || isMarker) << "row " << y << " stop from poll " << stopFrom;
      written += isComplete ? 1 : 0;
    }
    sawPartial = sawPartial || (written > 0 && written < kH);
  }
  EXPECT_TRUE(sawPartial);
}

// A stop skips every pass but the driver still counts them: an even plan still ends with its
// copy, here of the untouched scratch copy of the source.
TEST(SpiralBlurRenderer, AStoppedEvenCascadeStillEndsWithItsCopy) {
  const PixWorld source = SmoothPicture();
  TapHost host;
  host.stopFrom = 0;
  const Settings s{kModeSpin, kKindBlur, 20.8f};  // 8 angle steps: two 3-tap passes
  const PixWorld dest = MakeWorld(kW, kH, [](long, long) { return Px{0.25, 0.75, 0.0, 1.0}; });
  SpiralBlurParams seen(&host, dest);
  RenderInto(host, source, dest, s, &seen);
  KeyFrame key(&host);
  EXPECT_EQ(blurfamily::PlanSamplePasses(SpiralBlurRenderer(&host, key, seen).WantedTapCount()).PassTotal(), 2);
  EXPECT_TRUE(SamePixels(dest, source));
}

// Modes 0 to 3 at spin 60 and zoom 50, "Blur" above and "Smear" below, on the built-in picture,
// for a person to look at.
TEST(SpiralBlurRenderer, WritesTheModesContactSheet) {
  if constexpr (kInteger) GTEST_SKIP() << "written once, from the float build";
  constexpr int32_t w = 320, h = 180;
  const PixWorld source = MakeWorld(w, h, [](long x, long y) {
    const PF_PixelFloat p = testhost::TestPicturePixel(w, h, int32_t(x), int32_t(y));
    return Px{p.alpha, p.red, p.green, p.blue};
  });
  std::vector<uint8_t> rgba(size_t(4 * w * 2 * h * 4));
  for (int kind : {kKindBlur, kKindSmear}) {
    for (int mode = 0; mode < 4; ++mode) {
      TapHost host;
      const PixWorld cell = Render(host, source, {mode, kind, 60.0f, 50.0f, 50.0f, 0.45f, 0.5f});
      for (int32_t y = 0; y < h; ++y) {
        const Pix* row = cell.Line(y).pixels;
        for (int32_t x = 0; x < w; ++x) {
          const size_t at = (size_t(kind * h + y) * size_t(4 * w) + size_t(mode * w + x)) * 4;
          const float channels[4] = {float(row[x].red), float(row[x].green), float(row[x].blue), float(row[x].alpha)};
          for (int c = 0; c < 4; ++c) rgba[at + size_t(c)] = uint8_t(std::lround(std::clamp(channels[c], 0.0f, 1.0f) * 255.0f));
        }
      }
    }
  }
  // The test program lives in build/tests/filters.
  const std::filesystem::path golden =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "golden";
  std::filesystem::create_directories(golden);
  const std::vector<uint8_t> png = testhost::png::EncodeRgba(uint32_t(4 * w), uint32_t(2 * h), rgba);
  std::ofstream(golden / "spiral_renderer_modes.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

}  // namespace
