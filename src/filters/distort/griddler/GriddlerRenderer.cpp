#include "filters/distort/griddler/GriddlerRenderer.h"

#include <algorithm>
#include <cmath>

#include "filters/distort/common/AlphaFade.h"
#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/griddler/GriddlerParamIds.h"
#include "filters/distort/griddler/GriddlerStacking.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/composite/CompositePixMaps.h"
#include "platform/math/MathConstants.h"

namespace {
using namespace GriddlerFilterNS;

constexpr float kRightAngle = 90.0f * kPi180;

// The tile a coordinate falls in: the distance from the tile's start (0 <= rest < size up to
// float error) and the start itself. Floored as a float, so a coordinate that is not a number
// or too large for an integer never converts.
struct TileCell {
  float start, rest;
};

inline TileCell CellOf(float u, float size) {
  float n = std::floor(u / size);
  float rest = u - n * size;
  if (rest < 0.0f) {
    rest += size;
    n -= 1.0f;
  }
  return {n * size, rest};
}
}  // namespace

GriddlerRenderer::GriddlerRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                                   ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const float horizontal = keyFrame.GetParamValue(kHorizontalScaleID).Float();
  const float vertical = keyFrame.GetParamValue(kVerticalScaleID).Float();
  const bool locked = keyFrame.GetParamValue(kLockScaleID).Int() != 0;
  const float rotation = keyFrame.GetParamValue(kRotationID).Float();
  const float tileSize = keyFrame.GetParamValue(kTileSizeID).Float();
  mCutTiles = keyFrame.GetParamValue(kCutTilesID).Int() != 0 ? 1 : 0;

  mSpanX = static_cast<float>(mDstWidth - 1) * mInverseScaleX;
  mSpanY = static_cast<float>(mDstHeight - 1) * mInverseScaleY;
  mGridCenterX = mSpanX * 0.5f;
  mGridCenterY = mSpanY * 0.5f;

  const float sh = horizontal * 0.01f;
  const float sv = locked ? sh : vertical * 0.01f;
  const float r = rotation * kPi180;
  mScaleH = sh;
  mScaleV = sv;
  if (sh == 0.0f || sv == 0.0f) mGridShortcut = kClear;
  else if (sh == 1.0f && sv == 1.0f && r == 0.0f) mGridShortcut = kCopy;
  else mGridShortcut = kRenderRows;

  // Never below two pixels; a size that is not a number counts as below.
  const float tile = tileSize * 0.01f * (std::sqrt(mSpanX * mSpanX + mSpanY * mSpanY) * 0.5f);
  mTileSize = tile >= 2.0f ? tile : 2.0f;
  mHalfTile = mTileSize * 0.5f;

  mOverlapNeighbours = mCutTiles;
  if (std::sqrt(sh * sh + sv * sv) < 1.0f) mOverlapNeighbours = 0;

  mInvScaleH = 1.0f / std::fabs(sh);
  mInvScaleV = 1.0f / std::fabs(sv);
  mTileLimitH = mHalfTile + mInvScaleH;
  mTileLimitV = mHalfTile + mInvScaleV;
  if (mHighQuality) {
    mResampleHalfH = std::min(128.0, 0.5 * static_cast<double>(mInvScaleH));
    mResampleHalfV = std::min(128.0, 0.5 * static_cast<double>(mInvScaleV));
  }

  mTileMatrix[0] = std::cos(r) / sh;
  mTileMatrix[1] = std::cos(r - kRightAngle) / sh;
  mTileMatrix[2] = -std::sin(r) / sv;
  mTileMatrix[3] = -std::sin(r - kRightAngle) / sv;
  if (mOverlapNeighbours != 0) {
    const double t = mTileSize;
    const float steps[8] = {float(-t * mTileMatrix[0]), float(-t * mTileMatrix[2]), float(-t * mTileMatrix[1]),
                            float(-t * mTileMatrix[3]), float(t * mTileMatrix[0]),  float(t * mTileMatrix[2]),
                            float(t * mTileMatrix[1]),  float(t * mTileMatrix[3])};
    std::copy(steps, steps + 8, mNeighbourStep);
  }
}

void GriddlerRenderer::Render() {
  if (mGridShortcut == kClear) {
    distort::FillDestTransparent(*this);
    return;
  }
  if (mGridShortcut == kCopy) {
    distort::CopySourceToDest(*this);
    return;
  }
  distort::ReadUndistortFraction(*this);
  distort::RenderRows(*this);
  if (GetKeyFrame().GetParamValue(kCompositeOverSourceID).Int() != 0 && mSource != nullptr && mDestination != nullptr)
    CompositePixMapsBehind(*mSource, *mDestination, nullptr, 256.0f, false, GetHost());
}

void GriddlerRenderer::RenderLine(uint32_t line) {
  if (mCutTiles != 0) RenderCutLine(line);
  else RenderPlainLine(line);
}

namespace {
// One pixel's place in its tile: the offset from the tile centre (du, dv), the centre (cx, cy)
// and the source offset (ox, oy) the tile matrix turns it into.
struct TilePoint {
  float du, dv, cx, cy, ox, oy;
};

inline TilePoint PointOf(const GriddlerRenderer& r, float X, float Y) {
  const float h = r.mHalfTile, T = r.mTileSize;
  const TileCell cu = CellOf(X - r.mGridCenterX + h, T);
  const TileCell cv = CellOf(Y - r.mGridCenterY + h, T);
  TilePoint p;
  p.du = cu.rest - h;
  p.dv = cv.rest - h;
  p.cx = cu.start + r.mGridCenterX;
  p.cy = cv.start + r.mGridCenterY;
  const double* m = r.mTileMatrix;
  p.ox = static_cast<float>(m[0] * p.du + m[1] * p.dv);
  p.oy = static_cast<float>(m[2] * p.du + m[3] * p.dv);
  return p;
}

// The sample of the tile point (cx + ox, cy + oy), moved toward the pixel's own position by the
// undistort fraction raised by the chooser's weight.
inline void SampleAt(const GriddlerRenderer& r, float cx, float ox, float cy, float oy, int column, int row, float w,
                     Pix& out) {
  const float x = static_cast<float>(column), y = static_cast<float>(row);
  float xs = x, ys = y;
  if (w != 0.0f) {
    const float t = distort::WeightedFraction(r.mMix, w);
    xs = distort::BlendToward((cx + ox) * r.mScaleX, x, t);
    ys = distort::BlendToward((cy + oy) * r.mScaleY, y, t);
  }
  distort::SampleSource(r, xs, ys, static_cast<float>(r.mResampleHalfH), static_cast<float>(r.mResampleHalfV), out);
}

// The softening of a cut edge: f from how far the offset reaches past the half tile, applied
// when below 1.
inline void SoftenEdges(const GriddlerRenderer& r, float ox, float oy, float margin, float strength, Pix& p) {
  if (p.alpha == 0) return;
  const float h = r.mHalfTile, ax = std::fabs(ox), ay = std::fabs(oy);
  float f = 1.0f;
  if (margin + ax > h) f = (1.0f - (ax - h) / r.mInvScaleH) * strength;
  if (margin + ay > h) f = f * (1.0f - (ay - h) / r.mInvScaleV) * strength;
  if (f < 1.0f || f != f) distort::FadeAlpha(p, f);
}

inline bool OutsideTile(const GriddlerRenderer& r, float ox, float oy) {
  return std::fabs(ox) > r.mTileLimitH || std::fabs(oy) > r.mTileLimitV;
}

enum Neighbour { kNone = -1, kRight = 0, kLower = 1, kLeft = 2, kUpper = 3 };

inline Neighbour NeighbourOf(const GriddlerRenderer& r, const TilePoint& p) {
  if (r.mOverlapNeighbours == 0) return kNone;
  if (!(p.du * p.du + p.dv * p.dv > r.mHalfTile * r.mHalfTile * 0.25f)) return kNone;
  if (p.du + p.dv > 0.0f) return p.dv > p.du ? kLower : kRight;
  return p.du < p.dv ? kLeft : kUpper;
}
}  // namespace

void GriddlerRenderer::RenderPlainLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  const float Y = static_cast<float>(line) * mInverseScaleY;
  for (int column = 0; column < mDstWidth; ++column) {
    const TilePoint p = PointOf(*this, static_cast<float>(column) * mInverseScaleX, Y);
    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    SampleAt(*this, p.cx, p.ox, p.cy, p.oy, column, row.row, w, row.out[column]);
  }
}

void GriddlerRenderer::RenderCutLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;
  const float Y = static_cast<float>(line) * mInverseScaleY;
  const float T = mTileSize;
  for (int column = 0; column < mDstWidth; ++column) {
    const TilePoint p = PointOf(*this, static_cast<float>(column) * mInverseScaleX, Y);
    const float w = mMap != nullptr ? row.weights.At(column) : 1.0f;
    // The tile's own sample, transparent outside its own square of the source.
    auto ownSample = [&] {
      Pix own = Pix::Transparent;
      if (!OutsideTile(*this, p.ox, p.oy)) {
        SampleAt(*this, p.cx, p.ox, p.cy, p.oy, column, row.row, w, own);
        SoftenEdges(*this, p.ox, p.oy, 0.222f, 0.8888f, own);
      }
      return own;
    };
    const Neighbour neighbour = NeighbourOf(*this, p);
    if (neighbour == kNone) {
      row.out[column] = ownSample();
      continue;
    }
    const float ox = p.ox + mNeighbourStep[2 * neighbour], oy = p.oy + mNeighbourStep[2 * neighbour + 1];
    float cx = p.cx, cy = p.cy;
    if (neighbour == kRight) cx += T;
    else if (neighbour == kLower) cy += T;
    else if (neighbour == kLeft) cx -= T;
    else cy -= T;
    if (OutsideTile(*this, ox, oy)) {
      row.out[column] = ownSample();
      continue;
    }
    auto neighbourSample = [&] {
      Pix other;
      SampleAt(*this, cx, ox, cy, oy, column, row.row, w, other);
      SoftenEdges(*this, ox, oy, 1.5f, 0.33333f, other);
      return other;
    };
    // Each tile lies in front of its right and lower neighbours; where the tile in front is
    // opaque the one behind is not sampled.
    if (neighbour == kRight || neighbour == kLower) {
      const Pix own = ownSample();
      row.out[column] = own.alpha == BuildTraits::kWhite ? own : griddler::Over(own, neighbourSample());
    } else {
      const Pix other = neighbourSample();
      row.out[column] = other.alpha == BuildTraits::kWhite ? other : griddler::Over(other, ownSample());
    }
  }
}
