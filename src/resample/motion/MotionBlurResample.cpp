/*
 * Sets up the sampling of a motion-blurred layer and mixes destination lines for the grid
 * geometry, where a pixel's source cell is given by four corners taken from two neighbouring rows
 * of positions. Each constructor settles the step and sample counts first, then SetSampling and
 * CommonInits derive the source bounds and composite settings, and only then can the rectangle
 * geometry build one mapper per sample from them. The grid line methods clip to the span the
 * distortion map records for the line and pass each cell through MixCell, which chooses between
 * alpha-aware and opaque mixing. A single-sample line is written straight to pixels, while a
 * motion-blur step is added to running sums.
 */
#include "resample/motion/MotionBlurResample.h"

#include <algorithm>
#include <cmath>

#include "image/PixWorld.h"
#include "platform/math/QuadriLateral.h"
#include "resample/geometry/InterpolatePolygon.h"
#include "resample/records/FixedDistortionMap.h"
#include "host/Host.h"

namespace {

// Truncates towards zero, with NaN giving 0. The limits lie just inside the int32 range, so the
// cast stays defined for infinite or huge rectangle edges.
int32_t TruncOrZero(double value) {
  if (!(value == value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -2147483520.0, 2147483520.0));
}

// Converts a colour with channels in 0 to 1 to the build's pixel type. Integer builds clamp and
// round to the nearest level; float builds pass the value through unclamped.
Pix ToBuildPixel(const PixFloat& p) {
#if defined(KRV_BUILD_FLOAT)
  return p;
#else
  auto level = [](float v) {
    const double scaled = std::clamp(double(v), 0.0, 1.0) * double(kBuildWhiteLevel);
    return static_cast<BuildTraits::Channel>(std::lround(scaled));
  };
  Pix out;
  out.alpha = level(p.alpha);
  out.red = level(p.red);
  out.green = level(p.green);
  out.blue = level(p.blue);
  return out;
#endif
}

}  // namespace

// Grid geometry: no mapper is created and mTwoD is not set here, so Resample2DLine returns at once
// for such an object. Samples equal steps, with no extra widening sample.
MotionBlurResample::MotionBlurResample(Host* host, const PixWorld& source, int lineLength, int stepShift,
                                       MotionBlurResampleType type, const FloatRect& sourceRect,
                                       LayerTransparency transparency, const DistortionData* data,
                                       const PixWorld* destination)
    : BaseResample(host, &source, destination, true, static_cast<uint32_t>(std::max(lineLength, 0))),
      mType(type), mTransparency(transparency), mData(data) {
  // A motion-blur type takes at most 8 steps. Type 0 builds no mappers here, so its shift is
  // bounded only so that 2^shift stays an int.
  mStepShift = std::clamp(stepShift, 0, type == kMotionBlurNone ? kMaxGridStepShift : 3);
  SetSampling(1 << mStepShift, 1 << mStepShift, sourceRect);
}

MotionBlurResample::MotionBlurResample(Host* host, const PixWorld& source, int lineCount, int lineLength,
                                       int stepShift, MotionBlurResampleType type, const Vector2* quad,
                                       const FloatRect& sourceRect, ResampleLighting* lighting, const Matrix4* layer,
                                       LayerTransparency transparency, const DistortionData* data,
                                       const PixWorld* destination)
    : BaseResample(host, &source, destination, true, static_cast<uint32_t>(std::max(lineLength, 0))),
      mType(type), mTwoD(true), mLighting(lighting), mLayer(layer), mTransparency(transparency),
      mLineCountFor2D(lineCount), mData(data) {
  // IsDraft is asked directly because mDraft is only filled in later by CommonInits. In draft,
  // both step types become the plain type with a shift of 3, that is 8 samples.
  if (IsDraft() && (type == kMotionBlurSteps || type == kMotionBlurStepsAlt)) {
    mType = kMotionBlurNone;
    stepShift = 3;
  }
  mStepShift = std::clamp(stepShift, 0, kMaxMapperStepShift);
  SetSampling(1 << mStepShift, 1 << mStepShift, sourceRect);
  Create2DGeometricArrays(quad, quad);
}

MotionBlurResample::MotionBlurResample(Host* host, const PixWorld& source, int lineCount, int lineLength,
                                       int stepShift, int faceCount, MotionBlurResampleType type,
                                       const QuadriLateral* faces, const FloatRect& sourceRect,
                                       ResampleLighting* lighting, const Matrix4* layer,
                                       LayerTransparency transparency, const DistortionData* data,
                                       const PixWorld* destination)
    : BaseResample(host, &source, destination, true, static_cast<uint32_t>(std::max(lineLength, 0))),
      mType(type), mTwoD(true), mLighting(lighting), mLayer(layer), mTransparency(transparency),
      mLineCountFor2D(lineCount), mData(data) {
  faceCount = std::clamp(faceCount, 1, kMaxSamples);
  mStepShift = std::clamp(stepShift, 0, kMaxMapperStepShift);
  // The adaptive type takes one step per face, the others a power of two. With a shift of 2, a
  // motion-blur type gets 4 steps and 5 samples; an adaptive one with kMaxSamples faces has no
  // room for the extra sample, so steps and samples are equal.
  const int steps = type == kMotionBlurAdaptive ? faceCount : 1 << mStepShift;
  // The extra sample of a motion-blur type only widens the line ranges; at most 16 mappers.
  const int samples = std::min(steps + (type != kMotionBlurNone ? 1 : 0), kMaxSamples);
  SetSampling(std::min(steps, samples), samples, sourceRect);
  Create2DGeometricArrays(faces, faceCount);
}

// Must run before any mapper is built, since AddMapper reads the source rectangle, draft flag and
// mapping flags that CommonInits sets. mSeveralSamples looks at samples, not steps: one step plus
// the widening sample already counts as several.
void MotionBlurResample::SetSampling(int steps, int samples, const FloatRect& sourceRect) {
  mStepCount = steps;
  mSampleCount = samples;
  mStepCountFloat = static_cast<float>(steps);
  mSeveralSamples = samples > 1;
  CommonInits(sourceRect);
}

MotionBlurResample::~MotionBlurResample() { CleanUp(); }

// Host quality 1 means draft; without a host the full-quality path is taken.
bool MotionBlurResample::IsDraft() const { return mHost != nullptr && mHost->GetQuality() == 1; }

void MotionBlurResample::CommonInits(const FloatRect& r) {
  mDraft = IsDraft();
  if (mTransparency == kLayerOpaque) SetOpaque(true);
  if (mData != nullptr) {
    mFlatMapping = mData->flatMapping;
    // Without displaceComposite the composite type and deflicker setting keep their initial
    // values. Deflicker is also dropped when the host renders fields.
    if (mData->displaceComposite) {
      mCompositeType = mData->useBackgroundColor ? 1 : 3;
      mDeflicker = mData->deflicker && !(mHost != nullptr && mHost->GetFieldRendering());
    }
    if (mCompositeType == 1) mBackgroundColor = mData->backgroundColor;
  }
  mBackgroundPixel = ToBuildPixel(mBackgroundColor);

  // The source rectangle in whole pixels and in 1/256 pixel, held inside the source image, so
  // that no sampler (the nearest-pixel one included) reads outside it whatever rectangle the
  // caller gave.
  const int32_t width = PixelWidth(), height = PixelHeight();
  // The edges are put in order first, so a flipped rectangle gives the same bounds as an upright
  // one.
  const double left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  const double top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  // Whole-pixel bounds are inclusive and cover partly touched pixels: edges 2.3 and 5.2 give
  // columns 2 to 5. A rectangle wholly outside the image ends up with last = first − 1, which the
  // range tests and loops treat as empty.
  mPixelLeft = std::clamp(TruncOrZero(left), 0, width);
  mPixelTop = std::clamp(TruncOrZero(top), 0, height);
  mPixelRight = std::clamp(TruncOrZero(std::ceil(right)), 0, width) - 1;
  mPixelBottom = std::clamp(TruncOrZero(std::ceil(bottom)), 0, height) - 1;
  // Here right and bottom are exclusive, in 1/256 pixel: the same edges 2.3 and 5.2 give 588 and
  // 1331. mLastRight and mLastBottom hold the last position still inside.
  mBoundLeft = std::clamp(TruncOrZero(left * 256.0), 0, width * 256);
  mBoundTop = std::clamp(TruncOrZero(top * 256.0), 0, height * 256);
  mBoundRight = std::clamp(TruncOrZero(right * 256.0), 0, width * 256);
  mBoundBottom = std::clamp(TruncOrZero(bottom * 256.0), 0, height * 256);
  mLastRight = mBoundRight - 1;
  mLastBottom = mBoundBottom - 1;
  // The mapping keeps the rectangle as given: only what is read is held inside.
  mSourceRect = r;
  mPartialSource = left != 0.0 || top != 0.0 || right < double(width) || bottom < double(height);

  const size_t length = LineLength();
  mSampleLine.assign(length, Pix::Black);
  mSampleSums = MotionBlurPixelLine(static_cast<int>(length));
}

// Stores the sample's mapper together with its cell size and area. The sizes are kept per sample
// because Mix2DSamples reads entry k for alpha-aware mixing, whereas the single-sample and opaque
// paths read entry 0.
void MotionBlurResample::AddMapper(int sample, const Vector2* quad) {
  const bool quality = !mDraft;
  mMappers[sample] = std::make_unique<RectangleMapper>(quad, mSourceRect, mLineCountFor2D,
                                                       static_cast<int>(LineLength()), quality, mFlatMapping,
                                                       mPartialSource);
  mMappers[sample]->GetSpans(mCellWidths[sample], mCellHeights[sample], mCellAreas[sample]);
}

void MotionBlurResample::Create2DGeometricArrays(const Vector2* from, const Vector2* to) {
  try {
    for (int i = 0; i < mSampleCount; ++i) {
      Vector2 quad[4];
      // The divisor is the step count, not the sample count: with 4 steps the positions are 0,
      // 0.25, 0.5 and 0.75, and a fifth sample would land exactly on the end polygon.
      InterpolatePolygon(from, to, quad, static_cast<float>(i) / static_cast<float>(mStepCount), 4);
      AddMapper(i, quad);
    }
  } catch (...) {
    // The destructor does not run when a constructor throws, so the mappers built so far are
    // released here before the exception goes on.
    CleanUp();
    throw;
  }
}

void MotionBlurResample::Create2DGeometricArrays(const QuadriLateral* faces, int faceCount) {
  try {
    // Samples beyond the last face reuse it: 3 faces with 4 samples take faces 0, 1, 2 and 2. An
    // adaptive type's extra sample therefore repeats its last step.
    for (int i = 0; i < mSampleCount; ++i) AddMapper(i, faces[std::min(i, faceCount - 1)].corners);
  } catch (...) {
    CleanUp();
    throw;
  }
}

// Can be called repeatedly, as after a failed build. The mappers are null afterwards, and the
// rectangle line methods dereference them without a test, so no line may be resampled after it.
void MotionBlurResample::CleanUp() {
  for (auto& mapper : mMappers) mapper.reset();
  mSampleLine = {};
  mSampleSums = MotionBlurPixelLine(0);
}

// The alpha flag matters only for a cell not reported as inside: MixEdge is then used in place of
// MixOpaqueAcross. The rectangle geometry passes false.
Pix MotionBlurResample::MixOpaqueFootprint(int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                                           bool honourAlphaAtEdge) const {
  bool inside = false;
  if (!PrepareFootprint(x0, x1, y0, y1, inside)) return Pix::Transparent;
  if (inside) return MixOpaqueInside(x0, x1, y0, y1);
  return honourAlphaAtEdge ? MixEdge(x0, x1, y0, y1) : MixOpaqueAcross(x0, x1, y0, y1);
}

Pix MotionBlurResample::MixCell(Fixed24Point topLeft, Fixed24Point topRight, Fixed24Point bottomLeft,
                                Fixed24Point bottomRight, CellMix mix) {
  int32_t x0, x1, y0, y1;
  CellFootprint(topLeft, topRight, bottomLeft, bottomRight, x0, x1, y0, y1);
  // Very wide cells (seen near a horizon) honour the alpha: the opaque shortcut would fill them.
  const bool wide = uint32_t(int64_t(x1) - x0) > WideLimit() || uint32_t(int64_t(y1) - y0) > WideLimit();
  if (mix == CellMix::kAlpha || wide) return MixFootprint(x0, x1, y0, y1);
  return MixOpaqueFootprint(x0, x1, y0, y1, mix == CellMix::kOpaqueInside);
}

// Takes the row position first, then the column, both in 1/256. It looks at the 2 by 2 block of
// probe cells starting at the position: v = 700, h = -300 gives row 2, column -1, so rows 2 and 3
// of columns -1 and 0. Starting at -1 is allowed because the block still reaches cell 0; Contains
// skips the cells outside.
bool MotionBlurResample::ProbeCorner(int32_t v, int32_t h) const {
  const AlphaProbe& probe = *GetAlphaProbe();
  const int32_t r = v / 256, c = h / 256;
  if (!(r < probe.Height() && c < probe.Width() && r >= -1 && c >= -1)) return false;
  const int32_t cells[4][2] = {{r, c}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}};
  for (const auto& rc : cells) {
    if (probe.Contains(rc[0], rc[1]) && probe.IsNotTransparent(rc[0], rc[1])) return true;
  }
  return false;
}

// Writes only pixels in the clipped span and leaves the rest of out as it was. Both rows must hold
// a position at index end, since the last pixel reads x + 1 for its right corners.
void MotionBlurResample::ResampleNoMotionBlurLine(int line, Pix* out, const FixedDistortionMap& map,
                                                  const Fixed24Point* row, const Fixed24Point* nextRow) {
  if (line < 0 || line >= map.Height()) return;
  const FixedDistortionMap::Span& span = map.FirstSpan(line);
  if (!span.used) return;
  const int first = std::max(span.left, 0);
  const int end = std::min<int>(span.right, static_cast<int>(LineLength()));
  if (first >= end) return;
  // Reads the left edge of the first covered pixel, so it has to stay after the empty-span test.
  ComputeFirstRightVSpan(row[first], nextRow[first]);
  switch (mTransparency) {
    case kLayerNormal:
      MixCellLine(row, nextRow, first, end, out);
      break;
    case kLayerOpaque:
#if defined(__SSE4_1__)
      MixOpaqueCellLine(row, nextRow, first, end, out);
#else
      for (int x = first; x < end; ++x) {
        out[x] = MixCell(row[x], row[x + 1], nextRow[x], nextRow[x + 1], CellMix::kOpaque);
      }
#endif
      break;
    case kLayerSparse:
      for (int x = first; x < end; ++x) {
        // A sparse pixel is kept if either the top-left or the bottom-right corner finds
        // something. The mix runs even for pixels that are then cleared; MixCell is not const, so
        // skipping it could affect later pixels.
        const bool found = ProbeCorner(row[x].v, row[x].h) || ProbeCorner(nextRow[x + 1].v, nextRow[x + 1].h);
        const Pix p = MixCell(row[x], row[x + 1], nextRow[x], nextRow[x + 1], CellMix::kAlpha);
        out[x] = found ? p : Pix::Transparent;
      }
      break;
    default:
      break;
  }
}

void MotionBlurResample::AccumulatePixelMotionBlur(Fixed24Point topLeft, Fixed24Point topRight,
                                                   Fixed24Point bottomLeft, Fixed24Point bottomRight,
                                                   MotionBlurPixel& sum) {
  AddToMotionBlurPixel(MixCell(topLeft, topRight, bottomLeft, bottomRight, CellMix::kAlpha), sum);
}

// Unlike the single-sample opaque line, this asks for kOpaqueInside, so a cell not reported as
// inside honours the alpha through MixEdge.
void MotionBlurResample::AccumulatePixelOpaqueMotionBlur(Fixed24Point topLeft, Fixed24Point topRight,
                                                         Fixed24Point bottomLeft, Fixed24Point bottomRight,
                                                         MotionBlurPixel& sum) {
  AddToMotionBlurPixel(MixCell(topLeft, topRight, bottomLeft, bottomRight, CellMix::kOpaqueInside), sum);
}

// Adds one step's line into sums without clearing them, so several steps can accumulate in the
// same buffer. Entries outside the span receive nothing from this step.
void MotionBlurResample::ResampleMotionBlurLine(int line, MotionBlurPixel* sums, const Fixed24Point* row,
                                                const Fixed24Point* nextRow, const FixedDistortionMap& map) {
  if (line < 0 || line >= map.Height()) return;
  const FixedDistortionMap::Span& span = map.FirstSpan(line);
  if (!span.used) return;
  const int first = std::max(span.left, 0);
  const int end = std::min<int>(span.right, static_cast<int>(LineLength()));
  if (first >= end) return;
  if (mTransparency != kLayerNormal && mTransparency != kLayerOpaque && mTransparency != kLayerSparse) return;
  ComputeFirstRightVSpan(row[first], nextRow[first]);
  const bool opaque = mTransparency == kLayerOpaque;
  for (int x = first; x < end; ++x) {
    // Sparse layers share the alpha-aware path with normal ones here; no probe is consulted,
    // unlike in ResampleNoMotionBlurLine.
    if (opaque) {
      AccumulatePixelOpaqueMotionBlur(row[x], row[x + 1], nextRow[x], nextRow[x + 1], sums[x]);
    } else {
      AccumulatePixelMotionBlur(row[x], row[x + 1], nextRow[x], nextRow[x + 1], sums[x]);
    }
  }
}
