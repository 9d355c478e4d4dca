// The integer builds' channel lookup of the pixel filter: the table on red, green and blue,
// over a limit rectangle on the calling thread or in strips on the job queue.
#include <gtest/gtest.h>

#include <atomic>

#include "FilterTestSupport.h"
#include "compat/Multiprocessing.h"
#include "params/ParamsTestHost.h"
#include "pixelops/filter/PixelFilter.h"

namespace {

using namespace FilterTest;

#if !defined(KRV_BUILD_FLOAT)

constexpr int kIndexShift = k8BitBuild ? 0 : 3;
const Pix kMark = Make(0.5, 0.25, 0.5, 0.75);

// Counts the progress calls; says stop from call number stopFrom on (never when negative).
struct CountingHost : ParamsTestHost {
  std::atomic<int> calls{0};
  int stopFrom = -1;
  bool ProgressReport(int, int, bool) override {
    const int n = calls++;
    return stopFrom >= 0 && n >= stopFrom;
  }
};

// Every value of the channel, and full-scale words, along the rows.
PixWorld Source(int w, int h) {
  PixWorld src(w, h);
  FillWorld(src, [w](int x, int y) {
    const long v = long(x + y * w) * 7 % (long(kFull) + 1);
    return Pix{{FilterTest::Channel((v * 3) % (long(kFull) + 1)), FilterTest::Channel(v), FilterTest::Channel(long(kFull) - v), FilterTest::Channel(v / 2)}};
  });
  return src;
}

// A levels curve in the filter's table.
void Levels(PixelFilter& f) {
  f.MakeLGLookup(0.1f * float(kFull), 0.8f * float(kFull), 0.6f, 0.05f * float(kFull), 0.9f * float(kFull),
                 kOutputAllColours, 0, 0);
}

// The pixel as the lookup writes it: the table on the colours, alpha as it was.
Pix Looked(const PixelFilter& f, const Pix& s) {
  const auto* t = f.Curve();
  return Pix{{s.alpha, t[s.red >> kIndexShift], t[s.green >> kIndexShift], t[s.blue >> kIndexShift]}};
}

TEST(RGBLookup, LimitRectangleOnTheCallingThread) {
  const PixWorld src = Source(40, 90);
  PixWorld dst(40, 90);
  FillWorld(dst, [](int, int) { return kMark; });
  const ShortRect limit{7, 3, 80, 31};  // top, left, bottom, right
  PixelFilter f(src, dst, dst, 0, PixelFilter::kLevelsKind, false, 0, &limit);
  Levels(f);
  CountingHost host;
  EXPECT_FALSE(f.DoRGBLookup(&host));
  EXPECT_EQ(host.calls.load(), 0);  // no progress from the calling thread
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool inside = y >= 7 && y < 80 && x >= 3 && x < 31;
      ASSERT_TRUE(SamePixel(At(dst, x, y), inside ? Looked(f, At(src, x, y)) : kMark)) << x << "," << y;
    }
}

// The destination's own bounds (or none) take the strips: every pixel, the same with one
// worker and with sixteen.
TEST(RGBLookup, WholeImageRunsStripsOnTheQueue) {
  const PixWorld src = Source(61, 300);
  const ShortRect whole{0, 0, 300, 61};
  for (const ShortRect* limit : {static_cast<const ShortRect*>(nullptr), &whole}) {
    PixWorld results[2] = {PixWorld(61, 300), PixWorld(61, 300)};
    const unsigned long workers[2] = {1, 16};
    for (int i = 0; i < 2; ++i) {
      MPSetProcessorsForTesting(workers[i]);
      PixelFilter f(src, results[i], results[i], 0, PixelFilter::kLevelsKind, false, 0, limit);
      Levels(f);
      CountingHost host;
      EXPECT_FALSE(f.DoRGBLookup(&host));
      EXPECT_GT(host.calls.load(), 0);
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 61; ++x) ASSERT_TRUE(SamePixel(At(results[i], x, y), Looked(f, At(src, x, y)))) << x << "," << y;
    }
    MPSetProcessorsForTesting(0);
  }
}

// A host that says stop once the strips run: each strip ends at its first row that is a
// multiple of 64, so no such row is written and no strip runs on past one.
TEST(RGBLookup, StopEndsEveryStripWithinSixtyFourRows) {
  const PixWorld src = Source(9, 700);
  MPSetProcessorsForTesting(16);
  PixWorld dst(9, 700);
  FillWorld(dst, [](int, int) { return kMark; });
  PixelFilter f(src, dst, dst, 0, PixelFilter::kLevelsKind, false, 0, nullptr);
  Levels(f);
  CountingHost host;
  host.stopFrom = 1;  // the check before the strips start lets them go
  EXPECT_TRUE(f.DoRGBLookup(&host));
  MPSetProcessorsForTesting(0);
  int run = 0, rows = 0;
  for (int y = 0; y < 700; ++y) {
    const bool written = !SamePixel(At(dst, 0, y), kMark);
    if (y % 64 == 0) EXPECT_FALSE(written) << y;
    run = written ? run + 1 : 0;
    rows += written;
    EXPECT_LT(run, 64) << y;
  }
  EXPECT_GT(rows, 0);  // strips that start between multiples of 64 ran up to the next one
}

#endif

}  // namespace
