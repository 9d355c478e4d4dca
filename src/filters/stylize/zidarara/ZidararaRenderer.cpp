#include "filters/stylize/zidarara/ZidararaRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "filters/distort/common/RendererShortcuts.h"
#include "filters/distort/common/SourceSampling.h"
#include "filters/stylize/zidarara/ZidararaParams.h"
#include "filters/stylize/zidarara/ZidararaTiles.h"
#include "params/BaseKeyFrame.h"
#include "pixelops/blend/RowStreaming.h"

namespace ZidararaFilterNS {

namespace {

double Smooth(double w) {
  if (w <= 0.0) return 0.0;
  if (w >= 1.0) return 1.0;
  return w * w * (3.0 - 2.0 * w);
}

BuildTraits::Channel ToChannel(double v) {
  if constexpr (BuildTraits::kIsInteger) return BuildTraits::Channel(v + 0.5);
  else return float(v);
}

// The weighted average of four pixels, in double; the weights sum to `total`.
Pix Average(const Pix (&p)[4], const double (&w)[4], double total) {
  Pix out;
  out.alpha = ToChannel((w[0] * double(p[0].alpha) + w[1] * double(p[1].alpha) + w[2] * double(p[2].alpha) +
                         w[3] * double(p[3].alpha)) / total);
  out.red = ToChannel((w[0] * double(p[0].red) + w[1] * double(p[1].red) + w[2] * double(p[2].red) +
                       w[3] * double(p[3].red)) / total);
  out.green = ToChannel((w[0] * double(p[0].green) + w[1] * double(p[1].green) + w[2] * double(p[2].green) +
                         w[3] * double(p[3].green)) / total);
  out.blue = ToChannel((w[0] * double(p[0].blue) + w[1] * double(p[1].blue) + w[2] * double(p[2].blue) +
                        w[3] * double(p[3].blue)) / total);
  return out;
}

// floor(u / size) and the remainder in [0, size); false where the tile index does not fit.
bool FloatTile(float u, float size, int32_t& tile, float& within) {
  const float q = std::floor(u / size);
  if (!(std::fabs(q) < 1.0e9f)) return false;
  tile = int32_t(q);
  within = u - float(tile) * size;
  if (within < 0.0f) {
    within += size;
    --tile;
  }
  return true;
}

// Across the nearer tile border of one direction: the offset to the mirrored pixel and the
// weight (before the smoothstep).
double BorderWeight(int32_t q, int32_t size, double width, double inverse, int32_t& offset) {
  if (q < width) {
    offset = -2 * q - 1;
    return 1.0 - q * inverse;
  }
  if (q > size - width) {
    const int32_t d = size - q;
    offset = 2 * d;
    return 1.0 - d * inverse;
  }
  offset = 0;
  return 0.0;
}

// A layer pixel as the one-pixel box of the sampler reads it: one without alpha (or with an
// alpha that is not a number) is all four channels 0, whatever colour is stored under it.
Pix Visible(const Pix& p) { return p.alpha > 0 ? p : Pix::Transparent; }

// n pixels read `step` bytes apart into `to`, each as Visible gives it.
void CopyStepped(const char* from, ptrdiff_t step, int32_t n, Pix* to, bool stream) {
#if defined(__SSE2__)
  if constexpr (sizeof(Pix) == 16) {
    // Alpha is the first lane: a mask of the lanes where it is above 0 keeps or clears the pixel.
    const __m128 zero = _mm_setzero_ps();
    for (int32_t k = 0; k < n; ++k, from += step) {
      __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(from));
      v = _mm_and_ps(v, _mm_cmpgt_ps(_mm_shuffle_ps(v, v, 0), zero));
      if (stream) _mm_stream_ps(reinterpret_cast<float*>(to + k), v);
      else _mm_storeu_ps(reinterpret_cast<float*>(to + k), v);
    }
    return;
  }
#endif
  (void)stream;
  for (int32_t k = 0; k < n; ++k, from += step) to[k] = Visible(*reinterpret_cast<const Pix*>(from));
}

}  // namespace

ZidararaRenderer::ZidararaRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source,
                                   const PixWorld& destination, ChannelProcessMap* chooserMap)
    : BaseKRVDistortionRenderer(host, keyFrame, &source, &destination, chooserMap) {
  auto value = [&keyFrame](uint32_t id) { return keyFrame.GetParamValue(id).Float(); };
  mTileType = keyFrame.GetParamValue(kTileTypeID).Int() + 1;
  mSeed = TruncatedValue(value(kSeedID));
  mBlend = mTileType == kNone ? 0.0 : double(value(kBlendBordersID));
  mBlendOn = mBlend > 0.0;
  mTileWidth = mSrcWidth;
  mTileHeight = mSrcHeight;
  if (mTileType >= kCheckerFlip45 && mTileType <= kRandom) mTileWidth = mTileHeight = std::min(mSrcWidth, mSrcHeight);
  mTileWidthMinus1 = mTileWidth - 1;
  mTileHeightMinus1 = mTileHeight - 1;
  mBlendX = mBlend * mTileWidth * 0.25;
  mBlendY = mBlend * mTileHeight * 0.25;
  if (mBlendX > 0.0) mInvBlendX = 1.0 / mBlendX;
  if (mBlendY > 0.0) mInvBlendY = 1.0 / mBlendY;
  const bool locked = keyFrame.GetParamValue(kLockExpandID).Int() != 0;
  const float left = value(locked ? kExpandRightID : kExpandLeftID);
  const float up = value(locked ? kExpandRightID : kExpandUpID);
  mOriginShiftX = TruncatedValue(-left * mHostDownsampleX);
  mOriginShiftY = TruncatedValue(-up * mHostDownsampleY);
  mMode = keyFrame.GetParamValue(kModeID).Int();

  const float w = float(mDstWidth), h = float(mDstHeight);
  mCropLeft = value(kTileTopLeftID) * w;
  mCropTop = value(kTileTopLeftID + 1) * h;
  mCropRight = value(kTileBotRightID) * w;
  mCropBottom = value(kTileBotRightID + 1) * h;
  mCropWidth = mCropRight - mCropLeft;
  mCropHeight = mCropBottom - mCropTop;
  mCropWidthMinus1 = mCropWidth - 1.0f;
  mCropHeightMinus1 = mCropHeight - 1.0f;
  mTilingOriginX = float(double(value(kOffsetID) - 0.5f) * double(w) + double(mCropLeft));
  mTilingOriginY = float(double(value(kOffsetID + 1) - 0.5f) * double(h) + double(mCropTop));
  mHardEdges = keyFrame.GetParamValue(kHardEdgesID).Int() != 0;
}

ZidararaRenderer::~ZidararaRenderer() = default;

// Written so that NaN sizes, corners or origins count as empty.
bool ZidararaRenderer::CropIsEmpty() const {
  const bool inside = mCropWidth >= 1.0f && mCropHeight >= 1.0f && mCropLeft <= float(mDstWidth) &&
                      mCropTop <= float(mDstHeight) && mCropRight >= 0.0f && mCropBottom >= 0.0f;
  return !inside || !std::isfinite(mTilingOriginX) || !std::isfinite(mTilingOriginY) || !std::isfinite(mCropWidth) ||
         !std::isfinite(mCropHeight);
}

void ZidararaRenderer::Render() {
  const bool crop = mMode == kModeCropAndFill;
  if ((crop && CropIsEmpty()) || (!crop && (mTileWidth < 1 || mTileHeight < 1))) {
    distort::FillDestTransparent(*this);
    return;
  }
  if (!crop && mBlendOn) {
    mBorderBlendX = BlendAcross(mTileWidth, mBlendX, mInvBlendX);
    mBorderBlendY = BlendAcross(mTileHeight, mBlendY, mInvBlendY);
  }
  distort::RenderRows(*this);
}

void ZidararaRenderer::TileThis(FX_L_2DPoint* p, FX_L_2DPoint* inTile) const {
  const int32_t c = FloorDiv(p->x, mTileWidth), r = FloorDiv(p->y, mTileHeight);
  int32_t x = p->x - c * mTileWidth, y = p->y - r * mTileHeight;
  inTile->x = x;
  inTile->y = y;
  if (mTileType == kNone) {
    if (c != 0) x = -mTileWidthMinus1;
    if (r != 0) y = -mTileHeightMinus1;
  } else {
    TransformTile<int32_t>(mTileType, c, r, mSeed, mTileWidth, mTileHeight, 1, x, y);
  }
  p->x = x;
  p->y = y;
}

// Whole-pixel positions make the one-pixel box of the best-quality read exactly that pixel, so
// both qualities read it directly, as the sampler gives it (Visible): the colour stored under
// alpha 0 is not the layer's and must not enter the blended borders.
Pix ZidararaRenderer::ExpandSample(int32_t x, int32_t y) const {
  // Unsigned, a negative position is beyond the layer too.
  if (uint32_t(x) < uint32_t(mSrcWidth) && uint32_t(y) < uint32_t(mSrcHeight)) {
    return Visible(distort::SourcePixel(*this, x, y));
  }
  return Pix::Transparent;
}

// Without blending, each tile a row crosses turns or mirrors its in-tile positions, so the
// row's run in that tile reads the source along a line with a fixed step: the run is copied
// with that step once its two ends agree with the step and lie in the layer. Any other run is
// rendered pixel by pixel; the pixels are Renderit's either way.
void ZidararaRenderer::RenderExpandRunsOfRow(int32_t row, Pix* out) const {
  const int32_t py = row + mOriginShiftY;
  // An output larger than the cache is written past it: it is only written, so its old
  // contents need not be read.
  const bool stream = size_t(mDstHeight) * size_t(mDstWidth) * sizeof(Pix) >= RowStreaming::kStreamingBytes &&
                      (reinterpret_cast<uintptr_t>(out) & 15) == 0;
  const auto inside = [this](const FX_L_2DPoint& p) { return p.x >= 0 && p.x < mSrcWidth && p.y >= 0 && p.y < mSrcHeight; };
  int32_t i = 0;
  while (i < mDstWidth) {
    const int32_t px = i + mOriginShiftX;
    FX_L_2DPoint first{px, py}, q, unused;
    TileThis(&first, &q);
    const int32_t n = std::min(mDstWidth - i, mTileWidth - q.x);
    FX_L_2DPoint next{px + 1, py}, last{px + n - 1, py};
    TileThis(&next, &unused);
    TileThis(&last, &unused);
    const int32_t sx = next.x - first.x, sy = next.y - first.y;
    const bool straight = n > 1 && int64_t(last.x) == int64_t(first.x) + int64_t(sx) * (n - 1) &&
                          int64_t(last.y) == int64_t(first.y) + int64_t(sy) * (n - 1);
    if (straight && inside(first) && inside(last)) {
      const char* from = reinterpret_cast<const char*>(&distort::SourcePixel(*this, first.x, first.y));
      const ptrdiff_t step = ptrdiff_t(sx) * ptrdiff_t(sizeof(Pix)) + ptrdiff_t(sy) * mSrcRowStep;
      CopyStepped(from, step, n, out + i, stream);
    } else {
      for (int32_t k = 0; k < n; ++k) Renderit(i + k, row, out[i + k]);
    }
    i += n;
  }
  if (stream) RowStreaming::Fence();
}

void ZidararaRenderer::Renderit(int32_t column, int32_t row, Pix& out) const {
  const int32_t px = column + mOriginShiftX, py = row + mOriginShiftY;
  FX_L_2DPoint s{px, py}, q;
  TileThis(&s, &q);
  out = ExpandSample(s.x, s.y);
  if (!mBlendOn) return;

  auto neighbour = [this](int32_t x, int32_t y) {
    FX_L_2DPoint n{x, y}, unused;
    TileThis(&n, &unused);
    return ExpandSample(n.x, n.y);
  };
  int32_t dx = 0, dy = 0;
  const double wx = BorderWeight(q.x, mTileWidth, mBlendX, mInvBlendX, dx);
  const double wy = BorderWeight(q.y, mTileHeight, mBlendY, mInvBlendY, dy);
  if (wx == 0.0 && wy == 0.0) return;
  const double hx = Smooth(wx), hy = Smooth(wy), hxy = hx * hy;
  Pix p[4] = {out, Pix::Transparent, Pix::Transparent, Pix::Transparent};
  if (hx > 0.0) p[1] = neighbour(px + dx, py);
  if (hy > 0.0) p[2] = neighbour(px, py + dy);
  if (hxy > 0.0) p[3] = neighbour(px + dx, py + dy);
  const double w[4] = {1.0, hx, hy, hxy};
  out = Average(p, w, 1.0 + hx + hy + hxy);
}

ZidararaRenderer::BorderBlend ZidararaRenderer::BlendAcross(int32_t size, double width, double inverse) {
  BorderBlend blend;
  blend.weight.resize(size_t(size));
  blend.neighbour.resize(size_t(size));
  blend.tile.resize(size_t(size));
  for (int32_t q = 0; q < size; ++q) {
    int32_t offset = 0;
    blend.weight[size_t(q)] = Smooth(BorderWeight(q, size, width, inverse, offset));
    // The mirrored pixel lies in this tile or the next one either side.
    const int32_t n = q + offset;
    const int32_t tile = n < 0 ? -1 : n >= size ? 1 : 0;
    blend.tile[size_t(q)] = int8_t(tile);
    blend.neighbour[size_t(q)] = n - tile * size;
  }
  return blend;
}

ZidararaRenderer::TileMap ZidararaRenderer::MapOfTile(int32_t c, int32_t r) const {
  auto source = [this](int32_t x, int32_t y) {
    FX_L_2DPoint p{x, y}, unused;
    TileThis(&p, &unused);
    return p;
  };
  const int32_t x0 = c * mTileWidth, y0 = r * mTileHeight;
  const FX_L_2DPoint o = source(x0, y0);
  const FX_L_2DPoint ex = mTileWidth > 1 ? source(x0 + 1, y0) : o;
  const FX_L_2DPoint ey = mTileHeight > 1 ? source(x0, y0 + 1) : o;
  return {o.x, o.y, ex.x - o.x, ex.y - o.y, ey.x - o.x, ey.y - o.y};
}

// Renderit for a whole row. A tile's source positions are an affine map of its in-tile
// positions (a turn or mirror, or a constant for the empty tiles of "None"), so each tile the
// row or its mirrored row crosses is worked out once through TileThis, and the border weights
// and mirrored positions come from tables per in-tile position: the same samples and weights,
// without TileThis, divisions or the weight's tests per pixel.
void ZidararaRenderer::RenderBlendedRow(int32_t row, Pix* out) const {
  const int32_t py = row + mOriginShiftY;
  const int32_t r = FloorDiv(py, mTileHeight), qy = py - r * mTileHeight;
  const double hy = mBorderBlendY.weight[size_t(qy)];
  const int32_t rv = r + mBorderBlendY.tile[size_t(qy)], qyv = mBorderBlendY.neighbour[size_t(qy)];
  const int32_t firstColumn = FloorDiv(mOriginShiftX, mTileWidth) - 1;
  const int32_t columns = FloorDiv(mDstWidth - 1 + mOriginShiftX, mTileWidth) + 2 - firstColumn;
  std::vector<TileMap> maps(static_cast<size_t>(columns)), mirrored(hy > 0.0 ? static_cast<size_t>(columns) : 0);
  for (int32_t k = 0; k < columns; ++k) {
    maps[size_t(k)] = MapOfTile(firstColumn + k, r);
    if (hy > 0.0) mirrored[size_t(k)] = MapOfTile(firstColumn + k, rv);
  }
  auto sample = [this](const TileMap& m, int32_t x, int32_t y) {
    return ExpandSample(m.x + m.xx * x + m.yx * y, m.y + m.xy * x + m.yy * y);
  };
  int32_t c = FloorDiv(mOriginShiftX, mTileWidth) - firstColumn;
  int32_t qx = mOriginShiftX - (c + firstColumn) * mTileWidth;
  for (int32_t i = 0; i < mDstWidth; ++i) {
    const double hx = mBorderBlendX.weight[size_t(qx)];
    const size_t own = size_t(c), across = size_t(c + mBorderBlendX.tile[size_t(qx)]);
    const int32_t qxn = mBorderBlendX.neighbour[size_t(qx)];
    Pix p[4] = {sample(maps[own], qx, qy), Pix::Transparent, Pix::Transparent, Pix::Transparent};
    if (hx == 0.0 && hy == 0.0) {
      out[i] = p[0];
    } else {
      const double hxy = hx * hy;
      if (hx > 0.0) p[1] = sample(maps[across], qxn, qy);
      if (hy > 0.0) p[2] = sample(mirrored[own], qx, qyv);
      if (hxy > 0.0) p[3] = sample(mirrored[across], qxn, qyv);
      const double w[4] = {1.0, hx, hy, hxy};
      out[i] = Average(p, w, 1.0 + hx + hy + hxy);
    }
    if (++qx == mTileWidth) {
      qx = 0;
      ++c;
    }
  }
}

Pix ZidararaRenderer::CropSampleAt(float x, float y) const {
  Pix out;
  distort::SampleSource(*this, x, y, out);
  return out;
}

void ZidararaRenderer::CropSample(float column, float row, Pix& out, float& fx, float& fy) const {
  int32_t c = 0, r = 0;
  if (!FloatTile(column - mTilingOriginX, mCropWidth, c, fx) || !FloatTile(row - mTilingOriginY, mCropHeight, r, fy)) {
    fx = fy = 0.0f;
    out = Pix::Transparent;
    return;
  }
  float x = fx, y = fy;
  if (mTileType == kNone) {
    if (c != 0 || r != 0) {
      out = Pix::Transparent;
      return;
    }
  } else {
    TransformTile<float>(mTileType, c, r, mSeed, mCropWidth, mCropHeight, 0.0f, x, y);
  }
  out = CropSampleAt(x + mCropLeft, y + mCropTop);
}

void ZidararaRenderer::RenderLine(uint32_t line) {
  Pix* out = distort::DestRow(*this, int(line));
  if (out == nullptr) return;
  const int32_t row = int32_t(line);
  if (mMode != kModeCropAndFill) {
    if (!mBlendOn) {
      RenderExpandRunsOfRow(row, out);
      return;
    }
    RenderBlendedRow(row, out);
    return;
  }
  const float y = float(row);
  for (int32_t i = 0; i < mDstWidth; ++i) {
    const float x = float(i);
    float fx = 0, fy = 0, unusedX = 0, unusedY = 0;
    Pix p[4];
    CropSample(x, y, p[0], fx, fy);
    if (mHardEdges) {
      out[i] = p[0];
      continue;
    }
    const double ex = std::max(0.0f, fx - mCropWidthMinus1), ey = std::max(0.0f, fy - mCropHeightMinus1);
    if (ex == 0.0 && ey == 0.0) {
      out[i] = p[0];
      continue;
    }
    CropSample(x + 1.0f, y, p[1], unusedX, unusedY);
    CropSample(x, y + 1.0f, p[2], unusedX, unusedY);
    CropSample(x + 1.0f, y + 1.0f, p[3], unusedX, unusedY);
    const double w1 = ex * (1.0 - ey), w2 = ey * (1.0 - ex), w3 = ex * ey;
    const double w[4] = {1.0 - w1 - w2 - w3, w1, w2, w3};
    out[i] = Average(p, w, 1.0);
  }
}

}  // namespace ZidararaFilterNS
