// The row-block pass of Diro Viver: every block draws, in cell order, the spheres of the walked
// cells (StarBurstCells.h) whose boxes meet it, through the depth buffer, which it fills and
// writes only in its own rows.
#pragma once

#include <cstdint>

#include "filters/particle/diroviver/StarBurstParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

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
  const StarBurstParams* mParams;
  const CellChunk* mChunk = nullptr;
  bool mFillDepth = true;
};

}  // namespace StarBurstFilterNS
