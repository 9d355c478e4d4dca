// The drops of a job: every live drop rebuilt from the birth table with the generator seeded
// by its birth step, moved by its animation system, and added to the height field as a round
// or stretched metaball force. Only the band of the job's lines plus one above and below is
// touched.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "filters/particle/mrmercury/MrMercuryRenderer.h"
#include "filters/particle/mrmercury/MrMercuryStyles.h"

namespace MrMercuryFilterNS {

namespace {

// Rebuilds the live drops of past birth steps and sums their forces into the height rows of one
// band. CreateBmpMap walks the steps from newest to oldest, seeds a generator for each and draws
// attempts from it; PathOf turns an accepted attempt into a path, which goes to FX_DrawForce when
// short or FX_DrawForceD when longer. Both clip with Box and read column distances from the one
// scratch buffer that ColumnOffsets refills. Jobs on different bands agree only because each makes
// the same draws in the same order.
uint32_t Draw(uint32_t& state) {
  // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. Only bits 16 to 30 are
  // returned, so a draw lies in 0..32767.
  state = state * 1103515245u + 12345u;
  return (state >> 16) & 0x7fffu;
}

}  // namespace

// Clips a kernel's square to the columns and the band, with inclusive results. Values stay double
// until clamped, so a huge coordinate never reaches the int32_t conversion.
bool MrMercuryLineSequence::Box(double cx, double cy, double reach, int32_t* x0, int32_t* x1, int32_t* y0,
                                int32_t* y1) const {
  const double ia = double(mSnapshot.mInverseAspect);
  const double left = std::trunc(cx - reach * ia), right = std::trunc(cx + reach * ia);
  const double top = std::trunc(cy - reach), bottom = std::trunc(cy + reach);
  // The comparisons are negated so that a NaN also ends here.
  if (!(right >= 0.0) || !(left <= double(mWidth - 1)) || !(bottom >= double(mBandFirst)) ||
      !(top < double(mBandEnd)))
    return false;
  *x0 = int32_t(std::max(left, 0.0));
  *x1 = int32_t(std::min(right, double(mWidth - 1)));
  *y0 = int32_t(std::max(top, double(mBandFirst)));
  *y1 = int32_t(std::min(bottom, double(mBandEnd - 1)));
  return *x0 <= *x1 && *y0 <= *y1;
}

void MrMercuryLineSequence::AddForce(int32_t x, int32_t line, float* cell, float amount) {
  *cell += mInfo.clipHeight && mInfo.chooserMap != nullptr ? amount * ChooserWeight(x, std::max(line, 0)) : amount;
}

// The returned pointer is into a shared member and holds good until the next call. It needs x0 <=
// x1, which Box guarantees. With cx 10.5, x0 9 and aspect 1 the offsets are 1.5, 0.5, -0.5.
const float* MrMercuryLineSequence::ColumnOffsets(double cx, int32_t x0, int32_t x1, float aspect) {
  const size_t n = size_t(x1 - x0) + 1;
  if (mColumnOffsets.size() < n) mColumnOffsets.resize(n);
  for (size_t i = 0; i < n; ++i) mColumnOffsets[i] = float(cx - double(x0 + int32_t(i))) * aspect;
  return mColumnOffsets.data();
}

// Adds strength * (1 - d2/r2)^2 to the cells within the radius. With radius 2, a cell at distance
// 1 gets 0.75 squared, or 0.5625 of the strength.
void MrMercuryLineSequence::FX_DrawForce(FX_D_Point c, float strength, float radius) {
  if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(c.x) || !std::isfinite(c.y)) return;
  const double reach = std::trunc(double(radius) + 1.0);
  int32_t x0, x1, y0, y1;
  if (!Box(c.x, c.y, reach, &x0, &x1, &y0, &y1)) return;
  const float aspect = mSnapshot.mPixelAspect;
  const float r2 = radius * radius;
  const float inv = 1.0f / r2;
  const float* offsets = ColumnOffsets(c.x, x0, x1, aspect);
  const bool weighted = mInfo.clipHeight && mInfo.chooserMap != nullptr;
  for (int32_t y = y0; y <= y1; ++y) {
    float* row = HeightRow(y);
    const float dy = float(c.y - double(y));
    const float dy2 = dy * dy;
    if (!weighted) {
      // Branch-free so the columns run in vectors; cells outside the radius keep their value.
      float* cells = row + x0;
      for (int32_t i = 0; i <= x1 - x0; ++i) {
        const float dx = offsets[i];
        const float d2 = dx * dx + dy2;
        const float fall = 1.0f - d2 * inv;
        const float amount = strength * fall * fall;
        // The test is needed because squaring makes the amount positive again outside the radius.
        cells[i] = d2 < r2 ? cells[i] + amount : cells[i];
      }
      continue;
    }
    for (int32_t x = x0; x <= x1; ++x) {
      const float dx = offsets[x - x0];
      const float d2 = dx * dx + dy2;
      if (d2 < r2) {
        const float fall = 1.0f - d2 * inv;
        AddForce(x, y, &row[x], strength * fall * fall);
      }
    }
  }
}

// Draws the round kernel stretched along the path and centred on its middle. The length must be
// the distance between the two ends, since it normalises the products below. With length 6, radius
// 2 and square pixels, k is (6/6 + 1) * 6 = 12: distances along the path count half, so the kernel
// reaches 4 along it and 2 across.
void MrMercuryLineSequence::FX_DrawForceD(FX_D_Point end, FX_D_Point start, float length, float strength,
                                          float radius) {
  if (!std::isfinite(length) || !std::isfinite(radius) || !(length > 0.0f) || !std::isfinite(end.x) ||
      !std::isfinite(end.y) || !std::isfinite(start.x) || !std::isfinite(start.y))
    return;
  const double mx = (end.x + start.x) * 0.5, my = (end.y + start.y) * 0.5;
  const float dx = float(start.x - end.x), dy = float(start.y - end.y);
  // The stretch uses the radius as given, the kernel at least 1.
  const float k = (length / (3.0f * radius) + 1.0f) * length;
  if (radius < 1.0f) radius = 1.0f;
  // A zero radius has made k infinite and a negative one can make it zero; either would spoil the
  // divisions by k.
  if (!std::isfinite(k) || k == 0.0f) return;
  const double reach = std::trunc(double(length) / 2.0 + double(radius) + 1.0);
  int32_t x0, x1, y0, y1;
  if (!Box(mx, my, reach, &x0, &x1, &y0, &y1)) return;
  const float aspect = mSnapshot.mPixelAspect;
  const float r2 = radius * radius;
  const float inv = 1.0f / r2;
  const float* offsets = ColumnOffsets(mx, x0, x1, aspect);
  const bool weighted = mInfo.clipHeight && mInfo.chooserMap != nullptr;
  for (int32_t y = y0; y <= y1; ++y) {
    float* row = HeightRow(y);
    const float v = float(my - double(y));
    // These halves of the two products depend only on the line, so they are computed once per row.
    const float dyv = dy * v, dxv = dx * v;
    if (!weighted) {
      // Branch-free so the columns run in vectors; cells outside the radius keep their value.
      float* cells = row + x0;
      for (int32_t i = 0; i <= x1 - x0; ++i) {
        const float u = offsets[i];
        const float along = (dx * u + dyv) / k;
        const float across = (dxv - dy * u) / length;
        const float d2 = along * along + across * across;
        const float fall = 1.0f - d2 * inv;
        const float amount = strength * fall * fall;
        cells[i] = d2 < r2 ? cells[i] + amount : cells[i];
      }
      continue;
    }
    for (int32_t x = x0; x <= x1; ++x) {
      const float u = offsets[x - x0];
      const float along = (dx * u + dyv) / k;
      const float across = (dxv - dy * u) / length;
      const float d2 = along * along + across * across;
      if (d2 < r2) {
        const float fall = 1.0f - d2 * inv;
        AddForce(x, y, &row[x], strength * fall * fall);
      }
    }
  }
}

// Returns false only for a stop; having no drops to draw is a success.
bool MrMercuryLineSequence::CreateBmpMap() {
  const float e = mInfo.growthRate * 0.025f;
  // Turns the growth rate into an exponent for the age: 40 gives 0.5 and fast early growth, 0
  // gives 1, -40 gives 2 and slow early growth. Both branches keep it positive.
  const float p = e > 0.0f ? 1.0f / (1.0f + e) : 1.0f - e;
  const float fw = float(mWidth) / mInfo.scaleX, fh = float(mHeight) / mInfo.scaleY;
  const float diagonal = std::sqrt(fw * fw + fh * fh);
  const SineTable& sine = MercurySineTable();
  mBandFirst = mFirstLine - 1;
  mBandEnd = std::min(mHeight, mLastLine + 2);
  const float lifeSteps = mValues.mLifeSteps;
  if (!(lifeSteps > 1.0f)) return true;
  const auto* table = reinterpret_cast<const MrMercuryBirthRecord*>(mData);
  if (table == nullptr || mEmitterCount <= 0) return true;

  DropContext ctx;
  ctx.sine = &sine;
  ctx.highQuality = mSnapshot.mHighQuality;
  ctx.inverseAspect = mSnapshot.mInverseAspect;
  ctx.diagonal = diagonal;
  ctx.downsampleX = mSnapshot.mDownsampleX;
  ctx.resolution = mResolution;
  const bool hq = ctx.highQuality;
  const float fr = mValues.mFrameRatio;
  const float shutter = mValues.mShutter;

  for (int64_t k = 1; float(k) < lifeSteps; ++k) {
    if (StopRequested()) return false;
    const MrMercuryBirthRecord* row = table + (k - 1) * int64_t(mEmitterCount);
    // The first record of a row carries the validity, style, flags and envelope for all its
    // emitters.
    if (row[0].invalid != 0) continue;
    // The seed is the birth step's own time, so a drop keeps its draws as it ages. With a step of
    // 100, k 3 at frame time 1000 and k 4 at 1100 both seed with 700. All emitters of the row
    // share this one sequence.
    uint32_t state = uint32_t(int64_t(mValues.mFrameTime) - k * int64_t(mValues.mTimeStep));
    const float t = float(k) + mValues.mFraction;
    const float a = t / lifeSteps;
    const double born = double(float(mValues.mCurrentTime) - float(mValues.mTimeStep) * t);
    if (!(std::trunc(born) > 0.0)) continue;
    const int32_t style = row[0].style;
    const int32_t flags = row[0].styleFlags;
    const int32_t envelope = row[0].influenceMap;
    // Records of other styles or envelopes draw nothing.
    if (!StyleDraws(style) || envelope < 1 || envelope > 5) continue;
    // At a = 0.75 the five envelopes give 0.25, 0.75, 0.5, 0.75 and 1. The fraction can push a
    // past 1, where some turn negative and the test on E drops the emitter.
    const float envelopes[5] = {1.0f - a, a, 2.0f * a <= 1.0f ? 2.0f * a : 2.0f - 2.0f * a,
                                std::min(1.0f, 3.0f - 3.0f * a), 1.0f};
    const float growth = std::pow(a, p);

    for (int32_t j = 0; j < mEmitterCount; ++j) {
      const MrMercuryBirthRecord& r = row[j];
      if (r.birthCount == 0.0f) continue;
      const float resolutionScale = (flags & kStyleScalesWithResolution) != 0 ? mResolution : 1.0f;
      // The previous position is stored only under these same two conditions, so this test and the
      // one in WriteBirths must change together.
      const bool moving = ((flags & kStyleFollowsEmitter) != 0 || hq) && (r.x != r.previousX || r.y != r.previousY);
      const bool turning = hq && (flags & kStyleTurns) != 0 && r.direction != r.previousDirection;
      NoiseTable noise{};
      if ((flags & kStyleNoiseRadius) != 0 || style == 2) noise = MakeNoiseTable(r.direction);
      ctx.noise = &noise;
      const float T1 = t * fr;
      float T0 = T1 - 2.0f * fr * shutter;
      // The path must not start before the drop was born.
      if (!(T0 > 0.0f)) T0 = 0.0f;
      DropTimes times;
      if (!hq) times = TimesOf(T1, T0, r.resistance, r.gravity);
      const float R0 = (r.birthSize + growth * (r.deathSize - r.birthSize)) * diagonal / 30.0f * ctx.downsampleX;
      const float E = envelopes[envelope - 1] * r.influence;
      if (!(E > 0.0f)) continue;
      const float n = r.birthCount * fr * resolutionScale;
      // n counts attempts, not drops. One in four passes the first draw and about 0.785 of those
      // fall inside the unit circle, so 16 attempts yield about 3 drops.
      if (!(n >= 1.0f)) continue;
      const float ex = r.x - r.previousX, ey = r.y - r.previousY;

      for (int64_t i = 0; float(i) < n; ++i) {
        // The mask works as a modulo only while kAttemptsPerStopCheck is a power of two.
        if (i != 0 && (i & int64_t(kAttemptsPerStopCheck - 1)) == 0 && StopRequested()) return false;
        if ((Draw(state) & 3u) != 3u) continue;
        const float u = float(Draw(state)) / 16384.0f - 1.0f;
        const float v = float(Draw(state)) / 16384.0f - 1.0f;
        if (u * u + v * v > 1.0f) continue;
        // f spreads the attempts over the step, from the current position at 0 towards the
        // previous one near 1, so a moving emitter leaves a trail instead of clumps.
        const float f = float(i) / n, g = 1.0f - f;
        Drop d;
        // Adding, removing or swapping a draw from here on changes all later drops of the step.
        d.r1 = float(Draw(state)) / 16384.0f - 1.0f;
        d.r2 = float(Draw(state)) / 16384.0f - 1.0f;
        d.J = float(Draw(state)) / 64.0f;
        d.r3 = std::sqrt(float(Draw(state)) / 32768.0f);
        // sigma runs from 0.5 to just under 1, so the radius below lies between 1.5 and 3 times
        // R0.
        const float sigma = float(Draw(state)) / 65536.0f + 0.5f;
        d.J2 = float(Draw(state)) / 64.0f;
        if (moving) {
          d.px = float(double(u) * r.radiusX + double(r.x) * g + double(r.previousX) * f);
          d.py = float(double(v) * r.radiusY + double(r.y) * g + double(r.previousY) * f);
        } else {
          d.px = r.x + u * r.radiusX;
          d.py = r.y + v * r.radiusY;
        }
        d.beta = turning ? r.direction * g + r.previousDirection * f : r.direction;
        d.theta = d.J + d.beta;
        if (hq) {
          d.jx = (r.x - r.previousX) * g + (r.previousX - r.olderX) * f;
          d.jy = (r.y - r.previousY) * g + (r.previousY - r.olderY) * f;
          times = TimesOf(T1 + f, T0 + f, r.resistance, r.gravity);
        } else {
          d.jx = ex;
          d.jy = ey;
        }
        DropPath path;
        // The path is refused only after all draws are made, so a refusal does not shift the drops
        // that follow.
        if (!PathOf(ctx, style, r, d, times, &path)) continue;
        const float rho = sigma * 3.0f * R0;
        const double lx = path.x1 - path.x0, ly = path.y1 - path.y0;
        const float L2 = float(lx * lx + ly * ly);
        // A path no longer than 0.1 is drawn round, which avoids dividing by a tiny length.
        if (L2 <= 0.01f) {
          FX_DrawForce(FX_D_Point{path.x1, path.y1, 0.0}, E, rho);
        } else if (!(rho < 0.01f)) {
          FX_DrawForceD(FX_D_Point{path.x1, path.y1, 0.0}, FX_D_Point{path.x0, path.y0, 0.0}, std::sqrt(L2), E, rho);
        }
      }
    }
  }
  return true;
}

}  // namespace MrMercuryFilterNS
