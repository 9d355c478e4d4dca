// The smoother against a direct computation of its definition: Gaussian weights cut where they
// fall below 0.01, steps averaged with the kernel cut and renormalised at the range's ends
// (step 0 never a left neighbour), and positions rebuilt from the pinned ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tracker/MotionSmoother.h"
#include "tracker/TrackerPositionsSupport.h"

using namespace trackertest;

namespace {

// A wandering path: steps that differ from part to part.
Vector2 Wander(int p) {
  return Vector2{0.4f + 0.01f * float(p) + 0.003f * std::sin(1.7f * float(p)),
                 0.3f - 0.005f * float(p) + 0.002f * std::cos(2.3f * float(p))};
}
Vector2 Straight(int p) { return Vector2{0.1f + 0.01f * float(p), 0.7f - 0.004f * float(p)}; }

// The smoothed position at offset o of a range, computed from the definition.
Vector2 ReferenceSmoothed(const std::vector<Vector2>& positions, double s, double falloff, int mode, size_t o) {
  const double r = s * (falloff / 50.0 + 1.0);
  const int length = int(std::ceil(r)) + 1;
  std::vector<double> w;
  for (int q = 0; q < length; ++q) {
    const double weight = std::exp(-double(q) * q / (2 * s * s)) * 100.0;
    if (weight < 0.01) break;
    w.push_back(weight);
  }
  const size_t n = positions.size();
  std::vector<Vector2> steps(n - 1);
  for (size_t j = 0; j + 1 < n; ++j) {
    steps[j] = Vector2{positions[j + 1].x - positions[j].x, positions[j + 1].y - positions[j].y};
  }
  std::vector<Vector2> smoothed(n - 1);
  for (size_t j = 0; j + 1 < n; ++j) {
    double v = 0, h = 0, total = 0;
    for (size_t q = 0; q < w.size(); ++q) {
      for (const long k : {long(j) + long(q), long(j) - long(q)}) {
        if (q == 0 && k != long(j)) continue;
        if (q > 0 && (k <= 0 || k >= long(n) - 1)) continue;  // step 0 is never a neighbour
        v += w[q] * steps[size_t(k)].x;
        h += w[q] * steps[size_t(k)].y;
        total += w[q];
        if (q == 0) break;
      }
    }
    smoothed[j] = Vector2{float(v / total), float(h / total)};
  }
  double av = positions[0].x, ah = positions[0].y, bv = positions[n - 1].x, bh = positions[n - 1].y;
  for (size_t j = 0; j < o; ++j) av += smoothed[j].x, ah += smoothed[j].y;
  for (size_t j = o; j + 1 < n; ++j) bv -= smoothed[j].x, bh -= smoothed[j].y;
  if (mode == 1 || mode == 4) return Vector2{float(av), float(ah)};
  if (mode == 2 || mode == 5) return Vector2{float(bv), float(bh)};
  const double lambda = double(o) / double(n);
  return Vector2{float(av + lambda * (bv - av)), float(ah + lambda * (bh - ah))};
}

// Every part of the layer, inside the range and out, keeps its unsmoothed position.
void ExpectUnsmoothedEverywhere(MotionSmoother& smoother, TrackerTableFilter& f) {
  for (int p = 0; p <= 48; ++p) {
    const Vector2 s = smoother.GetSmoothedTrackerPosition(p), u = f.GetUnsmoothedTrackerPosition(0, p);
    EXPECT_EQ(s.x, u.x) << p;
    EXPECT_EQ(s.y, u.y) << p;
  }
}

class MotionSmoothing : public TrackerHostTest {
 protected:
  // Trims 5 to 40 (tracked parts 5 to 39), every record on the path, extrapolated outside.
  void Prepare(HostedTracker& hosted, Vector2 (*path)(int)) {
    ASSERT_EQ(hosted.dispatcher.Setup(), 0);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kStartFrameID), 5);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kEndFrameID), 40);
    WithPositions(hosted, [&](TrackerTableFilter&, MotionTrackerAE& data) {
      for (int p = 0; p < 48; ++p) TrackRecord(data, p, path(p));
    });
  }
};

TEST_F(MotionSmoothing, WeightsFollowTheGaussianOfTheRadius) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Prepare(hosted, &Wander);
  WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
    const MotionSmoother smoother(&f, 2.0f, 20.0f, 0);  // r = 2.8
    ASSERT_EQ(smoother.KernelLength(), 4);
    const float expected[] = {100.0f, 88.25f, 60.65f, 32.47f};
    for (int q = 0; q < 4; ++q) {
      EXPECT_NEAR(smoother.Weight(q), expected[q], 0.005f) << q;
      EXPECT_FLOAT_EQ(smoother.Weight(q), std::exp(-float(q * q) / 8.0f) * 100.0f) << q;
    }
    // Falloff -50: a radius of 0, one weight, no smoothing whatever the amount.
    MotionSmoother none(&f, 9.0f, -50.0f, 0);
    EXPECT_EQ(none.KernelLength(), 1);
    ExpectUnsmoothedEverywhere(none, f);
  });
  Finish(hosted);
}

TEST_F(MotionSmoothing, EachLockModeMatchesTheDefinition) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Prepare(hosted, &Wander);
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(mode);
    hosted.effect.Params().SetPopup(hosted.IndexOf(kSmoothingLockID), mode + 1);
    WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
      MotionSmoother s(&f, 3.0f, 20.0f, 0);
      // Modes 0 to 2 start at the first tracking part; only mode 0 ends at the last one, so
      // mode 2 is pinned to the (extrapolated) position at the layer's end.
      const uint32_t first = mode <= 2 ? 5u : 0u, last = mode == 0 ? 39u : 48u;
      ASSERT_EQ(s.FirstPart(), first);
      ASSERT_EQ(s.LastPart(), last);
      ASSERT_EQ(s.RangeParts(), last - first + 1);
      std::vector<Vector2> positions;
      for (uint32_t p = first; p <= last; ++p) positions.push_back(f.GetUnsmoothedTrackerPosition(0, p));
      for (uint32_t p : {first, last}) {  // the ends keep their positions
        EXPECT_EQ(s.GetSmoothedTrackerPosition(p).x, positions[p - first].x);
        EXPECT_EQ(s.GetSmoothedTrackerPosition(p).y, positions[p - first].y);
      }
      for (uint32_t p = first + 1; p < last; ++p) {
        const Vector2 expected = ReferenceSmoothed(positions, 3.0, 20.0, mode, p - first);
        const Vector2 got = s.GetSmoothedTrackerPosition(p);
        EXPECT_NEAR(got.x, expected.x, 2e-5f) << p;
        EXPECT_NEAR(got.y, expected.y, 2e-5f) << p;
      }
    });
  }
  Finish(hosted);
}

TEST_F(MotionSmoothing, AStraightPathIsUnchangedInEveryMode) {
  HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
  Prepare(hosted, &Straight);
  hosted.effect.Params().SetFixed(hosted.IndexOf(kSmoothMotionID), 4);
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(mode);
    hosted.effect.Params().SetPopup(hosted.IndexOf(kSmoothingLockID), mode + 1);
    WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
      for (int p = 0; p <= 48; ++p) {
        const Vector2 s = f.GetSmoothedTrackerPosition(0, p);
        EXPECT_NEAR(s.x, Straight(p).x, 2e-5f) << p;
        EXPECT_NEAR(s.y, Straight(p).y, 2e-5f) << p;
      }
      ASSERT_NE(f.GetSmoother(0), nullptr);
    });
  }
  Finish(hosted);
}

TEST_F(MotionSmoothing, RangesOfOnePartOrEndingBeforeTheStartSmoothNothing) {
  struct Case {
    int start, end;
    uint32_t parts;
  };
  // End 11: the last tracking part is 10, the first. End 5 before Start 10: no parts at all,
  // not a count wrapped to about four billion.
  for (const Case c : {Case{10, 11, 1}, Case{10, 5, 0}}) {
    SCOPED_TRACE(c.end);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    Prepare(hosted, &Wander);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kStartFrameID), c.start);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kEndFrameID), c.end);
    WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
      MotionSmoother smoother(&f, 5.0f, 20.0f, 0);
      EXPECT_EQ(smoother.RangeParts(), c.parts);
      ExpectUnsmoothedEverywhere(smoother, f);
    });
    Finish(hosted);
  }
}

TEST_F(MotionSmoothing, SmoothOnGatesTheAmountAndFieldsInTimeDoubleIt) {
  for (const bool fields : {false, true}) {
    SCOPED_TRACE(fields);
    HostedTracker hosted(testhost::HostProfile::AfterEffects(13, 2));
    if (fields) hosted.effect.Settings().mTimeStep = 50;
    Prepare(hosted, &Wander);
    hosted.effect.Params().SetFixed(hosted.IndexOf(kSmoothMotionID), 3);
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(kSmoothOnID), false);
    WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
      for (int p : {3, 12, 30}) {
        EXPECT_EQ(f.GetSmoothedTrackerPosition(0, p).x, f.GetUnsmoothedTrackerPosition(0, p).x);
      }
      EXPECT_EQ(f.GetSmoother(0), nullptr);
    });
    hosted.effect.Params().SetCheckbox(hosted.IndexOf(kSmoothOnID), true);
    WithPositions(hosted, [&](TrackerTableFilter& f, MotionTrackerAE&) {
      f.GetSmoothedTrackerPosition(0, 12);
      const MotionSmoother* smoother = f.GetSmoother(0);
      ASSERT_NE(smoother, nullptr);
      // Amount 3 (r = 4.2, six weights) or, with fields, 6 (r = 8.4, ten weights).
      const float s = fields ? 6.0f : 3.0f;
      EXPECT_EQ(smoother->KernelLength(), fields ? 10 : 6);
      EXPECT_FLOAT_EQ(smoother->Weight(1), std::exp(-1.0f / (2 * s * s)) * 100.0f);
    });
    Finish(hosted);
  }
}

}  // namespace
