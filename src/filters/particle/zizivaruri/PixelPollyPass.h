// The row-block pass of the shatter renderer and its drawing: every block draws, in list
// order, every piece of the list whose box meets it, clipped to itself. Flat pieces are
// filled with one colour, textured ones show the layer around the piece's home through the
// inverse of the piece's turn. All share one anti-aliased fill (signed distances to the
// edges) and straight-alpha "over".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "draw/raster/DrawTypes.h"
#include "draw/raster/PolygonFill.h"
#include "filters/particle/zizivaruri/PixelPollyParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

class AreaResample;

namespace PixelPollyFilterNS {

// The light every piece is shaded from.
inline constexpr FX_D_Point kPollyLight{0.70709997415542603, 0.70709997415542603, 0.0};

// The sampling half-size of a textured piece at perspective scale `scale` whose normal has
// depth component m8: 0.25 + 0.25 ÷ |scale × m8|, at most the value at 0.00782.
float SampleHalfSize(float scale, double m8);

// The corners of a piece in units of its size, by "Object" and flip (none for other
// objects); y grows downward.
std::span<const FX_D_2DPoint> PieceShape(int32_t objectType, int32_t flip);
// The turned corner size × e about (x, y, z), in layer units.
FX_D_Point PieceCorner(const FX_3D_Matrix& m, const FX_D_2DPoint& e, float size, float x, float y, float z);

class PixelPollyPass : public BaseGenericXYPass {
 public:
  // The last argument, the process's group count, is not used. Makes the area resampler at
  // best quality for textured pieces.
  PixelPollyPass(Host* host, const PixWorld& source, const PixWorld& destination, const PixelPollyParams& params,
                 int);
  ~PixelPollyPass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;

  // Sizes, centres and depths in layer units; each writes only inside the block.
  void FX_Draw3Poly(int flip, float size, float x, float y, float ez, const FX_3D_Matrix& m, const Pix& colour,
                    ShortRect& block) const;
  void FX_Draw4Poly(float size, float x, float y, float ez, const FX_3D_Matrix& m, const Pix& colour,
                    ShortRect& block) const;
  void FX_Draw3PPolytx(int flip, FX_D_Point light, float size, float x, float y, float ez, const FX_3D_Matrix& m,
                       float grid, float homeX, float homeY, ShortRect& block) const;
  void FX_Draw4Polytx(FX_D_Point light, float size, float x, float y, float ez, const FX_3D_Matrix& m, float grid,
                      float homeX, float homeY, ShortRect& block) const;
  // Corners in layer units; `scale` the perspective factor, `brightness` 0.5 neutral.
  void FX_PolyTx(FX_D_Point centre, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, const FX_3D_Matrix& m, float scale,
                 const FX_D_2DPoint* home, float brightness, ShortRect& block) const;
  void FX_PolyTxFS(FX_D_Point centre, FX_D_Point c1, FX_D_Point c2, FX_D_Point c3, FX_D_Point c4,
                   const FX_3D_Matrix& m, float scale, const FX_D_2DPoint* home, float brightness,
                   ShortRect& block) const;
  // The source colour shown at the piece offset (u, v) (layer units, perspective undone).
  Pix MatrxPoint(float u, float v, float, const FX_D_2DPoint* home, const FX_3D_Matrix& m, float halfWidth,
                 float halfHeight) const;

 private:
  template <int N>
  void FillTextured(const FX_D_Point& centre, const FX_D_Point (&corners)[N], const FX_3D_Matrix& m, float scale,
                    const FX_D_2DPoint& home, float brightness, ShortRect& block) const;
  template <int N>
  void FillFlat(const FX_D_2DPoint (&shape)[N], float size, float x, float y, const FX_3D_Matrix& m,
                const Pix& colour, ShortRect& block) const;

  // What a block needs of the pieces that reach it, in list order, worked out by the block:
  // each piece's index, the pixels its box spans within the block, its on-screen size and,
  // for flat pieces, its colour; flat pieces keep their prepared outline (in `triangles` or
  // `squares`), textured ones their turn (in `turns`), at the same place.
  struct Placed {
    int64_t index = 0;
    int32_t top = 0, bottom = -1, left = 0, right = -1;  // inclusive
    float size = 0.0f;
    Pix colour{};
  };
  struct Reaching {
    std::vector<Placed> placed;
    std::vector<FX_3D_Matrix> turns;
    std::vector<FXDraw::ConvexOutline<3>> triangles;
    std::vector<FXDraw::ConvexOutline<4>> squares;
  };
  // The piece's on-screen size, as drawn.
  float SizeOf(const PollyPiece& piece) const;
  // Adds the piece to `reaching` when it draws something inside the block.
  void Place(int64_t index, const ShortRect& block, Reaching& reaching) const;
  // One placed piece by "Object", clipped to the tile.
  void DrawPiece(const Reaching& reaching, size_t at, ShortRect& tile) const;

  const PixelPollyParams& mParams;
  std::unique_ptr<AreaResample> mResample;
};

}  // namespace PixelPollyFilterNS
