/*
 * Records a contour as two parallel lists, segment types and points, in which a type fixes how
 * many points it takes: one, one, two or three. Cubics stay as drawn until packing, when
 * GetFixedContour counts the packed points and then writes them. Both passes walk the lists in
 * step and carry the last point consumed, because a following cubic starts there. They must
 * therefore choose the same number of quadratics for a cubic, or the points written would not
 * match the size announced.
 */
#include "draw/CFixedContourBuilder.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "draw/CubicQuadratics.h"
#include "draw/CurveMath.h"

CFixedContourBuilder::CFixedContourBuilder(Fixed x, Fixed y, bool offCurve) {
  // With the start point recorded at once, the first line or curve has a last point to be compared
  // with or to start from.
  Add(offCurve ? kControlSegment : kPointSegment, {{x, y}});
}

void CFixedContourBuilder::Add(ESegmentType type, std::initializer_list<FixedPoint> points) {
  mSegments.push_back(type);
  mPoints.insert(mPoints.end(), points);
  mPackedPointCount = -1;
}

void CFixedContourBuilder::LineTo(Fixed x, Fixed y) {
  if (mSkipNextLine) {
    mSkipNextLine = false;
    return;
  }
  if (mPoints.back() == FixedPoint{x, y}) return;
  Add(kPointSegment, {{x, y}});
}

void CFixedContourBuilder::Curve2To(Fixed x, Fixed y) {
  if (mPoints.back() == FixedPoint{x, y}) return;
  Add(kControlSegment, {{x, y}});
  mSkipNextLine = false;
}

void CFixedContourBuilder::Curve2To(Fixed controlX, Fixed controlY, Fixed x, Fixed y) {
  Add(kCurve2Segment, {{controlX, controlY}, {x, y}});
  mSkipNextLine = false;
}

void CFixedContourBuilder::Curve3To(Fixed control1X, Fixed control1Y, Fixed control2X, Fixed control2Y, Fixed x,
                                    Fixed y) {
  mSkipNextLine = false;
  const FixedLine chord{mPoints.back(), {x, y}};
  FixedPoint offset;
  CurveMath::DistanceToLine(chord, {control1X, control1Y}, &offset);
  // The second control is tried when the first lies on the chord, so one control off the chord is
  // enough to keep the cubic.
  if (offset == FixedPoint{0, 0}) CurveMath::DistanceToLine(chord, {control2X, control2Y}, &offset);
  if (offset == FixedPoint{0, 0}) {
    // Controls on the chord: a line, recorded even when it repeats the last point.
    Add(kPointSegment, {{x, y}});
  } else {
    Add(kCurve3Segment, {{control1X, control1Y}, {control2X, control2Y}, {x, y}});
  }
}

void CFixedContourBuilder::ReplaceFirst(Fixed x, Fixed y) {
  if (mPoints.empty()) return;
  mPoints.front() = {x, y};
  // Moving a point keeps the number of recorded points but can change how many quadratics a
  // neighbouring cubic needs, so the count is dropped.
  mPackedPointCount = -1;
}

void CFixedContourBuilder::ReplaceLast(Fixed x, Fixed y) {
  if (mPoints.empty()) return;
  mPoints.back() = {x, y};
  mPackedPointCount = -1;
}

void CFixedContourBuilder::GetPoints(int32_t start, int32_t count, FixedPoint* destination) const {
  const auto size = static_cast<int32_t>(mPoints.size());
  // With 5 points, start 1 gives index 0, −1 gives 4, and −2 with count 2 copies the last two in
  // drawing order. A start of 0 with a positive count breaks the assertion.
  const int32_t first = start < 0 ? size + start : start - 1;
  assert(count <= 0 || (first >= 0 && int64_t(first) + count <= size));
  for (int32_t i = 0; i < count; ++i) destination[i] = mPoints[first + i];
}

int32_t CFixedContourBuilder::CountPackedPoints() {
  if (mPackedPointCount >= 0) return mPackedPointCount;
  // Summed in 64 bits so that a total beyond the 32-bit point count is seen below instead of
  // wrapping.
  int64_t count = 0;
  std::size_t p = 0;
  FixedPoint current = mPoints.front();
  for (ESegmentType type : mSegments) {
    switch (type) {
      case kPointSegment:
      case kControlSegment:
        current = mPoints[p++];
        count += 1;
        break;
      case kCurve2Segment:
        current = mPoints[p + 1];
        p += 2;
        count += 2;
        break;
      case kCurve3Segment:
        // A cubic split into 3 quadratics packs as 3 off-curve controls and 1 on-curve end, 4
        // points, with nothing stored between the controls.
        count += CountQuadratics({current, mPoints[p], mPoints[p + 1], mPoints[p + 2]}) + 1;
        current = mPoints[p + 2];
        p += 3;
        break;
    }
  }
  if (count > INT32_MAX) throw std::bad_alloc();
  mPackedPointCount = static_cast<int32_t>(count);
  return mPackedPointCount;
}

std::size_t CFixedContourBuilder::GetFixedContour(FixedContour* destination) {
  const int32_t n = CountPackedPoints();
  const std::size_t bytes = FixedContour::ByteSize(n);
  // The count stays cached, so a sizing call followed by a writing call counts the cubics once.
  if (destination == nullptr) return bytes;

  destination->pointCount = n;
  // Clears the flag bits beyond the last point too, which no SetOffCurve call below reaches.
  std::fill_n(destination->ControlWords(), FixedContour::ControlWordCount(n), 0u);
  FixedPoint* out = destination->Points();
  int32_t written = 0;
  auto write = [&](FixedPoint point, bool offCurve) {
    out[written] = point;
    destination->SetOffCurve(written, offCurve);
    ++written;
  };
  std::size_t p = 0;
  FixedPoint current = mPoints.front();
  std::vector<FixedPoint> controls;
  for (ESegmentType type : mSegments) {
    switch (type) {
      case kPointSegment:
      case kControlSegment:
        current = mPoints[p++];
        write(current, type == kControlSegment);
        break;
      case kCurve2Segment:
        write(mPoints[p], true);
        current = mPoints[p + 1];
        write(current, false);
        p += 2;
        break;
      case kCurve3Segment: {
        const TCubic cubic{current, mPoints[p], mPoints[p + 1], mPoints[p + 2]};
        controls.resize(std::size_t(CountQuadratics(cubic)));
        CubicQuadraticControls(cubic, static_cast<int32_t>(controls.size()), controls.data());
        for (FixedPoint c : controls) write(c, true);
        current = cubic.p3;
        write(current, false);
        p += 3;
        break;
      }
    }
  }
  assert(written == n);
  return bytes;
}
