// The band pass of the snow renderer: each band copies its rows of the source, then walks the
// whole flake sequence from the seed and draws what of each flake (or each of its copies)
// falls inside it.
#pragma once

#include <cstdint>
#include <vector>

#include "filters/particle/snow/SnowParams.h"
#include "image/render/GenericXYProcess.h"

namespace SnowFilterNS {

// Flakes at whose numbers (i AND this) = 0 the pass asks the host whether to stop.
inline constexpr int64_t kSnowPollMask = 0x3F;

// The flakes a count draws: none when it is not finite, at most kMostFlakes.
float DrawableFlakes(float count);

class SnowPass : public BaseGenericXYPass {
 public:
  // The flakes are placed here, once for all bands, on the job queue.
  SnowPass(Host* host, const PixWorld& source, const PixWorld& destination, const SnowParams& params, bool copyRows);
  ~SnowPass() override;

  void RenderBlock(ShortRect& rect, int32_t group) override;

  // One soft disc of radius r about (x, y), with the opacity `alpha` (the colour's own in the
  // float build, on the integer scale in the others), clipped to the band.
  void DrawFlakeS(float r, float x, float y, bool inFront, float alpha, const ShortRect& rect) const;

 private:
  // A flake that meets the frame: its number in the sequence, where it is drawn (from p0 to p1
  // in `copies` steps with motion blur, else at p0), its radius, side and opacity per copy.
  struct Placed {
    int64_t number;
    float p0x, p0y, p1x, p1y;
    float radius, copies, share;
    bool inFront, blurred;
  };
  void PlaceFlakes();
  void DrawPlaced(const Placed& flake, const ShortRect& rect) const;

  const SnowParams* mParams;
  bool mCopyRows;
  std::vector<Placed> mPlaced;  // in the sequence's order
};

}  // namespace SnowFilterNS
