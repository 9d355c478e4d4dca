// The spline record: samples from points (against a plain Hermite formula), point and handle
// edits, clipping, blending, and what a stored record keeps.
#include "ui/spline/SplineGraphData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "compat/MemoryHandles.h"
#include "platform/streams/StreamErrors.h"
#include "platform/streams/StreamInPointer.h"
#include "platform/streams/StreamOutHandle.h"
#include "ui/spline/SplineData.h"

namespace {

// Pairs arrive as (x, y), but ShortPoint is filled vertical first, so they are swapped here. The
// handles sit kHandleInitXY to either side on both axes, truncated toward zero. Only the points
// are set: the samples stay those of the default record until InterpolateCtrlPoints runs.
SplineGraphData WithPoints(std::initializer_list<std::array<int16_t, 2>> xy) {
  SplineGraphData d = SplineGraphData::Default();
  // The default record already uses slots 0 and 1. Without this loop a list of one point would
  // keep the default's second point and bend the curve.
  for (int i = 0; i < kSplinePoints; ++i) d.ClearSlot(i);
  int i = 0;
  for (const auto& [x, y] : xy) {
    d.points[i++] = {{y, x},
                     {int16_t(std::trunc(y - kHandleInitXY)), int16_t(std::trunc(x - kHandleInitXY))},
                     {int16_t(std::trunc(y + kHandleInitXY)), int16_t(std::trunc(x + kHandleInitXY))}};
  }
  return d;
}

// Cubic Hermite in double: the curve between (x0, y0) and (x1, y1) with tangents m0, m1.
double Hermite(double x, double x0, double y0, double m0, double x1, double y1, double m1) {
  const double h = x1 - x0, r = (x - x0) / h;
  const double h00 = 2 * r * r * r - 3 * r * r + 1, h10 = r * r * r - 2 * r * r + r;
  const double h01 = -2 * r * r * r + 3 * r * r, h11 = r * r * r - r * r;
  return h00 * y0 + h10 * h * m0 + h01 * y1 + h11 * h * m1;
}

TEST(SplineGraphData, DefaultSamplesAreExactAndRecomputeToThemselves) {
  SplineGraphData d = SplineGraphData::Default();
  // Dividing by 256 only changes a float's exponent, so these samples have no rounding error and
  // exact comparison is fair here and in the memcmp below.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(d.values[i], i / 256.0f) << i;
  EXPECT_EQ(d.points[0].outHandle.h, -21);
  EXPECT_EQ(d.points[1].inHandle.v, 277);
  EXPECT_FALSE(d.IsUsed(2));
  for (uint8_t mode : {0, 1}) {
    SplineGraphData again = d;
    again.useHandles = mode;
    spline::InterpolateCtrlPoints(again);
    EXPECT_EQ(std::memcmp(again.values, d.values, sizeof d.values), 0) << int(mode);
  }
}

TEST(SplineGraphData, AutomaticTangentsAreTheNeighboursSlopes) {
  SplineGraphData d = WithPoints({{0, 0}, {128, 200}, {256, 256}});
  spline::InterpolateCtrlPoints(d);
  // An inner point takes the slope between its two neighbours and ignores its own height: (256 -
  // 0) / (256 - 0) = 1. The end points have one neighbour each, giving 200 / 128 = 1.5625 and 56 /
  // 128 = 0.4375.
  const double mid = (256.0 - 0.0) / 256.0, first = 200.0 / 128.0, last = 56.0 / 128.0;
  for (int x = 0; x < 256; ++x) {
    const double want = x < 128 ? Hermite(x, 0, 0, first, 128, 200, mid) : Hermite(x, 128, 200, mid, 256, 256, last);
    EXPECT_NEAR(d.values[x], want / 256.0, 1e-5) << x;
  }
}

TEST(SplineGraphData, HandleTangentsAndTheFlatEnds) {
  SplineGraphData d = WithPoints({{40, 100}, {200, 60}});
  d.useHandles = 1;
  d.points[0].outHandle = {130, 70};  // slope 30 / 30
  d.points[1].inHandle = {60, 170};   // a handle straight left: slope 0
  d.points[1].outHandle = {60, 200};  // no horizontal offset: taken with divisor 1
  spline::InterpolateCtrlPoints(d);
  // Left of the first point and from the last point on, the curve holds that point's height and
  // does not extend its tangent. Sample 200 already belongs to the flat part.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(d.values[x], 100 / 256.0f) << x;
  for (int x = 40; x < 200; ++x) EXPECT_NEAR(d.values[x], Hermite(x, 40, 100, 1.0, 200, 60, 0.0) / 256.0, 1e-5) << x;
  for (int x = 200; x < 256; ++x) EXPECT_EQ(d.values[x], 60 / 256.0f) << x;
}

TEST(SplineGraphData, PointsOutsideTheGraphWriteOnlyTheSamples) {
  // Placed directly, as a damaged record could hold them: only samples 0..255 change.
  struct Guarded {
    // The arrays lie directly around the record, so a write just below sample 0 or just past the
    // record's end would overwrite a 7 and show up.
    float before[64];
    SplineGraphData data;
    float after[64];
  } g;
  std::fill(std::begin(g.before), std::end(g.before), 7.0f);
  std::fill(std::begin(g.after), std::end(g.after), 7.0f);
  // The single segment spans x from -1000 to 30000, so the sample loop has to be cut at both ends
  // of 0..255.
  g.data = WithPoints({{-1000, 10}, {30000, 200}});
  spline::InterpolateCtrlPoints(g.data);
  for (float v : g.before) EXPECT_EQ(v, 7.0f);
  for (float v : g.after) EXPECT_EQ(v, 7.0f);
  g.data = WithPoints({{30000, 10}});
  spline::InterpolateCtrlPoints(g.data);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(g.data.values[x], 10 / 256.0f);
}

TEST(SplineGraphData, DraggedPointsClampDeleteAndKeepOrder) {
  SplineGraphData d = WithPoints({{50, 50}, {100, 100}, {150, 150}});
  // The result is the slot the dragged point occupies afterwards, or -1 if it was deleted or the
  // slot is invalid. A caller in mid-drag has to continue with the returned slot.
  EXPECT_EQ(spline::UpdateControlPoints(d, {60, -10}, 0), 0);
  EXPECT_EQ(d.points[0].point.h, 0);
  EXPECT_EQ(d.points[0].point.v, 60);
  // The handle shifts by the clamped move, 0 - 50 = -50, and not by the requested -60. It may
  // therefore end up outside the graph.
  EXPECT_EQ(d.points[0].inHandle.h, std::trunc(50 - kHandleInitXY) - 50);  // moved with the point
  EXPECT_EQ(spline::UpdateControlPoints(d, {100, 120}, 1), 1);
  EXPECT_EQ(spline::UpdateControlPoints(d, {100, 200}, 1), 2);  // past its neighbour: swapped
  EXPECT_EQ(d.points[1].point.h, 150);
  // How far outside the point is dropped decides the outcome: -10 above was pulled back to the
  // edge, while -16 removes the point.
  EXPECT_EQ(spline::UpdateControlPoints(d, {100, -16}, 2), -1);  // deleted
  EXPECT_TRUE(d.IsUsed(1));
  EXPECT_FALSE(d.IsUsed(2));
  EXPECT_EQ(spline::UpdateControlPoints(d, {100, 100}, 25), -1);  // a slot from outside
  EXPECT_EQ(spline::UpdateControlPoints(d, {100, 100}, -3), -1);

  const SplineGraphData before = d;
  spline::InterpolateCtrlPoints(d);
  const SplineGraphData recomputed = d;
  // Deleting closes the gap, so the second point moves down to slot 0 and the same call removes it
  // too.
  spline::DeletePoint(d, 0);
  spline::DeletePoint(d, 0);
  EXPECT_FALSE(d.IsUsed(0));
  // With no points left there is nothing to interpolate, and the samples keep their last computed
  // curve instead of dropping to zero.
  spline::InterpolateCtrlPoints(d);
  EXPECT_EQ(std::memcmp(d.values, recomputed.values, sizeof d.values), 0);
  (void)before;
}

TEST(SplineGraphData, TwentiethPointHoldsTheEnd) {
  SplineGraphData d = SplineGraphData::Default();
  for (int i = 0; i < 20; ++i) d.points[i] = {{int16_t(i * 5), int16_t(i * 10)}, {0, 0}, {0, 0}};
  // The loop leaves slot 19 at x = 190. Moving it to 200 with height 77 gives the tail a value
  // that the even 5-in-10 slope would not produce.
  d.points[19].point = {77, 200};
  spline::InterpolateCtrlPoints(d);
  for (int x = 200; x < 256; ++x) EXPECT_EQ(d.values[x], 77 / 256.0f) << x;
}

TEST(SplineGraphData, HandlesTurnAroundTheirPoint) {
  SplineGraphData d = WithPoints({{100, 100}});
  // The mouse gives only the direction. It is 50 above the point, yet the handle keeps its own
  // length of about 29.7 (21 on each axis) and ends at 129. The other handle turns to the opposite
  // side.
  spline::UpdateHandlePoints(d, {150, 100}, 0, 2);  // straight above
  const ShortPoint out = d.points[0].outHandle, in = d.points[0].inHandle;
  EXPECT_EQ(out.v, 129);
  EXPECT_EQ(in.v, 70);
  // Either side is accepted for the small sideways offset, but the two handles must lie on
  // opposite sides.
  EXPECT_TRUE((out.h == 98 && in.h == 102) || (out.h == 102 && in.h == 98));
  spline::UpdateHandlePoints(d, {100, 160}, 0, 1);  // to the right: 30 long
  EXPECT_EQ(d.points[0].inHandle.h, 130);
  EXPECT_EQ(d.points[0].inHandle.v, 100);
  EXPECT_EQ(d.points[0].outHandle.h, 70);
  const SplineGraphData before = d;
  spline::UpdateHandlePoints(d, {300, 100}, 0, 1);  // outside the graph
  spline::UpdateHandlePoints(d, {100, 100}, 0, 7);  // no such handle
  EXPECT_EQ(std::memcmp(&d, &before, sizeof d), 0);
}

TEST(SplineGraphData, ClipLineClipsOneEndToTheSquare) {
  struct Case {
    ShortPoint a, b;  // (y, x)
    int result;
    ShortPoint a2, b2;
  };
  // The moved end slides along the line: towards (x 300, y 200) the slope is 0.5, so at x = 256 y
  // is 100 + 156 * 0.5 = 178. Towards (x 150, y 300), y = 256 is reached at x = 100 + 156 * 0.25 =
  // 139. Result 1 means a moved, 2 means b moved. Result 3 comes back even when the line crosses
  // the square, as the last row's diagonal does.
  const Case cases[] = {
      {{10, 10}, {20, 20}, 0, {10, 10}, {20, 20}},
      {{100, 100}, {100, -100}, 2, {100, 100}, {100, 0}},     // b left of the square
      {{100, 100}, {200, 300}, 2, {100, 100}, {178, 256}},    // b right
      {{100, 100}, {-100, 100}, 2, {100, 100}, {0, 100}},     // b below
      {{100, 100}, {300, 150}, 2, {100, 100}, {256, 139}},    // b above
      {{300, 150}, {100, 100}, 1, {256, 139}, {100, 100}},    // a above
      {{100, -100}, {100, 100}, 1, {100, 0}, {100, 100}},     // a left
      {{-50, -50}, {300, 300}, 3, {-50, -50}, {300, 300}},    // both outside: untouched
  };
  for (const Case& c : cases) {
    ShortPoint a = c.a, b = c.b;
    EXPECT_EQ(spline::ClipLine(&a, &b), c.result);
    EXPECT_EQ(a.h, c.a2.h);
    EXPECT_EQ(a.v, c.a2.v);
    EXPECT_EQ(b.h, c.b2.h);
    EXPECT_EQ(b.v, c.b2.v) << c.b.h << " " << c.b.v;
  }
}

TEST(SplineGraphData, BlendingTruncatesEverySlotAndCompareSeesEverything) {
  const SplineGraphData three = WithPoints({{0, 0}, {128, 200}, {256, 256}});
  SplineGraphData two = SplineGraphData::Default();
  two.useHandles = 1;
  SplineGraphData out = SplineGraphData::Default();
  spline::InterpolateValues(three, two, 0.5, out);
  // An unused slot's -1 is blended like any coordinate: 256 - 257 * 0.5 = 127.5, truncated to 127.
  // Slot 2 then looks used and lies left of slot 1 at 192, so blended points can be out of order.
  EXPECT_EQ(out.points[2].point.h, int16_t(std::trunc(256 + (-1 - 256) * 0.5)));
  EXPECT_EQ(out.points[2].point.v, int16_t(std::trunc(256 + (-1 - 256) * 0.5)));
  EXPECT_EQ(out.points[1].point.h, 192);
  EXPECT_EQ(out.useHandles, 0);
  // The difference is taken in float and only then widened to double. Exact equality depends on
  // keeping that order.
  EXPECT_EQ(out.values[100], float(three.values[100] + double(two.values[100] - three.values[100]) * 0.5));

  SplineGraphData toggled = three;
  EXPECT_TRUE(spline::SameValues(three, toggled));
  toggled.useHandles = 1;
  EXPECT_FALSE(spline::SameValues(three, toggled));
  SplineGraphData nan = three;
  nan.values[3] = std::numeric_limits<float>::quiet_NaN();
  // NaN never equals itself, so a record holding one differs even from its own copy. A bytewise
  // comparison would call them the same.
  EXPECT_FALSE(spline::SameValues(nan, nan));
}

TEST(SplineGraphData, StoredRecordsKeepOnlySoundPoints) {
  SplineGraphData blended = WithPoints({{0, 0}, {192, 100}, {127, 255}});  // unordered, as blends leave them
  SplineGraphData handlesOut = SplineGraphData::Default();
  SplineGraphData far = WithPoints({{0, 0}, {300, 100}});
  SplineGraphData gap = WithPoints({{0, 0}, {100, 100}});
  // Slot 3 is in use while slots 1 and 2 are empty; used slots have to be contiguous from the
  // start.
  gap.points[3] = gap.points[1];
  gap.ClearSlot(1);
  SplineGraphData halfUnused = SplineGraphData::Default();
  halfUnused.points[5].inHandle.v = 3;
  struct Case {
    const char* what;
    SplineGraphData data;
    bool kept;
  };
  // The default record's handles reach -21 and 277 and are still kept, so the range rule concerns
  // the points and not their handles.
  const Case cases[] = {{"unordered blend", blended, true}, {"default handles", handlesOut, true},
                        {"x 300", far, false},             {"gap", gap, false},
                        {"unused slot not -1", halfUnused, false}};
  for (const Case& c : cases) {
    SplineGraphData d = c.data;
    // 0.25 differs from the default's 8 / 256 at sample 8, so the check below can tell a kept
    // sample from a reset one. Samples are repaired one by one, whereas a single bad point resets
    // the whole point list.
    for (int i = 0; i < 256; ++i) d.values[i] = 0.25f;
    d.values[7] = std::numeric_limits<float>::infinity();
    spline::Sanitize(d);
    EXPECT_EQ(d.values[7], 7 / 256.0f) << c.what;
    EXPECT_EQ(d.values[8], 0.25f) << c.what;  // samples kept
    if (c.kept) {
      EXPECT_EQ(std::memcmp(d.points, c.data.points, sizeof d.points), 0) << c.what;
    } else {
      EXPECT_EQ(std::memcmp(d.points, SplineGraphData::Default().points, sizeof d.points), 0) << c.what;
    }
  }
}

TEST(SplineGraphData, StreamFormsWithAndWithoutVersion) {
  SplineGraphData d = SplineGraphData::Default();
  for (int i = 0; i < 256; ++i) d.values[i] = 1.5f - i / 200.0f;
  Handle h = nullptr;
  {
    StreamOutHandle<BigEndian> out(&h, 16);
    EXPECT_EQ(spline::WriteSplineStream(out, d), 0);
  }
  // The bytes are copied out first because the handle is disposed on the next line.
  std::vector<char> bytes(*h, *h + GetHandleSize(h));
  DisposeHandle(h);
  ASSERT_EQ(bytes.size(), 4u + 1024);
  // The leading version is a four-byte big-endian 1, so its low byte comes last.
  EXPECT_EQ(bytes[3], 1);
  // Skipping four bytes leaves the bare 1024 bytes of samples, which must read the same as the
  // versioned form. Neither carries points, so those stay at the default.
  for (size_t skip : {size_t(0), size_t(4)}) {
    SplineGraphData read = SplineGraphData::Default();
    StreamInPointer<BigEndian> in(bytes.data() + skip, int64_t(bytes.size() - skip));
    EXPECT_EQ(spline::ReadSplineStream(in, read), 0);
    EXPECT_EQ(std::memcmp(read.values, d.values, sizeof d.values), 0) << skip;
    EXPECT_EQ(std::memcmp(read.points, SplineGraphData::Default().points, sizeof d.points), 0);
  }
  SplineGraphData kept = SplineGraphData::Default();
  // One byte short, only the last sample is incomplete, yet the samples read before it must not
  // reach the record either.
  StreamInPointer<BigEndian> shortIn(bytes.data(), int64_t(bytes.size() - 1));
  EXPECT_EQ(spline::ReadSplineStream(shortIn, kept), kEndOfDataErr);
  const SplineGraphData fresh = SplineGraphData::Default();
  EXPECT_EQ(std::memcmp(&kept, &fresh, 1024), 0);  // nothing applied
}

TEST(SplineGraphData, PresetValuesFillFromTheDefault) {
  std::vector<float> many(300, 1.25f);
  SplineGraphData d = spline::FromPresetValues(many);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(d.values[i], 1.25f);
  std::vector<float> few(10, 2.0f);
  // A NaN inside the supplied range falls back to the default for that one sample, just as the
  // samples past the end of a short list do. Values beyond the 256th are ignored.
  few[3] = std::numeric_limits<float>::quiet_NaN();
  d = spline::FromPresetValues(few);
  EXPECT_EQ(d.values[9], 2.0f);
  EXPECT_EQ(d.values[3], 3 / 256.0f);
  for (int i = 10; i < 256; ++i) EXPECT_EQ(d.values[i], i / 256.0f);
  EXPECT_EQ(std::memcmp(d.points, SplineGraphData::Default().points, sizeof d.points), 0);
}

}  // namespace
