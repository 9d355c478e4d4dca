#pragma once

#include "filters/image/simplewireremoval/SimpleWireRemovalParams.h"
#include "image/render/BaseRenderer.h"

class PixWorld;

namespace SimpleWireRemovalFilterNS {

// Reads the key frame into the snapshot and replaces the band around the wire, or copies the
// source where there is no band to replace.
class SimpleWireRemovalRenderer : public BaseRenderer {
 public:
  // Reads style, the points (times dest's width and height), thickness, slope, mirror
  // blending and the rounded frames to offset into params.
  SimpleWireRemovalRenderer(Host* host, BaseKeyFrame& keyFrame, const PixWorld& source, const PixWorld& dest,
                            SimpleWireRemovalParams& params);

  void Render();
  // True when the settings leave nothing to replace, so the source is copied.
  bool CopiesSource() const;

 private:
  const PixWorld& mSource;
  const PixWorld& mDest;
  SimpleWireRemovalParams& mParams;
};

}  // namespace SimpleWireRemovalFilterNS
