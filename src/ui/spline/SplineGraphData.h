// The spline curve parameter's value: 256 samples of the curve with up to 20 control points
// and their tangent handles, a plain 1268-byte record stored as it lies in memory (native
// byte order, padding bytes included). Graph units run 0..256 in both directions, y upwards;
// a sample is the curve's height divided by 256. A slot whose x is -1 is unused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/math/Geometry.h"

struct SplineControlPoint {
  ShortPoint point;      // (y, x)
  ShortPoint inHandle;   // tangent where a segment arrives at the point
  ShortPoint outHandle;  // tangent where a segment leaves it
};
static_assert(sizeof(SplineControlPoint) == 12);

inline constexpr int kSplineSamples = 256;
inline constexpr int kSplinePoints = 20;
inline constexpr int16_t kUnusedSlot = -1;
inline constexpr int16_t kGraphSize = 256;
// Offset of a new handle in x and y (30 / sqrt 2), and the vertical offset of a handle whose
// horizontal one is held at 2 (sqrt 896), so that handles stay 30 long.
inline constexpr float kHandleInitXY = 21.213203f;
inline constexpr float kHandleMaxY = 29.93326f;

struct SplineGraphData {
  float values[kSplineSamples];
  SplineControlPoint points[kSplinePoints];
  uint8_t useHandles;
  uint8_t padding[3];

  // Samples i / 256, the two default points with their handles, automatic tangents.
  static SplineGraphData Default();

  bool IsUsed(int slot) const { return points[slot].point.h != kUnusedSlot; }
  void ClearSlot(int slot) { points[slot] = {{-1, -1}, {-1, -1}, {-1, -1}}; }
  // The two default points (samples untouched) and the points' check for stored records:
  // used points within 0..256, unused slots all -1, used slots contiguous from slot 0. The
  // order by x is not checked: blended key frames hold unordered slots, which are safe.
  void ResetPoints();
  bool PointsAreSound() const;
  // Non-finite samples become i / 256.
  void SanitizeSamples();
};

static_assert(sizeof(SplineGraphData) == 1268);
static_assert(offsetof(SplineGraphData, points) == 1024);
static_assert(offsetof(SplineGraphData, useHandles) == 1264);
static_assert(std::is_trivially_copyable_v<SplineGraphData>);

namespace spline {

// Recomputes the samples from the points (cubic Hermite segments; flat before the first and
// after the last point). Only samples 0..255 are written, whatever the slots hold; with no
// point in use the samples stay.
void InterpolateCtrlPoints(SplineGraphData& data);
// Moves point `slot` to `position` (graph units), keeping the order by x with at most one
// swap each way, and its handles with it. Positions far outside the graph delete the point.
// Answers the point's new slot, or -1 when it was deleted (or the slot is out of range).
int UpdateControlPoints(SplineGraphData& data, ShortPoint position, int slot);
// Deletes point `slot`, closing the gap.
void DeletePoint(SplineGraphData& data, int slot);
// Turns handle `kind` (1 in, 2 out) of point `slot` toward the mouse, 30 units long, and its
// partner the opposite way. Mouse positions outside the graph change nothing.
void UpdateHandlePoints(SplineGraphData& data, ShortPoint mouse, int slot, int kind);
// Clips the segment a-b to the graph square: 0 both inside, 2 b was clipped, 1 a was
// clipped, 3 both outside (nothing changes).
int ClipLine(ShortPoint* a, ShortPoint* b);
// The blend of two values at t: samples in double from a float difference, every slot value
// truncated, unused slots blended as (-1, -1); useHandles stays 0.
void InterpolateValues(const SplineGraphData& left, const SplineGraphData& right, double t, SplineGraphData& result);
// Equal samples (NaN differs), slots and useHandles.
bool SameValues(const SplineGraphData& a, const SplineGraphData& b);

}  // namespace spline
