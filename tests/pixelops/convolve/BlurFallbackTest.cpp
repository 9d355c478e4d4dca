#include <gtest/gtest.h>

#include <vector>

#include "ConvolveTestSupport.h"
#include "pixelops/blur/ConvolutionLab.h"
#include "pixelops/convolve/SteppedConvolution.h"
#include "pixelops/convolve/SteppedEngines.h"

using namespace ConvolveTest;

// A Gaussian whose kernel has more levels than a stepped pass takes still renders: through
// the kernel quantised to fifty levels, close to the exact two-pass result.
TEST(GaussianThroughEngines, RadiusOfAHundredRenders) {
  InstallConvolutionEngines();
  const long w = 240, h = 230;
  PixWorld source{int(w), int(h)}, destination{int(w), int(h)};
  FillRandom(source, 21, true);
  FillConstant(destination, Make(kFull, 0, kFull, 0));
  const ShortRect area{0, 0, int16_t(h), int16_t(w)};
  GaussianBlur blur(nullptr, source, destination, 33.0f, 33.0f, 1, false, area, true);
  ASSERT_TRUE(blur.UsesEngines());
  const std::vector<int> taps(blur.FirstKernel().weights.begin(),
                              blur.FirstKernel().weights.begin() + blur.FirstKernel().length);
  ASSERT_GE(blur.FirstKernel().half, 100);
  ASSERT_TRUE(SteppedConvolution(nullptr, blur.FirstKernel(), area).Declines());
  blur.Render();

  // The exact kernel, brute force: rows, then columns of the rows' premultiplied sums.
  const long n = long(taps.size()), c = (n - 1) / 2;
  std::vector<Expect> rows(size_t(w * h));
  for (long y = 0; y < h; ++y)
    for (long x = 0; x < w; ++x)
      for (long k = 0; k < n; ++k) {
        const long sx = x + k - c;
        if (sx >= 0 && sx < w) rows[size_t(y * w + x)].Add(Get(source, sx, y), taps[size_t(k)], true);
      }
  const double tolerance = 0.02 * kFull;
  for (long y = 0; y < h; y += 7)
    for (long x = 0; x < w; x += 5) {
      double a = 0, r = 0, g = 0, b = 0, weight = 0;
      for (long k = 0; k < n; ++k) {
        const long sy = y + k - c;
        if (sy < 0 || sy >= h) continue;
        const Expect& e = rows[size_t(sy * w + x)];
        const double t = taps[size_t(k)];
        a += t * e.a / e.weight, r += t * e.r / e.weight, g += t * e.g / e.weight, b += t * e.b / e.weight;
        weight += t;
      }
      const Px want{a / weight, r / a, g / a, b / a};
      ASSERT_TRUE(Near(Get(destination, x, y), want, tolerance)) << x << "," << y;
    }
}
