// The row-block pass of Diro Viver: every block draws, in cell order, the spheres of the walked
// cells (StarBurstCells.h) whose boxes meet it, through the depth buffer, which it fills and
// writes only in its own rows.
#pragma once

#include <cstdint>

#include "filters/particle/diroviver/StarBurstParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

struct ImageView;

namespace StarBurstFilterNS {

struct CellChunk;

// A colour on the 0..1 scale (the float build's own; the integer builds' divided by full).
struct UnitPixel {
  float a = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
};
UnitPixel ToUnit(const Pix& p);
// Rounded onto the build's scale (integer builds), or as it is (float).
Pix FromUnit(const UnitPixel& u);

class StarBurstPass : public BaseGenericXYPass {
 public:
  StarBurstPass(Host* host, const PixWorld& source, const PixWorld& destination, const StarBurstParams& params);
  ~StarBurstPass() override;

  void RenderBlock(ShortRect& block, int32_t group) override;

  // The walked cells the blocks draw next (none: only the depth fill), and whether the blocks
  // first fill their rows of the depth buffer (the first run of a frame).
  void SetCells(const CellChunk* chunk, bool fillDepth) {
    mChunk = chunk;
    mFillDepth = fillDepth;
  }

  // One shaded sphere of radius r at (x, y), depth z (1/256 depth units nearer when smaller),
  // composited in front of or behind what the depth buffer holds, clipped to `clip`.
  void SDrawSphereZ(float r, float x, float y, float z, const UnitPixel& colour, const ShortRect& clip) const;

 private:
  // The pixels a block may draw: columns [left, right), rows [top, bottom).
  struct Clip {
    int64_t left, top, right, bottom;
  };
  // A sphere's constants and the box it covers within a clip: rows i0 .. i1, columns j0 .. j1.
  struct Sphere {
    float r, x, y, z, r2, inner2, edge, shade;
    UnitPixel colour;
    int64_t i0, i1, j0, j1;
  };
  static Clip ClipOf(const ShortRect& clip, const ImageView& dest);
  // The walked spheres that meet the block, in cell order; fillTo(end) readies the depth rows
  // before `end` before they are drawn on.
  template <class Fill>
  void DrawSpheres(const ShortRect& block, const Clip& clip, const ImageView& dest, Fill& fillTo) const;
  // False for a sphere that is not drawn (r below 0.1, or not finite values).
  static bool SetUp(float r, float x, float y, float z, const UnitPixel& colour, const Clip& clip, Sphere& s);
  // The sphere's pixels on row i.
  void DrawRow(const Sphere& s, const ImageView& dest, int64_t i) const;

  const StarBurstParams* mParams;
  const CellChunk* mChunk = nullptr;
  bool mFillDepth = true;
};

}  // namespace StarBurstFilterNS
