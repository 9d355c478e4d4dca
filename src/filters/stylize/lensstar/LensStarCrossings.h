// The crossings of one star's ray with a run of consecutive lines (rows for a steep ray,
// columns for a flat one), up to eight at a time: the pixel each crosses, its colour and the
// weights of the pixels it draws. Where the processor has AVX2 the eight are worked out in
// vector lanes, with the scalar forms' results bit for bit.
#pragma once

#include <array>
#include <cstdint>

namespace LensStarFilterNS {

inline constexpr int kCrossingLanes = 8;

// What the crossings of one ray with the lines share.
struct CrossingRun {
  float lineOrigin = 0.0f;   // the star's coordinate across the lines (its row for rows)
  float crossOrigin = 0.0f;  // its coordinate along them
  float slope = 0.0f;        // the move along a line per line
  float scale = 1.0f;        // the render scale across the lines
  float trig = 0.0f;         // the direction's sine for rows, its cosine for columns
  int32_t lo = 0, hi = -1;   // the pixels along a line that may be drawn
  int32_t reach = 0;         // 1 at high quality (the neighbours), else 0
  float length = 0.0f, inverseLength = 0.0f, brightness = 0.0f, strength = 0.0f;
  float red = 0.0f, green = 0.0f, blue = 0.0f;  // the star's colour mixed with the fixed one
  float rainbow = 0.0f, hueRate = 0.0f, huePhase = 0.0f;
  const float* cone = nullptr;  // the cone table
  float across = 0.0f, halfWidth = 0.0f;
  bool highQuality = false;
};

// Lane i: the crossing with line first + i.
struct CrossingBatch {
  uint32_t drawn = 0;  // bit i: lane i draws
  alignas(32) int32_t pixel[kCrossingLanes];
  alignas(32) float red[kCrossingLanes];
  alignas(32) float green[kCrossingLanes];
  alignas(32) float blue[kCrossingLanes];
  // The weights of the pixels pixel, pixel + 1 and pixel - 1 at high quality; of pixel alone
  // below it.
  alignas(32) float weight[3][kCrossingLanes];
};

// The crossings with lines first .. first + count - 1 (count at most kCrossingLanes): a lane
// draws when its pixel comes within `reach` of lo..hi and it lies within the ray's length.
void WorkCrossings(const CrossingRun& run, int32_t first, int32_t count, CrossingBatch& out);
// The two kernels WorkCrossings chooses between.
void WorkCrossingsScalar(const CrossingRun& run, int32_t first, int32_t count, CrossingBatch& out);
void WorkCrossingsAvx2(const CrossingRun& run, int32_t first, int32_t count, CrossingBatch& out);

// The tables of x^0.3 = 2^(0.3 e) m^0.3 for x = 2^e m, m in [1, 2): the power of two for
// e = 0, -1, ..., -127, and m^0.3 at m_i = 1 + i / 256 with 2^-23 / m_i, which turns the
// mantissa bits below m_i into the step (m - m_i) / m_i.
struct PowerTables {
  std::array<float, 128> twos{};
  std::array<float, 256> mantissas{};
  std::array<float, 256> steps{};
};
const PowerTables& CoverPowerTables();

}  // namespace LensStarFilterNS
