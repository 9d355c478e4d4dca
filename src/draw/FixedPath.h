// The packed path: every field a native 32-bit word, the whole path in one allocation.
//
//   FixedPath:    contour count, then the contours back to back.
//   FixedContour: point count n; when n > 0, ceil(n / 32) control words, then n points (x, y).
//
// Point i's control bit is 0x80000000 >> (i % 32) of control word i / 32; a set bit marks an
// off-curve point (the control of a quadratic). Two consecutive off-curve points imply an
// on-curve point at their midpoint. Whether a contour is closed is the reader's choice.
// The empty path is the single word 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "draw/FixedTypes.h"

struct FixedContour {
  int32_t pointCount;  // 0 or less: an empty contour of this word alone

  static constexpr int32_t ControlWordCount(int32_t pointCount) {
    return pointCount > 0 ? ((pointCount - 1) >> 5) + 1 : 0;
  }
  // Words of a contour of `pointCount` points, count word included.
  static constexpr std::size_t WordCount(int32_t pointCount) {
    return pointCount > 0 ? 1 + std::size_t(ControlWordCount(pointCount)) + 2 * std::size_t(pointCount) : 1;
  }
  static constexpr std::size_t ByteSize(int32_t pointCount) { return 4 * WordCount(pointCount); }

  std::size_t ByteSize() const { return ByteSize(pointCount); }

  const uint32_t* ControlWords() const { return reinterpret_cast<const uint32_t*>(Words() + 1); }
  uint32_t* ControlWords() { return reinterpret_cast<uint32_t*>(Words() + 1); }
  const FixedPoint* Points() const {
    return reinterpret_cast<const FixedPoint*>(Words() + 1 + ControlWordCount(pointCount));
  }
  FixedPoint* Points() { return reinterpret_cast<FixedPoint*>(Words() + 1 + ControlWordCount(pointCount)); }

  static constexpr uint32_t ControlBit(int32_t i) { return 0x80000000u >> (i & 31); }
  bool IsOffCurve(int32_t i) const { return (ControlWords()[i >> 5] & ControlBit(i)) != 0; }
  void SetOffCurve(int32_t i, bool offCurve) {
    uint32_t& word = ControlWords()[i >> 5];
    word = offCurve ? word | ControlBit(i) : word & ~ControlBit(i);
  }

  const FixedContour* Next() const { return reinterpret_cast<const FixedContour*>(Words() + WordCount(pointCount)); }
  FixedContour* Next() { return reinterpret_cast<FixedContour*>(Words() + WordCount(pointCount)); }

 private:
  const int32_t* Words() const { return &pointCount; }
  int32_t* Words() { return &pointCount; }
};

struct FixedPath {
  int32_t contourCount;

  const FixedContour* FirstContour() const { return reinterpret_cast<const FixedContour*>(&contourCount + 1); }
  FixedContour* FirstContour() { return reinterpret_cast<FixedContour*>(&contourCount + 1); }

  // 4 for the count word plus the size of every contour.
  std::size_t ByteSize() const;
};

// A packed path in an array of its own words, freed with array delete.
struct FixedPathDeleter {
  void operator()(FixedPath* path) const { delete[] reinterpret_cast<int32_t*>(path); }
};
using FixedPathPtr = std::unique_ptr<FixedPath, FixedPathDeleter>;

// A zeroed path array of `bytes` bytes (a multiple of 4): the empty path for 4.
FixedPathPtr AllocateFixedPath(std::size_t bytes);
