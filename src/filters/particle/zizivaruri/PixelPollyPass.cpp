#include "filters/particle/zizivaruri/PixelPollyPass.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/WorldSurface.h"
#include "image/PixWorld.h"
#include "pixelops/maputil/RowJobs.h"
#include "platform/math/Saturate.h"
#include "resample/area/AreaResample.h"

namespace PixelPollyFilterNS {

namespace {

// The width of the tiles a block is drawn in: 2 KB of each row, so a tile of a band's rows
// stays in the first-level cache while the pieces over it are drawn.
constexpr int64_t kTileColumns = std::max<int64_t>(1, 2048 / int64_t(sizeof(Pix)));
constexpr int32_t kBandRows = 16;

bool IsFlat(int32_t objectType) { return objectType == kPolygon || objectType == kSquare; }

}  // namespace

PixelPollyPass::PixelPollyPass(Host* host, const PixWorld& source, const PixWorld& destination,
                               const PixelPollyParams& params, int)
    : BaseGenericXYPass(&source, &destination, host), mParams(params) {
  // Only the textured pieces sample the source.
  const bool textured = params.mObjectType == kTexturedPolygon || params.mObjectType == kTexturedSquare;
  if (params.mHighQuality && textured) mResample = std::make_unique<AreaResample>(host, *mSource, true);
  const size_t count = size_t(std::max<int64_t>(params.mPieceCount, 0));
  mPlaced.resize(count);
  if (textured) mTurns.resize(count);
  if (params.mObjectType == kPolygon) mTriangles.resize(count);
  if (params.mObjectType == kSquare) mSquares.resize(count);
  // Each piece is placed on its own, so the pieces are shared out over the job queue.
  if (count > 0)
    RowJobs::RunRows(host, long(count), [this](long first, long end) {
      for (long i = first; i < end; ++i) Place(i);
    });
}

void PixelPollyPass::Place(int64_t index) {
  const PixelPollyParams& p = mParams;
  const PollyPiece& piece = p.mPieces[size_t(index)];
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const float W = (image ? float(mDestination->GetWidth()) : 0.0f) * p.mInverseScaleX;
  Placed& placed = mPlaced[size_t(index)];
  const FX_3D_Matrix m = JE_Set_Rot(piece.rotX, piece.rotY, piece.rotZ);
  placed.size = float(double(W) / (double(W) - piece.z) * double(p.mGridSpacing));
  const bool flat = IsFlat(p.mObjectType);
  if (flat && !(placed.size > 0.0f)) placed.size = 0.01f;
  if (!flat && !mTurns.empty()) mTurns[size_t(index)] = m;
  if (flat) {
    // The colour of the piece's home, lit by the turn toward the light; a home outside the
    // source draws nothing.
    const ImageView source = FXDraw::ViewOfWorld(*mSource);
    if (!source.Holds(PixelTraits<Pix>::kBitsPerPixel)) return;
    const int64_t col = TruncateToInt32(double(piece.homeX * p.mScaleX));
    const int64_t row = TruncateToInt32(double(piece.homeY * p.mScaleY));
    if (col < 0 || row < 0 || col >= source.width || row >= source.height) return;
    placed.colour = source.PixelRow<Pix>(long(row))[col];
    const float O = float(kPollyLight.x) * float(m.m6) + float(kPollyLight.y) * float(m.m7) + 0.0f * float(m.m8);
    if (O > 0.0f) placed.colour = FXDraw::FX_Lighten(placed.colour, TruncateToInt32(double(128.0f * (O * O * O * O * O))));
  }
  // The fill's corners in pixels and its box: the corners' extremes truncated, one pixel
  // beyond, kept to the image.
  const std::span<const FX_D_2DPoint> shape = PieceShape(p.mObjectType, piece.flip);
  if (shape.empty()) return;
  FX_D_2DPoint pts[4];
  for (size_t k = 0; k < shape.size(); ++k) {
    const FX_D_Point c = PieceCorner(m, shape[k], placed.size, float(piece.x), float(piece.y), 0.0f);
    pts[k] = FX_D_2DPoint{c.x * p.mScaleX, c.y * p.mScaleY};
  }
  int64_t c0 = 0, c1 = -1, r0 = 0, r1 = -1;
  auto outline = [&](auto& o) {
    if (!o.PrepareUnclipped(pts)) return false;
    c0 = o.c0, c1 = o.c1, r0 = o.r0, r1 = o.r1;
    return true;
  };
  bool finite = false;
  if (shape.size() == 3) {
    FXDraw::ConvexOutline<3> o;
    finite = outline(o);
    if (!mTriangles.empty()) mTriangles[size_t(index)] = o;
  } else {
    FXDraw::ConvexOutline<4> o;
    finite = outline(o);
    if (!mSquares.empty()) mSquares[size_t(index)] = o;
  }
  const int64_t width = image ? int64_t(mDestination->GetWidth()) : 0;
  const int64_t height = image ? int64_t(mDestination->GetHeight()) : 0;
  if (!finite || !FXDraw::IntersectSpan(c0, c1, 0, width) || !FXDraw::IntersectSpan(r0, r1, 0, height)) return;
  placed.left = int32_t(c0), placed.right = int32_t(c1), placed.top = int32_t(r0), placed.bottom = int32_t(r1);
}

PixelPollyPass::~PixelPollyPass() = default;

void PixelPollyPass::RenderBlock(ShortRect& block, int32_t) {
  // The pieces whose box meets the block, in list order; then the block band by band and
  // each band tile by tile, each tile taking those of the pieces that reach it, in that
  // order: every pixel sees the same pieces in the same order as when they are drawn whole,
  // while the tile's pixels stay in the cache.
  std::vector<int64_t> reaching;
  for (size_t i = 0; i < mPlaced.size(); ++i) {
    const Placed& placed = mPlaced[i];
    if (placed.bottom >= block.top && placed.top < block.bottom && placed.right >= block.left &&
        placed.left < block.right)
      reaching.push_back(int64_t(i));
  }
  if (reaching.empty() || block.right <= block.left) return;
  const int64_t tiles = (int64_t(block.right) - block.left + kTileColumns - 1) / kTileColumns;
  std::vector<std::vector<int64_t>> inTile(static_cast<size_t>(tiles));
  for (int32_t top = block.top; top < block.bottom; top += kBandRows) {
    const int32_t bottom = std::min<int32_t>(top + kBandRows, block.bottom);
    for (std::vector<int64_t>& list : inTile) list.clear();
    for (int64_t i : reaching) {
      const Placed& placed = mPlaced[size_t(i)];
      if (placed.bottom < top || placed.top >= bottom) continue;
      const int64_t first = std::max<int64_t>(0, (int64_t(placed.left) - block.left) / kTileColumns);
      const int64_t last = std::min<int64_t>(tiles - 1, (int64_t(placed.right) - block.left) / kTileColumns);
      for (int64_t t = first; t <= last; ++t) inTile[size_t(t)].push_back(i);
    }
    const ImageView dest = FXDraw::ViewOfWorld(*mDestination);
    // The next tile's pixels are fetched while this one is drawn.
    auto prefetch = [&](int64_t t) {
      if (t >= tiles || !dest.Holds(PixelTraits<Pix>::kBitsPerPixel)) return;
      const int64_t left = block.left + t * kTileColumns;
      const int64_t bytes = (std::min<int64_t>(left + kTileColumns, block.right) - left) * int64_t(sizeof(Pix));
      for (int32_t r = top; r < bottom && r < dest.height; ++r) {
        const char* from = reinterpret_cast<const char*>(dest.PixelRow<Pix>(long(r)) + left);
        for (int64_t b = 0; b < bytes; b += 64) __builtin_prefetch(from + b, 1);
      }
    };
    prefetch(0);
    for (int64_t t = 0; t < tiles; ++t) {
      prefetch(t + 1);
      ShortRect tile = block;
      tile.top = int16_t(top);
      tile.bottom = int16_t(bottom);
      tile.left = int16_t(block.left + t * kTileColumns);
      tile.right = int16_t(std::min<int64_t>(block.left + (t + 1) * kTileColumns, block.right));
      for (int64_t i : inTile[size_t(t)]) DrawPiece(i, tile);
    }
  }
}

void PixelPollyPass::DrawPiece(int64_t index, ShortRect& tile) const {
  const PixelPollyParams& p = mParams;
  const PollyPiece& piece = p.mPieces[size_t(index)];
  const Placed& placed = mPlaced[size_t(index)];
  const float g = p.mGridSpacing;
  const float ez = float(-piece.z);
  const float x = float(piece.x), y = float(piece.y);
  switch (p.mObjectType) {
    case kTexturedPolygon:
      FX_Draw3PPolytx(piece.flip, kPollyLight, placed.size, x, y, ez, mTurns[size_t(index)], g, piece.homeX,
                      piece.homeY, tile);
      break;
    case kTexturedSquare:
      FX_Draw4Polytx(kPollyLight, placed.size, x, y, ez, mTurns[size_t(index)], g, piece.homeX, piece.homeY, tile);
      break;
    case kPolygon:
      FXDraw::FillOutline<Pix, 3>(mTriangles[size_t(index)], placed.colour, FXDraw::SurfaceOf(*mDestination, &tile),
                                  true);
      break;
    case kSquare:
      FXDraw::FillOutline<Pix, 4>(mSquares[size_t(index)], placed.colour, FXDraw::SurfaceOf(*mDestination, &tile),
                                  true);
      break;
    default:
      break;
  }
}

}  // namespace PixelPollyFilterNS
