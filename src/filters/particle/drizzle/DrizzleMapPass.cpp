/*
 * Adds up the ripples of past drops in a height map, one band of rows at a time. RenderBlock
 * clears its rows, then walks the birth records and regenerates their drops from a seeded random
 * sequence. FX_DrawForce adds the part of a ripple that falls inside the band. Because bands
 * replay the same sequence and write only to their own rows, the split into bands does not change
 * where drops fall and the additions need no locking.
 */
#include "filters/particle/drizzle/DrizzleMapPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/Host.h"
#include "image/PixWorld.h"
#include "pixelops/floatmap/Float32Map.h"

namespace DrizzleFilterNS {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;
// Beyond 32 turns the steps of 2π would take a frame of hours, or never end where a step no
// longer changes the float.
constexpr float kStepLimit = 64.0f * kPi;

// Unsigned arithmetic wraps modulo 2^32, which the sequence depends on.
uint32_t Step(uint32_t s) { return s * 1103515245u + 12345u; }
// Takes bits 16 to 30, a whole number from 0 to 32767.
float Draw(uint32_t s) { return float((s >> 16) & 0x7FFFu); }

// Close to sin t over [−π/2, π/2].
float PolySine(float t) {
  // At π/2 the bracket is about 0.6366, so the result is about 1; outside the stated interval the
  // error grows quickly.
  const float t2 = t * t;
  return t * (1.0f + 0.16605f * t2 * (0.045829568f * t2 - 1.0f));
}

}  // namespace

float RippleSine(float phase) {
  if (std::isnan(phase)) return 0.0f;
  if (std::fabs(phase) > kStepLimit) {
    // An infinite phase has no remainder: it rings like 0.
    phase = std::isfinite(phase) ? float(std::fmod(double(phase), 2.0 * std::numbers::pi)) : 0.0f;
  }
  while (phase > 1.5f * kPi) phase -= kTwoPi;
  while (phase < -0.5f * kPi) phase += kTwoPi;
  // The loops leave the phase between -π/2 and 3π/2, and sin t = -sin(t - π) folds the upper half
  // into PolySine's interval. A phase of 3 becomes -PolySine(-0.1416), about 0.141.
  return phase <= 0.5f * kPi ? PolySine(phase) : -PolySine(phase - kPi);
}

DrizzleMapPass::DrizzleMapPass(Host* host, const PixWorld& source, const PixWorld& destination,
                               const DrizzleParams& params, Float32Map& map)
    : BaseGenericXYPass(&source, &destination, host), mParams(params), mMap(map) {}

void DrizzleMapPass::RenderBlock(ShortRect& band, int32_t) {
  const int32_t width = std::min<int32_t>(int32_t(mDestination->GetWidth()), mMap.Columns());
  const int32_t height = std::min<int32_t>(int32_t(mDestination->GetHeight()), mMap.Rows());
  const int32_t top = std::max<int32_t>(band.top, 0), bottom = std::min<int32_t>(band.bottom, height);
  if (width <= 0 || top >= bottom) return;
  // Ripples are added to the map, so old heights have to be cleared first.
  for (int32_t y = top; y < bottom; ++y) std::fill_n(mMap.Row(y), width, 0.0f);
  ShortRect clipped{int16_t(top), int16_t(std::max<int32_t>(band.left, 0)), int16_t(bottom),
                    int16_t(std::min<int32_t>(band.right, width))};

  const DrizzleParams& p = mParams;
  const float W = float(mDestination->GetWidth()), H = float(mDestination->GetHeight());
  const float c = p.mDownsampleX * p.mInvPixelAspect;
  const float d = p.mDownsampleY * p.mFieldAspectY;
  // The image diagonal with the pixel scales removed. For 400 by 300 and scales of 1 it is 500, so
  // drop centres run from -300 to 700 across and -350 to 650 down; ripples from outside can still
  // reach into the image.
  const float spread = std::sqrt(W * W / (c * c) + H * H / (d * d));
  const int64_t ages = p.mBirths != nullptr ? BirthRecordCount(p.mLifeFrames) : 0;
  const float f = float(p.mTime.fraction);
  for (int64_t i = 1; i <= ages; ++i) {
    const DrizzleBirthRecord& e = p.mBirths[i - 1];
    if (e.invalid || e.birthCount == 0.0f) continue;
    const float age = float(i) + f;
    // Height fades linearly with age: at age 15 of 60 frames, a height of 0.015 has fallen to
    // 0.01125.
    const float A = (1.0f - age / p.mLifeFrames) * e.height;
    if (A == 0.0f || !(e.birthCount > 0.0f)) continue;
    // Seeds from the start of the birth frame, so a drop keeps its place as time moves on. With
    // step 100, frame time 200 at i = 1 and frame time 300 at i = 2 both give 100 plus the random
    // seed.
    uint32_t s = uint32_t(p.mTime.frameTime) - uint32_t(uint64_t(i)) * uint32_t(p.mTime.localTimeStep) +
                 uint32_t(p.mRandomSeed);
    const float R0 = p.mFrameRatio * age;
    // A fractional count rounds up: 2.5 runs j = 0, 1 and 2.
    for (int64_t j = 0; float(j) < e.birthCount; ++j) {
      s = Step(s);
      // One bit decides whether a candidate becomes a drop. A rejected one uses one step of the
      // sequence and a kept one four, so changing the number of draws moves the later drops of
      // that frame.
      if ((s & 0x10000u) == 0) continue;
      const uint32_t s1 = Step(s), s2 = Step(s1), s3 = Step(s2);
      s = s3;
      // High quality spreads the drops over the frame: with 5 candidates, j = 2 is 0.4 further
      // along.
      const float R = p.mHighQuality ? R0 + float(j) / e.birthCount : R0;
      const float x = (2.0f * Draw(s1) / 32767.0f - 1.0f) * spread * c + W / 2.0f;
      const float y = (2.0f * Draw(s2) / 32767.0f - 1.0f) * spread * d + H / 2.0f;
      // The draw scales the height by 0.5 up to just under 1.
      const float a = (Draw(s3) / 65536.0f + 0.5f) * A;
      const float rho = R / p.mLifeFrames * e.growth;
      // The centre is passed row first, so FX_DrawForce reads the row from centre.x and the column
      // from centre.y.
      FX_DrawForce(clipped, Vector2{y, x}, a, rho, e.waveNumber, c, d);
      if (mHost != nullptr && mHost->ProgressReport(0, 0, true)) {
        mStopped.store(true, std::memory_order_relaxed);
        return;
      }
    }
  }
}

void DrizzleMapPass::FX_DrawForce(const ShortRect& band, Vector2 centre, float a, float rho, float k, float c,
                                  float d) {
  // Written as a negation so that NaN is rejected along with zero and negative radii; rho is a
  // divisor below.
  if (!(rho > 0.0f)) return;
  const float y0 = centre.x, x0 = centre.y;
  if (!std::isfinite(y0) || !std::isfinite(x0) || !std::isfinite(rho)) return;
  // The box in double: at very low frame rates the radius passes the integer range.
  const double ey = std::trunc(double(d * rho + 1.0f)), ex = std::trunc(double(c * rho + 1.0f));
  const double lastRow = std::trunc(double(y0) + ey), firstRow = std::trunc(double(y0) - ey);
  const double lastColumn = std::trunc(double(x0) + ex), firstColumn = std::trunc(double(x0) - ex);
  // Rejects boxes wholly outside the band, before the bounds are clipped to it and converted to
  // integers.
  if (!(lastRow >= band.top) || !(lastColumn >= band.left) || !(firstRow < band.bottom) ||
      !(firstColumn < band.right))
    return;
  const int32_t i0 = int32_t(std::max<double>(band.top, firstRow));
  const int32_t i1 = int32_t(std::min<double>(band.bottom - 1, lastRow));
  const int32_t j0 = int32_t(std::max<double>(band.left, firstColumn));
  const int32_t j1 = int32_t(std::min<double>(band.right - 1, lastColumn));
  const float rho2 = rho * rho;
  for (int32_t i = i0; i <= i1; ++i) {
    float* row = mMap.Row(i);
    // Dividing by the pixel scale makes the distance circular in ripple units, which draws an
    // ellipse where c and d differ.
    const float dy = (y0 - float(i)) / d;
    const float dy2 = dy * dy;
    for (int32_t j = j0; j <= j1; ++j) {
      const float dx = (x0 - float(j)) / c;
      const float q = dx * dx + dy2;
      if (q >= rho2) continue;
      const float r = std::sqrt(q);
      const float u = r / rho;
      const float s = RippleSine(k * (rho - r));
      // The height is zero at the centre, through u²(3 - 2u), and at the rim, through rho - r, so
      // the ripple meets flat water without a step. With rho 10, r 5 and k 0.15, s is about 0.68
      // and the added height about -0.68 × 5 × 0.5 × a = -1.7a.
      row[j] += -s * (rho - r) * u * u * (3.0f - 2.0f * u) * a;
    }
  }
}

}  // namespace DrizzleFilterNS
