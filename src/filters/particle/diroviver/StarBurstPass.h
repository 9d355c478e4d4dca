// The row-block pass of Diro Viver: every block restarts the generator and walks all cells in
// row-major order, six draws each, drawing the spheres that reach it through the depth
// buffer, which it fills and writes only in its own rows.
#pragma once

#include <atomic>
#include <cstdint>

#include "filters/particle/diroviver/StarBurstParams.h"
#include "image/BuildPixel.h"
#include "image/render/GenericXYProcess.h"

namespace StarBurstFilterNS {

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

  // One shaded sphere of radius r at (x, y), depth z (1/256 depth units nearer when smaller),
  // composited in front of or behind what the depth buffer holds, clipped to `clip`.
  void SDrawSphereZ(float r, float x, float y, float z, const UnitPixel& colour, const ShortRect& clip) const;

  // True when a block saw the host's stop.
  bool Stopped() const { return mStopped; }

 private:
  const StarBurstParams* mParams;
  std::atomic<bool> mStopped{false};
};

}  // namespace StarBurstFilterNS
