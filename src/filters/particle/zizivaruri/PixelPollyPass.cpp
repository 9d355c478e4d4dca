#include "filters/particle/zizivaruri/PixelPollyPass.h"

#include <cmath>

#include "draw/raster/DrawCompositing.h"
#include "draw/raster/WorldSurface.h"
#include "image/PixWorld.h"
#include "platform/math/Saturate.h"
#include "resample/area/AreaResample.h"

namespace PixelPollyFilterNS {

PixelPollyPass::PixelPollyPass(Host* host, const PixWorld& source, const PixWorld& destination,
                               const PixelPollyParams& params, int)
    : BaseGenericXYPass(&source, &destination, host), mParams(params) {
  if (params.mHighQuality) mResample = std::make_unique<AreaResample>(host, *mSource, true);
}

PixelPollyPass::~PixelPollyPass() = default;

void PixelPollyPass::RenderBlock(ShortRect& block, int32_t) {
  const PixelPollyParams& p = mParams;
  const bool image = mDestination->GetBaseAddress() != nullptr;
  const float W = (image ? float(mDestination->GetWidth()) : 0.0f) * p.mInverseScaleX;
  const float g = p.mGridSpacing;
  const ImageView source = FXDraw::ViewOfWorld(*mSource);
  const bool flatColours = source.Holds(PixelTraits<Pix>::kBitsPerPixel);
  for (int64_t i = 0; i < p.mPieceCount; ++i) {
    const PollyPiece& piece = p.mPieces[size_t(i)];
    float size = float(double(W) / (double(W) - piece.z) * double(g));
    const float ez = float(-piece.z);
    const float x = float(piece.x), y = float(piece.y);
    const FX_3D_Matrix m = JE_Set_Rot(piece.rotX, piece.rotY, piece.rotZ);
    switch (p.mObjectType) {
      case kTexturedPolygon:
        FX_Draw3PPolytx(piece.flip, kPollyLight, size, x, y, ez, m, g, piece.homeX, piece.homeY, block);
        break;
      case kTexturedSquare:
        FX_Draw4Polytx(kPollyLight, size, x, y, ez, m, g, piece.homeX, piece.homeY, block);
        break;
      case kSquare:
      case kPolygon: {
        if (!flatColours) break;
        const int64_t col = TruncateToInt32(double(piece.homeX * p.mScaleX));
        const int64_t row = TruncateToInt32(double(piece.homeY * p.mScaleY));
        if (col < 0 || row < 0 || col >= source.width || row >= source.height) break;
        Pix colour = source.PixelRow<Pix>(long(row))[col];
        const float O = float(kPollyLight.x) * float(m.m6) + float(kPollyLight.y) * float(m.m7) + 0.0f * float(m.m8);
        if (O > 0.0f) colour = FXDraw::FX_Lighten(colour, TruncateToInt32(double(128.0f * (O * O * O * O * O))));
        if (!(size > 0.0f)) size = 0.01f;
        if (p.mObjectType == kSquare) FX_Draw4Poly(size, x, y, ez, m, colour, block);
        else FX_Draw3Poly(piece.flip, size, x, y, ez, m, colour, block);
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace PixelPollyFilterNS
