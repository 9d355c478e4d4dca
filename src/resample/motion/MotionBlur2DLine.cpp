// The rectangle (2-D) geometry of the motion-blur resampler: one destination line of a layer
// whose every motion-blur sample is an affine image of the source rectangle.
#include <algorithm>
#include <climits>

#include "image/PixWorld.h"
#include "resample/area/CoverageMath.h"
#include "params/geometry/Matrix4.h"
#include "resample/motion/MotionBlurResample.h"
#include "resample/tasks/ResampleLighting.h"

#if !defined(KRV_BUILD_FLOAT)
#include "resample/motion/TranslatedLine.h"
#include "resample/motion/TranslatedMotionBlur.h"
#endif

namespace {

int32_t CellStartH(const RectangleMapper& m, int x) { return m.mLineSourceH + m.mColumnH[x]; }
int32_t CellStartV(const RectangleMapper& m, int x) { return m.mLineSourceV + m.mColumnV[x]; }

// One sample's pixel added to a pixel's sums by its alpha (a clear sample adds nothing).
void AddSample(const Pix& p, WeightedPixel& sum) {
  if (p.alpha == 0) return;
  const ResampleSum a = static_cast<ResampleSum>(p.alpha);
  sum.alpha += a;
  sum.weight += a;
  sum.red += a * static_cast<ResampleSum>(p.red);
  sum.green += a * static_cast<ResampleSum>(p.green);
  sum.blue += a * static_cast<ResampleSum>(p.blue);
}

}  // namespace

Pix MotionBlurResample::MixDraftPixel2D(int x, const RectangleMapper& m) const {
  // The pixel under the position (rounding down: a position just left of or above the source
  // is outside it, not on its first pixel).
  const int32_t column = CellStartH(m, x) >> 8, row = CellStartV(m, x) >> 8;
  if (column < mPixelLeft || column > mPixelRight || row < mPixelTop || row > mPixelBottom) return Pix::Transparent;
  return Row(row)[column];
}

Pix MotionBlurResample::MixCell2D(int x, const RectangleMapper& m, int32_t cellWidth, int32_t cellHeight,
                                  bool opaque) const {
  const int32_t h = CellStartH(m, x), v = CellStartV(m, x);
  const int32_t x1 = SaturatedEnd(h, static_cast<uint32_t>(cellWidth));
  const int32_t y1 = SaturatedEnd(v, static_cast<uint32_t>(cellHeight));
  return opaque ? MixOpaqueFootprint(h, x1, v, y1, false) : MixFootprint(h, x1, v, y1);
}

Pix MotionBlurResample::MixPixel2D(int x, const RectangleMapper& m) const {
  return MixCell2D(x, m, mCellWidths[0], mCellHeights[0], false);
}

Pix MotionBlurResample::MixOpaquePixel2D(int x, const RectangleMapper& m) const {
  return MixCell2D(x, m, mCellWidths[0], mCellHeights[0], true);
}

Pix MotionBlurResample::MixPixel2DNoComposite(int x, const RectangleMapper& m) const {
  // Flat mapping of an axis-aligned rectangle keeps its cells inside the source through the
  // column and line ends; otherwise the cell is the mapper's.
  const bool flatEnds = m.mFlatMapping && m.mQuadType == 0;
  const int64_t x0 = CellStartH(m, x), y0 = CellStartV(m, x);
  const int64_t x1 = flatEnds ? int64_t(m.mLineSourceH) + m.mColumnHEnd[x] : x0 + mCellWidths[0];
  const int64_t y1 = m.mFlatMapping ? int64_t(m.mLineSourceVEnd) : y0 + mCellHeights[0];
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  const int64_t firstRow = std::max<int64_t>(y0 >> 8, mPixelTop), lastRow = std::min<int64_t>((y1 - 1) >> 8, mPixelBottom);
  const int64_t firstColumn = std::max<int64_t>(x0 >> 8, mPixelLeft);
  const int64_t lastColumn = std::min<int64_t>((x1 - 1) >> 8, mPixelRight);
  for (int64_t r = firstRow; r <= lastRow; ++r) {
    const int64_t cy = std::min(y1, r * 256 + 256) - std::max(y0, r * 256);
    if (cy <= 0) continue;
    const Pix* row = Row(int32_t(r));
    double rowSums[4] = {0.0, 0.0, 0.0, 0.0};
    for (int64_t c = firstColumn; c <= lastColumn; ++c) {
      const int64_t cx = std::min(x1, c * 256 + 256) - std::max(x0, c * 256);
      if (cx <= 0) continue;
      const Pix& p = row[c];
      rowSums[0] += double(cx) * double(p.alpha);
      rowSums[1] += double(cx) * double(p.red);
      rowSums[2] += double(cx) * double(p.green);
      rowSums[3] += double(cx) * double(p.blue);
    }
    for (int i = 0; i < 4; ++i) sums[i] += rowSums[i] * double(cy);
  }
  double area = double(mCellAreas[0]) * 65536.0;
  if (area == 0.0) area = 1e-6 * 65536.0;
  Pix out;
#if defined(KRV_BUILD_FLOAT)
  out.alpha = std::clamp(float(sums[0] / area), 0.0f, 1.0f);
  out.red = float(sums[1] / area);
  out.green = float(sums[2] / area);
  out.blue = float(sums[3] / area);
#else
  auto level = [](double v, double limit) {
    return static_cast<BuildTraits::Channel>(std::clamp(v + 0.5, 0.0, limit));
  };
  const double channelMax = double(std::numeric_limits<BuildTraits::Channel>::max());
  out.alpha = level(sums[0] / area, double(kBuildWhiteLevel));
  out.red = level(sums[1] / area, channelMax);
  out.green = level(sums[2] / area, channelMax);
  out.blue = level(sums[3] / area, channelMax);
#endif
  return out;
}

// Every step counts one unit of area: a step that misses the pixel, finds nothing under a
// sparse probe or samples transparent adds area only, so alpha is the mean over the steps.
void MotionBlurResample::Mix2DSamples(int x, Pix& out) const {
  if (mTransparency != kLayerNormal && mTransparency != kLayerOpaque && mTransparency != kLayerSparse) return;
  WeightedPixel sum;
  for (int k = 0; k < mStepCount; ++k) {
    sum.area += ResampleSum(1);
    const RectangleMapper& m = *mMappers[k];
    if (x < m.mFirst || x >= m.mEnd) continue;
    if (mTransparency == kLayerSparse && !ProbeCorner(CellStartV(m, x), CellStartH(m, x))) continue;
    const bool opaque = mTransparency == kLayerOpaque;
    AddSample(opaque ? MixCell2D(x, m, mCellWidths[0], mCellHeights[0], true)
                     : MixCell2D(x, m, mCellWidths[k], mCellHeights[k], false),
              sum);
  }
  out = FinishWeightedPixel(sum);
}

void MotionBlurResample::MixDraftSamples(int x, Pix& out) const {
  WeightedPixel sum;
  sum.area = static_cast<ResampleSum>(mStepCount);
  for (int k = 0; k < mStepCount; ++k) AddSample(MixDraftPixel2D(x, *mMappers[k]), sum);
  out = FinishWeightedPixel(sum);
}

#if !defined(KRV_BUILD_FLOAT)
bool MotionBlurResample::ResampleTranslated(int line, Pix* out) {
  DisplaceLineSettings settings;
  settings.transparency = mTransparency;
  settings.compositeType = static_cast<displace::PixelDisplacerCompositeType>(mCompositeType);
  settings.backgroundColor = mBackgroundPixel;
  settings.deflicker = mDeflicker;
  settings.severalSamples = mSeveralSamples;
  const int length = static_cast<int>(LineLength());
  bool rendered = false;
  if (!mSeveralSamples) {
    if (mMappers[0]->mKind == kMapperGeneral) return false;
    rendered = ResampleTranslatedLine(*mMappers[0], *GetSource(), settings, line, out, length);
  } else {
    // The extra sample of a motion-blur type only widens the line ranges: the steps alone are
    // accumulated, so a pixel covered at k of n steps gets alpha k/n as on the area path.
    RectangleMapper* mappers[kMaxSamples];
    for (int k = 0; k < mSampleCount; ++k) {
      if (mMappers[k]->mKind == kMapperGeneral) return false;
      mappers[k] = mMappers[k].get();
    }
    rendered = ResampleOptimizedMotionBlur2DLine(mappers, mStepCount, *GetSource(), settings, line, out, length,
                                                 mSampleLine, mSampleSums);
  }
  // A copied pixel without alpha keeps its colour; the area path gives all zero there.
  if (rendered && mCompositeType == displace::kPixelDisplacerMix) {
    for (int x = 0; x < length; ++x)
      if (out[x].alpha == 0) out[x] = Pix::Transparent;
  }
  return rendered;
}
#else
bool MotionBlurResample::ResampleTranslated(int, Pix*) { return false; }
#endif

void MotionBlurResample::Resample2DLine(int line, Pix* out, float* const* lightValues) {
  if (!mTwoD) return;  // the grid geometry has no mappers
  int first = INT_MAX, end = INT_MIN;
  for (int k = 0; k < mSampleCount; ++k) {
    RectangleMapper& m = *mMappers[k];
    m.ComputeLeftSource(line, false);
    m.ComputeLineRange(line);
    first = std::min(first, m.mFirst);
    end = std::max(end, m.mEnd);
  }
  first = std::max(first, 0);
  end = std::min(end, static_cast<int>(LineLength()));

  if (!ResampleTranslated(line, out)) {
    const RectangleMapper& m0 = *mMappers[0];
    if (mDraft) {
      for (int x = first; x < end; ++x) {
        if (mSeveralSamples) MixDraftSamples(x, out[x]);
        else out[x] = MixDraftPixel2D(x, m0);
      }
    } else if (!mSeveralSamples) {
      switch (mTransparency) {
        case kLayerNormal:
          for (int x = first; x < end; ++x) out[x] = MixPixel2D(x, m0);
          break;
        case kLayerOpaque:
          for (int x = first; x < end; ++x) out[x] = MixOpaquePixel2D(x, m0);
          break;
        case kLayerSparse:
          for (int x = first; x < end; ++x)
            out[x] = ProbeCorner(CellStartV(m0, x), CellStartH(m0, x)) ? MixPixel2D(x, m0) : Pix::Transparent;
          break;
        case kLayerNoComposite:
          for (int x = first; x < end; ++x) out[x] = MixPixel2DNoComposite(x, m0);
          break;
        default:
          break;
      }
    } else if (mType != kMotionBlurReplaced) {
      for (int x = first; x < end; ++x) Mix2DSamples(x, out[x]);
    }
  }
  Compute2DLightForLine(line, first, end, lightValues);
}

void MotionBlurResample::Compute2DLightForLine(int line, int first, int end, float* const* lightValues) {
  if (mLighting == nullptr) return;
  const RectangleMapper& m = *mMappers[0];
  const Matrix4 identity;
  const Matrix4& layer = mLayer != nullptr ? *mLayer : identity;
  auto point = [&](int x) {
    x = std::clamp(x, 0, static_cast<int>(LineLength()));
    const float h = m.mLineSourceHFloat + m.mColumnHFloat[x] + layer.mPolygonOffsetH;
    const float v = (m.mLineSourceVFloat + m.mColumnVFloat[x] + layer.mPolygonOffsetV) * layer.mFieldScale;
    const auto& a = layer.mLayer;
    return Vector3{h * a[0][0] + v * a[1][0] + a[3][0], h * a[0][1] + v * a[1][1] + a[3][1],
                   h * a[0][2] + v * a[1][2] + a[3][2]};
  };
  if (mLighting->LimitLightsToFootprint(line, first, end, point(first), point(end))) {
    mLighting->Compute2DLightForLine(line, m, lightValues);
  }
}
