#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../image/queue/QueueTestSupport.h"
#include "ResampleTestSupport.h"
#include "pixelops/maputil/ResizePixMap.h"
#include "resample/ResamplingServices.h"

using namespace resampletest;

namespace {

// The box a destination pixel of a flat resize averages, in 1/256 source pixel along one axis:
// it starts at the pixel's scaled position, is one scale long (at least one pixel) and is held
// inside the source.
void AxisBox(int index, int from, int to, int64_t& start, int64_t& end) {
  const int64_t length = std::max<int64_t>(256, int64_t(double(from) / to * 256.0));
  start = std::min<int64_t>(int64_t(double(index) * from / to * 256.0), int64_t(from) * 256 - length);
  end = start + length;
}

// The plain average of all four channels over the box (no alpha weighting).
Fractions PlainAverage(const PixWorld& world, int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
  double sums[4] = {0, 0, 0, 0};
  for (int64_t y = y0 >> 8; y <= (y1 - 1) >> 8; ++y) {
    const double cy = double(std::min(y1, 256 * y + 256) - std::max(y0, 256 * y)) / 256.0;
    for (int64_t x = x0 >> 8; x <= (x1 - 1) >> 8; ++x) {
      const double cx = double(std::min(x1, 256 * x + 256) - std::max(x0, 256 * x)) / 256.0;
      const Fractions p = ToFractions(At(world, int(x), int(y)));
      sums[0] += cx * cy * p.a, sums[1] += cx * cy * p.r, sums[2] += cx * cy * p.g, sums[3] += cx * cy * p.b;
    }
  }
  const double area = double(x1 - x0) * double(y1 - y0) / 65536.0;
  return Fractions{sums[0] / area, sums[1] / area, sums[2] / area, sums[3] / area};
}

struct ResizeCase {
  int fromWidth, fromHeight, toWidth, toHeight;
};

// ResizePixMap renders through the polygon resampler: every destination pixel is the area
// average of its box of the source, in each of the resize's three transparency modes.
TEST(ResizeThroughPolygon, MatchesTheBoxAverageOfTheSource) {
  InstallResamplingServices();
  ScriptedHost host;
  const ResizeCase cases[] = {{96, 72, 64, 48}, {60, 40, 24, 16}, {32, 24, 64, 48}, {50, 30, 20, 45}};
  for (const ResizeCase& c : cases) {
    PixWorld source(c.fromWidth, c.fromHeight);
    FillRandom(source, uint32_t(c.fromWidth * 7 + c.toWidth));
    for (int mode = 0; mode < 3; ++mode) {
      const bool opaque = mode == 1, second = mode == 2;
      SCOPED_TRACE(testing::Message() << c.fromWidth << "x" << c.fromHeight << " -> " << c.toWidth << "x"
                                      << c.toHeight << (opaque ? " opaque" : second ? " alpha" : " plain"));
      PixWorld dest(c.toWidth, c.toHeight);
      FillWith(dest, MakePixel(0.5, 0.5, 0.5, 0.5));
      ResizePixMap(&host, source, dest, opaque, second);
      for (int y = 0; y < c.toHeight; ++y)
        for (int x = 0; x < c.toWidth; ++x) {
          int64_t x0, x1, y0, y1;
          AxisBox(x, c.fromWidth, c.toWidth, x0, x1);
          AxisBox(y, c.fromHeight, c.toHeight, y0, y1);
          const Fractions want = second || opaque ? ReferenceArea(source, x0, x1, y0, y1, opaque)
                                                  : PlainAverage(source, x0, x1, y0, y1);
          const Fractions got = ToFractions(At(dest, x, y));
          const double tolerance = BuildTraits::kIsInteger ? 1.01 / kFull : 1e-4;
          ASSERT_NEAR(got.a, want.a, tolerance) << x << "," << y;
          if (want.a > 0.01 || !(second || opaque)) {
            ASSERT_NEAR(got.r, want.r, tolerance) << x << "," << y;
            ASSERT_NEAR(got.g, want.g, tolerance) << x << "," << y;
            ASSERT_NEAR(got.b, want.b, tolerance) << x << "," << y;
          }
        }
    }
  }
}

}  // namespace
