// The renderer of "KRV Sparkle Edges": the source's alpha blurred into a map, a band around an
// alpha level turned into sparkle strength, and flashing, orbiting four-pointed sparkles
// placed on a grid over the frame and drawn where the map is strong; or the map itself,
// tinted.
#pragma once

#include <cstdint>

#include "filters/edges/sparkleedges/SparkleEdgesParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace SparkleEdgesFilterNS {

class SparkleEdgesRenderer : public BaseRenderer {
 public:
  // Reads the key frame into the record and, unless the map is shown, makes the sparkle
  // records. Sliders from a damaged project are held to their valid ranges, a value that is
  // not a number reading as the default. A destination without pixels gets no records.
  SparkleEdgesRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                       SparkleEdgesParams& params);
  // Frees the map and the records, also after a render that stopped early.
  ~SparkleEdgesRenderer() override;

  // Renders the whole destination; ends after a step the host asked to stop in.
  void Render();
  // The alpha map, blurred by 0.673 of the edge ranges.
  void PrepFloat32Map();
  // The map blurred in place (one pass, or two weaker ones with twoPasses).
  void BlurSparkleFloatMap(float horizontal, float vertical, bool twoPasses);

 private:
  // One pass of the mode over the destination in bands of rows; true when stopped.
  bool RunPass(int32_t mode);

  const PixWorld& mSource;
  const PixWorld& mDest;
  SparkleEdgesParams& mParams;
};

}  // namespace SparkleEdgesFilterNS
