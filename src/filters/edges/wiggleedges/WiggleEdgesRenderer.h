// The renderer of "KRV Wiggle Edges": the layer's matte as an edge map, blurred, perturbed by
// a grid of animated random impulses and blurred again; a two-colour line drawn along the
// perturbed edge, with fills, keys and a composite over or under the source in one of the
// apply modes; or the perturbed map itself shown as grey.
#pragma once

#include <cstdint>

#include "filters/edges/wiggleedges/WiggleEdgesParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace WiggleEdgesFilterNS {

class WiggleEdgesRenderer : public BaseRenderer {
 public:
  // Reads the key frame into the record. Sliders from a damaged project are held to their
  // valid ranges, a value that is not a number reading as the default; popup items beyond
  // their lists act as the first item.
  WiggleEdgesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                      WiggleEdgesParams& params);
  // Frees the edge map, also after a render that stopped early.
  ~WiggleEdgesRenderer() override;

  // Renders the whole destination; ends after a step the host asked to stop in. Throws 4
  // when an image it needs cannot be had.
  void Render();
  // The edge channel's map of the source, blurred by the first radii.
  void PrepFloat32Map();
  // The map's border filled and the map blurred in place, in one pass or in two weaker ones.
  void BlurWiggleFloatMap(float horizontal, float vertical, bool twice);

 private:
  bool StopRequested() const;
  // One pass of the mode over (source, dest) in blocks of rows; true when stopped.
  bool RunPass(int32_t mode, const PixWorld& source, const PixWorld& dest);
  void Composite(const PixWorld& working, const PixWorld& line);

  const PixWorld& mSource;
  const PixWorld& mDest;
  WiggleEdgesParams& mParams;
};

// The "Apply Mode" item in the composite menu's numbering: 19 and 20 become 33 and 34, the
// items from 21 on move down by 2, the others are kept.
int32_t CompositeMenuMode(int32_t item);

}  // namespace WiggleEdgesFilterNS
