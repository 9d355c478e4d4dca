#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "params/ParamsTestHost.h"
#include "pixelops/blend/PixelApplyMode.h"
#include "pixelops/blur/ConvolutionLab.h"
#include "pixelops/convolve/ConvolveTestSupport.h"
#include "pixelops/convolve/SteppedEngines.h"

// The convolution blurs' final combination through the image apply, checked against direct
// weighted sums.
namespace {

using namespace ConvolveTest;

// A 256th of full scale in channel units; 36 of them divide evenly by 2, 3, 4, 6 and 9, so a
// 3 x 3 box over values on that grid stays on whole integer steps.
const double kUnit = BuildTraits::kIsInteger ? (kBuildWhiteLevel == 255 ? 1.0 : 128.0) : 1.0 / 256.0;

using Plane = std::vector<std::vector<double>>;  // [y][x]

struct ApplyFixture : ::testing::Test {
  void SetUp() override { GetConvolutionServices() = WithConvolutionEngines({}); }
  void TearDown() override { GetConvolutionServices() = WithConvolutionEngines({}); }

  // Fills an opaque image from a function of (channel 0..2, x, y) in channel units.
  void Fill(const PixWorld& w, const std::function<double(int, long, long)>& value) {
    for (long y = 0; y < w.GetHeight(); ++y)
      for (long x = 0; x < w.GetWidth(); ++x)
        At(w, x, y) = Make(kFull, value(0, x, y), value(1, x, y), value(2, x, y));
  }
  static double Channel(const PixWorld& w, int c, long x, long y) {
    const Px p = Get(w, x, y);
    return c == 0 ? p.r : c == 1 ? p.g : p.b;
  }
  static Plane PlaneOf(const PixWorld& w, int c) {
    Plane p(size_t(w.GetHeight()), std::vector<double>(size_t(w.GetWidth())));
    for (long y = 0; y < w.GetHeight(); ++y)
      for (long x = 0; x < w.GetWidth(); ++x) p[size_t(y)][size_t(x)] = Channel(w, c, x, y);
    return p;
  }
  // One pass of symmetric taps along rows (or columns); taps outside the image drop out of
  // both the sum and the divisor.
  static Plane Convolve(const Plane& in, const std::vector<double>& taps, bool vertical) {
    const long h = long(in.size()), w = long(in[0].size()), half = long(taps.size() / 2);
    Plane out = in;
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) {
        double sum = 0, weight = 0;
        for (long i = -half; i <= half; ++i) {
          const long sx = vertical ? x : x + i, sy = vertical ? y + i : y;
          if (sx < 0 || sx >= w || sy < 0 || sy >= h) continue;
          sum += taps[size_t(i + half)] * in[size_t(sy)][size_t(sx)];
          weight += taps[size_t(i + half)];
        }
        out[size_t(y)][size_t(x)] = sum / weight;
      }
    return out;
  }
  static double Limit(double v) { return BuildTraits::kIsInteger ? std::clamp(v, 0.0, kFull) : v; }

  ParamsTestHost host;
};

// A red edge across the columns, a green one across the rows and a small blue step.
double StepEdges(int c, long x, long y) {
  if (c == 0) return (x < 7 ? 36 : 216) * kUnit;
  if (c == 1) return (y < 5 ? 72 : 180) * kUnit;
  return (x < 10 ? 108 : 144) * kUnit;
}

struct UnsharpCase {
  int amount, threshold;
};

}  // namespace

// Sharpened = source + 3 amount / 256 x (source - blur), then differences within the threshold
// (threshold / 256 of full scale) fall back to the source and larger ones shrink by it; the
// inner blur of sigma 1 is a box of three taps each way.
TEST_F(ApplyFixture, UnsharpMaskMatchesBoxBlurReference) {
  const UnsharpCase cases[] = {{128, 0}, {200, 30}, {255, 20}, {64, 255}, {0, 0}};
  PixWorld source(16, 12), destination(16, 12);
  Fill(source, StepEdges);
  const ShortRect whole{0, 0, 12, 16};
  for (const UnsharpCase& uc : cases) {
    SCOPED_TRACE(::testing::Message() << "amount " << uc.amount << " threshold " << uc.threshold);
    UnSharpMask sharpen(&host, source, destination, 1.0f, 1.0f, false, whole, uc.amount, uc.threshold, 0, nullptr, 0);
    sharpen.Render();
    const double k = 3.0 * uc.amount / 256.0, t = uc.threshold * kUnit;
    for (int c = 0; c < 3; ++c) {
      const Plane o = PlaneOf(source, c);
      const Plane blur = Convolve(Convolve(o, {1, 1, 1}, false), {1, 1, 1}, true);
      for (long y = 0; y < 12; ++y)
        for (long x = 0; x < 16; ++x) {
          const double s = o[size_t(y)][size_t(x)];
          // The integer builds store the sharpened value (clamped) before the threshold.
          double v = Limit(s + k * (s - blur[size_t(y)][size_t(x)]));
          v = v > s + t ? v - t : v < s - t ? v + t : s;
          ASSERT_NEAR(Channel(destination, c, x, y), v, kTolerance) << "channel " << c << " at " << x << "," << y;
        }
    }
    for (long y = 0; y < 12; ++y)
      for (long x = 0; x < 16; ++x) ASSERT_EQ(Get(destination, x, y).a, kFull);
    if (uc.amount == 0 || uc.threshold == 255) {
      for (long y = 0; y < 12; ++y)
        for (long x = 0; x < 16; ++x) ASSERT_TRUE(std::memcmp(&At(destination, x, y), &At(source, x, y), sizeof(Pix)) == 0);
    }
  }
  // The edges were sharpened somewhere: the red just past the edge overshoots.
  UnSharpMask sharpen(&host, source, destination, 1.0f, 1.0f, false, whole, 128, 0, 0, nullptr, 0);
  sharpen.Render();
  EXPECT_GT(Get(destination, 7, 3).r, 216 * kUnit);
}

namespace {

// The convolution lab with a horizontal sigma-1 kernel (1, 13, 60, 100, 60, 13, 1) and a
// chosen final combination, rendered through the one-dimensional engine.
class HorizontalLab : public ConvolutionLab {
 public:
  HorizontalLab(Host* host, const PixWorld& source, const PixWorld& destination, PixelApplyMode mode, float a,
                float b)
      : ConvolutionLab(host, source, destination, kConvolveHorizontal, mode, a, b) {
    MakeGaussianKernel(mFirstKernel, 1.0f, 0.0f, 100.0f, 1.0f, 1, KernelLimits{});
  }
};

struct LabCase {
  PixelApplyMode mode;
  float a, b;
};

}  // namespace

// Under the lab's policy the source and the blur are combined once: the mode's blend of
// source (bottom) and blur (top) replaces the blur by a / 256, and that replaces the source
// by b / 256.
TEST_F(ApplyFixture, LabCombinesSourceAndBlurOnce) {
  const LabCase cases[] = {{kApplyNormal, 0.0f, 256.0f}, {kApplyMinimum, 128.0f, 256.0f}, {kApplyNormal, 0.0f, 64.0f},
                           {kApplyMinimum, 256.0f, 192.0f}};
  PixWorld source(23, 9), destination(23, 9);
  Fill(source, [](int c, long x, long y) {
    return kFull * (0.5 + 0.45 * std::sin(0.9 * double(x) + 1.7 * double(c) + 0.3 * double(y)));
  });
  for (const LabCase& lc : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(lc.mode) << " a " << lc.a << " b " << lc.b);
    HorizontalLab lab(&host, source, destination, lc.mode, lc.a, lc.b);
    ASSERT_EQ(lab.FirstKernel().length, 7);
    lab.Render();
    const double a = lc.a / 256.0, b = lc.b / 256.0;
    // Integer builds round the blur and floor each of the two mixes.
    const double tolerance = BuildTraits::kIsInteger ? 3.01 : 1e-5;
    for (int c = 0; c < 3; ++c) {
      const Plane o = PlaneOf(source, c);
      const Plane blur = Convolve(o, {1, 13, 60, 100, 60, 13, 1}, false);
      for (long y = 0; y < 9; ++y)
        for (long x = 0; x < 23; ++x) {
          const double s = o[size_t(y)][size_t(x)], top = blur[size_t(y)][size_t(x)];
          const double blend = lc.mode == kApplyMinimum ? std::min(s, top) : top;
          const double mixed = top + (blend - top) * a;
          ASSERT_NEAR(Channel(destination, c, x, y), s + (mixed - s) * b, tolerance)
              << "channel " << c << " at " << x << "," << y;
        }
    }
  }
}
