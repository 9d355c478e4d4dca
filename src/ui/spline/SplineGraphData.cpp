/*
 * Keeps the spline's control points in order and turns them into the 256 samples. Edits go through
 * UpdateControlPoints, DeletePoint and UpdateHandlePoints, which change only slots; the samples
 * follow when InterpolateCtrlPoints is called afterwards. It walks neighbouring slots, so the
 * editing functions keep used slots contiguous from slot 0. ClipLine serves drawing, and
 * InterpolateValues and SameValues work on whole records, blending or comparing samples and points
 * separately.
 */
#include "ui/spline/SplineGraphData.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "platform/math/Saturate.h"

namespace {

// A power of two, so i * kInvSamples is exact: sample 128 is 0.5 without rounding.
constexpr float kInvSamples = 1.0f / 256.0f;

// The fraction is dropped toward zero, so 234.8 gives 234 and -21.2 gives -21; the result is then
// limited to 16 bits.
int16_t TruncToShort(double v) { return ClampToInt16(TruncateToInt32(v)); }

}  // namespace

SplineGraphData SplineGraphData::Default() {
  SplineGraphData data{};
  for (int i = 0; i < kSplineSamples; ++i) data.values[i] = static_cast<float>(i) * kInvSamples;
  data.ResetPoints();
  data.useHandles = 0;
  // Needs the points set above. With two points on the diagonal the tangents are 1 and the result
  // is again the straight ramp.
  spline::InterpolateCtrlPoints(data);
  return data;
}

void SplineGraphData::ResetPoints() {
  for (int i = 0; i < kSplinePoints; ++i) ClearSlot(i);
  // Pairs are (y, x). The handles lie on the diagonal through their point, so handle mode starts
  // with slope 1 as well: -21 / -21 for this point's outHandle, 21 / 21 for the next one's
  // inHandle. 234 is 256 - 21.213 truncated.
  points[0] = {{0, 0}, {21, 21}, {-21, -21}};
  points[1] = {{256, 256}, {277, 277}, {234, 234}};
}

bool SplineGraphData::PointsAreSound() const {
  bool unusedSeen = false;
  for (int i = 0; i < kSplinePoints; ++i) {
    const SplineControlPoint& p = points[i];
    // Only x marks a slot as unused, so the other five numbers are checked too; a half-cleared
    // slot fails the record.
    if (!IsUsed(i)) {
      const int16_t all[] = {p.point.v, p.point.h, p.inHandle.v, p.inHandle.h, p.outHandle.v, p.outHandle.h};
      for (int16_t v : all)
        if (v != kUnusedSlot) return false;
      unusedSeen = true;
      continue;
    }
    // A used slot after an unused one is a gap, which DeletePoint and the neighbour lookups do not
    // expect. Handles of used points are not checked, as they may lie outside the graph.
    if (unusedSeen) return false;
    if (p.point.h < 0 || p.point.h > kGraphSize || p.point.v < 0 || p.point.v > kGraphSize) return false;
  }
  return true;
}

void SplineGraphData::SanitizeSamples() {
  for (int i = 0; i < kSplineSamples; ++i)
    if (!std::isfinite(values[i])) values[i] = static_cast<float>(i) * kInvSamples;
}

namespace spline {

namespace {

// Writes height / 256 into samples from..to-1, limited to the 256 samples.
void Fill(SplineGraphData& data, int from, int to, float height) {
  if (from < 0) from = 0;
  if (to > kSplineSamples) to = kSplineSamples;
  for (int x = from; x < to; ++x) data.values[x] = height / 256.0f;
}

float Slope(float dy, float dx, float fallback) { return dx != 0.0f ? dy / dx : fallback; }

// Tangents at the ends of segment j (points j and j + 1).
void Tangents(const SplineGraphData& data, int j, float& m0, float& m1) {
  // Segment calls this only when q lies right of p, so delta is positive and the secant below can
  // be divided by it.
  const ShortPoint& p = data.points[j].point;
  const ShortPoint& q = data.points[j + 1].point;
  const float delta = static_cast<float>(q.h - p.h);
  if (data.useHandles != 0) {
    const ShortPoint& out = data.points[j].outHandle;
    const ShortPoint& in = data.points[j + 1].inHandle;
    // A handle straight above or below its point would give no finite tangent.
    const int outDx = out.h - p.h, inDx = in.h - q.h;
    // With the handle 20 above its point and no horizontal offset, the divisor 1 gives slope 20.
    m0 = static_cast<float>(out.v - p.v) / static_cast<float>(outDx != 0 ? outDx : 1);
    m1 = static_cast<float>(in.v - q.v) / static_cast<float>(inDx != 0 ? inDx : 1);
    return;
  }
  const float secant = static_cast<float>(q.v - p.v) / delta;
  m0 = secant;
  if (j > 0) {
    const ShortPoint& before = data.points[j - 1].point;
    // An inner point takes the slope between its two neighbours, so the segments on both sides
    // share one tangent and meet without a corner. For points (x, y) (0, 0), (64, 128), (128, 160)
    // the middle slope is 160 / 128 = 1.25. End points have one neighbour and use the secant.
    m0 = Slope(static_cast<float>(q.v - before.v), static_cast<float>(q.h - before.h), secant);
  }
  m1 = secant;
  // The bound on j keeps slot j + 2 within the array before IsUsed reads it.
  if (j < kSplinePoints - 2 && data.IsUsed(j + 2)) {
    const ShortPoint& after = data.points[j + 2].point;
    m1 = Slope(static_cast<float>(after.v - p.v), static_cast<float>(after.h - p.h), secant);
  }
}

void Segment(SplineGraphData& data, int j) {
  const ShortPoint& p = data.points[j].point;
  const ShortPoint& q = data.points[j + 1].point;
  if (q.h <= p.h) return;  // equal or unordered x: no samples
  float m0 = 0.0f, m1 = 0.0f;
  Tangents(data, j, m0, m1);
  const float delta = static_cast<float>(q.h - p.h);
  const float py = p.v, qy = q.v;
  const int from = p.h < 0 ? 0 : p.h;
  const int to = q.h > kSplineSamples ? kSplineSamples : q.h;
  // The sample at q.h is left to the next segment or to the flat tail, so each x has one source.
  for (int x = from; x < to; ++x) {
    const float r = static_cast<float>(x - p.h) / delta;
    const float t = 1.0f - r;
    // Cubic Hermite weights for the heights and slopes at both ends; delta scales the slopes to
    // the segment's width. Halfway from (0, 0) to (256, 256) with slopes 1 the terms are 0 + 32 +
    // 128 - 32 = 128, stored as 0.5. Steep tangents can carry v beyond 0..256, and it is stored
    // unlimited.
    const float v = (2.0f * r + 1.0f) * (t * t) * py + t * (r * t) * delta * m0 + (3.0f - 2.0f * r) * (r * r) * qy +
                    (r * r) * (r - 1.0f) * delta * m1;
    data.values[x] = v / 256.0f;
  }
}

}  // namespace

void InterpolateCtrlPoints(SplineGraphData& data) {
  if (!data.IsUsed(0)) return;
  const ShortPoint& first = data.points[0].point;
  // Flat run up to the first point; nothing is written when that point is at x = 0.
  Fill(data, 0, first.h, first.v);
  for (int j = 0; j < kSplinePoints - 1; ++j) {
    if (!data.IsUsed(j)) continue;
    if (!data.IsUsed(j + 1)) {
      const ShortPoint& p = data.points[j].point;
      // A point at x = 256 lies just past sample 255 and has no tail to fill.
      if (p.h <= 255) Fill(data, p.h, kSplineSamples, p.v);
      continue;
    }
    Segment(data, j);
  }
  // The loop above stops one slot early because it looks at j + 1, so with 20 points in use the
  // tail after the last one is filled here.
  const int last = kSplinePoints - 1;
  if (data.IsUsed(last) && data.points[last].point.h <= 255)
    Fill(data, data.points[last].point.h, kSplineSamples, data.points[last].point.v);
}

void DeletePoint(SplineGraphData& data, int slot) {
  if (slot < 0 || slot >= kSplinePoints) return;
  int i = slot;
  // With slots 0 to 3 used, deleting 1 moves 2 to 1 and 3 to 2, then clears 3. Later slot numbers
  // shift down, so a slot index kept by the caller may now name another point.
  for (; i + 1 < kSplinePoints && data.IsUsed(i + 1); ++i) data.points[i] = data.points[i + 1];
  data.ClearSlot(i);
}

int UpdateControlPoints(SplineGraphData& data, ShortPoint position, int slot) {
  if (slot < 0 || slot >= kSplinePoints) return -1;
  auto limit = [](int16_t& c) {
    // A margin lets the mouse overshoot: -15 to -1 snaps to 0 and 257 to 271 to 256, while -16 or
    // 272 deletes the point.
    if (c < -15 || c >= 272) return false;
    if (c < 0) c = 0;
    if (c > kGraphSize) c = kGraphSize;
    return true;
  };
  if (!limit(position.h) || !limit(position.v)) {
    DeletePoint(data, slot);
    return -1;
  }
  // The whole slot changes places, handles included, and the slot number follows it. With points
  // at x 10, 50 and 90, dragging the third to 40 puts it in slot 1. Equal x values do not swap.
  if (slot > 0 && position.h < data.points[slot - 1].point.h) {
    std::swap(data.points[slot], data.points[slot - 1]);
    --slot;
  }
  if (slot < kSplinePoints - 1 && data.IsUsed(slot + 1) && position.h > data.points[slot + 1].point.h) {
    std::swap(data.points[slot], data.points[slot + 1]);
    ++slot;
  }
  SplineControlPoint& p = data.points[slot];
  // Taken after the swaps and before the point is overwritten: only then does p hold the dragged
  // point's old position, from which the handles' shift is measured.
  const int dv = position.v - p.point.v, dh = position.h - p.point.h;
  p.point = position;
  for (ShortPoint* handle : {&p.inHandle, &p.outHandle}) {
    handle->v = ClampToInt16(handle->v + dv);
    handle->h = ClampToInt16(handle->h + dh);
  }
  return slot;
}

void UpdateHandlePoints(SplineGraphData& data, ShortPoint mouse, int slot, int kind) {
  if (slot < 0 || slot >= kSplinePoints || (kind != 1 && kind != 2)) return;
  if (mouse.h < 0 || mouse.h > kGraphSize || mouse.v < 0 || mouse.v > kGraphSize) return;
  SplineControlPoint& p = data.points[slot];
  ShortPoint& dragged = kind == 1 ? p.inHandle : p.outHandle;
  ShortPoint& other = kind == 1 ? p.outHandle : p.inHandle;
  const float dx = static_cast<float>(mouse.h - p.point.h), dy = static_cast<float>(mouse.v - p.point.v);
  const float len = std::sqrt(dx * dx + dy * dy);
  float hx, hy;
  // More than 2 units sideways also guarantees that len is not zero. A mouse 40 right and 30 up
  // gives len 50 and the offset (24, 18), which is 30 long.
  if (dx > 2.0f || dx < -2.0f) {
    hx = 30.0f * dx / len;
    hy = 30.0f * dy / len;
  } else {
    // Nearly vertical: the handle stays on the side it is on now, 2 units from the point, so its
    // slope remains finite and does not flip as the mouse crosses the point's x.
    hx = p.point.h >= dragged.h ? -2.0f : 2.0f;
    hy = dy >= 0.0f ? kHandleMaxY : -kHandleMaxY;
  }
  const float px = p.point.h, py = p.point.v;
  dragged = {TruncToShort(py + hy), TruncToShort(px + hx)};
  // Both ends are truncated separately, so the partner can be a unit off the exact mirror image:
  // about 256, offsets of 21.2 give 277 and 234.
  other = {TruncToShort(py - hy), TruncToShort(px - hx)};
}

namespace {

bool Inside(const ShortPoint& p) { return p.h >= 0 && p.h <= kGraphSize && p.v >= 0 && p.v <= kGraphSize; }

// Moves `out` onto the square's edge along the line from `in`, which lies inside.
void ClipEnd(const ShortPoint& in, ShortPoint& out) {
  const float x1 = in.h, y1 = in.v, x2 = out.h, y2 = out.v;
  // A vertical line makes s infinite. Its x is inside, so only the y cases below apply, and there
  // the division by s gives 0 and leaves x at x1. A horizontal line has s = 0 but never reaches
  // those divisions.
  const float s = (y2 - y1) / (x2 - x1);
  if (x2 < 0.0f) {
    out = {TruncToShort(y1 - x1 * s), 0};
  } else if (x2 > 256.0f) {
    out = {TruncToShort(y1 + (256.0f - x1) * s), kGraphSize};
  }
  if (y2 < 0.0f) {
    out = {0, TruncToShort(x1 - y1 / s)};
  } else if (y2 > 256.0f) {
    out = {kGraphSize, TruncToShort(x1 + (256.0f - y1) / s)};
  }
}

}  // namespace

int ClipLine(ShortPoint* a, ShortPoint* b) {
  const bool aIn = Inside(*a), bIn = Inside(*b);
  if (aIn && bIn) return 0;
  // ClipEnd needs the inner end first, hence the exchanged arguments in the two cases.
  if (aIn) {
    ClipEnd(*a, *b);
    return 2;
  }
  if (bIn) {
    ClipEnd(*b, *a);
    return 1;
  }
  return 3;
}

void InterpolateValues(const SplineGraphData& left, const SplineGraphData& right, double t, SplineGraphData& result) {
  for (int i = 0; i < kSplineSamples; ++i) {
    const float difference = right.values[i] - left.values[i];
    result.values[i] = static_cast<float>(left.values[i] + difference * t);
  }
  // Halfway between -1 (unused) and 100 this gives 49, so a slot used on one side only can count
  // as used in the blend.
  auto blend = [t](int16_t l, int16_t r) { return TruncToShort(l + (static_cast<double>(r) - l) * t); };
  for (int i = 0; i < kSplinePoints; ++i) {
    const SplineControlPoint& l = left.points[i];
    const SplineControlPoint& r = right.points[i];
    SplineControlPoint& out = result.points[i];
    out.point = {blend(l.point.v, r.point.v), blend(l.point.h, r.point.h)};
    out.inHandle = {blend(l.inHandle.v, r.inHandle.v), blend(l.inHandle.h, r.inHandle.h)};
    out.outHandle = {blend(l.outHandle.v, r.outHandle.v), blend(l.outHandle.h, r.outHandle.h)};
  }
  // The blended samples are the curve here; they are not recomputed from the blended points, which
  // could give a different shape.
  result.useHandles = 0;
}

bool SameValues(const SplineGraphData& a, const SplineGraphData& b) {
  for (int i = 0; i < kSplineSamples; ++i)
    if (!(a.values[i] == b.values[i])) return false;  // a NaN differs from everything
  // The slots hold only 16-bit numbers without gaps, so memcmp compares just values. The record's
  // trailing padding is left out, since its bytes mean nothing.
  return std::memcmp(a.points, b.points, sizeof a.points) == 0 && a.useHandles == b.useHandles;
}

}  // namespace spline
