// The renderer of "KRV Burn Edges": the source's alpha blurred by the burn width into an edge
// map, roughened by a blurred texture, then a four-colour burn painted over the source along
// it; optionally the burnt-away border cut out with a soft edge and the source's alpha kept.
#pragma once

#include <cstdint>

#include "filters/edges/burnedges/BurnEdgesParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace BurnEdgesFilterNS {

class BurnEdgesRenderer : public BaseRenderer {
 public:
  // Reads the key frame into the record. Sliders from a damaged project are held to their
  // valid ranges, a value that is not a number reading as the default.
  BurnEdgesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                    BurnEdgesParams& params);
  // Frees the edge map, also after a render that stopped early.
  ~BurnEdgesRenderer() override;

  // Renders the whole destination; ends after a step the host asked to stop in. Throws 4
  // when the high-quality smoothing's scratch map cannot be had.
  void Render();
  // The alpha map, blurred by the burn width.
  void PrepFloat32Map();
  // The map blurred in place, in one pass or in two weaker ones.
  void BlurBurnFloatMap(float horizontal, float vertical, bool twoPasses);

 private:
  bool StopRequested() const;
  // One pass of the mode over the destination in bands of rows; true when stopped.
  bool RunPass(int32_t mode);
  // The cut edge's alpha softened by about a pixel; true when stopped before it is kept.
  bool SmoothCutEdge();

  const PixWorld& mSource;
  const PixWorld& mDest;
  BurnEdgesParams& mParams;
};

}  // namespace BurnEdgesFilterNS
