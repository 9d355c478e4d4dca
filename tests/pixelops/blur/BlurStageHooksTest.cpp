/*
 * Blurs random worlds along two routes that must agree pixel for pixel: one hands load and finish
 * callbacks to blurWithStages, the other applies Loaded to the source, runs the plain blur and
 * applies Finished to its result. Both routes share those two functions, so a difference lies in
 * how the blur calls them or in the blurring between. A Workers object has to live through each
 * test, since it installs the queue provider and the processor count.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BlurWorlds.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/PixWorldBlur.h"

// The caller's own load and finish steps of a fused blur against the same steps run over
// whole images around the plain blur: the same pixels in every depth, on sixteen workers,
// for sizes that leave short tiles at the edges.
namespace {

struct NoProgress : PassProgress {
  void progress(long, long, double, double) override {}
};

using BlurWorlds::At;
using BlurWorlds::RandomWorld;

// Exact in every depth, and depending on the row and the column, so that a step handed the
// wrong place or the wrong pixels shows.
Pix Loaded(const Pix& p, long x, long y) {
  Pix q = p;
  if (y % 2 == 1) std::swap(q.red, q.blue);
  if (x % 3 == 0) q.green = 0;
  return q;
}

// Green competes with the original's blue, not its green, so a misplaced original can also show
// away from the diagonals where red is restored.
Pix Finished(const Pix& blurred, const Pix& original, long x, long y) {
  Pix q = blurred;
  if ((x + y) % 4 == 0) q.red = original.red;
  q.green = std::max(q.green, original.blue);
  return q;
}

BlurPasses::BlurPixelStages Hooks() {
  BlurPasses::BlurPixelStages stages;
  // Both row and out are indexed by the absolute image column: first = 40 and end = 80 write
  // out[40] to out[79], not out[0] onwards.
  stages.loadRows = [](long y, const Pix* row, long first, long end, Pix* out) {
    for (long x = first; x < end; ++x) out[x] = Loaded(row[x], x, y);
  };
  // Here row and original already start at column x0, so the image column has to be rebuilt: x0 =
  // 40 and c = 2 give column 42.
  stages.finishRows = [](long y, long x0, Pix* row, const Pix* original, long count) {
    for (long c = 0; c < count; ++c) row[c] = Finished(row[c], original[c], x0 + c, y);
  };
  return stages;
}

void Blur(bool triangle, const PixWorld& dst, const PixWorld& src, Host* host, float h, float v) {
  NoProgress progress;
  if (triangle) PixWorldTriangleBlur(progress, dst, src, host, kSourceAlphaDecide).blur(h, v, true, false);
  else PixWorldBoxBlur(progress, dst, src, host, kSourceAlphaDecide).blur(h, v, true, false);
}

bool BlurWithHooks(bool triangle, const PixWorld& dst, const PixWorld& src, Host* host, float h, float v,
                   const PixWorld* original) {
  NoProgress progress;
  const BlurPasses::BlurPixelStages stages = Hooks();
  if (triangle)
    return PixWorldTriangleBlur(progress, dst, src, host, kSourceAlphaDecide).blurWithStages(h, v, stages, original);
  return PixWorldBoxBlur(progress, dst, src, host, kSourceAlphaDecide).blurWithStages(h, v, stages, original);
}

// Cleanup sits in the destructor because a failed ASSERT leaves the test at once, and the global
// settings would otherwise carry over into later tests.
struct Workers {
  Workers() {
    SetBankQueueProvider(&GetGlobalBankQueue);
    MPSetProcessorsForTesting(16);
  }
  ~Workers() {
    MPSetProcessorsForTesting(0);
    SetBankQueueProvider(nullptr);
  }
};

}  // namespace

TEST(BlurStageHooks, LoadAndFinishRowsEqualTheWholeImageSteps) {
  const Workers workers;
  ParamsTestHost host;
  struct Case {
    int w, h;
    float horizontal, vertical;
  };
  // Both radii stay non-zero, as a direction without blur is refused; the last case reaches 40
  // rows up and down in an image of 23.
  const Case cases[] = {{517, 263, 2.5f, 7.25f}, {517, 263, 30.0f, 4.0f}, {61, 23, 0.7f, 40.0f}};
  for (const Case& c : cases) {
    const PixWorld src = RandomWorld(c.w, c.h, 31, false);
    const PixWorld original = RandomWorld(c.w, c.h, 32, false);
    PixWorld loaded(c.w, c.h);
    for (long y = 0; y < c.h; ++y)
      for (long x = 0; x < c.w; ++x) At(loaded, x, y) = Loaded(At(src, x, y), x, y);
    for (bool triangle : {false, true}) {
      PixWorld want(c.w, c.h), got(c.w, c.h);
      Blur(triangle, want, loaded, &host, c.horizontal, c.vertical);
      for (long y = 0; y < c.h; ++y)
        for (long x = 0; x < c.w; ++x) At(want, x, y) = Finished(At(want, x, y), At(original, x, y), x, y);
      // A refusal leaves got without a result, so the comparison below only means something after
      // true.
      ASSERT_TRUE(BlurWithHooks(triangle, got, src, &host, c.horizontal, c.vertical, &original));
      for (long y = 0; y < c.h; ++y)
        for (long x = 0; x < c.w; ++x)
          ASSERT_TRUE(SamePixel(At(got, x, y), At(want, x, y)))
              << c.w << "x" << c.h << (triangle ? " triangle " : " box ") << c.horizontal << "/" << c.vertical
              << " at " << x << "," << y;
    }
  }
}

// Where the blur cannot run fused the hooks are refused and the destination is not touched.
TEST(BlurStageHooks, RefusedWhereTheBlurDoesNotFuse) {
  const Workers workers;
  ParamsTestHost host;
  const PixWorld src = RandomWorld(97, 41, 33, false);
  const PixWorld original = RandomWorld(97, 41, 34, false);
  const PixWorld smaller = RandomWorld(90, 41, 35, false);
  struct Case {
    const char* what;
    float horizontal, vertical;
    const PixWorld* original;
    bool queue;
  };
  // Each case breaks one condition and keeps the others valid, so a refusal can be traced to that
  // condition.
  const Case cases[] = {{"no job queue", 3.0f, 3.0f, &original, false},
                        {"a direction not blurred", 3.0f, 0.0f, &original, true},
                        {"no original", 3.0f, 3.0f, nullptr, true},
                        {"an original of another size", 3.0f, 3.0f, &smaller, true}};
  for (const Case& c : cases) {
    PixWorld dst(97, 41);
    // A known fill makes a partial write before the refusal visible.
    dst.Fill(dst.Box(), Pix::Transparent);
    EXPECT_FALSE(BlurWithHooks(true, dst, src, c.queue ? &host : nullptr, c.horizontal, c.vertical, c.original))
        << c.what;
    for (long y = 0; y < 41; ++y)
      for (long x = 0; x < 97; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), Pix::Transparent)) << c.what;
  }
}
