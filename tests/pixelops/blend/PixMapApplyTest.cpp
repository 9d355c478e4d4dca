/*
 * Runs PixMapApply over small images, and one set of large ones, and compares the destination with
 * results built from ApplyPixelLine or from plain arithmetic. Inputs come from functions of the
 * pixel position, so a test can recompute a pixel after an apply has overwritten it.
 * ThreadSplitLines stands in for the row runner to vary the thread count and to show whether it
 * was used, and FlatChooser gives the unsharp tests a constant weight. The boost renderer is a
 * shared hook, which its test sets and then clears.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "BlendTestSupport.h"
#include "image/PixWorldServices.h"
#include "pixelops/blend/PixMapApply.h"

namespace {

using namespace BlendTest;

// Splits the rows into n ranges, each on its own thread.
class ThreadSplitLines final : public LineRangeRunner {
 public:
  // With 0 threads Run would work on no rows, so the dissolve test installs this runner only for
  // counts above 0.
  explicit ThreadSplitLines(int threads) : mThreads(threads) {}
  // Each range ends where the next begins, so each row is worked once even when the division is
  // uneven: 23 rows on 7 threads split at 3, 6, 9, 13, 16 and 19.
  void Run(long rows, const std::function<void(long, long)>& body) const override {
    ++calls;
    std::vector<std::thread> threads;
    for (int i = 0; i < mThreads; ++i) {
      const long top = rows * i / mThreads, bottom = rows * (i + 1) / mThreads;
      // An empty range starts no thread, as for the first of 4 threads on 3 rows (0 to 3 / 4 = 0).
      // Capturing body by reference works because the joins below end before Run returns.
      if (top < bottom) threads.emplace_back([&body, top, bottom] { body(top, bottom); });
    }
    for (auto& t : threads) t.join();
  }
  // Mutable because Run is const. A count still at 0 after an apply shows that the rows did not go
  // through the runner.
  mutable std::atomic<int> calls{0};

 private:
  int mThreads;
};

// Make takes alpha, red, green, blue. The channels repeat at different periods, some along x and
// one along y, so that a pixel from a wrong column, row or channel tends to show up. All values
// stay within 0..1.
Pix BottomAt(int x, int y) { return Make(0.25 + 0.05 * (x % 5), 0.1 * (x % 8), 0.04 * (y % 25), 0.9 - 0.1 * (x % 6)); }
Pix TopAt(int x, int y) {
  return Make(0.3 + 0.1 * (y % 4), 0.7 - 0.05 * (x % 14), 0.2 + 0.1 * ((x + y) % 6), 0.5);
}

// The destination's alpha of 0.1 is below the lowest alpha of BottomAt (0.25) and TopAt (0.3), so
// a pixel left unwritten cannot pass for either input.
struct Images {
  PixWorld bottom, top, dest;
  Images(int w, int h) : bottom(w, h), top(w, h), dest(w, h) {
    FillWorld(bottom, BottomAt);
    FillWorld(top, TopAt);
    FillWorld(dest, [](int, int) { return Make(0.1, 0.1, 0.1, 0.1); });
  }
};

// The two-line result of a mode for one pixel pair.
Pix Blend(Pix bottom, Pix top, PixelApplyMode mode) {
  // ApplyPixelLine puts its result over the top line, which here is the by-value parameter, so the
  // caller's pixel is not changed.
  StdRand rand(0);
  ApplyPixelLine(&bottom, &top, 1, mode, rand);
  return top;
}

double Mix(double from, double to, double share) { return from + (to - from) * share; }

void ExpectColoursNear(const Pix& p, double r, double g, double b, double tol) {
  EXPECT_NEAR(double(p.red), r, tol);
  EXPECT_NEAR(double(p.green), g, tol);
  EXPECT_NEAR(double(p.blue), b, tol);
}

TEST(PixMapApplyTest, ModeAmountMixesTheBlendIntoTheTopOpacityIntoTheBottom) {
  for (PixelApplyMode mode : {kApplyMultiply, kApplyScreen, kApplyAlphaMask, kApplyAddAlpha}) {
    for (double opacity : {1.0, 0.5}) {
      Images im(9, 4);
      PixMapApply apply(im.bottom, im.dest, im.top, mode, Amount(0.5), Amount(opacity), 0);
      apply.Apply(false);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) {
          const Pix b = BottomAt(x, y), t = TopAt(x, y), f = Blend(b, t, mode), d = At(im.dest, x, y);
          // The inner mix takes the top toward the blend, the outer one takes the bottom toward
          // that. For Multiply with bottom 0.2 and top 0.6 the blend is 0.12, the inner mix 0.36,
          // and an opacity of 0.5 gives 0.28.
          auto expected = [&](auto c) {
            return Mix(double(b.*c), Mix(double(t.*c), double(f.*c), 0.5), opacity);
          };
          ExpectColoursNear(d, expected(&Pix::red), expected(&Pix::green), expected(&Pix::blue), Step());
          // Below a mode amount of 1 the top's alpha stays, also for alpha-changing modes.
          EXPECT_EQ(d.alpha, t.alpha) << mode;
        }
    }
  }
}

// Both shares are plain amounts, so exchanging them would still compile. With one at 0 and the
// other full, a swap would give the bottom in the first case and the top in the second.
TEST(PixMapApplyTest, TheTwoSharesAreNotSwapped) {
  // Mode amount 0: the plain top; opacity then fades toward the bottom.
  Images im(6, 3);
  PixMapApply(im.bottom, im.dest, im.top, kApplyDifference, 0, kApplyAmountFull, 0).Apply(false);
  EXPECT_TRUE(Same(At(im.dest, 2, 1), TopAt(2, 1)));
  // Opacity 0: the bottom, whatever the mode amount.
  PixMapApply(im.bottom, im.dest, im.top, kApplyDifference, kApplyAmountFull, 0, 0).Apply(false);
  EXPECT_TRUE(Same(At(im.dest, 2, 1), BottomAt(2, 1)));
  // Full shares: the blend.
  PixMapApply(im.bottom, im.dest, im.top, kApplyDifference, kApplyAmountFull, kApplyAmountFull, 0).Apply(false);
  EXPECT_TRUE(Same(At(im.dest, 2, 1), Blend(BottomAt(2, 1), TopAt(2, 1), kApplyDifference)));
}

// Zero opacity may be shortened to a copy of the bottom only for modes that do not work on alpha.
// Alpha Mask has to leave the bottom's colour exact while its alpha drops to 0.
TEST(PixMapApplyTest, ZeroOpacityCopiesTheBottomExceptForAlphaModes) {
  Images im(5, 3);
  PixMapApply(im.bottom, im.dest, im.top, kApplyMultiply, kApplyAmountFull, 0, 0).Apply(false);
  EXPECT_TRUE(Same(At(im.dest, 4, 2), BottomAt(4, 2)));
  // Alpha Mask still runs: the top's alpha scaled to 0 masks the bottom away.
  PixMapApply(im.bottom, im.dest, im.top, kApplyAlphaMask, kApplyAmountFull, 0, 0).Apply(false);
  EXPECT_EQ(At(im.dest, 4, 2).alpha, Level(0));
  EXPECT_EQ(At(im.dest, 4, 2).red, BottomAt(4, 2).red);
}

TEST(PixMapApplyTest, NormalAtFullWritesTheTop) {
  // In place the destination already holds the top and is left alone.
  Images im(5, 3);
  FillWorld(im.dest, TopAt);
  // The form without a top image uses the destination as the top. A mode amount of 0 reduces
  // Multiply to the plain top, the same outcome as Normal.
  PixMapApply(im.bottom, im.dest, kApplyMultiply, 0, kApplyAmountFull, 0).Apply(false);
  EXPECT_TRUE(Same(At(im.dest, 3, 1), TopAt(3, 1)));
  // With a separate top it is copied, not left stale.
  Images three(5, 3);
  // Here the destination still holds its 0.1 filler, so leaving out the copy would fail the check.
  PixMapApply(three.bottom, three.dest, three.top, kApplyNormal, kApplyAmountFull, kApplyAmountFull, 0).Apply(false);
  EXPECT_TRUE(Same(At(three.dest, 3, 1), TopAt(3, 1)));
}

TEST(PixMapApplyTest, AlphaScreen) {
  PixWorld bottom(3, 2), dest(3, 2);
  FillWorld(bottom, [](int, int) { return Make(0.5, 0.2, 0.2, 0.2); });
  FillWorld(dest, [](int, int) { return Make(0.5, 0.8, 0.8, 0.8); });
  // Passing true screens the alphas: 1 - (1 - 0.5) * (1 - 0.5) = 0.75. The colours remain those of
  // the top.
  PixMapApply(bottom, dest, kApplyNormal, kApplyAmountFull, kApplyAmountFull, 0).Apply(true);
  EXPECT_NEAR(double(At(dest, 1, 1).alpha), double(Level(0.75)), Step());
  EXPECT_EQ(At(dest, 1, 1).red, Level(0.8));
}

TEST(PixMapApplyTest, ImagesOfDifferentSizesWorkOnTheirOverlap) {
  // The shared area is 4 by 4, its width set by the top and its height by the bottom, which leaves
  // the destination one column and one row outside it.
  PixWorld bottom(6, 4), top(4, 6), dest(5, 5);
  FillWorld(bottom, BottomAt);
  FillWorld(top, TopAt);
  const Pix untouched = Make(0.1, 0.1, 0.1, 0.1);
  FillWorld(dest, [&](int, int) { return untouched; });
  for (PixelApplyMode mode : {kApplyScreen, kApplyDissolve}) {
    // One call has a partial mode amount, the other a partial opacity. Nothing restores the
    // outside pixels between them, so the checks below catch an overrun by either.
    PixMapApply(bottom, dest, top, mode, Amount(0.5), kApplyAmountFull, 0).Apply(false);
    PixMapApply(bottom, dest, top, mode, kApplyAmountFull, Amount(0.5), 0).Apply(false);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        if (x < 4 && y < 4) EXPECT_FALSE(Same(At(dest, x, y), untouched)) << x << "," << y;
        else EXPECT_TRUE(Same(At(dest, x, y), untouched)) << x << "," << y;
      }
  }
}

TEST(PixMapApplyTest, DissolveSeeds) {
  // A half-transparent white top lies over opaque black, so full red marks a pixel where the top
  // shows completely, and the returned flags are the dissolve pattern.
  auto pattern = [](PixelApplyMode mode, int seed) {
    PixWorld bottom(64, 8), top(64, 8), dest(64, 8);
    FillWorld(bottom, [](int, int) { return Make(1, 0, 0, 0); });
    FillWorld(top, [](int, int) { return Make(0.5, 1, 1, 1); });
    PixMapApply(bottom, dest, top, mode, kApplyAmountFull, kApplyAmountFull, seed).Apply(false);
    std::vector<bool> kept;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 64; ++x) kept.push_back(At(dest, x, y).red == Level(1));
    return kept;
  };
  // The seed changes the pattern of the dancing modes only; plain Dissolve must repeat whatever
  // seed it is given.
  EXPECT_NE(pattern(kApplyDancingDissolve, 0), pattern(kApplyDancingDissolve, 1));
  EXPECT_EQ(pattern(kApplyDissolve, 0), pattern(kApplyDissolve, 1));
  EXPECT_NE(pattern(kApplyDancingSoftDissolve, 0), pattern(kApplyDancingSoftDissolve, 1));
}

TEST(PixMapApplyTest, DissolvesGiveTheSameImageAtAnyThreadCount) {
  const int w = 37, h = 23;
  for (PixelApplyMode mode : {kApplyDissolve, kApplyDancingSoftDissolve}) {
    for (ApplyAmount share : {kApplyAmountFull, Amount(0.6)}) {
      // The reference: every row in order from one generator, then the mixes.
      Images ref(w, h);
      // Dancing modes add the seed to the generator's start, so the 9 here must equal the last
      // argument given to PixMapApply below.
      StdRand rand(ApplyModeGroups::IsDancing(mode) ? 12345u + 9u : 12345u);
      for (int y = 0; y < h; ++y) {
        std::vector<Pix> work(ref.top.Line(y).pixels, ref.top.Line(y).pixels + w);
        // The generator runs on from row to row, so a thread starting at row 10 must continue as
        // if the 370 pixels above it had already been drawn.
        ApplyPixelLine(ref.bottom.Line(y).pixels, work.data(), w, mode, rand);
        for (int x = 0; x < w; ++x) {
          Pix& d = ref.dest.Line(y).pixels[x];
          // Taking the whole top first gives the pixel the top's alpha, which a partial share
          // keeps. At full share the blended pixel replaces it, alpha included.
          d = TopAt(x, y);
          if (share != kApplyAmountFull) {
            // The mix goes from the blend toward the top by what is left of the share, 0.4 for
            // 0.6. The comparison below has no tolerance, so the direction matters for rounding.
            d.red = BlendMath<Pix>::Mix(work[size_t(x)].red, d.red, kApplyAmountFull - share);
            d.green = BlendMath<Pix>::Mix(work[size_t(x)].green, d.green, kApplyAmountFull - share);
            d.blue = BlendMath<Pix>::Mix(work[size_t(x)].blue, d.blue, kApplyAmountFull - share);
          } else {
            d = work[size_t(x)];
          }
        }
      }
      for (int threads : {0, 1, 2, 3, 7, 16}) {  // 0: the job queue
        Images im(w, h);
        ThreadSplitLines runner(threads);
        PixMapApply apply(im.bottom, im.dest, im.top, mode, share, kApplyAmountFull, 9);
        if (threads > 0) apply.SetLineRunner(&runner);
        apply.Apply(false);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            ASSERT_TRUE(Same(At(im.dest, x, y), At(ref.dest, x, y)))
                << "mode " << mode << " threads " << threads << " at " << x << "," << y;
      }
    }
  }
}

// Destinations of 8 MB and more are written past the cache. There, against the two-line
// form row by row from one generator: a bottom and a top wider and taller than the
// destination (rows not back to back, an odd shared width), and the in-place form, for the
// modes with row kernels and for some without (a dissolve among them).
TEST(PixMapApplyTest, LargeDestinationsMatchTheLineForms) {
  // The division rounds down, and the extra rows carry the image past 8 MB: with 4-byte pixels a
  // row takes 4108 bytes, giving 2042 + 2 rows. The size of Pix depends on the build, hence the
  // formula.
  const int w = 1027, h = int((size_t(8) << 20) / (size_t(w) * sizeof(Pix))) + 2;
  PixWorld bottom(w + 3, h + 1), top(w + 5, h), dest(w, h + 2), inPlace(w, h);
  // Within 0..1 (ends included), which every depth holds.
  auto topAt = [](int x, int y) {
    return Make(0.2 + 0.1 * ((x + y) % 8), 0.01 * (x % 97), 0.0025 * (y % 401), 0.5 * (x % 3));
  };
  FillWorld(bottom, [](int x, int y) {
    return Make(0.1 * (y % 11), 0.0105 * (y % 93), 0.0017 * (x % 577), 1.0 - 0.25 * (x % 5));
  });
  FillWorld(top, topAt);
  for (PixelApplyMode mode : {kApplyMultiply, kApplyScreen, kApplyOverlay, kApplyDifference, kApplyDissolve}) {
    // The in-place apply overwrites its own top, so it is filled again for each mode; the separate
    // top is only read and is filled once.
    FillWorld(inPlace, topAt);
    PixMapApply(bottom, dest, top, mode, kApplyAmountFull, kApplyAmountFull, 0).Apply(false);
    PixMapApply(bottom, inPlace, mode, kApplyAmountFull, kApplyAmountFull, 0).Apply(false);
    StdRand rand(12345);
    std::vector<Pix> want(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) want[size_t(x)] = topAt(x, y);
      // Only the shared width draws random numbers. Drawing for the extra columns of the wider
      // inputs would shift the dissolve from the second row on.
      ApplyPixelLine(bottom.Line(y).pixels, want.data(), w, mode, rand);
      for (int x = 0; x < w; ++x) {
        ASSERT_TRUE(Same(At(dest, x, y), want[size_t(x)])) << "mode " << mode << " at " << x << "," << y;
        ASSERT_TRUE(Same(At(inPlace, x, y), want[size_t(x)]))
            << "in place, mode " << mode << " at " << x << "," << y;
      }
    }
    // Rows the top and the bottom do not reach stay as they were.
    for (int y = h; y < h + 2; ++y)
      for (int x = 0; x < w; ++x) ASSERT_TRUE(Same(At(dest, x, y), Pix::Transparent)) << x << "," << y;
  }
}

TEST(PixMapApplyTest, BoostModesGoToTheMixer) {
  Images im(4, 3);
  SetBoostBlendRenderer(nullptr);
  // Without a renderer a boost mode cannot be drawn, and Apply reports that by throwing an int.
  EXPECT_THROW(PixMapApply(im.bottom, im.dest, im.top, kApplyBoostExpo2, Amount(0.5), kApplyAmountFull, 0).Apply(false),
               int);
  // Static, so the lambda below can reach both without a capture.
  static BoostBlendRequest seen;
  static Pix layerAtCall;
  SetBoostBlendRenderer([](const BoostBlendRequest& r) {
    seen = r;
    // Copied during the call, because the check is about what the renderer is handed, not what the
    // destination holds afterwards.
    layerAtCall = r.layerAndDestination->Line(0).pixels[1];
  });
  PixMapApply(im.bottom, im.dest, im.top, kApplyBoostExpo2, Amount(0.5), kApplyAmountFull, 0).Apply(false);
  // The hook outlives this test, so it is cleared before other tests run.
  SetBoostBlendRenderer(nullptr);
  EXPECT_EQ(seen.mode, kApplyBoostExpo2);
  // A mode amount of 0.5 at full opacity arrives as 128 on a scale where 256 is full.
  EXPECT_FLOAT_EQ(seen.opacity256, 128.0f);
  EXPECT_EQ(seen.source, &im.bottom);
  EXPECT_EQ(seen.layerAndDestination, &im.dest);
  EXPECT_TRUE(Same(layerAtCall, TopAt(1, 0)));  // the layer holds the top
}

// A chooser with one weight everywhere.
class FlatChooser final : public ChooserWeightSource {
 public:
  FlatChooser(bool everyPixel, ChooserWeight w, int width) : mEvery(everyPixel), mRow(size_t(width), w) {}
  bool SelectsEveryPixel() const override { return mEvery; }
  // Counts the requests, so that a test can tell whether a chooser was asked for its map at all.
  const ProcessMap* MakePixelChooserMap() override {
    ++mapsMade;
    return nullptr;
  }
  // The same row serves for every line. It belongs to the chooser, which must therefore outlive
  // the apply that reads it.
  const ChooserWeight* WeightRow(long) const override { return mRow.data(); }
  int mapsMade = 0;

 private:
  bool mEvery;
  std::vector<ChooserWeight> mRow;
};

struct UnsharpImages {
  PixWorld sharp{8, 6}, blurred{8, 6};
  UnsharpImages() {
    // Red is 0.4, 0.45 or 0.5 against a blurred 0.45, so the columns cover a difference below, at
    // and above zero.
    FillWorld(sharp, [](int x, int y) { return Make(1, 0.4 + 0.05 * (x % 3), 0.5, 0.3 + 0.02 * y); });
    FillWorld(blurred, [](int, int) { return Make(1, 0.45, 0.5, 0.35); });
  }
  // (1 + 3a) sharp - 3a blurred on red.
  double Sharpened(int x, int y, double a) const {
    // The blurred value is the constant, not a read of the image, because the mask writes its
    // result there. With sharp 0.5, amount 1 gives 4 * 0.5 - 3 * 0.45 = 0.65 and amount 0.5 gives
    // 0.575.
    const double s = double(At(sharp, x, y).red), b = double(Level(0.45));
    return std::clamp((1 + 3 * a) * s - 3 * a * b, 0.0, double(Level(1)));
  }
};

TEST(UnsharpTest, AmountZeroChangesNothingThresholdZeroSharpensEveryPixel) {
  {
    // Each case builds its own images, since the blurred one is overwritten by the result.
    UnsharpImages im;
    PixMapApply(im.sharp, im.blurred, UnsharpSettings{0, 0}, kUnsharpChooserScalesAmount, nullptr, 0, nullptr)
        .ApplyUnSharpMask();
    EXPECT_TRUE(Same(At(im.blurred, 3, 2), At(im.sharp, 3, 2)));
  }
  {
    UnsharpImages im;
    PixMapApply(im.sharp, im.blurred, UnsharpSettings{kApplyAmountFull, 0}, kUnsharpChooserScalesAmount, nullptr,
                0, nullptr)
        .ApplyUnSharpMask();
    for (int x = 0; x < 8; ++x) EXPECT_NEAR(double(At(im.blurred, x, 2).red), im.Sharpened(x, 2, 1.0), 2 * Step()) << x;
  }
  {
    // A large threshold keeps small differences at the unsharpened value.
    UnsharpImages im;
    PixMapApply(im.sharp, im.blurred, UnsharpSettings{kApplyAmountFull, Amount(0.5)}, kUnsharpChooserScalesAmount,
                nullptr, 0, nullptr)
        .ApplyUnSharpMask();
    // At this pixel only blue differs, 0.32 against 0.35, far below the threshold of 0.5.
    EXPECT_TRUE(Same(At(im.blurred, 1, 1), At(im.sharp, 1, 1)));
  }
}

TEST(UnsharpTest, ChoosersThatSelectEveryPixelTakeNoPart) {
  UnsharpImages im;
  FlatChooser all(true, kChooserWeightFull, 8), some(false, kChooserWeightFull / 2, 8);
  // A null entry is allowed in the list and is passed over like a chooser that selects every
  // pixel.
  ChooserWeightSource* list[] = {&all, nullptr};
  PixMapApply none(im.sharp, im.blurred, UnsharpSettings{kApplyAmountFull, 0}, kUnsharpChooserScalesAmount, list, 2,
                   nullptr);
  EXPECT_EQ(none.ActiveChooserCount(), 0);
  EXPECT_EQ(none.LastActiveChooser(), -1);
  EXPECT_EQ(all.mapsMade, 0);
  ChooserWeightSource* two[] = {&some, &all};
  PixMapApply one(im.sharp, im.blurred, UnsharpSettings{kApplyAmountFull, 0}, kUnsharpChooserScalesAmount, two, 2,
                  nullptr);
  EXPECT_EQ(one.ActiveChooserCount(), 1);
  EXPECT_EQ(one.LastActiveChooser(), 0);
  // The map has been requested before ApplyUnSharpMask runs, and only from the chooser that takes
  // part.
  EXPECT_EQ(some.mapsMade, 1);
  // Half weight: sharpened with half the amount.
  one.ApplyUnSharpMask();
  for (int x = 0; x < 8; ++x) EXPECT_NEAR(double(At(im.blurred, x, 3).red), im.Sharpened(x, 3, 0.5), 2 * Step()) << x;
}

TEST(UnsharpTest, ChoosersScalingTheThresholdHoldBackUnchosenPixels) {
  // Option 1 with weight 0: the threshold grows by 1, so every difference within range
  // returns to the unsharpened value; weight 1 sharpens as without a chooser.
  for (ChooserWeight w : {ChooserWeight(0), kChooserWeightFull}) {
    UnsharpImages im;
    FlatChooser chooser(false, w, 8);
    ChooserWeightSource* list[] = {&chooser};
    // Three threads get two rows each, so row 4, checked below, comes from the last strip.
    ThreadSplitLines runner(3);
    PixMapApply apply(im.sharp, im.blurred, UnsharpSettings{kApplyAmountFull, 0}, kUnsharpChooserScalesThreshold,
                      list, 1, nullptr);
    apply.SetLineRunner(&runner);
    apply.ApplyUnSharpMask();
    EXPECT_EQ(runner.calls.load(), 1);  // strips
    for (int x = 0; x < 8; ++x) {
      const double expected = w == 0 ? double(At(im.sharp, x, 4).red) : im.Sharpened(x, 4, 1.0);
      EXPECT_NEAR(double(At(im.blurred, x, 4).red), expected, 2 * Step()) << x;
    }
  }
}

TEST(UnsharpTest, ARegionIsWorkedOnTheCallingThreadAndOnlyInside) {
  UnsharpImages im;
  // The order is top, left, bottom, right with the last two exclusive: rows 1 to 3 and columns 2
  // to 5.
  const ShortRect region{1, 2, 4, 6};
  ThreadSplitLines runner(4);
  PixMapApply apply(im.sharp, im.blurred, UnsharpSettings{kApplyAmountFull, 0}, kUnsharpChooserScalesAmount, nullptr,
                    0, &region);
  apply.SetLineRunner(&runner);
  apply.ApplyUnSharpMask();
  EXPECT_EQ(runner.calls.load(), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool inside = y >= 1 && y < 4 && x >= 2 && x < 6;
      if (inside) EXPECT_NEAR(double(At(im.blurred, x, y).red), im.Sharpened(x, y, 1.0), 2 * Step());
      else EXPECT_EQ(At(im.blurred, x, y).red, Level(0.45)) << x << "," << y;
    }
  // A region covering the image runs in strips.
  const ShortRect whole{0, 0, 6, 8};
  // The blurred image already carries the first result, so this part checks only that the runner,
  // unused until now, is called once.
  PixMapApply strips(im.sharp, im.blurred, UnsharpSettings{kApplyAmountFull, 0}, kUnsharpChooserScalesAmount, nullptr,
                     0, &whole);
  strips.SetLineRunner(&runner);
  strips.ApplyUnSharpMask();
  EXPECT_EQ(runner.calls.load(), 1);
}

}  // namespace
