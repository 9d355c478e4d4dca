// Where each pixel of the streak scatter goes: the twist tables across the frame, the table
// of random directions, and the projection of one pixel at the end of the shutter and now.
// The drawing and the count of the rows a source row reaches share these, so both see the
// very same streaks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace KRVZururivivaFilterNS {

inline constexpr int kTwistEntries = 321;
inline constexpr int kScatterEntries = 1001;
inline constexpr float kInverseRawMax = 3.0518509e-05f;

// Per column slot i (0..320, left to right): cos, sin, sin, -cos of the twist blended from the
// left twist (i = 0) to the right twist (i = 320).
using TwistTable = std::array<std::array<float, 4>, kTwistEntries>;
TwistTable MakeTwistTable(float rightDegrees, float leftDegrees);

// The random directions scaled by the amounts now and at the end of the shutter.
struct ScatterTable {
  std::vector<float> xc, yc, zc, xs, ys, zs;
};
// Fills `table` from `seed`; throws std::bad_alloc when its arrays cannot be had.
void MakeScatterTable(ScatterTable& table, int32_t seed, float amount, float shutterAmount, float scaleX,
                      float scaleY);

// The frame a streak is projected into.
struct StreakFrame {
  int32_t width = 0;
  float centreX = 0, centreY = 0, inverseWidth = 0;
};

// One pixel's streak: from the end of the shutter (x1, y1) to now (x2, y2); `behind` when the
// current point lies behind the picture plane (drawn under the pixels).
struct Streak {
  float x1, y1, x2, y2;
  bool behind;
};

// The table index a pixel's random draw picks.
inline int ScatterIndex(uint32_t raw) {
  const int j = int(double(raw) * double(kInverseRawMax) * 1000.0 * 0.9999999999);
  return j < 0 ? 0 : j > 999 ? 999 : j;
}

// The streak of pixel (x, y) for table entry j; false when it draws nothing (a depth below 1
// at either time, or an end-of-shutter point left of or above the frame).
bool ProjectStreak(const StreakFrame& frame, const TwistTable& shutterTwist, const TwistTable& currentTwist,
                   const ScatterTable& table, int j, int32_t x, int32_t y, Streak& out);

// The random state a visit of source row y starts from.
inline uint32_t RowSeed(int32_t seed, int32_t y) { return uint32_t(seed) + uint32_t(y) * 10000u; }

// The output rows a streak may write, its anti-aliased neighbours included (before limiting
// to the frame): [first, last].
void StreakRows(const Streak& s, int64_t& first, int64_t& last);

}  // namespace KRVZururivivaFilterNS
