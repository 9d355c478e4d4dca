// The ripple height map: every band clears its rows and adds, for each past frame with live
// drops, the rings of that frame's drops. Every band draws the same random sequence and keeps
// what falls inside it, so the map does not depend on how the image is cut into bands.
#pragma once

#include <atomic>
#include <cstdint>

#include "filters/particle/drizzle/DrizzleParams.h"
#include "image/render/GenericXYProcess.h"
#include "platform/math/Geometry.h"

class Float32Map;

namespace DrizzleFilterNS {

// The ring's wave at phase φ: the fifth-order sine after the phase is brought into
// [−π/2, 3π/2] (a phase beyond 32 turns is first reduced by the remainder of 2π); 0 for NaN.
float RippleSine(float phase);

class DrizzleMapPass : public BaseGenericXYPass {
 public:
  DrizzleMapPass(Host* host, const PixWorld& source, const PixWorld& destination, const DrizzleParams& params,
                 Float32Map& map);

  // Fills the map rows [band.top, band.bottom).
  void RenderBlock(ShortRect& band, int32_t bandIndex) override;
  // Adds one ring to the band's rows: centre.x is the row, centre.y the column, in pixels;
  // a the amplitude, rho the radius and k the wave number in full-resolution units, c and d
  // the horizontal and vertical scales.
  void FX_DrawForce(const ShortRect& band, Vector2 centre, float a, float rho, float k, float c, float d);

  bool Stopped() const { return mStopped.load(std::memory_order_relaxed); }

 private:
  const DrizzleParams& mParams;
  Float32Map& mMap;
  std::atomic<bool> mStopped{false};
};

}  // namespace DrizzleFilterNS
