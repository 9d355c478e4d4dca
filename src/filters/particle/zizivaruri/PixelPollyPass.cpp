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

PixelPollyPass::PixelPollyPass(Host* host, const PixWorld& source, const PixWorld& destination,
                               const PixelPollyParams& params, int)
    : BaseGenericXYPass(&source, &destination, host), mParams(params) {
  // Only the textured pieces sample the source.
  const bool textured = params.mObjectType == kTexturedPolygon || params.mObjectType == kTexturedSquare;
  if (params.mHighQuality && textured) mResample = std::make_unique<AreaResample>(host, *mSource, true);
  mPlaced.reserve(size_t(std::max<int64_t>(params.mPieceCount, 0)));
  for (int64_t i = 0; i < params.mPieceCount; ++i) mPlaced.push_back(Place(params.mPieces[size_t(i)]));
}

PixelPollyPass::Placed PixelPollyPass::Place(const PollyPiece& piece) const {
  const PixelPollyParams& p = mParams;
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const float W = (image ? float(mDestination->GetWidth()) : 0.0f) * p.mInverseScaleX;
  Placed placed;
  placed.m = JE_Set_Rot(piece.rotX, piece.rotY, piece.rotZ);
  placed.size = float(double(W) / (double(W) - piece.z) * double(p.mGridSpacing));
  const bool flat = p.mObjectType == kPolygon || p.mObjectType == kSquare;
  if (flat && !(placed.size > 0.0f)) placed.size = 0.01f;
  // The rows of the fill's box: the corners' extremes truncated, one row beyond.
  double top = 0.0, bottom = 0.0;
  const std::span<const FX_D_2DPoint> shape = PieceShape(p.mObjectType, piece.flip);
  for (size_t k = 0; k < shape.size(); ++k) {
    const double y = PieceCorner(placed.m, shape[k], placed.size, float(piece.x), float(piece.y), 0.0f).y * p.mScaleY;
    if (!std::isfinite(y)) return placed;
    top = k == 0 ? y : std::min(top, y);
    bottom = k == 0 ? y : std::max(bottom, y);
  }
  if (shape.empty()) return placed;
  placed.top = int64_t(TruncateToInt32(top)) - 1;
  placed.bottom = int64_t(TruncateToInt32(bottom)) + 1;
  return placed;
}

PixelPollyPass::~PixelPollyPass() = default;

void PixelPollyPass::RenderBlock(ShortRect& block, int32_t) {
  const PixelPollyParams& p = mParams;
  // The pieces that reach the block, in list order; then the block band by band, each band
  // taking those pieces in that order: every pixel sees the same pieces in the same order as
  // drawn whole, while a band's rows stay in the cache.
  std::vector<int64_t> reaching;
  for (int64_t i = 0; i < p.mPieceCount; ++i) {
    const Placed& placed = mPlaced[size_t(i)];
    if (placed.bottom >= block.top && placed.top < block.bottom) reaching.push_back(i);
  }
  constexpr int kBandRows = 16;
  for (int32_t top = block.top; top < block.bottom; top += kBandRows) {
    ShortRect band = block;
    band.top = int16_t(top);
    band.bottom = int16_t(std::min<int32_t>(top + kBandRows, block.bottom));
    for (int64_t i : reaching) {
      const Placed& placed = mPlaced[size_t(i)];
      if (placed.bottom >= band.top && placed.top < band.bottom) DrawPiece(p.mPieces[size_t(i)], placed, band);
    }
  }
}

void PixelPollyPass::DrawPiece(const PollyPiece& piece, const Placed& placed, ShortRect& block) const {
  const PixelPollyParams& p = mParams;
  const float g = p.mGridSpacing;
  const float size = placed.size;
  const float ez = float(-piece.z);
  const float x = float(piece.x), y = float(piece.y);
  const FX_3D_Matrix& m = placed.m;
  switch (p.mObjectType) {
    case kTexturedPolygon:
      FX_Draw3PPolytx(piece.flip, kPollyLight, size, x, y, ez, m, g, piece.homeX, piece.homeY, block);
      break;
    case kTexturedSquare:
      FX_Draw4Polytx(kPollyLight, size, x, y, ez, m, g, piece.homeX, piece.homeY, block);
      break;
    case kSquare:
    case kPolygon: {
      const ImageView source = FXDraw::ViewOfWorld(*mSource);
      if (!source.Holds(PixelTraits<Pix>::kBitsPerPixel)) break;
      const int64_t col = TruncateToInt32(double(piece.homeX * p.mScaleX));
      const int64_t row = TruncateToInt32(double(piece.homeY * p.mScaleY));
      if (col < 0 || row < 0 || col >= source.width || row >= source.height) break;
      Pix colour = source.PixelRow<Pix>(long(row))[col];
      const float O = float(kPollyLight.x) * float(m.m6) + float(kPollyLight.y) * float(m.m7) + 0.0f * float(m.m8);
      if (O > 0.0f) colour = FXDraw::FX_Lighten(colour, TruncateToInt32(double(128.0f * (O * O * O * O * O))));
      if (p.mObjectType == kSquare) FX_Draw4Poly(size, x, y, ez, m, colour, block);
      else FX_Draw3Poly(piece.flip, size, x, y, ez, m, colour, block);
      break;
    }
    default:
      break;
  }
}

}  // namespace PixelPollyFilterNS
