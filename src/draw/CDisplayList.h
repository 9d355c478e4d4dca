// The front of the scan converter: a path mapped into a flat point array and a list of
// monotone segments (transitions), sorted by upper end, then by chord slope. Read-only once
// built (Translate aside), so several rasterizers may read one list on different threads.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/FixedPath.h"
#include "draw/FixedTypes.h"
#include "draw/MatrixRecord.h"
#include "draw/PathRecords.h"

class BaseEdge;

// Transition code: bits 0–23 the index i of the segment's first point, 24–25 the offset of its
// lower end, 26–27 of its upper end, 28 a quadratic (i, i+1 control, i+2), 29 upward.
namespace TransitionCode {
inline constexpr uint32_t kIndexMask = 0x00FFFFFF;
inline constexpr uint32_t kLineDown = 0x01000000;
inline constexpr uint32_t kLineUp = 0x24000000;
inline constexpr uint32_t kCurveDown = 0x12000000;
inline constexpr uint32_t kCurveUp = 0x38000000;
inline constexpr uint32_t kCurveBit = 0x10000000;
inline constexpr uint32_t kUpwardBit = 0x20000000;
inline constexpr int32_t kMaxPoints = 1 << 24;

constexpr uint32_t Index(uint32_t code) { return code & kIndexMask; }
constexpr uint32_t LowerIndex(uint32_t code) { return Index(code) + ((code >> 24) & 3); }
constexpr uint32_t UpperIndex(uint32_t code) { return Index(code) + ((code >> 26) & 3); }
}  // namespace TransitionCode

// Seeded by InitializeDistanceCache for the nearest-point search of the spline chooser.
struct TDistanceCache {
  FixedPoint point;
  int32_t values[5];
};

class CDisplayList {
 public:
  // A null map is the identity; closed contours unless `fillType` strokes an open path.
  // Raises std::bad_alloc when out of memory or when the list would pass 2^24 points.
  CDisplayList(const FixedPath* path, const MatrixRecord* map, EPathFillType fillType);

  void Translate(Fixed dx, Fixed dy);
  void InitializeDistanceCache(TDistanceCache* cache) const;
  // A new edge for `code`, owned by the caller.
  BaseEdge* CreateEdge(uint32_t code) const;

  const std::vector<FixedPoint>& Points() const { return mPoints; }
  const std::vector<uint32_t>& Transitions() const { return mTransitions; }
  const FixedRect& Bounds() const { return mBounds; }
  EPathFillType FillType() const { return mFillType; }

 private:
  void AddTransition(const FixedLine& line);
  void AddTransition(const FixedCurve& curve);
  void AppendPoint(FixedPoint point);
  void ExtendBounds(FixedPoint point);

  std::vector<FixedPoint> mPoints;
  std::vector<uint32_t> mTransitions;
  FixedRect mBounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  EPathFillType mFillType;
};

// +1 when a sorts before b, −1 after, 0 equal: by upper y, upper x, then the chord's dx/dy
// (a horizontal segment last).
int32_t CompareTransitions(const FixedPoint* points, uint32_t a, uint32_t b);
