/*
 * Turns the stroke record into a height map: for a block of rows it clears them, walks the dabs
 * frame by frame and adds one soft blob per sample. RenderBlock finds a sample's centre and
 * radius, NextWobble shifts the centre for wobbly dabs, and FX_DrawForce adds the part of the blob
 * that lies inside the clip. Every block repeats the whole walk with generators seeded from the
 * dabs, so a blob crossing two blocks has the same centre in both. The record is only read here,
 * and map writes stay within the block's rows.
 */
#include "filters/stylize/gluegun/GlueGunMapPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "filters/stylize/gluegun/GlueGunParams.h"
#include "filters/stylize/gluegun/GlueGunSetup.h"
#include "host/Host.h"
#include "image/BuildPixel.h"
#include "pixelops/floatmap/Float32Map.h"
#include "pixelops/mix/ChannelProcessMap.h"
#include "pixelops/processmap/ProcessMap.h"
#include "platform/math/Saturate.h"

namespace GlueGunFilterNS {

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr float kRadiusDivisor = 500.0f;
constexpr double kSingleStepTravel = 1.00001;
constexpr float kSingleStep = 0.99999f;
constexpr int32_t kFramesPerPoll = 8;
// Within a frame, samples between two polls: a mask far larger than the layer gives one frame
// millions of them.
constexpr int64_t kSamplesPerPoll = 4096;
// The integer builds' chooser levels for full weight.
constexpr float kChooserFull = 1024.0f;

float ChooserWeight(MapCell cell) {
  // Integer builds store levels, so a cell of 512 weighs 0.5; otherwise the cell already is the
  // weight.
  if constexpr (BuildTraits::kIsInteger) {
    return float(cell) / kChooserFull;
  } else {
    return float(cell);
  }
}

}  // namespace

WobbleOffset NextWobble(WobbleDraws& draws, const GlueGunDab& dab, float phaseDegrees) {
  float rx = 0.0f, ry = 0.0f, r3 = 0.0f, r4 = 0.0f, r5 = 0.0f;
  // All five numbers are drawn before the disc test, so each attempt advances the generator by
  // exactly five. Moving draws out of the loop would change every later wobble of the dab.
  do {
    rx = 2.0f * draws.Next() - 1.0f;
    ry = 2.0f * draws.Next() - 1.0f;
    r3 = draws.Next();
    r4 = draws.Next();
    r5 = draws.Next();
  } while (rx * rx + ry * ry > 1.0f);
  const float wx = dab.mWobbleWidth * rx, wy = dab.mWobbleHeight * ry;
  // The phase turns only the first two angles; the third, the turn within the image plane, stays
  // as drawn.
  const double a1 = (double(r3) * 360.0 - 180.0 + phaseDegrees) * kDegreesToRadians;
  const double a2 = (double(r4) * 360.0 - 180.0 + phaseDegrees) * kDegreesToRadians;
  const double a3 = (double(r5) * 360.0 - 180.0) * kDegreesToRadians;
  const float c1 = float(std::cos(a1)), s1 = float(std::sin(a1));
  const float c2 = float(std::cos(a2)), s2 = float(std::sin(a2));
  const float c3 = float(std::cos(a3)), s3 = float(std::sin(a3));
  WobbleOffset o;
  // These are the x and y rows of a 3D rotation of (wx, wy, 0) about x by a1, y by a2 and z by a3,
  // with depth dropped. With all angles 0 the offset is simply (wx, wy).
  o.x = c2 * c3 * wx + (s1 * s2 * c3 - c1 * s3) * wy;
  o.y = c2 * s3 * wx + (s1 * s2 * s3 + c1 * c3) * wy;
  return o;
}

GlueGunMapPass::GlueGunMapPass(Host* host, const PixWorld* source, const PixWorld* destination,
                               GlueGunParams& params, Float32Map& map, int32_t numStrokes)
    : BaseGenericXYPass(source, destination, host), mParams(params), mMap(map), mNumStrokes(numStrokes) {}

void GlueGunMapPass::RenderBlock(ShortRect& block, int32_t) {
  const int32_t width = mMap.Columns();
  const int32_t top = std::max<int32_t>(block.top, 0);
  const int32_t bottom = std::min<int32_t>(block.bottom, mMap.Rows());
  if (width <= 0 || top >= bottom) return;
  // Clearing comes before the early returns below, so a record without dabs still leaves these
  // rows at height 0.
  for (int32_t y = top; y < bottom; ++y) std::memset(mMap.Row(y), 0, size_t(width) * sizeof(float));
  // The blobs are clipped to the block's rows and the map's columns.
  ShortRect clip = block;
  clip.top = int16_t(top);
  clip.bottom = int16_t(bottom);
  clip.left = 0;
  // ShortRect holds 16-bit edges, so columns from 32767 on are not painted.
  clip.right = int16_t(std::min<int32_t>(width, INT16_MAX));

  const GlueGunParams& p = mParams;
  // An unfilled record (the setup found nothing to paint) draws no blobs.
  if (p.mDabCounts == nullptr || p.mDabs == nullptr || mNumStrokes < 1) return;
  // Stroke 0's count stands for all strokes, since each painted frame gives every stroke one dab.
  const int32_t frames = p.mDabCounts[0];
  if (frames <= 0) return;
  // Samples are consumed by a running index, never beyond those the setup reserved.
  int64_t sampleLimit = 0;
  if (p.mSampleCounts != nullptr && p.mSamples != nullptr)
    for (int32_t k = 0; k < mNumStrokes; ++k) sampleLimit += std::max(p.mSampleCounts[size_t(k)], 0);

  const float sx = p.mInvPixelAspect * p.mDownsampleX;
  const float sy = p.mFieldAspectY * p.mDownsampleY;
  const float destW = float(width), destH = float(mMap.Rows());
  // A stroke width counts in 500ths of the full-resolution diagonal. A 400×300 map at scales of
  // 0.5 stands for 800×600, diagonal 1000, so unit is 2 and a width of 5 gives a radius of 10
  // full-resolution pixels.
  const float unit = std::sqrt((destW / sx) * (destW / sx) + (destH / sy) * (destH / sy)) / kRadiusDivisor;

  // Both indices run on across frames and strokes, matching the order in which the setup wrote the
  // record; skipping a dab without advancing them would pair later dabs with the wrong samples.
  size_t dabIndex = 0;
  int64_t sampleIndex = 0;
  for (int32_t f = 0; f < frames; ++f) {
    if (f % kFramesPerPoll == 0 && mHost != nullptr && mHost->ProgressReport(f, frames, true)) return;
    for (int32_t k = 0; k < mNumStrokes; ++k) {
      const GlueGunDab& dab = p.mDabs[dabIndex++];
      double travel = 0.0;
      if (!p.mUseMaskPaths) {
        // Dab positions are render pixels while density counts samples per full-resolution pixel,
        // hence the division by the scales.
        const double dx = (double(dab.mPosX) - dab.mPrevX) / sx, dy = (double(dab.mPosY) - dab.mPrevY) / sy;
        travel = std::sqrt(dx * dx + dy * dy);
      } else {
        travel = p.mCombinedPaths ? p.mCombinedLength : p.PathLength(k);
      }
      const double n = travel * dab.mDensity;
      // For n = 2.5 the step is 0.4 and the count 3, giving t = 0, 0.4 and 0.8. A short travel, n
      // up to 1.00001, gets two samples at t = 0 and 0.99999.
      const float step = n > kSingleStepTravel ? float(1.0 / n) : kSingleStep;
      // A set-up record holds exactly the samples the setup wrote; otherwise the travel's count.
      int64_t count = int64_t(gluegunsetup::SampleSteps(n)) + 1;
      // The upper bound is what remains of the reserved samples. It is 0 when either sample array
      // is null, so mSamples is never indexed then.
      if (p.mIsSetUp) count = std::clamp<int64_t>(dab.mNumSamples, 0, std::max<int64_t>(sampleLimit - sampleIndex, 0));
      const bool wobbly = dab.mPaintAction == 1;
      WobbleDraws draws(dab.mSeed);
      for (int64_t j = 0; j < count; ++j) {
        if (j % kSamplesPerPoll == kSamplesPerPoll - 1 && mHost != nullptr && mHost->ProgressReport(f, frames, true))
          return;
        const float t = float(j) * step;
        float row = 0.0f, column = 0.0f, radius = 0.0f;
        if (p.mIsSetUp) {
          const GlueGunStrokeSample& s = p.mSamples[size_t(sampleIndex++)];
          row = s.mY * destH;
          column = s.mX * destW;
          radius = unit * s.mStrokeWidth;
        } else {
          // Without set-up samples the stroke is a straight line from the dab's position at t = 0
          // towards the previous one, at constant width.
          row = (1.0f - t) * dab.mPosY + t * dab.mPrevY;
          column = (1.0f - t) * dab.mPosX + t * dab.mPrevX;
          radius = unit * dab.mStrokeWidth;
        }
        if (wobbly) {
          // The phase is in degrees: speed 8, age 2 and t = 0.5 give 20. The offset comes back in
          // full-resolution pixels, so it is scaled before being added.
          const WobbleOffset o = NextWobble(draws, dab, (t + dab.mAge) * dab.mWobbleSpeed);
          column += o.x * sx;
          row += o.y * sy;
        }
        // The centre is passed with the row in x and the column in y; FX_DrawForce unpacks it in
        // that order.
        FX_DrawForce(clip, Vector2{row, column}, dab.mBlobInfluence, radius, sx, sy);
      }
    }
  }
}

void GlueGunMapPass::FX_DrawForce(const ShortRect& block, Vector2 centre, float strength, float radius,
                                  float columnScale, float rowScale) {
  const float v = centre.x, u = centre.y;
  // The negated comparison also rejects a NaN radius.
  if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(v) || !std::isfinite(u)) return;
  const double hv = std::floor(double(rowScale) * radius + 1.0);
  const double hu = std::floor(double(columnScale) * radius + 1.0);
  const int32_t rowLo = TruncateToInt32(v - hv), rowHi = TruncateToInt32(v + hv);
  const int32_t colLo = TruncateToInt32(u - hu), colHi = TruncateToInt32(u + hu);
  // The box edges are inclusive, while the block's bottom and right are exclusive; hence >= here
  // and the - 1 below.
  if (rowHi < block.top || colHi < block.left || rowLo >= block.bottom || colLo >= block.right) return;
  const int32_t i0 = std::max<int32_t>(rowLo, block.top), i1 = std::min<int32_t>(rowHi, block.bottom - 1);
  const int32_t j0 = std::max<int32_t>(colLo, block.left), j1 = std::min<int32_t>(colHi, block.right - 1);
  const float invRow = 1.0f / rowScale, invColumn = 1.0f / columnScale;
  const float r2 = radius * radius, invR2 = 1.0f / r2;
  // Chooser weights scale the height only when clipping is on; a null pointer selects the
  // unweighted loop.
  const ChannelProcessMap* chooser = mParams.mClipHeight ? mParams.mChooserMap : nullptr;
  for (int32_t i = i0; i <= i1; ++i) {
    float* out = mMap.Row(i);
    const float di = (v - float(i)) * invRow;
    const float di2 = di * di;
    // Also keeps the square root below from getting a negative argument.
    if (!(di2 < r2)) continue;
    // The row's chord of the disc, widened by a pixel each side: the d² test below decides.
    const double chord = double(columnScale) * std::sqrt(double(r2) - di2);
    const double first = std::floor(u - chord) - 1.0, last = std::ceil(u + chord) + 1.0;
    const int32_t a = first > j0 ? int32_t(first) : j0;
    const int32_t b = last < j1 ? int32_t(last) : j1;
    if (chooser == nullptr) {
      // Outside the disc the clamped fall-off adds 0, so the loop needs no branch.
      // Counted from 0, so the compiler knows the trip count and vectorises the loop.
      float* cells = out + a;
      // May be zero or negative when the chord misses the clip's columns; the loop then does
      // nothing.
      const int32_t count = b - a + 1;
      for (int32_t k = 0; k < count; ++k) {
        const float dj = (u - float(a + k)) * invColumn;
        // The centre gains the full strength and the rim 0. At half the radius fall is 0.75, so
        // the cell gains 0.5625 × strength; overlapping blobs add up.
        const float fall = std::max(1.0f - (di2 + dj * dj) * invR2, 0.0f);
        cells[k] += fall * fall * strength;
      }
      continue;
    }
    // Cells beyond the chooser map's rows or columns weigh 0 and gain no height.
    const MapCell* weights = i < chooser->Rows() ? chooser->Row(i) : nullptr;
    const int32_t weightColumns = weights != nullptr ? int32_t(chooser->Columns()) : 0;
    for (int32_t j = a; j <= b; ++j) {
      const float dj = (u - float(j)) * invColumn;
      const float d2 = di2 + dj * dj;
      // Needed because beyond the rim fall is negative, and its square would add height again.
      if (!(d2 < r2)) continue;
      const float fall = 1.0f - d2 * invR2;
      const float w = j < weightColumns ? ChooserWeight(weights[j]) : 0.0f;
      out[j] += fall * fall * w * strength;
    }
  }
}

}  // namespace GlueGunFilterNS
