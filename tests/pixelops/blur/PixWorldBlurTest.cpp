/*
 * Runs box and triangle blurs on random images and compares each destination with a direct
 * weighted sum, with the source, or with a second blur taken by another route. A blur object is
 * built on a destination, a source and an optional host, and blur() then takes the two radii,
 * whether alpha is blurred, and whether float passes are forced. A null host keeps the work on the
 * calling thread, which makes such an object the reference for the job tests. The queue provider,
 * group runner and processor count are global, so tests set them before building a blur and reset
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "BlurWorlds.h"
#include "image/BottomUpImage.h"
#include "params/ParamsTestHost.h"
#include "pixelops/blur/PixWorldBlur.h"
#include "compat/Multiprocessing.h"
#include "image/queue/GlobalBankQueue.h"
#include "pixelops/maputil/RowJobs.h"

// The blur objects: the two passes through the transposed intermediate, the job split and
// the progress calls.
namespace {

// Keeps the first argument of each call in the order received, so a test can check both how many
// rows were reported and their sequence.
struct CountingProgress : PassProgress {
  std::vector<long> rows;
  void progress(long done, long, double, double) override { rows.push_back(done); }
};

using BlurWorlds::At;
using BlurWorlds::RandomWorld;

// A host whose job queue exists, so blurs of 20 rows and more use jobs.
BankQueue* FakeQueue(Host*) {
  // Only the address matters: it is a non-null pointer to an int, not to a queue, so nothing may
  // dereference it. That is why the fixture installs its own group runner along with it.
  static int sQueue;
  return reinterpret_cast<BankQueue*>(&sQueue);
}

std::atomic<int> sGroupsRun{0};
// Runs the groups in ascending order on the calling thread and counts a group only after it has
// returned, so one that throws is not counted.
void CountingRunner(Host*, int count, const std::function<void(int)>& run) {
  for (int g = 0; g < count; ++g) {
    run(g);
    ++sGroupsRun;
  }
}

// TearDown runs even when a failed assertion leaves the test body early, so the fake queue and the
// runner do not reach later tests.
struct QueueFixture : ::testing::Test {
  void SetUp() override {
    SetBankQueueProvider(&FakeQueue);
    RowJobs::SetGroupRunner(&CountingRunner);
    sGroupsRun = 0;
  }
  void TearDown() override {
    SetBankQueueProvider(nullptr);
    RowJobs::SetGroupRunner(nullptr);
  }
  ParamsTestHost host;
  CountingProgress progress;
};

}  // namespace

TEST(PixWorldBlur, ZeroRadiiCopyTheSource) {
  PixWorld src = RandomWorld(7, 5, 1, false), dst(7, 5);
  CountingProgress progress;
  PixWorldBoxBlur blur(progress, dst, src, nullptr, kSourceAlphaDecide);
  // The object was told to decide for itself, and the random source has pixels that are not
  // opaque.
  EXPECT_EQ(blur.GetSourceAlpha(), kSourceAlphaTransparent);
  EXPECT_EQ(blur.Intermediate().GetWidth(), 5);
  EXPECT_EQ(blur.Intermediate().GetHeight(), 7);
  // With zero radii both passes are plain transposed copies: pixel (6, 2) goes to (2, 6) in the 5
  // × 7 intermediate and the second pass brings it back.
  blur.blur(0.0f, 0.0f, true, false);
  for (long y = 0; y < 5; ++y)
    for (long x = 0; x < 7; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), At(src, x, y)));
}

TEST(PixWorldBlur, BothPassesMatchTheSeparableReference) {
  const int w = 23, h = 17;
  PixWorld src = RandomWorld(w, h, 2, true), dst(w, h);
  CountingProgress progress;
  PixWorldTriangleBlur blur(progress, dst, src, nullptr, kSourceAlphaDecide);
  EXPECT_EQ(blur.GetSourceAlpha(), kSourceAlphaOpaque);
  EXPECT_TRUE(blur.MPIsImplemented());
  blur.blur(2.5f, 1.5f, true, true);
  // Horizontal then vertical, each a direct weighted sum in double.
  std::vector<std::vector<BlurReference::Premul>> rows;
  // Each entry is a source row already blurred across, indexed by x and then by channel, with red
  // at 1. The source is opaque, so premultiplied red equals red and no division by alpha is needed
  // below.
  for (long y = 0; y < h; ++y) rows.push_back(BlurReference::Row(&At(src, 0, y), w, 2.5, true));
  const auto weights = BlurReference::Weights(1.5, true);
  const long R = long(weights.size() / 2);
  double norm = 0;
  for (double v : weights) norm += v;
  // Integer builds may be off by one level from rounding; float builds get a fixed small
  // tolerance.
  const double white = double(BuildTraits::kWhiteLevel), step = BuildTraits::kIsInteger ? 1.0 / white : 1e-5;
  for (long x = 0; x < w; ++x)
    for (long y = 0; y < h; ++y) {
      double red = 0;
      // Rows beyond the edge repeat the edge row: at y = 0 the taps for k = -1 and k = -2 read row
      // 0 again.
      for (long k = -R; k <= R; ++k) red += weights[size_t(k + R)] * rows[size_t(std::clamp(y + k, 0L, long(h - 1)))][size_t(x)][1];
      ASSERT_NEAR(double(At(dst, x, y).red) / white, red / norm, step) << x << " " << y;
    }
  // Progress on the calling thread: every source row of both passes, in order.
  ASSERT_EQ(progress.rows.size(), size_t(h + w));
  // The first pass reads the 17 source rows and the second the 23 rows of the intermediate, 40
  // calls together; the order is checked for the first 17.
  for (long y = 0; y < h; ++y) EXPECT_EQ(progress.rows[size_t(y)], y);
}

TEST(PixWorldBlur, BlurAlphaOffKeepsTheSourceAlpha) {
  // The source has varying alpha on purpose: with an opaque one, blurred and kept alpha would be
  // the same and the test would prove nothing.
  PixWorld src = RandomWorld(12, 9, 3, false), dst(12, 9);
  CountingProgress progress;
  PixWorldBoxBlur blur(progress, dst, src, nullptr, kSourceAlphaTransparent);
  blur.blur(3.0f, 3.0f, false, false);
  for (long y = 0; y < 9; ++y)
    for (long x = 0; x < 12; ++x) ASSERT_EQ(At(dst, x, y).alpha, At(src, x, y).alpha);
}

TEST_F(QueueFixture, NineteenRowsUseNoJobsAndTwentyDo) {
  for (int rows : {19, 20}) {
    PixWorld src = RandomWorld(40, rows, 4, true), dst(40, rows), plain(40, rows);
    PixWorldBoxBlur blur(progress, dst, src, &host, kSourceAlphaDecide);
    // The choice is known before blur() runs and holds for both passes. At 19 rows no group may
    // run at all, although the intermediate of the second pass is 40 rows tall.
    EXPECT_EQ(blur.UsesJobs(), rows >= 20) << rows;
    sGroupsRun = 0;
    blur.blur(4.0f, 2.0f, true, false);
    EXPECT_EQ(sGroupsRun > 0, rows >= 20) << rows;
    // Jobs or not, the same pixels.
    PixWorldBoxBlur reference(progress, plain, src, nullptr, kSourceAlphaDecide);
    reference.blur(4.0f, 2.0f, true, false);
    for (long y = 0; y < rows; ++y)
      for (long x = 0; x < 40; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), At(plain, x, y)));
  }
}

TEST_F(QueueFixture, AFailingGroupFailsThePass) {
  // All groups finish before the throw, so the error comes from the runner itself. The image has
  // 32 rows, enough for the job route, and the int has to leave blur() with its type unchanged.
  RowJobs::SetGroupRunner([](Host*, int count, const std::function<void(int)>& run) {
    for (int g = 0; g < count; ++g) run(g);
    throw 517;
  });
  PixWorld src = RandomWorld(8, 32, 5, true), dst(8, 32);
  PixWorldBoxBlur blur(progress, dst, src, &host, kSourceAlphaDecide);
  EXPECT_THROW(blur.blur(1.0f, 1.0f, true, false), int);
}

TEST(PixWorldBlur, LargerSourceThanDestination) {
  PixWorld src = RandomWorld(50, 40, 6, true), dst(20, 10);
  CountingProgress progress;
  PixWorldTriangleBlur blur(progress, dst, src, nullptr, kSourceAlphaDecide);
  blur.blur(3.0f, 3.0f, true, false);
  // The second call reuses the object and its intermediate, and must overwrite everything the
  // first blur left. With zero radii the result is the top left 20 × 10 pixels of the source.
  blur.blur(0.0f, 0.0f, true, false);
  for (long y = 0; y < 10; ++y)
    for (long x = 0; x < 20; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), At(src, x, y)));
}

TEST(PixWorldBlur, BottomUpSourceLandsUpright) {
  BottomUpImage image(6, 5);
  PixWorld reference = RandomWorld(6, 5, 8, true);
  // Writing through Logical puts row 0 at the top whatever the storage order, so the image and the
  // reference show the same picture.
  for (long y = 0; y < 5; ++y)
    for (long x = 0; x < 6; ++x) image.Logical(x, y) = At(reference, x, y);
  PixWorld src(static_cast<const XIImage*>(&image)), dst(6, 5), want(6, 5);
  CountingProgress progress;
  PixWorldBoxBlur copy(progress, dst, src, nullptr, kSourceAlphaOpaque);
  copy.blur(0.0f, 0.0f, true, false);
  for (long y = 0; y < 5; ++y)
    for (long x = 0; x < 6; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), At(reference, x, y))) << x << " " << y;
  // The plain copy could hide a mistake in how neighbouring rows are found, so a real blur with a
  // different radius in each direction is compared too.
  PixWorldBoxBlur blurred(progress, dst, src, nullptr, kSourceAlphaOpaque);
  blurred.blur(1.5f, 2.0f, true, false);
  PixWorldBoxBlur upright(progress, want, reference, nullptr, kSourceAlphaOpaque);
  upright.blur(1.5f, 2.0f, true, false);
  for (long y = 0; y < 5; ++y)
    for (long x = 0; x < 6; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), At(want, x, y))) << x << " " << y;
}

#if !defined(KRV_BUILD_FLOAT)
#include "pixelops/blur/BlurPassKernels.h"

// The integer builds take their integer passes (with or without alpha) unless forced to float
// or past the radius limit.
TEST(PixWorldBlur, IntegerBuildsChooseTheirPasses) {
  const int w = 30, h = 12;
  PixWorld src = RandomWorld(w, h, 9, false);
  CountingProgress progress;
  // Does by hand what the object should do: the first kernel call writes the source transposed
  // into an h × w image, the second transposes it back. The row range counts rows of the image
  // being read, hence h first and w second.
  auto expected = [&](float r, bool floatPass, bool opaque) {
    PixWorld mid(h, w), out(w, h);
    const ImageView s = ViewOf(&src), m = ViewOf(&mid), o = ViewOf(&out);
    if (floatPass) {
      BlurPasses::BoxPassFloat<Pix>(m, s, r, 0, h);
      BlurPasses::BoxPassFloat<Pix>(o, m, r, 0, w);
    } else {
      BlurPasses::BoxPassInt<Pix>(m, s, r, 0, h, opaque);
      BlurPasses::BoxPassInt<Pix>(o, m, r, 0, w, opaque);
    }
    return out;
  };
  // The alpha kind is given, so the object follows it without looking at the pixels: the second
  // case calls a transparent source opaque, and both sides then take the pass without alpha. In
  // the last case the radius of 1200 alone, unforced, leads to the float pass.
  struct Case {
    float radius;
    bool force;
    SourceAlpha alpha;
    bool floatPass, opaque;
  } cases[] = {{2.5f, false, kSourceAlphaTransparent, false, false},
               {2.5f, false, kSourceAlphaOpaque, false, true},
               {2.5f, true, kSourceAlphaTransparent, true, false},
               {1200.0f, false, kSourceAlphaTransparent, true, false}};
  for (const Case& c : cases) {
    PixWorld dst(w, h);
    PixWorldBoxBlur blur(progress, dst, src, nullptr, c.alpha);
    blur.blur(c.radius, c.radius, true, c.force);
    PixWorld want = expected(c.radius, c.floatPass, c.opaque);
    for (long y = 0; y < h; ++y)
      for (long x = 0; x < w; ++x) ASSERT_TRUE(SamePixel(At(dst, x, y), At(want, x, y))) << c.radius << " " << x << " " << y;
  }
}
#endif

// The passes as jobs on the module's queue with sixteen workers give the pixels of the
// calling thread.
TEST(PixWorldBlur, JobsOnTheQueueMatchTheCallingThread) {
  // The real queue is used here, so groups may run at the same time and in any order; the
  // comparison is still exact, with no tolerance.
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  ParamsTestHost host;
  CountingProgress progress;
  for (bool triangle : {false, true}) {
    PixWorld src = RandomWorld(70, 90, 10, false), jobs(70, 90), here(70, 90);
    std::unique_ptr<PixWorldBlur> queued, plain;
    if (triangle) {
      queued = std::make_unique<PixWorldTriangleBlur>(progress, jobs, src, &host, kSourceAlphaDecide);
      plain = std::make_unique<PixWorldTriangleBlur>(progress, here, src, nullptr, kSourceAlphaDecide);
    } else {
      queued = std::make_unique<PixWorldBoxBlur>(progress, jobs, src, &host, kSourceAlphaDecide);
      plain = std::make_unique<PixWorldBoxBlur>(progress, here, src, nullptr, kSourceAlphaDecide);
    }
    EXPECT_TRUE(queued->UsesJobs());
    queued->blur(3.3f, 7.5f, true, false);
    plain->blur(3.3f, 7.5f, true, false);
    for (long y = 0; y < 90; ++y)
      for (long x = 0; x < 70; ++x) ASSERT_TRUE(SamePixel(At(jobs, x, y), At(here, x, y))) << x << " " << y;
  }
  SetBankQueueProvider(nullptr);
  MPSetProcessorsForTesting(0);
}

// A radius that is not a number gives its direction the transposed copy, as a tiny one does,
// on the calling thread and as jobs; infinite radii blur as the largest radius, 10^6.
TEST(PixWorldBlur, NotANumberRadiusCopiesThatDirection) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  MPSetProcessorsForTesting(16);
  SetBankQueueProvider(&GetGlobalBankQueue);
  ParamsTestHost host;
  CountingProgress progress;
  const int w = 40, h = 30;
  const PixWorld src = RandomWorld(w, h, 12, false);
  // The last two members are the ordinary radii that must give the same pixels: NaN stands against
  // 0 and infinity against 10^6. Each direction is handled alone, so in the first case the
  // vertical 2.5 still blurs.
  struct Case {
    float horizontal, vertical, sameAsHorizontal, sameAsVertical;
  } cases[] = {{nan, 2.5f, 0.0f, 2.5f}, {3.5f, nan, 3.5f, 0.0f}, {nan, nan, 0.0f, 0.0f},
               {inf, 1.5f, 1.0e6f, 1.5f}, {2.0f, inf, 2.0f, 1.0e6f}};
  for (bool triangle : {false, true})
    for (Host* queue : {static_cast<Host*>(nullptr), static_cast<Host*>(&host)})
      for (const Case& c : cases) {
        PixWorld got(w, h), want(w, h);
        // Both sides use the same queue, so a difference can only come from the radii. The object
        // is a temporary, and the pixels are read straight after it is gone, so blur() must have
        // finished its jobs when it returns.
        auto make = [&](const PixWorld& dst) -> std::unique_ptr<PixWorldBlur> {
          if (triangle) return std::make_unique<PixWorldTriangleBlur>(progress, dst, src, queue, kSourceAlphaDecide);
          return std::make_unique<PixWorldBoxBlur>(progress, dst, src, queue, kSourceAlphaDecide);
        };
        make(got)->blur(c.horizontal, c.vertical, true, false);
        make(want)->blur(c.sameAsHorizontal, c.sameAsVertical, true, false);
        for (long y = 0; y < h; ++y)
          for (long x = 0; x < w; ++x)
            ASSERT_TRUE(SamePixel(At(got, x, y), At(want, x, y)))
                << (triangle ? "triangle " : "box ") << c.horizontal << "/" << c.vertical << " at " << x << "," << y;
      }
  SetBankQueueProvider(nullptr);
  MPSetProcessorsForTesting(0);
}
