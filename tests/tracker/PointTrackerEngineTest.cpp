// The block matcher on synthetic pictures: known sub-pixel shifts of blurred noise, its error
// measure against one written out on the frames, the stages' documented limits, and results
// that do not depend on the number of strips.
#include <gtest/gtest.h>

#include <cmath>

#include "tracker/PointTracker.h"
#include "tracker/PointTrackerMPRenderer.h"
#include "tracker/TrackerTexture.h"

namespace {

using namespace trackertest;

// A 77 × 43 target centred at (100, 160) in a 200 × 320 frame, searched over 205 × 115.
constexpr int kCentreV = 100, kCentreH = 160;
// The target's corner is (79, 122) and the search's (43, 58), so the target can move 36 rows or 64
// columns either way before it leaves the search region. The search region itself ends at row 158
// and column 263, inside the frame.
constexpr int kTargetW = 77, kTargetH = 43, kSearchW = 205, kSearchH = 115;

// Keeps the plain pictures beside the maps made from them, since the reference errors are computed
// from the pictures. The unique_ptr members make it movable but not copyable. Trackers receive raw
// pointers to the maps, so a Frames object has to outlive its tracker's work.
struct Frames {
  Picture target, current;
  std::unique_ptr<Float32Map> targetMap, currentMap;
};

// Built once on first use and then shared, with a fixed seed, so each test sees the same noise and
// the error limits below stay valid.
const Picture& Texture() {
  static const Picture picture = BlurredNoise(200, 320, 3.0, 1234);
  return picture;
}

// The target frame is the unshifted texture and the current frame the shifted one, so the motion
// to be found is the shift itself, with dx to the right and dy down.
Frames ShiftedFrames(double dx, double dy) {
  Frames f{Texture(), Shifted(Texture(), dx, dy), nullptr, nullptr};
  f.targetMap = MapOf(f.target);
  f.currentMap = MapOf(f.current);
  return f;
}

// Corners follow from the sizes, so a test that changes a size keeps the region centred. Halving
// is integer division: a width of 77 starts 38 columns left of the centre.
struct Windows {
  int targetW = kTargetW, targetH = kTargetH, searchW = kSearchW, searchH = kSearchH;
  int TargetTop() const { return kCentreV - targetH / 2; }
  int TargetLeft() const { return kCentreH - targetW / 2; }
  int SearchTop() const { return kCentreV - searchH / 2; }
  int SearchLeft() const { return kCentreH - searchW / 2; }
};

// Vertical first, like the engine's own points. The casts narrow to 16 bits, which is ample for
// these frames.
ShortPoint P(int v, int h) { return ShortPoint{int16_t(v), int16_t(h)}; }

// Regions come first and InitTracker() second, as it works on them. The lower right corners are
// exclusive: top plus height, left plus width. Afterwards mInitialError already holds the error at
// no motion, which several tests read before they call Tracking().
void Prepare(PointTracker& tracker, const Frames& frames, const Windows& w = Windows()) {
  const Vector2 centre{float(kCentreV), float(kCentreH)};
  tracker.SetUpBoundaries(P(w.SearchTop(), w.SearchLeft()), P(w.SearchTop() + w.searchH, w.SearchLeft() + w.searchW),
                          P(w.TargetTop(), w.TargetLeft()), P(w.TargetTop() + w.targetH, w.TargetLeft() + w.targetW),
                          centre, centre);
  tracker.InitTracker(frames.currentMap.get(), 1, frames.targetMap.get(), 0, 0, false, 1);
}

// Without an out tracker a local one is used and dropped. Tests pass their own when they need the
// errors or the trace afterwards.
Vector2 Track(const Frames& frames, float step, PointTracker* out = nullptr) {
  PointTracker local(10, nullptr, 0, false);
  PointTracker& tracker = out ? *out : local;
  tracker.mSubPixelStep = step;
  Prepare(tracker, frames);
  return tracker.Tracking();
}

TEST(PointTrackerEngine, FindsSubPixelShiftsOfATexture) {
  // (x right, y down); the engine answers (vertical, horizontal).
  const struct {
    double dx, dy;
  } shifts[] = {{2.37, -1.62}, {-3.125, 4.875}, {7.3, 0.2}};
  for (const auto& s : shifts) {
    const Frames frames = ShiftedFrames(s.dx, s.dy);
    PointTracker one(10, nullptr, 0, false), many(10, nullptr, 0, false);
    Vector2 single, spread;
    {
      ProcessorCount processors(1);
      single = Track(frames, 0.125f, &one);
    }
    {
      ProcessorCount processors(16);
      spread = Track(frames, 0.125f, &many);
    }
    // The axes swap here: a shift of 2.37 right and 1.62 up must come back as about (-1.62, 2.37).
    EXPECT_NEAR(single.x, s.dy, 0.125) << s.dx << ", " << s.dy;
    EXPECT_NEAR(single.y, s.dx, 0.125) << s.dx << ", " << s.dy;
    // Compared exactly and not within a tolerance: dividing the work among processors must not
    // change even the last bit of a sum.
    EXPECT_EQ(single.x, spread.x);
    EXPECT_EQ(single.y, spread.y);
    EXPECT_EQ(one.mBestError, many.mBestError);
    EXPECT_EQ(one.mLastOffset.x, single.x);
    EXPECT_EQ(one.mPosition.x, float(kCentreV) + single.x);
    // A step of 0.125 is 2^-3, which takes three halvings of the whole-pixel grid.
    EXPECT_EQ(one.mTrace.deepestSubPixelDepth, 3);
  }
}

TEST(PointTrackerEngine, ErrorMeasureMatchesTheFramesAndTheResultBeatsEveryWholePixel) {
  const Frames frames = ShiftedFrames(2.37, -1.62);
  PointTracker tracker(10, nullptr, 0, false);
  tracker.mSubPixelStep = 0.125f;
  Prepare(tracker, frames);
  const Windows w;
  // Covers no motion, a point close to the true shift of (-1.62, 2.37), and two others that need
  // interpolation on one or both axes.
  for (const Vector2 d : {Vector2{0, 0}, Vector2{-1.625f, 2.375f}, Vector2{0.3f, -4.7f}, Vector2{5.5f, 9.25f}}) {
    const double reference = ReferenceMSE(frames.target, frames.current, w.TargetTop(), w.TargetLeft(), kTargetH,
                                          kTargetW, d.x, d.y);
    // The tolerance has a relative part for large errors and a fixed part, which keeps the check
    // meaningful when the reference is close to 0.
    EXPECT_NEAR(tracker.GetMSE(d), reference, 1e-4 * reference + 1e-3) << d.x << ", " << d.y;
  }
  EXPECT_EQ(tracker.mInitialError, tracker.GetMSE(Vector2{}));
  const Vector2 found = tracker.Tracking();
  double bestWhole = 1e30;
  // Tries 17 × 17 = 289 whole offsets, which include the true shift's nearest whole neighbours, so
  // a sub-pixel result that is no better than rounding fails.
  for (int dv = -8; dv <= 8; ++dv) {
    for (int dh = -8; dh <= 8; ++dh) {
      bestWhole = std::min(bestWhole, ReferenceMSE(frames.target, frames.current, w.TargetTop(), w.TargetLeft(),
                                                   kTargetH, kTargetW, dv, dh));
    }
  }
  const double atFound =
      ReferenceMSE(frames.target, frames.current, w.TargetTop(), w.TargetLeft(), kTargetH, kTargetW, found.x, found.y);
  EXPECT_LT(atFound, bestWhole);
  EXPECT_NEAR(tracker.mBestError, atFound, 1e-4 * atFound + 1e-3);
}

TEST(PointTrackerEngine, SamplesOutsideTheSearchMapCountNothingAndKeepTheDivisor) {
  const Frames frames = ShiftedFrames(2.37, -1.62);
  PointTracker tracker(10, nullptr, 0, false);
  Prepare(tracker, frames);
  const Windows w;
  // The search work map spans frame rows SearchTop − 2 .. + searchH + 6 and columns likewise.
  const int mapTop = w.SearchTop() - 2, mapLeft = w.SearchLeft() - 2;
  const int mapRows = kSearchH + 7, mapColumns = kSearchW + 7;
  // The offsets reach past the search region on different sides. -40.75 puts the first row at 78 -
  // 40.75 - 41 = -3.75, above the map. 45 puts the last row at 117 + 45 - 41 = 121, exactly on the
  // excluded bound, and -66.25 puts the first column at -1.25. 70.5 reaches column 208.5, past the
  // region but within the map's margin.
  for (const Vector2 d : {Vector2{0.25f, 70.5f}, Vector2{-40.75f, -3.0f}, Vector2{45.0f, -66.25f}}) {
    double total = 0;
    for (int i = 1; i <= kTargetH - 3; ++i) {
      for (int j = 1; j <= kTargetW - 3; ++j) {
        const int y = w.TargetTop() - 2 + i, x = w.TargetLeft() - 2 + j;
        const double sy = y + d.x - mapTop, sx = x + d.y - mapLeft;
        // The bounds are not symmetric: row 0 counts but column 0 does not, and the last column
        // counts but the last row does not. The reference has to copy this to agree with GetMSE().
        if (sy < 0 || sy >= mapRows - 1 || sx <= 0 || sx > mapColumns - 1) continue;
        const double diff = double(frames.target.At(y, x)) - frames.current.Sample(y + d.x, x + d.y);
        total += diff * diff;
      }
    }
    // The divisor stays 75 × 41 = 3075 however many samples were skipped, so an offset that loses
    // samples gets a lower error, not a rescaled one.
    const double reference = total / (double(kTargetW - 2) * double(kTargetH - 2));
    // Guards against an offset where every sample is skipped, which would compare 0 with 0.
    ASSERT_GT(reference, 0.0);
    EXPECT_NEAR(tracker.GetMSE(d), reference, 1e-4 * reference) << d.x << ", " << d.y;
  }
}

TEST(PointTrackerEngine, ABaseMatchBelow20IsNoMotion) {
  const Frames frames = ShiftedFrames(0.5, 0.25);
  PointTracker tracker(10, nullptr, 0, false);
  const Vector2 d = Track(frames, 0.125f, &tracker);
  EXPECT_LT(tracker.mInitialError, 20.0f);
  // The lower limit shows that the frames really differ. The zero answer comes from the threshold
  // and not from a perfect match.
  EXPECT_GT(tracker.mInitialError, 5.0f);
  EXPECT_EQ(d.x, 0.0f);
  EXPECT_EQ(d.y, 0.0f);
  EXPECT_EQ(tracker.mBestError, tracker.mInitialError);
  EXPECT_EQ(tracker.mTrace.candidatesScored, 0);

  // Exactly 20 searches.
  tracker.mBestError = 1e10f;
  // Set by hand after the first run, because Tracking() takes the base error from this field. The
  // comparison is strict, so 20 itself no longer counts as a match.
  tracker.mInitialError = 20.0f;
  tracker.Tracking();
  EXPECT_GT(tracker.mTrace.candidatesScored, 0);
}

TEST(PointTrackerEngine, TargetsUnder4PixelsAndEmptyRegionsNeverMove) {
  const Frames frames = ShiftedFrames(2.37, -1.62);
  for (const auto& size : {std::pair{3, 43}, std::pair{77, 3}}) {
    Windows w;
    w.targetW = size.first;
    w.targetH = size.second;
    PointTracker tracker(10, nullptr, 0, false);
    tracker.mSubPixelStep = 0.125f;
    Prepare(tracker, frames, w);
    // A target too small to compare gets an error of 0. That is below 20, so Tracking() ends with
    // no motion.
    EXPECT_EQ(tracker.mInitialError, 0.0f);
    const Vector2 d = tracker.Tracking();
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(tracker.mBestError, 0.0f);
  }
  // After a frame with a large error, an empty target reports no motion and error 0.
  PointTracker tracker(10, nullptr, 0, false);
  Track(frames, 0.125f, &tracker);
  ASSERT_GT(tracker.mInitialError, 20.0f);
  // A width of 0 makes both corners meet, and -4 puts the right edge at 158, left of the left edge
  // at 162. The tracker is reused so that an error left over from the previous frame would show.
  for (int emptyW : {0, -4}) {
    Windows w;
    w.targetW = emptyW;
    Prepare(tracker, frames, w);
    const Vector2 d = tracker.Tracking();
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(tracker.mBestError, 0.0f);
  }
}

// The depth is the number of halvings: 0.5 gives 1, 0.25 gives 2 and 0.125 gives 3. 1/64 would
// need 6 and 1/1024 would need 10, but the depth stops at 5. A step of 1 runs no grid, and the
// trace keeps -1.
TEST(PointTrackerEngine, TheSubPixelStepChoosesTheGridDepths) {
  const Frames frames = ShiftedFrames(2.37, -1.62);
  const struct {
    float step;
    int deepest;
  } cases[] = {{1.0f, -1}, {0.5f, 1}, {0.25f, 2}, {0.125f, 3}, {1.0f / 64, 5}, {1.0f / 1024, 5}};
  for (const auto& c : cases) {
    PointTracker tracker(10, nullptr, 0, false);
    const Vector2 d = Track(frames, c.step, &tracker);
    EXPECT_EQ(tracker.mTrace.deepestSubPixelDepth, c.deepest) << c.step;
    if (c.step == 1.0f) {
      for (float component : {d.x, d.y}) EXPECT_TRUE(component == 0.0f || std::fabs(component) >= 1.0f) << component;
    }
  }
}

// The true answer is (0, 5), with exactly one zero coordinate, which is the kind the candidate
// search leaves out. The sub-pixel grids have to reach it from the neighbouring offsets.
TEST(PointTrackerEngine, SearchesNeverOfferOneZeroCoordinateButTheGridsRecoverIt) {
  const Frames frames = ShiftedFrames(5.0, 0.0);
  PointTracker tracker(10, nullptr, 0, false);
  tracker.mSubPixelStep = 0.125f;
  Prepare(tracker, frames);
  ASSERT_GE(tracker.mInitialError, 200.0f);
  tracker.mSearchThreshold = tracker.mTargetMean * 0.5f * kTargetW * kTargetH;
  tracker.mCandidateThreshold = 1e30f;  // everything offered is kept
  ShortPoint min, max;
  // The first pass narrows the offsets down to a box, and FindCandidates() then searches that box,
  // so the order matters. Both read the thresholds, which are therefore set by hand beforehand.
  tracker.FindFirstCandidates(min, max);
  CandidateArray array;
  tracker.FindCandidates(array, min, max);
  ASSERT_GT(array.mCount, 1);
  for (int k = 0; k < array.mCount; ++k) {
    const Vector2 p = array.mEntries[k].mPosition;
    // The inner != between two truth values means exactly one is true, so (0, 0) itself is
    // allowed.
    EXPECT_FALSE((p.x == 0.0f) != (p.y == 0.0f)) << p.x << ", " << p.y;
  }
  const Vector2 d = tracker.Tracking();
  EXPECT_NEAR(d.x, 0.0, 0.125);
  EXPECT_NEAR(d.y, 5.0, 0.125);
}

TEST(PointTrackerEngine, ThePrefilterSkipsTheFirstAndLastOffsets) {
  // A 10 × 10 patch of 100 on 0, found by its window sum only; the search is 20 × 20, so
  // offsets run 0 .. 10 and hv = hh = 5.
  const int rows = 60, columns = 60, tT = 20, tL = 20, sT = 15, sL = 15;
  // a is the vertical and b the horizontal offset of the patch within the search. 0 and 10 are the
  // ends of the range and are not probed, while 1 and 9, next to them, are.
  const struct {
    int a, b;
    bool found;
  } cases[] = {{0, 5, false}, {1, 5, true}, {9, 5, true}, {10, 5, false}, {5, 0, false}, {5, 10, false}, {4, 1, true}};
  for (const auto& c : cases) {
    Picture target{rows, columns, std::vector<float>(rows * columns, 0.0f)};
    Picture current = target;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        target.values[size_t(tT + y) * columns + size_t(tL + x)] = 100.0f;
        current.values[size_t(sT + c.a + y) * columns + size_t(sL + c.b + x)] = 100.0f;
      }
    }
    const auto targetMap = MapOf(target), currentMap = MapOf(current);
    PointTracker tracker(10, nullptr, 0, false);
    tracker.SetUpBoundaries(P(sT, sL), P(sT + 20, sL + 20), P(tT, tL), P(tT + 10, tL + 10), Vector2{}, Vector2{});
    tracker.InitTracker(currentMap.get(), 1, targetMap.get(), 0, 0, false, 1);
    ASSERT_EQ(tracker.mNumOffsetsV, 11);
    tracker.mInitialError = 1000.0f;
    // The patch sums to 100 × 100 = 10000, and a window one pixel off loses a strip worth 1000.
    // With a limit of 1 a single offset can pass, which is why the smallest and largest offsets
    // found must be equal.
    tracker.mSearchThreshold = 1.0f;
    ShortPoint min, max;
    tracker.FindFirstCandidates(min, max);
    if (c.found) {
      EXPECT_EQ(min.v, c.a);
      EXPECT_EQ(max.v, c.a);
      EXPECT_EQ(min.h, c.b);
      EXPECT_EQ(max.h, c.b);
    } else {
      // 10000 and -1 are the starting values of the box. A minimum above the maximum means that
      // nothing was found.
      EXPECT_EQ(min.v, 10000) << c.a << ", " << c.b;
      EXPECT_EQ(max.v, -1) << c.a << ", " << c.b;
    }
  }
}

// With equal heights there is a single vertical offset, both first and last, so the prefilter has
// nothing left to probe. Tracking() must still score one candidate, the position without motion.
TEST(PointTrackerEngine, ASearchAsTallAsTheTargetProbesNothingAndScoresTheBase) {
  const Frames frames = ShiftedFrames(3.0, 0.0);
  Windows w;
  w.searchH = kTargetH;
  PointTracker tracker(10, nullptr, 0, false);
  tracker.mSubPixelStep = 0.125f;
  Prepare(tracker, frames, w);
  ASSERT_EQ(tracker.mNumOffsetsV, 1);
  ASSERT_GE(tracker.mInitialError, 20.0f);
  // High enough for any window to pass, so an empty box can only come from the offsets that were
  // skipped.
  tracker.mSearchThreshold = 1e30f;
  ShortPoint min, max;
  tracker.FindFirstCandidates(min, max);
  EXPECT_EQ(min.v, 10000);
  EXPECT_EQ(min.h, 10000);
  EXPECT_EQ(max.v, -1);
  EXPECT_EQ(max.h, -1);
  tracker.Tracking();
  EXPECT_EQ(tracker.mTrace.candidatesScored, 1);
}

TEST(PointTrackerEngine, TheTenthColumnOfATenPixelTargetTakesNoPartInTheCandidateSearch) {
  const Frames frames = ShiftedFrames(2.0, 1.0);
  Windows w;
  w.targetW = 10;
  w.targetH = 12;
  CandidateArray arrays[2];
  // The second run differs only in the target's column 9, which is raised to 999. Equal candidates
  // and errors then show that this column is not read.
  for (int run = 0; run < 2; ++run) {
    Picture target = frames.target;
    if (run == 1) {
      for (int y = 0; y < w.targetH; ++y) target.values[size_t(w.TargetTop() + y) * 320 + size_t(w.TargetLeft() + 9)] = 999.0f;
    }
    const auto targetMap = MapOf(target);
    PointTracker tracker(10, nullptr, 0, false);
    const Vector2 centre{float(kCentreV), float(kCentreH)};
    tracker.SetUpBoundaries(P(w.SearchTop(), w.SearchLeft()), P(w.SearchTop() + w.searchH, w.SearchLeft() + w.searchW),
                            P(w.TargetTop(), w.TargetLeft()), P(w.TargetTop() + 12, w.TargetLeft() + 10), centre,
                            centre);
    tracker.InitTracker(frames.currentMap.get(), 1, targetMap.get(), 0, 0, false, 1);
    // Overwritten after InitTracker(), which measures the base error from the target, changed
    // column included. Both runs thus start from the same numbers.
    tracker.mInitialError = 1000.0f;
    tracker.mSearchThreshold = 1e6f;
    tracker.mCandidateThreshold = 1e6f;
    tracker.FindCandidates(arrays[run], ShortPoint{0, 0}, ShortPoint{12, 12});
  }
  ASSERT_GT(arrays[0].mCount, 1);
  ASSERT_EQ(arrays[0].mCount, arrays[1].mCount);
  for (int k = 0; k < arrays[0].mCount; ++k) {
    EXPECT_EQ(arrays[0].mEntries[k].mError, arrays[1].mEntries[k].mError);
    EXPECT_EQ(arrays[0].mEntries[k].mPosition.x, arrays[1].mEntries[k].mPosition.x);
    EXPECT_EQ(arrays[0].mEntries[k].mPosition.y, arrays[1].mEntries[k].mPosition.y);
  }
}

TEST(PointTrackerEngine, LargeTargetsGiveTheSameAnswerOnOneOrManyStrips) {
  // Big enough that the refinement's finest levels run as strip jobs.
  const Frames frames = ShiftedFrames(-2.6, 1.3);
  Windows w;
  w.targetW = 160;
  w.targetH = 90;
  w.searchW = 220;
  w.searchH = 130;
  Vector2 results[2];
  float errors[2];
  for (int run = 0; run < 2; ++run) {
    // Declared before the tracker, so the processor count holds for the tracker's whole life,
    // including its construction and destruction.
    ProcessorCount processors(run == 0 ? 1 : 16);
    PointTracker tracker(10, nullptr, 0, false);
    tracker.mSubPixelStep = 0.125f;
    Prepare(tracker, frames, w);
    results[run] = tracker.Tracking();
    errors[run] = tracker.mBestError;
  }
  EXPECT_NEAR(results[0].x, 1.3, 0.125);
  EXPECT_NEAR(results[0].y, -2.6, 0.125);
  EXPECT_EQ(results[0].x, results[1].x);
  EXPECT_EQ(results[0].y, results[1].y);
  EXPECT_EQ(errors[0], errors[1]);
}

TEST(PointTrackerEngine, FineRefinementOnStripsMatchesThePixelsOnAnyStripCount) {
  // At level 7 a 160 × 90 target is compared pixel by pixel, on strips of block rows.
  const Frames frames = ShiftedFrames(-2.6, 1.3);
  Windows w;
  w.targetW = 160;
  w.targetH = 90;
  w.searchW = 220;
  w.searchH = 130;
  PointTracker tracker(10, nullptr, 0, false);
  // Run here for its side effect: it fills mSearchRegion, which the renderer reads below.
  // Tracking() itself is not called.
  Prepare(tracker, frames, w);
  CandidateArray candidates;
  candidates.mCount = 6;
  // Vertical first. The true shift is (1.3, -2.6), so the first three offsets lie next to it and
  // the others further away.
  const Vector2 offsets[] = {{1, -3}, {1, -2}, {2, -3}, {-1, 1}, {0, 0}, {5, 7}};
  for (int k = 0; k < 6; ++k) candidates.mEntries[k].mPosition = offsets[k];
  // Blocks of a single pixel, 90 × 160 = 14400 of them, so each block value is a pixel of the
  // target.
  BlockGrid grid{1, 1, w.targetH, w.targetW};
  std::vector<float> targetPixels;
  for (int r = 0; r < w.targetH; ++r) {
    for (int c = 0; c < w.targetW; ++c) targetPixels.push_back(frames.target.At(w.TargetTop() + r, w.TargetLeft() + c));
  }
  // The target's corner measured from the search region's corner: 55 - 35 = 20 rows and 80 - 50 =
  // 30 columns. Candidate offsets are added to this point.
  const ShortPoint base{int16_t(w.TargetTop() - w.SearchTop()), int16_t(w.TargetLeft() - w.SearchLeft())};
  CandidateArray results[2] = {candidates, candidates};
  for (int run = 0; run < 2; ++run) {
    ProcessorCount processors(run == 0 ? 1 : 16);
    PointTrackerMPRenderer renderer(grid.blocksAcross, grid.blocksDown);
    // The errors are written into the array that is passed in, so each run works on its own copy.
    renderer.ComputeCandidateArrayDiffs(7, results[run], grid, &tracker.mSearchRegion, base, targetPixels.data());
  }
  for (int k = 0; k < 6; ++k) {
    double reference = 0;
    for (int r = 0; r < w.targetH; ++r) {
      for (int c = 0; c < w.targetW; ++c) {
        const int y = w.TargetTop() + r, x = w.TargetLeft() + c;
        // This stage is a mean absolute difference per pixel, unlike the squared error of
        // GetMSE(), so the two can't be compared with each other.
        reference += std::fabs(frames.current.At(y + int(offsets[k].x), x + int(offsets[k].y)) - frames.target.At(y, x));
      }
    }
    reference /= double(w.targetW * w.targetH);
    EXPECT_EQ(results[0].mEntries[k].mError, results[1].mEntries[k].mError) << k;
    // The strips take the integral image's corners as integers: a bias well under a level.
    EXPECT_NEAR(results[0].mEntries[k].mError, reference, 0.25) << k;
  }
  // The offset (1, -3) is close to the true shift and (-1, 1) is not, so the errors must also rank
  // them correctly.
  EXPECT_LT(results[0].mEntries[0].mError, results[0].mEntries[3].mError);
}

TEST(PointTrackerEngine, WeightedAverageRules) {
  // Entries keep the order given, best error first, and lie half a pixel apart vertically: entry k
  // is at (1 + k / 2, 2).
  const auto array = [](std::initializer_list<float> errors) {
    CandidateArray a;
    int k = 0;
    for (float e : errors) {
      a.mEntries[k].mError = e;
      a.mEntries[k].mPosition = Vector2{float(k) * 0.5f + 1.0f, 2.0f};
      ++k;
    }
    a.mCount = k;
    return a;
  };
  PointTracker tracker(10, nullptr, 0, false);
  // A best error of 0.9 returns the first entry however many follow. At 3.5 three entries still
  // return the first, but four return no motion, and an empty array returns no motion as well.
  const struct {
    CandidateArray a;
    float v, h;
  } cases[] = {
      {array({3.5f, 4.0f, 5.0f}), 1.0f, 2.0f},
      {array({3.5f, 4.0f, 5.0f, 6.0f}), 0.0f, 0.0f},
      {array({0.9f, 4.0f, 5.0f, 6.0f, 7.0f}), 1.0f, 2.0f},
      {array({0.9f}), 1.0f, 2.0f},
      {array({}), 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    const Vector2 w = tracker.GetWeightedAverage(c.a);
    EXPECT_EQ(w.x, c.v) << c.a.mCount;
    EXPECT_EQ(w.y, c.h) << c.a.mCount;
  }
  // Between 1 and 3: weights exp(e0 − e) over the entries within distance 2 of the first.
  CandidateArray a = array({2.0f, 2.5f, 3.0f, 4.0f, 2.2f});
  a.mEntries[4].mPosition = Vector2{9.0f, 9.0f};  // too far
  // With e0 = 2 the differences are 0.5, 1 and 2, which gives weights of about 0.607, 0.368 and
  // 0.135 beside 1 for the first entry. The result is 2.984 / 2.110, about 1.414. The entry at (9,
  // 9) has an error of 2.2 and would pull the average far off if distance were ignored.
  const double w1 = std::exp(-0.5), w2 = std::exp(-1.0), w3 = std::exp(-2.0);
  const double v = (1.0 + w1 * 1.5 + w2 * 2.0 + w3 * 2.5) / (1.0 + w1 + w2 + w3);
  const Vector2 w = tracker.GetWeightedAverage(a);
  EXPECT_NEAR(w.x, v, 1e-6);
  EXPECT_NEAR(w.y, 2.0, 1e-6);
}

}  // namespace
