#include "filters/particle/zizivaruri/PixelPollyPass.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/WorldSurface.h"
#include "image/PixWorld.h"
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
}

PixelPollyPass::~PixelPollyPass() = default;

float PixelPollyPass::SizeOf(const PollyPiece& piece) const {
  const PixelPollyParams& p = mParams;
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const float W = (image ? float(mDestination->GetWidth()) : 0.0f) * p.mInverseScaleX;
  const float size = float(double(W) / (double(W) - piece.z) * double(p.mGridSpacing));
  return IsFlat(p.mObjectType) && !(size > 0.0f) ? 0.01f : size;
}

void PixelPollyPass::Place(int64_t index, const ShortRect& block, Reaching& reaching) const {
  const PixelPollyParams& p = mParams;
  const PollyPiece& piece = p.mPieces[size_t(index)];
  const std::span<const FX_D_2DPoint> shape = PieceShape(p.mObjectType, piece.flip);
  if (shape.empty()) return;
  Placed placed;
  placed.index = index;
  placed.size = SizeOf(piece);
  const FX_3D_Matrix m = JE_Set_Rot(piece.rotX, piece.rotY, piece.rotZ);
  const bool flat = IsFlat(p.mObjectType);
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
  // beyond, kept to the block.
  FX_D_2DPoint pts[4];
  for (size_t k = 0; k < shape.size(); ++k) {
    const FX_D_Point c = PieceCorner(m, shape[k], placed.size, float(piece.x), float(piece.y), 0.0f);
    pts[k] = FX_D_2DPoint{c.x * p.mScaleX, c.y * p.mScaleY};
  }
  const FXDraw::DrawSurface<Pix> s = FXDraw::SurfaceOf(*mDestination, &block);
  FXDraw::ConvexOutline<3> triangle;
  FXDraw::ConvexOutline<4> square;
  int64_t c0 = 0, c1 = -1, r0 = 0, r1 = -1;
  auto outline = [&](auto& o) {
    if (s.Empty() || !o.PrepareUnclipped(pts)) return false;
    auto box = o;  // the outline stays unclipped, for the tiles to clip
    if (!box.Clip(s)) return false;
    c0 = box.c0, c1 = box.c1, r0 = box.r0, r1 = box.r1;
    return true;
  };
  if (shape.size() == 3 ? !outline(triangle) : !outline(square)) return;
  placed.left = int32_t(c0), placed.right = int32_t(c1), placed.top = int32_t(r0), placed.bottom = int32_t(r1);
  reaching.placed.push_back(placed);
  if (!flat) reaching.turns.push_back(m);
  else if (shape.size() == 3) reaching.triangles.push_back(triangle);
  else reaching.squares.push_back(square);
}

void PixelPollyPass::RenderBlock(ShortRect& block, int32_t) {
  const PixelPollyParams& p = mParams;
  // The pieces that draw inside the block, in list order, placed by the block itself: a
  // first look keeps those whose centre lies within reach of the block's rows (no corner is
  // further from the centre than size × √2); then the block band by band and each band tile
  // by tile, each tile taking those of the pieces whose box reaches it, in that order. Every
  // pixel sees the same pieces in the same order as when they are drawn whole, while the
  // tile's pixels stay in the cache.
  Reaching reaching;
  const double ys = p.mScaleY;
  for (int64_t i = 0; i < p.mPieceCount; ++i) {
    const PollyPiece& piece = p.mPieces[size_t(i)];
    const double reach = std::fabs(double(SizeOf(piece))) * 1.4143 * std::fabs(ys) + 2.0;
    const double y = double(float(piece.y)) * ys;
    if (std::isfinite(reach) && std::isfinite(y) && (y + reach < double(block.top) || y - reach >= double(block.bottom)))
      continue;
    Place(i, block, reaching);
  }
  if (reaching.placed.empty() || block.right <= block.left) return;
  const int64_t tiles = (int64_t(block.right) - block.left + kTileColumns - 1) / kTileColumns;
  std::vector<std::vector<uint32_t>> inTile(static_cast<size_t>(tiles));
  const ImageView dest = FXDraw::ViewOfWorld(*mDestination);
  for (int32_t top = block.top; top < block.bottom; top += kBandRows) {
    const int32_t bottom = std::min<int32_t>(top + kBandRows, block.bottom);
    for (std::vector<uint32_t>& list : inTile) list.clear();
    for (size_t k = 0; k < reaching.placed.size(); ++k) {
      const Placed& placed = reaching.placed[k];
      if (placed.bottom < top || placed.top >= bottom) continue;
      const int64_t first = std::max<int64_t>(0, (int64_t(placed.left) - block.left) / kTileColumns);
      const int64_t last = std::min<int64_t>(tiles - 1, (int64_t(placed.right) - block.left) / kTileColumns);
      for (int64_t t = first; t <= last; ++t) inTile[size_t(t)].push_back(uint32_t(k));
    }
    // The next tile's pixels are fetched while this one is drawn, a few lines before each
    // piece, so the fetches spread over the tile's drawing.
    const bool holds = dest.Holds(PixelTraits<Pix>::kBitsPerPixel);
    const int32_t lastRow = std::min<int32_t>(bottom, int32_t(holds ? dest.height : 0));
    int64_t fetchTile = 0, fetchBytes = 0, fetchOffset = 0;
    int32_t fetchRow = lastRow;
    auto fetchNext = [&](int64_t t) {
      fetchTile = t, fetchRow = t < tiles ? top : lastRow, fetchOffset = 0;
      const int64_t left = block.left + t * kTileColumns;
      fetchBytes = (std::min<int64_t>(left + kTileColumns, block.right) - left) * int64_t(sizeof(Pix));
    };
    auto fetch = [&](int lines) {
      for (; lines > 0 && fetchRow < lastRow; --lines) {
        const char* row = reinterpret_cast<const char*>(dest.PixelRow<Pix>(long(fetchRow)) + block.left +
                                                        fetchTile * kTileColumns);
        __builtin_prefetch(row + fetchOffset, 1);
        fetchOffset += 64;
        if (fetchOffset >= fetchBytes) fetchOffset = 0, ++fetchRow;
      }
    };
    fetchNext(0);
    fetch(1 << 30);
    for (int64_t t = 0; t < tiles; ++t) {
      fetchNext(t + 1);
      ShortRect tile = block;
      tile.top = int16_t(top);
      tile.bottom = int16_t(bottom);
      tile.left = int16_t(block.left + t * kTileColumns);
      tile.right = int16_t(std::min<int64_t>(block.left + (t + 1) * kTileColumns, block.right));
      for (uint32_t k : inTile[size_t(t)]) {
        fetch(32);
        DrawPiece(reaching, k, tile);
      }
      fetch(1 << 30);
    }
  }
}

void PixelPollyPass::DrawPiece(const Reaching& reaching, size_t at, ShortRect& tile) const {
  const PixelPollyParams& p = mParams;
  const Placed& placed = reaching.placed[at];
  // Flat pieces need only what the block placed; textured ones read the piece again.
  auto textured = [&](auto draw) {
    const PollyPiece& piece = p.mPieces[size_t(placed.index)];
    draw(piece, float(piece.x), float(piece.y), float(-piece.z), reaching.turns[at]);
  };
  const float g = p.mGridSpacing;
  switch (p.mObjectType) {
    case kTexturedPolygon:
      textured([&](const PollyPiece& q, float x, float y, float ez, const FX_3D_Matrix& m) {
        FX_Draw3PPolytx(q.flip, kPollyLight, placed.size, x, y, ez, m, g, q.homeX, q.homeY, tile);
      });
      break;
    case kTexturedSquare:
      textured([&](const PollyPiece& q, float x, float y, float ez, const FX_3D_Matrix& m) {
        FX_Draw4Polytx(kPollyLight, placed.size, x, y, ez, m, g, q.homeX, q.homeY, tile);
      });
      break;
    case kPolygon:
      FXDraw::FillOutline<Pix, 3>(reaching.triangles[at], placed.colour, FXDraw::SurfaceOf(*mDestination, &tile),
                                  true);
      break;
    case kSquare:
      FXDraw::FillOutline<Pix, 4>(reaching.squares[at], placed.colour, FXDraw::SurfaceOf(*mDestination, &tile), true);
      break;
    default:
      break;
  }
}

}  // namespace PixelPollyFilterNS
