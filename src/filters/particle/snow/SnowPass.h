// The band pass of the snow renderer: each band copies its rows of the source, then walks the
// whole flake sequence from the seed and draws what of each flake (or each of its copies)
// falls inside it.
#pragma once

#include <cstdint>

#include "filters/particle/snow/SnowParams.h"
#include "image/render/GenericXYProcess.h"

namespace SnowFilterNS {

// Flakes at whose numbers (i AND this) = 0 the pass asks the host whether to stop.
inline constexpr int64_t kSnowPollMask = 0x3F;

// The flakes a count draws: none when it is not finite, at most kMostFlakes.
float DrawableFlakes(float count);

class SnowPass : public BaseGenericXYPass {
 public:
  SnowPass(Host* host, const PixWorld& source, const PixWorld& destination, const SnowParams& params, bool copyRows);
  ~SnowPass() override;

  void RenderBlock(ShortRect& rect, int32_t group) override;

  // One soft disc of radius r about (x, y), with the opacity `alpha` (the colour's own in the
  // float build, on the integer scale in the others), clipped to the band.
  void DrawFlakeS(float r, float x, float y, bool inFront, float alpha, const ShortRect& rect) const;

 private:
  const SnowParams* mParams;
  bool mCopyRows;
};

}  // namespace SnowFilterNS
