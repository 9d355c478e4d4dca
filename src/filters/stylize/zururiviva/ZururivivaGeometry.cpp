/*
 * Works out where the streak scatter puts a source pixel at the end of the shutter and now.
 * MakeTwistTable gives a rotation for each column slot and MakeScatterTable a scaled random
 * direction for each entry; ProjectStreak adds the direction to the pixel's offset from the
 * centre, rotates it in y and depth and applies perspective. StreakRows then bounds the rows the
 * streak can touch.
 */
#include "filters/stylize/zururiviva/ZururivivaGeometry.h"

#include <algorithm>
#include <cmath>

#include "pixelops/blend/StdRand.h"
#include "platform/math/Saturate.h"

namespace KRVZururivivaFilterNS {

TwistTable MakeTwistTable(float rightDegrees, float leftDegrees) {
  TwistTable t{};
  for (int i = 0; i < kTwistEntries; ++i) {
    // The factor is 1/320, so the two weights add up to 1: a right twist of 90 and a left twist of
    // 0 give 45 degrees at slot 160.
    const float right = float(i) * rightDegrees * 0.003125f;
    const float left = float(320 - i) * leftDegrees * 0.003125f;
    const float theta = float((double(right) + double(left)) * 0.017453292519943295);
    const float c = std::cos(theta), s = std::sin(theta);
    t[size_t(i)] = {c, s, s, -c};
  }
  return t;
}

void MakeScatterTable(ScatterTable& table, int32_t seed, float amount, float shutterAmount, float scaleX,
                      float scaleY) {
  for (std::vector<float>* a : {&table.xc, &table.yc, &table.zc, &table.xs, &table.ys, &table.zs})
    a->assign(kScatterEntries, 0.0f);
  StdRand random{uint32_t(seed)};
  // A raw 0 gives -10 and 32767 gives 20, so directions lean towards the positive axes.
  auto draw = [&random] { return float(random.Raw()) * kInverseRawMax * 30.0f - 10.0f; };
  for (size_t i = 0; i < size_t(kScatterEntries); ++i) {
    // The three draws run left to right, so a seed repeats the same directions.
    float x = draw(), y = draw(), z = draw();
    // The small term keeps the division finite if all three draws are 0.
    const float k = 1.0f / (std::sqrt(x * x + y * y + z * z) + 1e-7f);
    x *= k;
    y *= k;
    z *= k;
    table.xc[i] = amount * x * scaleX;
    table.yc[i] = amount * y * scaleY;
    table.zc[i] = amount * z;
    table.xs[i] = shutterAmount * x * scaleX;
    table.ys[i] = shutterAmount * y * scaleY;
    table.zs[i] = shutterAmount * z;
  }
}

bool ProjectStreak(const StreakFrame& frame, const TwistTable& shutterTwist, const TwistTable& currentTwist,
                   const ScatterTable& table, int j, int32_t x, int32_t y, Streak& out) {
  const float width = float(frame.width);
  // For a width of 640, x = 320 falls in slot 160.
  int n = int(320.0f * float(x) * frame.inverseWidth);
  n = std::clamp(n, 0, kTwistEntries - 1);
  const std::array<float, 4>& a = shutterTwist[size_t(n)];
  const std::array<float, 4>& b = currentTwist[size_t(n)];
  const size_t k = size_t(j);
  // Written as "not at least" so that values that are not numbers draw nothing too.
  const float ys = (float(y) - frame.centreY) + table.ys[k];
  const float depthShutter = width + ys * a[2] + table.zs[k] * a[3];
  if (!(depthShutter >= 1.0f)) return false;
  // A depth equal to the width gives scale 1; twice that depth halves the distance from the
  // centre.
  const float fs = width / depthShutter;
  out.x1 = (float(x) - frame.centreX + table.xs[k]) * fs + frame.centreX;
  if (!(out.x1 >= 0.0f)) return false;
  out.y1 = (ys * a[0] + table.zs[k] * a[1]) * fs + frame.centreY;
  if (!(out.y1 >= 0.0f)) return false;
  const float yc = (float(y) - frame.centreY) + table.yc[k];
  const float z = yc * b[2] + table.zc[k] * b[3];
  const float depth = width + z;
  if (!(depth >= 1.0f)) return false;
  const float f = width / depth;
  out.x2 = frame.centreX + (float(x) - frame.centreX + table.xc[k]) * f;
  out.y2 = frame.centreY + (yc * b[0] + table.zc[k] * b[1]) * f;
  out.behind = z >= 0.0f;
  return true;
}

void StreakRows(const Streak& s, int64_t& first, int64_t& last) {
  // Truncated (the fading line) and rounded (the anti-aliased line) ends, one row of
  // neighbours beyond: every row either drawing may touch.
  const int64_t a = TruncateToInt32(double(s.y1)), b = TruncateToInt32(double(s.y2));
  const int64_t ra = TruncateToInt32(double(s.y1) + 0.5), rb = TruncateToInt32(double(s.y2) + 0.5);
  // Ends at 10.6 and 13.2 truncate to 10 and 13 and round to 11 and 13, giving rows 9 to 14. The
  // 64-bit values leave room for the extra row at the int32_t limits.
  first = std::min({a, b, ra, rb}) - 1;
  last = std::max({a, b, ra, rb}) + 1;
}

}  // namespace KRVZururivivaFilterNS
