#include "filters/distort/tiler/TilerRenderer.h"

#include "filters/distort/common/DisplacementBlend.h"
#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/distort/tiler/TilerParamIds.h"
#include "filters/distort/tiler/TilerTiles.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/maputil/PixMapMix.h"

using namespace TilerFilterNS;

namespace {

// A box half-size of `limit` at most and at most half a tile's share of a source pixel, then
// widened by the softness; one source pixel at scale 1 whatever the softness.
float BoxHalfSize(float limit, float scale, float softness) {
  const float tile = 0.5f / scale;
  const float half = limit <= tile ? limit : tile;  // a NaN takes the tile's share
  return static_cast<float>((static_cast<double>(half) - 0.5) * static_cast<double>(softness) + 0.5);
}

// The box centre kept so the box stays inside [0, size]: a centre past either bound (or not a
// number) takes that bound, the far one first.
float KeepBoxInside(float centre, float half, float size) {
  const float far = size - half;
  const float kept = centre < far ? centre : far;
  return half > kept ? half : kept;
}

}  // namespace

TilerRenderer::TilerRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                             ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &dest, chooserMap) {
  const float blend = keyFrame.GetParamValue(kBlendWithOriginalID).Float();
  const float sx = keyFrame.GetParamValue(kScaleXID).Float();
  const bool locked = keyFrame.GetParamValue(kLockScaleID).Int() != 0;
  const float sy = locked ? sx : keyFrame.GetParamValue(kScaleYID).Float();
  const float centerX = keyFrame.GetParamValue(kCenterID).Float();
  const float centerY = keyFrame.GetParamValue(kCenterYID).Float();
  const float fy = keyFrame.GetParamValue(kVerticalFactorID).Float() * 0.01f;
  const float boxLimit = keyFrame.GetParamValue(kBoxLimitID).Float();
  const float softness = keyFrame.GetParamValue(kSoftnessID).Float();
  mFlipMode = keyFrame.GetParamValue(kFlipID).Int();
  mTransparency = keyFrame.GetParamValue(kTransparencyID).Int();

  const float w = static_cast<float>(mDstWidth), h = static_cast<float>(mDstHeight);
  mCenterX = w * centerX;
  mCenterY = h * centerY;
  mInvTileWidth = 1.0f / (sx * w);
  mInvTileHeight = 1.0f / (sy * h * fy);
  mBlendWithOriginal = blend;
  mBoxHalfX = BoxHalfSize(boxLimit, sx, softness);
  mBoxHalfY = BoxHalfSize(boxLimit, sy, softness);

  mMirrorColumns = mFlipMode == kCheckerFlipH || mFlipMode == kUnfold;
  mMirrorRows = mFlipMode == kCheckerFlipV || mFlipMode == kUnfold;
  mTurnOddTiles = mFlipMode == kChecker180;

  // One tile exactly on the image, or the source shown unchanged.
  const bool oneTile = sx == 1.0f && sy == 1.0f && mCenterX == 0.0f && mCenterY == 0.0f;
  mNoEffect = blend == 1.0f || (mTransparency == kNone && (oneTile || distort::UndistortShowsSource(mMix)));
}

void TilerRenderer::Render() {
  if (mNoEffect) {
    distort::CopySourceToDest(*this);
    return;
  }
  distort::RenderRows(*this);
  if (mBlendWithOriginal != 0.0f && mSource != nullptr && mDestination != nullptr)
    MixPixMapsAlphaAware(*mSource, *mDestination, mBlendWithOriginal * 256.0f);
}

void TilerRenderer::RenderLine(uint32_t line) {
  const distort::DistortRow row(*this, line);
  if (row.out == nullptr) return;

  const float w = static_cast<float>(mDstWidth), h = static_cast<float>(mDstHeight);
  const float y = static_cast<float>(line);
  const float v = (y - mCenterY) * mInvTileHeight;
  const float rowFraction = tiler::TileFraction(v, mMirrorRows);
  const bool checkers = mTurnOddTiles || mTransparency != kNone;
  const int rowParity = tiler::TileIndexParity(v);
  const bool highQuality = mHighQuality && mResampler != nullptr;

  float x = 0.0f;
  for (int column = 0; column < mDstWidth; ++column, x += 1.0f) {
    const float u = (x - mCenterX) * mInvTileWidth;
    float fu = tiler::TileFraction(u, mMirrorColumns);
    float fv = rowFraction;
    if (checkers) {
      const bool odd = (tiler::TileIndexParity(u) ^ rowParity) != 0;
      // A cleared tile stays clear whatever the undistort fraction and the chooser say.
      if ((mTransparency == kOddCheckers && odd) || (mTransparency == kEvenCheckers && !odd)) {
        row.out[column] = Pix::Transparent;
        continue;
      }
      if (odd && mTurnOddTiles) {
        fu = 1.0f - fu;
        fv = 1.0f - fv;
      }
    }
    float px = w * fu, py = h * fv;
    float hx = mBoxHalfX, hy = mBoxHalfY;

    if (mActive) {
      const float weight = row.weights.At(column);
      if (weight == 0.0f) {
        px = x;
        py = y;
        hx = hy = 0.5f;
      } else {
        const float t = distort::WeightedFraction(mMix, weight);
        px = distort::BlendToward(px, x, t);
        py = distort::BlendToward(py, y, t);
        // The box shrinks to one pixel as the point returns to the pixel's own place; a
        // fraction below 0 moves it beyond the tiled point and keeps the box.
        if (t >= 1.0f) {
          hx = hy = 0.5f;
        } else if (t > 0.0f) {
          hx = (hx - 0.5f) * (1.0f - t) + 0.5f;
          hy = (hy - 0.5f) * (1.0f - t) + 0.5f;
        }
      }
    }

    if (highQuality) {
      const float cx = KeepBoxInside(px + 0.5f, hx, mSrcWidthF);
      const float cy = KeepBoxInside(py + 0.5f, hy, mSrcHeightF);
      mResampler->ResamplePix(cx, cy, hx, hy, row.out[column]);
    } else {
      row.out[column] = distort::NearestSourcePixel(*this, px, py);
    }
  }
}
