// Models of the streak scatter for its tests: the geometry in double precision from the raw
// draws, and the whole frame drawn by one loop over every source row with the drawing
// primitives, clipped to the frame only.
#pragma once

#include <cmath>
#include <cstdint>

#include "draw/raster/Drawing.h"
#include "filters/stylize/zururiviva/ZururivivaParams.h"
#include "filters/stylize/zururiviva/ZururivivaRenderer.h"
#include "image/PixWorld.h"
#include "filters/blur/MultiPassReference.h"
#include "params/KeyFrame.h"
#include "pixelops/blend/StdRand.h"
#include "platform/math/Saturate.h"

namespace zururivivatest {

using namespace KRVZururivivaFilterNS;

struct Settings {
  double amount = 0, right = 0, left = 0;
  double shutterAmount = 0, shutterRight = 0, shutterLeft = 0;
  double seed = 1;

  void Apply(KeyFrame& key) const {
    auto put = [&key](uint32_t id, double v) { key.SetParamValue(id, ParameterValue::FromFloat(float(v))); };
    put(kAmountID, amount);
    put(kRightTwistID, right);
    put(kLeftTwistID, left);
    put(kShutterAmountID, shutterAmount);
    put(kShutterRightTwistID, shutterRight);
    put(kShutterLeftTwistID, shutterLeft);
    put(kRandomSeedID, seed);
  }
};

// The unit direction of table entry j from the raw draws, in double.
inline void Direction(int32_t seed, int j, double d[3]) {
  StdRand random{uint32_t(seed)};
  for (int i = 0; i <= j; ++i)
    for (int k = 0; k < 3; ++k) d[k] = double(random.Raw()) / 32767.0 * 30.0 - 10.0;
  const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int k = 0; k < 3; ++k) d[k] /= n;
}

struct DoubleStreak {
  bool draws = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The streak of pixel (x, y) of a width x height frame for entry j, scales 1.
inline DoubleStreak ReferenceStreak(const Settings& s, long width, long height, int j, long x, long y) {
  double d[3];
  Direction(int32_t(s.seed), j, d);
  const double w = double(width), cx = w * 0.5, cy = double(height) * 0.5;
  const long n = long(320.0 * double(x) / w);
  auto twist = [n](double right, double left) {
    return (double(n) * right + double(320 - n) * left) / 320.0 * M_PI / 180.0;
  };
  DoubleStreak out;
  const double a = twist(s.shutterRight, s.shutterLeft), b = twist(s.right, s.left);
  const double ys = double(y) - cy + s.shutterAmount * d[1], zs = s.shutterAmount * d[2];
  const double depthShutter = w + ys * std::sin(a) - zs * std::cos(a);
  if (depthShutter < 1.0) return out;
  out.x1 = (double(x) - cx + s.shutterAmount * d[0]) * w / depthShutter + cx;
  out.y1 = (ys * std::cos(a) + zs * std::sin(a)) * w / depthShutter + cy;
  if (out.x1 < 0.0 || out.y1 < 0.0) return out;
  const double yc = double(y) - cy + s.amount * d[1], zc = s.amount * d[2];
  const double depth = w + yc * std::sin(b) - zc * std::cos(b);
  if (depth < 1.0) return out;
  out.x2 = cx + (double(x) - cx + s.amount * d[0]) * w / depth;
  out.y2 = cy + (yc * std::cos(b) + zc * std::sin(b)) * w / depth;
  out.draws = true;
  return out;
}

// The whole frame drawn in source-row then column order, every streak clipped to the frame.
inline void DrawSerially(const KRVZururivivaRenderer& r, const PixWorld& source, const PixWorld& dest) {
  ScatterTable table;
  MakeScatterTable(table, r.mSeed, r.mAmount, r.mShutterAmount, r.mScaleX, r.mScaleY);
  ShortRect frame{0, 0, int16_t(dest.GetHeight()), int16_t(dest.GetWidth())};
  for (int y = 0; y < int(source.GetHeight()); ++y) {
    const Pix* row = source.Line(y).pixels;
    StdRand random(uint32_t(r.mSeed) + uint32_t(y) * 10000u);
    for (int x = 0; x < int(source.GetWidth()); ++x) {
      if (row[x].alpha == 0) continue;
      const int j = int(double(random.Raw()) * double(3.0518509e-05f) * 1000.0 * 0.9999999999);
      Streak s;
      if (!ProjectStreak(r.mFrame, r.mShutterTwist, r.mCurrentTwist, table, j, x, y, s)) continue;
      const float alpha = StreakAlpha(row[x], s);
      if (r.mHighQuality) {
        FX_SLineAAComp(FX_D_2DLine{s.x1, s.y1, s.x2, s.y2}, dest, &frame, row[x], alpha, !s.behind);
      } else {
        const FX_L_2DLine line{TruncateToInt32(s.x1), TruncateToInt32(s.y1), TruncateToInt32(s.x2),
                               TruncateToInt32(s.y2)};
        FX_SComp_Line_Fade(line, dest, &frame, row[x], alpha, !s.behind);
      }
    }
  }
}

}  // namespace zururivivatest
