#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/LineOnPlane.h"

// The rays along which the clock wipe's lines are cut into runs: the start and end of the
// chosen angles (pixels they cross get the edge treatment), the two angles where the ramps
// end inside, and the angle opposite the middle (where the wide law wraps).
enum AngleRay : int {
  kRayStart = 0,
  kRayEnd,
  kRayInnerStart,
  kRayInnerEnd,
  kRayBehind,
  kAngleRayCount
};

// One edge line of the clock wipe (a line between two pixel rows, 0 .. height): the column
// where each ray crosses it, NaN where the ray does not reach it.
struct AngleLineRange {
  float crossing[kAngleRayCount];
};

// The direction of each ray of the clock wipe, in frame geometry (vertical offsets doubled
// under field rendering), taken once.
struct AngleRays {
  double cosine[kAngleRayCount] = {};
  double sine[kAngleRayCount] = {};
  bool horizontal[kAngleRayCount] = {};  // within 0.001 degree of the horizontal axis
};

// One run of a clock-wipe line: what its pixels weigh, up to column end (exclusive).
struct PixelChooserRegion {
  int32_t kind;
  int32_t end;
};
inline constexpr int32_t kRunChosen = 0;      // weight 1
inline constexpr int32_t kRunUnchosen = 1;    // weight 0
inline constexpr int32_t kRunAngleLaw = 2;    // weight by the angle law
inline constexpr int32_t kRunRayEdge = 3;     // the angle law limited by the ray's edge factor
// Five rays cut a line into at most eleven runs.
inline constexpr int kMaxChooserRegions = 16;

// The fixed-point geometry a position chooser (regions, distances, gradients, the clock wipe)
// derives once from its settings and reads on every line. Distances are 24.8 fixed point;
// everything is held in 64 bits so that offsets far from the centre, their squares and the
// ramps never overflow.
struct ChooserRegion {
  // Thresholds in 24.8: high, low, the ramp width e and their sums; mid = (hi + lo) / 2.
  int64_t hi = 0, lo = 0, e = 1, mid = 0;
  int64_t hiPlusE = 0, hiMinusE = 0, loPlusE = 0, loMinusE = 0;
  // high^2 x 256 and ((hi + e) >> 4)^2: squares in 1/256 px^2, as the distances are taken.
  int64_t hiSquared = 0, hiPlusESquared = 0;

  // The stretch: one axis's offsets are multiplied by factor (also held as 16.16).
  float factor = 1.0f;
  int64_t factorFixed = 65536;
  bool scaleHorizontal = false;
  // Rectangles: the half extents, the stretched axis's divided by the factor.
  int64_t extentV = 0, extentH = 0;

  float aspect = 1.0f;  // the pixel aspect, 1 when the settings hold none that is usable

  // Gradient and distance to a line: the line in frame pixels (vertical first), and the
  // horizontal centre of every column, aspect-scaled.
  std::unique_ptr<LineOnPlane> line;
  bool zeroLength = false;
  std::vector<float> columnCenters;

  // Clock wipe, in 1/256 degree: start a0, end a1, span d = a1 - a0, angular ramp ea, and
  // the middle (a0 + a1) / 2.
  int64_t a0 = 0, a1 = 0, span = 0, ea = 1, middle = 0;
  // The rays and where they cross each edge line; empty when the wipe weighs every pixel
  // by the angle law (the settings are not numbers, or the ranges could not be had).
  AngleRays rays;
  std::vector<AngleLineRange> angleRanges;
};

// The angle of a vector (vertical, horizontal) in 16.16 degrees, -180 .. 180, from the
// arctangent table; 0 for (0, 0).
int32_t FixedArcTan2Degrees(int32_t v, int32_t h);

// The exact integer square root (floor) of a 64-bit value.
uint64_t IntegerSquareRoot(uint64_t value);
